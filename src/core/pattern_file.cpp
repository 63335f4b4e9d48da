#include "core/pattern_file.h"

#include <cerrno>

#include "core/destination_row.h"
#include "core/pattern_text.h"
#include "core/source_rows.h"
#include "platform/atomic_file.h"
#include "platform/system_error.h"
#include "platform/text_encoding.h"

namespace kasaneru {

namespace {

constexpr const char* kOldSources = "**CopyBefore**";
constexpr const char* kNewSources = "**CopyBefore** Ver.2";
constexpr const char* kOldDestination = "**CopyAfter**";
constexpr const char* kNewDestination = "**CopyAfter** Ver.2";
constexpr const char* kOptions = "**CopyOption**";

constexpr int kBackupLines = 22;
constexpr int kNameCaseLines = 3;
constexpr int kOtherLines = 6;

// Reads the text line by line as a text file is read: CR LF, LF and a lone CR all end a line, and
// reading past the end gives empty lines.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }

    std::string next() {
        if (atEnd()) {
            return {};
        }
        const std::size_t end = text_.find_first_of("\r\n", pos_);
        std::string line(text_.substr(pos_, end == std::string_view::npos ? std::string_view::npos
                                                                          : end - pos_));
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
        if (end != std::string_view::npos && text_[end] == '\r' && pos_ < text_.size() &&
            text_[pos_] == '\n') {
            ++pos_;
        }
        return line;
    }

    // True when another line exists and it is not empty.
    bool nextLineHasText() const { return !atEnd() && text_[pos_] != '\r' && text_[pos_] != '\n'; }

    void rewind() { pos_ = 0; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

enum class Section { None, OldSources, NewSources, OldDestination, NewDestination, Options };

class PatternReader {
public:
    PatternReader(BackupPattern& pattern, const PatternContext& context, std::string_view text)
        : pattern_(pattern), context_(context), lines_(text) {}

    void read() {
        pattern_.Sources.clear();
        pattern_.DestinationRows.clear();
        pattern_.SavedCheckText.clear();

        const std::string first = lines_.next();
        if (first == kOldSources) {
            pattern_.StatusLine.clear();
            lines_.rewind();
        } else {
            pattern_.StatusLine = first;
        }

        readSections();
        if (optionsSeen_) {
            readOptions();
        }

        pattern_.SourcesModified = false;
        pattern_.OptionsModified = false;
        pattern_.SaveCommandEnabled = false;
        pattern_.EnableRunCommands();
    }

private:
    void readSections() {
        while (!optionsSeen_ && lines_.nextLineHasText()) {
            std::string line = lines_.next();
            // Markers in a row are stepped over in one pass, each reading the line after it.
            if (line == kOldSources) {
                section_ = Section::OldSources;
                line = lines_.next();
            }
            if (line == kNewSources) {
                section_ = Section::NewSources;
                line = lines_.next();
            }
            if (line == kOldDestination) {
                section_ = Section::OldDestination;
                oldDestinationFormat_ = true;
                line = lines_.next();
            }
            if (line == kNewDestination) {
                section_ = Section::NewDestination;
                line = lines_.next();
            }
            if (line == kOptions) {
                section_ = Section::Options;
                optionsSeen_ = true;
                lines_.next();  // "<Backup>", never tested
                continue;
            }
            actOn(line);
        }
    }

    void actOn(const std::string& line) {
        switch (section_) {
            case Section::OldSources:
            case Section::NewSources: {
                TransferValues defaults;
                const bool enabled = IsTrueText(line);
                SourceItem item = MakeSourceRow(lines_.next(), defaults, context_.shell);
                item.Enabled = enabled;
                if (section_ == Section::NewSources) {
                    for (std::size_t cell = SourceItem::Login; cell <= SourceItem::EncryptKey;
                         ++cell) {
                        item.Cells[cell] = lines_.next();
                    }
                }
                pattern_.SavedCheckText += FlagText(enabled);
                pattern_.Sources.push_back(std::move(item));
                break;
            }
            case Section::OldDestination:
            case Section::NewDestination: {
                DestinationItem row;
                row.Path = line;
                row.IconIndex = context_.shell.iconIndex(line);
                pattern_.DestinationRows.push_back(std::move(row));
                if (section_ == Section::NewDestination) {
                    auto& login = pattern_.DestinationLogin;
                    login.Login = lines_.next();
                    login.Logoff = lines_.next();
                    login.LoginName = lines_.next();
                    login.Password = lines_.next();
                }
                // Every new row is refreshed; the refresh fills the first row of the list.
                RefreshDestinationRow(pattern_, FreeSpaceUnit(context_.settings));
                break;
            }
            case Section::None:
            case Section::Options:
                break;
        }
    }

    void applyAndRecord(int index, const std::string& line) {
        ApplyOptionLine(pattern_.Options, index, line);
        pattern_.SavedOptionText += line;
    }

    void readOptions() {
        pattern_.SavedOptionText.clear();

        // <Backup>: up to "<FileName>" or the end of the file.
        std::string line = lines_.next();
        for (int k = 0; line != "<FileName>"; ++k) {
            if (k < kBackupLines) {
                applyAndRecord(k, line);
            }
            if (lines_.atEnd()) {
                break;
            }
            line = lines_.next();
        }

        // <FileName>: up to "<Sonota>", an empty line or the end of the file.
        line = lines_.next();
        for (int k = 0; lines_.nextLineHasText(); ++k) {
            if (k < kNameCaseLines) {
                applyAndRecord(kBackupLines + k, line);
            }
            line = lines_.next();
            if (line == "<Sonota>") {
                break;
            }
        }
        if (line == "<Network>") {
            readNetworkBlock();
        }

        // <Sonota>: up to "<Jyogai2>", an empty line or the end of the file.
        line = lines_.next();
        for (int k = 0; lines_.nextLineHasText(); ++k) {
            if (k < kOtherLines) {
                applyAndRecord(kBackupLines + kNameCaseLines + k, line);
            }
            line = lines_.next();
            if (line == "<Jyogai2>") {
                break;
            }
        }
    }

    // A block some old files carry after the name-case flags: the destination's password, login
    // name, logoff and login flags, for a destination written in the old format.
    void readNetworkBlock() {
        constexpr std::size_t kCells[] = {DestinationItem::Password, DestinationItem::LoginName,
                                          DestinationItem::Logoff, DestinationItem::Login};
        std::size_t k = 0;
        for (std::string line = lines_.next(); line != "<Sonota>" && !lines_.atEnd();
             line = lines_.next(), ++k) {
            if (k < std::size(kCells) && oldDestinationFormat_ &&
                !pattern_.DestinationRows.empty()) {
                pattern_.DestinationRows.front().Cells[kCells[k]] = line;
            }
        }
    }

    BackupPattern& pattern_;
    const PatternContext& context_;
    LineReader lines_;
    Section section_ = Section::None;
    bool optionsSeen_ = false;
    bool oldDestinationFormat_ = false;
};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Pattern files are CP932. A Linux file name can hold characters CP932 has no code for; writing
// them as "?" would point the pattern at paths that do not exist (and the next run would drop
// those sources), so such a pattern is written in UTF-8 behind a byte-order mark instead.
std::string encodeLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    std::string bytes = platform::utf8ToCp932(text);
    if (platform::cp932ToUtf8(bytes) == text) {
        return bytes;
    }
    // Bytes that are not UTF-8 (names from old media) are kept as they are: they name the file.
    return std::string(kUtf8Mark) + text;
}

// The text of a pattern file: UTF-8 after a byte-order mark, CP932 otherwise.
std::string decodeBytes(std::string_view bytes) {
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        return std::string(bytes.substr(kUtf8Mark.size()));
    }
    return platform::cp932ToUtf8(bytes);
}

}  // namespace

std::vector<std::string> PatternFileLines(const BackupPattern& pattern) {
    std::vector<std::string> lines;
    lines.reserve(44 + 9 * pattern.Sources.size());
    lines.push_back(pattern.StatusLine);
    lines.push_back(kNewSources);
    for (const auto& item : pattern.Sources) {
        lines.push_back(FlagText(item.Enabled));
        lines.push_back(item.Path);
        for (std::size_t cell = SourceItem::Login; cell <= SourceItem::EncryptKey; ++cell) {
            lines.push_back(item.Cells[cell]);
        }
    }
    lines.push_back(kNewDestination);
    if (const DestinationItem* destination = pattern.Destination()) {
        lines.push_back(destination->Path);
        for (std::size_t cell = DestinationItem::Login; cell <= DestinationItem::Password;
             ++cell) {
            lines.push_back(destination->Cells[cell]);
        }
    }
    lines.push_back(kOptions);
    const auto options = OptionFileLines(pattern.Options);
    lines.push_back("<Backup>");
    lines.insert(lines.end(), options.begin(), options.begin() + kBackupLines);
    lines.push_back("<FileName>");
    lines.insert(lines.end(), options.begin() + kBackupLines,
                 options.begin() + kBackupLines + kNameCaseLines);
    lines.push_back("<Sonota>");
    lines.insert(lines.end(), options.begin() + kBackupLines + kNameCaseLines, options.end());
    lines.push_back("<End>");
    return lines;
}

bool WritePatternFile(const BackupPattern& pattern, PatternHost& host) {
    const std::string path = pattern.FilePath();
    const std::string bytes = encodeLines(PatternFileLines(pattern));
    int error = platform::writeFileAtomically(path, bytes, 0600);
    if (error != 0) {
        error = platform::writeFileAtomically(path, bytes, 0600);
    }
    if (error != 0) {
        host.showMessage(MessageKind::Error, path + "\n" + platform::systemErrorText(error));
        return false;
    }
    return true;
}

namespace {

// The first step of every load, also when the file then cannot be read.
void resetForLoad(BackupPattern& pattern, const PatternContext& context) {
    ResetOptions(pattern.Options, context.settings.read(settings::NewPatOpt),
                 ResetVariant::KeepTimeTolerance);
}

void readDecoded(BackupPattern& pattern, std::string_view bytes, const PatternContext& context) {
    const std::string text = decodeBytes(bytes);
    PatternReader(pattern, context, text).read();
}

}  // namespace

void ReadPatternBytes(BackupPattern& pattern, std::string_view bytes,
                      const PatternContext& context) {
    resetForLoad(pattern, context);
    readDecoded(pattern, bytes, context);
}

bool ReadPatternFile(BackupPattern& pattern, const std::string& path,
                     const PatternContext& context, bool* oldFormat) {
    resetForLoad(pattern, context);
    std::string bytes;
    if (platform::readWholeFile(path, bytes) != 0) {
        context.host.showMessage(MessageKind::Error, path + " は読み込めませんでした。");
        pattern.EnableRunCommands();
        return false;
    }
    readDecoded(pattern, bytes, context);
    if (oldFormat != nullptr) {
        *oldFormat = IsOldPatternFormat(bytes);
    }
    return true;
}

bool IsOldPatternFormat(std::string_view bytes) {
    const std::string text = decodeBytes(bytes.substr(0, 64));
    return LineReader(text).next() == kOldSources;
}

bool SavePatternIfModified(BackupPattern& pattern, PatternHost& host) {
    return pattern.NeedsSave() ? WritePatternFile(pattern, host) : true;
}

bool SavePattern(BackupPattern& pattern, PatternHost& host) {
    if (!WritePatternFile(pattern, host)) {
        return false;
    }
    pattern.MarkSaved();
    return true;
}

}  // namespace kasaneru
