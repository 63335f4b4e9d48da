/*
 * Works through a pattern's source rows for a run. RemoveMissingSources prunes rows that cannot be
 * found, CountSourceFiles totals the files for the progress bar, and RunSourceLoop hands each
 * ticked row to BackupSourceItem. The count and the loop share RunContext::connectedByCount: the
 * count records the sources it connected, and the loop takes each one back so that it reports the
 * connection and disconnects as though it had connected the source itself.
 */
#include "run/source_loop.h"

#include <cerrno>
#include <charconv>

#include "core/pattern_text.h"
#include "engine/backup_source_item.h"
#include "engine/progress.h"
#include "platform/dir_search.h"
#include "platform/system_error.h"

namespace kasaneru {

namespace {

bool existsAs(const std::string& path, platform::EntryKind kind) {
    const auto entry = platform::findEntry(path);
    return entry && entry->kind == kind;
}

// A path ending in a separator never counts as a file, even when an entry of that name is found.
bool isExistingFile(const std::string& path) {
    return !platform::nativePathStyle().endsWithSeparator(path) &&
           existsAs(path, platform::EntryKind::File);
}

bool isExistingFolder(const std::string& path) {
    return existsAs(path, platform::EntryKind::Directory);
}

}  // namespace

ResourceLogin SourceRecordOf(const SourceItem& item) {
    return {item.Path, IsTrueText(item.Cells[SourceItem::Login]),
            IsTrueText(item.Cells[SourceItem::Logoff]), item.Cells[SourceItem::LoginName],
            item.Cells[SourceItem::Password]};
}

EncryptSettings EncryptSettingsOf(const SourceItem& item) {
    EncryptSettings settings;
    settings.Encrypt = IsTrueText(item.Cells[SourceItem::Encrypt]);
    const std::string& mode = item.Cells[SourceItem::EncryptMode];
    int value = 0;
    const auto [end, error] = std::from_chars(mode.data(), mode.data() + mode.size(), value);
    // Anything that is not a whole integer falls back to mode 1. For example, "2" gives 2, while
    // "2x" or an empty cell gives 1.
    settings.EncryptMode = error == std::errc() && end == mode.data() + mode.size() ? value : 1;
    settings.EncryptKey = item.Cells[SourceItem::EncryptKey];
    return settings;
}

void RemoveMissingSources(BackupPattern& pattern) {
    // A share is reached only once the run has connected it, so a network row that cannot be
    // seen yet is kept: dropping it would end its backups for good.
    const auto& style = platform::nativePathStyle();
    // Network rows are never dropped; any other row goes when neither a file nor a folder is found
    // at its path.
    std::erase_if(pattern.Sources, [&](const SourceItem& item) {
        return !style.isNetworkPath(item.Path) && !isExistingFile(item.Path) &&
               !isExistingFolder(item.Path);
    });
}

void CountSourceFiles(RunContext& context, EngineContext& engine, RunLog* log) {
    RunHost& host = context.host;
    // Cleared so that only connections made by this count are handed to the loop.
    context.connectedByCount.clear();
    const std::string startStamp = LogTimestamp();
    host.appendPaneLine(FileCountStartLine(startStamp));

    int total = 0;
    bool cancelled = false;
    for (const SourceItem& item : context.pattern.Sources) {
        host.pumpEvents();
        const int connection = ConnectResource(context.library, SourceRecordOf(item));
        // A failed connection skips the row without a message; the source loop reports it later.
        if (connection == 2) {
            continue;
        }
        if (connection == 0) {
            context.connectedByCount.insert(item.Path);
        }
        // A cancel leaves TotalFileCount and the bar as they were, but the end lines are still
        // written.
        if (context.state.CancelRequested) {
            cancelled = true;
            break;
        }
        // A single file counts as one even when the row is unticked; a folder counts only when its
        // row is ticked.
        if (isExistingFile(item.Path)) {
            ++total;
        } else if (item.Enabled && isExistingFolder(item.Path)) {
            total += CountFiles(engine, item.Path);
        }
    }
    if (!cancelled) {
        context.state.TotalFileCount = total;
        host.setOverallProgress(context.state.ProgressPosition, total);
    }

    const std::string endStamp = LogTimestamp();
    host.appendPaneLine(FileCountEndLine(endStamp));
    // The file receives both count lines only now, after the pane got each line as it happened.
    WriteFileCountLines(host, log, startStamp, endStamp);
}

void RunSourceLoop(RunContext& context, EngineContext& engine, const OptionSnapshot& snapshot) {
    // Precondition: the pattern has a destination.
    const std::string destination = context.pattern.Destination()->Path;
    // The engine may not change the rows, but a copy keeps the loop safe from any list edit.
    const std::vector<SourceItem> rows = context.pattern.Sources;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const SourceItem& item = rows[row];
        if (!item.Enabled) {
            continue;
        }
        const ResourceLogin record = SourceRecordOf(item);
        int connection = ConnectResource(context.library, record);
        // errno is taken straight after the call, before the pane output can change it.
        const int error = errno;
        // The file count may have made the connection already; it is still this run's to report
        // and to close again.
        if (connection == 1 && context.connectedByCount.erase(item.Path) > 0) {
            connection = 0;
        }
        if (connection == 0) {
            context.host.appendPaneLine("Network resource connection: " + DrivePart(item.Path));
        } else if (connection == 2) {
            context.host.appendPaneLine(
                "Network resource connection Error: " + DrivePart(item.Path) + " " +
                platform::systemErrorText(error));
            continue;
        } else if (connection != 1) {
            continue;
        }
        BackupSourceItem(engine, item.Path, destination, snapshot, static_cast<int>(row),
                         EncryptSettingsOf(item));
        // Only a connection made for this row, with Logoff set, is closed again.
        if (connection == 0 && record.Logoff) {
            DisconnectResource(context.host, item.Path);
        }
    }
}

}  // namespace kasaneru
