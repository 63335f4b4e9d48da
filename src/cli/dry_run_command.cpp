/*
 * Drives the backup engine over a pattern with a host that shows nothing and lets only error lines
 * through. The engine gathers what it would copy, delete and move into a DryRunRecord that is
 * reached through the EngineContext. RunDryRunCommand reads the pattern file and refuses one with
 * no destination. It then calls DryRunPattern, prints the record as text or JSON, and turns the
 * engine's error count into the exit status.
 */
#include "cli/dry_run_command.h"

#include <filesystem>

#include "cli/json_writer.h"
#include "cli/terminal_host.h"
#include "core/pattern_file.h"
#include "core/settings_store.h"
#include "engine/backup_source_item.h"
#include "engine/engine_host.h"
#include "engine/option_snapshot.h"
#include "engine/run_state.h"
#include "platform/path_style.h"

namespace kasaneru::cli {

namespace {

// Shows nothing and answers nothing: a dry run never asks, since it deletes nothing. Only the
// engine's error lines reach the terminal, so an unreadable source is not silently empty.
class DryRunHost final : public EngineHost {
public:
    explicit DryRunHost(std::ostream& err) : err_(err) {}

    void beep() override {}
    void showMessage(MessageKind, const std::string&) override {}
    void showBalloon(const std::string&, const std::string&, int) override {}
    void pumpEvents() override {}
    void appendPaneLine(const std::string& line) override {
        // rfind at position 0 is a prefix test: "Error: x" is passed on, while " Error:" is
        // dropped.
        if (line.rfind("Error:", 0) == 0) {
            err_ << line << '\n';
        }
    }
    void clearPane() override {}
    void setOverallProgress(int, int) override {}
    void setProgressText(const std::string&) override {}
    void setFileProgress(int) override {}
    void setDestinationCaption(const std::string&) override {}
    // Any deletion question the engine asks is answered No.
    DeleteAnswer askDeletion(const std::string&) override { return DeleteAnswer::No; }
    void waitMilliseconds(int) override {}

private:
    std::ostream& err_;
};

}  // namespace

DryRunRecord DryRunPattern(const BackupPattern& pattern, std::ostream& err, int* errors) {
    DryRunRecord record;
    const DestinationItem* destination = pattern.Destination();
    // With no destination the record comes back empty and *errors is left as it was, so the caller
    // must preset it (RunDryRunCommand passes 0).
    if (destination == nullptr) {
        return record;
    }
    DryRunHost host(err);
    RunState state;
    state.ProgressEnabled = false;
    // What the run resets before the first source item of a pattern.
    state.MirrorListPending = true;
    state.AskBeforeDelete = true;
    state.DeletionAborted = false;
    // The engine fills `record` through this context, and the record is returned by value once
    // every item has been visited.
    EngineContext ctx{state, host, nullptr, pattern.Options, platform::nativePathStyle(), &record};
    // Easylog only shapes lines, and a dry run writes none.
    const OptionSnapshot snapshot = TakeOptionSnapshot(pattern.Options, false);
    for (std::size_t row = 0; row < pattern.Sources.size(); ++row) {
        const SourceItem& item = pattern.Sources[row];
        if (!item.Enabled) {
            continue;
        }
        // `row` is the item's position in the full list, disabled rows included, so the indices
        // the engine sees match the pattern's rows.
        BackupSourceItem(ctx, item.Path, destination->Path, snapshot, static_cast<int>(row), {});
    }
    // The count covers every enabled item of this call, because one RunState is shared by all of
    // them.
    if (errors != nullptr) {
        *errors = state.ErrorCount;
    }
    return record;
}

void PrintDryRun(std::ostream& out, const DryRunRecord& record) {
    // Each group is printed whole before the next, so every copy is listed before any deletion,
    // whatever order the engine met them in.
    for (const auto& [source, target] : record.copies) {
        out << "コピー  " << source << " → " << target << '\n';
    }
    for (const auto& path : record.deletions) {
        out << "削除  " << path << '\n';
    }
    for (const auto& [from, to] : record.moves) {
        out << "移動  " << from << " → " << to << '\n';
    }
    // For example, two copies, no deletions and one move give "コピー 2 件、削除 0 件、移動 1 件".
    out << "コピー " << record.copies.size() << " 件、削除 " << record.deletions.size()
        << " 件、移動 " << record.moves.size() << " 件\n";
}

void PrintDryRunJson(std::ostream& out, const DryRunRecord& record) {
    out << "{\"copies\": [";
    for (std::size_t i = 0; i < record.copies.size(); ++i) {
        // The separator goes before every element except the first, so an empty list prints as [].
        out << (i ? ", " : "") << "{\"source\": " << JsonString(record.copies[i].first)
            << ", \"target\": " << JsonString(record.copies[i].second) << "}";
    }
    out << "], \"deletions\": [";
    for (std::size_t i = 0; i < record.deletions.size(); ++i) {
        out << (i ? ", " : "") << JsonString(record.deletions[i]);
    }
    out << "], \"moves\": [";
    for (std::size_t i = 0; i < record.moves.size(); ++i) {
        out << (i ? ", " : "") << "{\"from\": " << JsonString(record.moves[i].first)
            << ", \"to\": " << JsonString(record.moves[i].second) << "}";
    }
    out << "]}\n";
}

int RunDryRunCommand(const std::string& path, bool json, std::ostream& out, std::ostream& err) {
    // A relative path is resolved against the current directory, and that full path also becomes
    // the pattern's file path.
    const std::string fullPath = std::filesystem::absolute(path).string();
    TerminalPatternHost host;
    platform::PlainShellInfo shell;
    const SettingsStore settings;
    BackupPattern pattern;
    pattern.SetFilePath(fullPath);
    // A failed read gives status 2 with no message of its own here.
    if (!ReadPatternFile(pattern, fullPath, {host, shell, settings})) {
        return 2;
    }
    // Checked here so that a missing destination gets a message and status 2, rather than the
    // empty record that DryRunPattern would return.
    if (pattern.Destination() == nullptr) {
        err << fullPath << ": バックアップ先がありません。\n";
        return 2;
    }
    int errors = 0;
    const DryRunRecord record = DryRunPattern(pattern, err, &errors);
    if (json) {
        PrintDryRunJson(out, record);
    } else {
        PrintDryRun(out, record);
    }
    // Items that are listed but met errors still print, then give status 1.
    return errors == 0 ? 0 : 1;
}

}  // namespace kasaneru::cli
