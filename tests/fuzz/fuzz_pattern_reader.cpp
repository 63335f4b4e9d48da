// Reads arbitrary bytes as a pattern file, writes what it read and reads that again: the second
// reading must give the first one's sources, destination and options.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/pattern_file.h"

namespace {

using namespace kasaneru;

// Beeps, messages and balloons all do nothing, so reading and writing arbitrary input shows
// nothing to a user.
class SilentHost : public PatternHost {
public:
    void beep() override {}
    void showMessage(MessageKind, const std::string&) override {}
    void showBalloon(const std::string&, const std::string&, int) override {}
};

// Every text survives the file: CP932 when it can hold it, UTF-8 otherwise.
std::string throughFile(const std::string& text) { return text; }

// An option text that is blank is written as "None" and so reads back empty.
std::string optionThroughFile(const std::string& text) {
    // Every other text goes through throughFile unchanged: "docs" stays "docs".
    return IsBlank(text) ? std::string() : throughFile(text);
}

// Stops at the first difference, naming the field; libFuzzer treats the abort as a crash and keeps
// the input that caused it.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "pattern round trip differs: %s\n", what);
        std::abort();
    }
}

// One store per process, built on the first call and shared by every input, in a fixed file under
// the temp folder.
const SettingsStore& fuzzSettings() {
    static const SettingsStore store(
        (std::filesystem::temp_directory_path() / "kasaneru-fuzz-settings.reg").string());
    return store;
}

}  // namespace

// Called by libFuzzer once per input; `size` may be 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SilentHost host;
    platform::PlainShellInfo shell;
    const PatternContext context{host, shell, fuzzSettings()};

    BackupPattern first;
    // Read from memory, so `first` gets its file path only when it is set further down.
    ReadPatternBytes(first, std::string_view(reinterpret_cast<const char*>(data), size), context);

    BackupPattern second;
    // Both patterns use one fixed temp file, so the write lands where the second read looks; each
    // input overwrites the previous one's file.
    second.SetFilePath((std::filesystem::temp_directory_path() / "kasaneru-fuzz.kpt").string());
    first.SetFilePath(second.FilePath());
    WritePatternFile(first, host);
    ReadPatternFile(second, second.FilePath(), context);

    check(second.StatusLine == throughFile(first.StatusLine), "status line");
    check(second.Sources.size() == first.Sources.size(), "source count");
    for (std::size_t i = 0; i < first.Sources.size(); ++i) {
        const auto& a = first.Sources[i];
        const auto& b = second.Sources[i];
        check(a.Enabled == b.Enabled, "enabled");
        check(b.Path == throughFile(a.Path), "path");
        // Only the cells from Login up to CellCount are compared.
        for (std::size_t c = SourceItem::Login; c < SourceItem::CellCount; ++c) {
            check(b.Cells[c] == throughFile(a.Cells[c]), "source cell");
        }
    }
    // Only whether rows exist and the first row are compared; the number of destination rows is
    // not checked.
    check(second.DestinationRows.empty() == first.DestinationRows.empty(), "destination");
    if (!first.DestinationRows.empty()) {
        const auto& a = first.DestinationRows.front();
        const auto& b = second.DestinationRows.front();
        check(b.Path == throughFile(a.Path), "destination path");
        for (std::size_t c = DestinationItem::Login; c < DestinationItem::CellCount; ++c) {
            check(b.Cells[c] == throughFile(a.Cells[c]), "destination cell");
        }
    }
    // Only these three texts pass through the blank rule; every other option field must come back
    // exactly equal.
    OptionSet expected = first.Options;
    expected.DeletedFilesFolder = optionThroughFile(expected.DeletedFilesFolder);
    expected.VolumeLabel = optionThroughFile(expected.VolumeLabel);
    expected.UserMemo = optionThroughFile(expected.UserMemo);
    check(second.Options == expected, "options");
    return 0;
}
