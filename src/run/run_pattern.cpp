/*
 * Carries out one backup run. RunPattern builds a RunSequence, and its run() works in stages: it
 * prepares (settings, option snapshot, destination connection, drive check, log file), sets the
 * shared RunState up, runs either the loaded pattern or each pattern of the continuous list, and
 * then finishes by closing the log and refreshing the view. Each pattern's body goes through
 * runOnePattern: an optional file count, the start line, the source loop, the end lines, the
 * summary and the disconnection. A RunStop thrown from the body ends the run with its RunEnd. Any
 * other std::exception ends it as Failed and is shown once finish has run.
 */
#include "run/run_pattern.h"

#include <cerrno>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>

#include "core/destination_row.h"
#include "core/pattern_file.h"
#include "core/pattern_text.h"
#include "core/run_summary.h"
#include "platform/file_attributes.h"
#include "platform/path_style.h"
#include "platform/system_error.h"
#include "run/continuous_list.h"
#include "run/destination_checks.h"
#include "run/run_log.h"
#include "run/run_settings.h"
#include "run/source_loop.h"

namespace kasaneru {

namespace {

// Shown when a single run, or any pattern of the continuous list, has no destination.
constexpr const char* kNoDestination = "バックアップ先が設定されてません。";
// Asked whenever VolumeLabelMismatch holds; the answer No aborts the run.
constexpr const char* kLabelQuestion =
    "バックアップ先とボリュームラベルが一致しません。\r処理を続行しますか？";

std::string fileNameOf(const std::string& path) {
    return platform::nativePathStyle().fileNamePart(path);
}

// Precondition: pattern.Destination() is not null. The Login and Logoff cells are text, turned
// into flags by IsTrueText.
ResourceLogin destinationRecordOf(const BackupPattern& pattern) {
    const auto& login = pattern.DestinationLogin;
    return {pattern.Destination()->Path, IsTrueText(login.Login), IsTrueText(login.Logoff),
            login.LoginName, login.Password};
}

// Why a run stopped before its normal end.
struct RunStop {
    // Thrown as an exception. It does not derive from std::exception, so only the RunStop handler
    // in run() takes it, and the run ends with this value rather than as Failed.
    RunEnd end;
};

// One run from its first step to its finishing steps.
class RunSequence {
public:
    RunSequence(RunContext& context, bool continuous)
        : context_(context), continuous_(continuous) {}

    RunResult run() {
        RunResult result;
        // A run while another is in progress gets the default result, whose end is Refused, before
        // any setting is read.
        if (context_.state.RunInProgress) {
            return result;  // refused: a run is under way
        }
        // Anything thrown by prepare, such as a SettingsError for logsize, is shown and the run
        // counts as refused. setUp and finish are not reached, so RunInProgress stays as it was.
        try {
            if (!prepare()) {
                return result;
            }
        } catch (const std::exception& error) {
            context_.host.showUnexpectedError(error.what());
            return result;
        }

        setUp();
        std::optional<std::string> escaped;
        try {
            result.end = continuous_ ? runContinuous() : runSingle();
        } catch (const RunStop& stop) {
            result.end = stop.end;
        } catch (const std::exception& error) {
            result.end = RunEnd::Failed;
            escaped = error.what();
        }
        // finish runs on every path once setUp has run. A close error turns the end into Failed,
        // but an error that escaped earlier stays the one shown.
        if (const auto closeError = finish()) {
            result.end = RunEnd::Failed;
            escaped = escaped ? escaped : closeError;
        }

        result.errorCount = errorTotal_;
        result.cancelled = context_.state.CancelRequested;
        if (escaped) {
            context_.host.showUnexpectedError(*escaped);
        } else if (result.end == RunEnd::Normal) {
            context_.host.afterRunActions(settings_);
        }
        return result;
    }

private:
    // Carries log_.get(), which stays valid only until finish resets log_, so an EngineContext
    // must not outlive the run.
    EngineContext engine() {
        return EngineContext{context_.state, context_.host, log_.get(), context_.pattern.Options,
                             platform::nativePathStyle()};
    }

    // Steps before anything is touched: settings, options, the destination's connection and
    // drive, the log file. False when the run does not start.
    bool prepare() {
        settings_ = ReadRunSettings(context_.settings);
        snapshot_ = TakeOptionSnapshot(context_.pattern.Options, settings_.Easylog);
        // Clears a cancel request left over from an earlier run.
        context_.state.CancelRequested = false;

        // A continuous run may start without a destination on the loaded pattern, because each
        // listed pattern brings its own.
        if (context_.pattern.Destination() != nullptr) {
            const auto record = destinationRecordOf(context_.pattern);
            destinationLogoff_ = record.Logoff;
            networkDestination_ = IsNetworkDestination(record.Path);
            if (!connectDestination(record)) {
                return false;
            }
        } else if (!continuous_) {
            context_.host.beep();
            context_.host.showMessage(MessageKind::Error, kNoDestination);
            return false;
        }

        // Only single runs to a non-network destination get the drive check. Destination() cannot
        // be null here, because a single run without one has already returned.
        if (!continuous_ && !networkDestination_ &&
            !CheckDestinationDrive(context_.host, context_.pattern.Destination()->Path)) {
            return false;
        }
        if (settings_.logflg) {
            // A nullptr means the user has already been told, and the run is refused.
            log_ = OpenRunLog(settings_, context_.host);
            if (!log_) {
                return false;
            }
        }
        return true;
    }

    // The connection lines of the destination; false when it failed.
    bool connectDestination(const ResourceLogin& record) {
        const int result = ConnectResource(context_.library, record);
        // errno is read straight after the call, before appendPaneLine can overwrite it.
        const int error = errno;
        // Result 0 is reported as a connection and 2 as a failure. Any other result passes
        // silently as success.
        if (result == 0) {
            context_.host.appendPaneLine("Network resource connection: " + DrivePart(record.Path));
        } else if (result == 2) {
            context_.host.appendPaneLine("Network resource connection Error: " +
                                         platform::systemErrorText(error));
            return false;
        }
        return true;
    }

    void setUp() {
        RunState& state = context_.state;
        context_.host.focusLogPane();
        state.ErrorCount = 0;
        state.UpdatedFileCount = 0;
        state.UpdateLineCounter = 0;
        state.MirrorListPending = true;
        // The pane line counter is reset only once it has passed 150.
        if (state.PaneLineCount > 150) {
            state.PaneLineCount = 0;
        }
        state.ProgressPosition = 0;
        state.ProgressEnabled = settings_.Progress;
        state.LogFileEnabled = settings_.logflg;
        // Set here and cleared first thing in finish; run() checks it to refuse a second run.
        state.RunInProgress = true;
        if (settings_.Anim) {
            context_.host.setTrayImage(1);
        }
    }

    RunEnd runSingle() {
        BackupPattern& pattern = context_.pattern;
        // Missing sources are dropped before the label question, so the rows the run uses are
        // already pruned.
        if (settings_.BeforeDelChk) {
            removeMissingSources();
        }
        if (VolumeLabelMismatch(pattern.Destination()->Path, pattern.Options)) {
            context_.host.beep();
            if (context_.host.ask(MessageKind::Warning, kLabelQuestion, false) == Answer::No) {
                return RunEnd::Aborted;
            }
        }
        runOnePattern();
        return RunEnd::Normal;
    }

    // The body both kinds of run share for one loaded pattern: count, start line, sources, end
    // lines, summary, destination disconnection.
    void runOnePattern() {
        RunState& state = context_.state;
        EngineContext engineContext = engine();
        // The count runs only with progress on; otherwise TotalFileCount keeps its earlier value.
        if (settings_.Progress) {
            CountSourceFiles(context_, engineContext, log_.get());
        }
        WriteRunStartLine(context_.host, log_.get(), context_.pattern.PatternName);
        // The delete question is re-armed for each pattern, so an answer given in one pattern does
        // not carry into the next.
        state.AskBeforeDelete = true;
        state.DeletionAborted = false;

        RunSourceLoop(context_, engineContext, snapshot_);

        // At the end of each listed pattern, a continuous run forces the bar and its text to full.
        if (continuous_) {
            context_.host.setOverallProgress(state.TotalFileCount, state.TotalFileCount);
            context_.host.setProgressText("100.00%");
        }
        WriteUpdatedFilesLine(context_.host, log_.get(), state.UpdatedFileCount);
        WriteRunEndLine(context_.host, log_.get(), context_.pattern.PatternName, state.ErrorCount,
                        state.CancelRequested);
        // Adds this pattern's errors to the run total, which becomes RunResult::errorCount.
        errorTotal_ += state.ErrorCount;
        // A single run disconnects before recording the summary; a continuous run disconnects
        // after it.
        if (!continuous_) {
            disconnectDestination();
        }
        RecordRunSummary(context_.pattern, state.ErrorCount, state.CancelRequested, context_.host,
                         std::time(nullptr));
        if (continuous_) {
            disconnectDestination();
        }
        context_.host.patternChanged();
    }

    void disconnectDestination() {
        const DestinationItem* destination = context_.pattern.Destination();
        // Disconnects only when the Logoff cell is set, the destination is a network path and the
        // Login cell is true.
        if (destination != nullptr && destinationLogoff_ && networkDestination_ &&
            IsTrueText(context_.pattern.DestinationLogin.Login)) {
            DisconnectResource(context_.host, destination->Path);
        }
    }

    void removeMissingSources() {
        RemoveMissingSources(context_.pattern);
        // The view is told, because rows may have been dropped.
        context_.host.patternChanged();
    }

    RunEnd runContinuous() {
        BackupPattern& pattern = context_.pattern;
        // The title, folder and name are kept so that restorePattern can bring back the pattern
        // loaded before the run.
        const std::string title = context_.host.windowTitle();
        const std::string folder = pattern.PatternFolder;
        const std::string name = pattern.PatternName;
        // Saved before any listed pattern is read over the current one.
        SavePatternIfModified(pattern, context_.host);

        const auto list = ReadContinuousList(context_.programFolder + "kasa.pat");
        // When ReadContinuousList gives nothing, the run aborts. No pattern has been loaded yet,
        // so nothing needs restoring.
        if (!list) {
            return RunEnd::Aborted;
        }
        // Only the first kContinuousListLimit entries are in paths; the pane says so.
        if (list->truncated) {
            context_.host.appendPaneLine(
                "連続実行リストのパターンが" + std::to_string(kContinuousListLimit) +
                "個を超えています。最初の" + std::to_string(kContinuousListLimit) +
                "個だけを実行します。");
        }
        // A RunStop from a listed pattern leaves this loop and skips every step below, including
        // restoring the title and the pattern.
        for (const std::string& path : list->paths) {
            runListedPattern(path);
        }

        // This is the destination of the last pattern read. Unless it is a root, the archive
        // attribute is written on the folder part of the path once a trailing separator has been
        // added.
        if (const DestinationItem* destination = pattern.Destination()) {
            const auto& style = platform::nativePathStyle();
            if (!style.isRoot(destination->Path)) {
                platform::writeAttributes(
                    style.folderPart(style.withTrailingSeparator(destination->Path)),
                    platform::kAttrArchive);
            }
        }
        context_.host.setWindowTitle(title);
        restorePattern(title, folder, name);
        return RunEnd::Normal;
    }

    void runListedPattern(const std::string& path) {
        BackupPattern& pattern = context_.pattern;
        RunState& state = context_.state;
        // The title is set before the read, so a pattern that is skipped still shows its own name.
        context_.host.setWindowTitle(PatternTitle(path));
        // A pattern that cannot be read is skipped after its message: running the rows still
        // loaded from the previous pattern in its name would back up what nobody asked for.
        if (!ReadPatternFile(pattern, path, {context_.host, context_.shell, context_.settings})) {
            return;
        }
        pattern.SetFilePath(path);
        context_.host.patternChanged();
        WriteContinuousModeLine(context_.host, log_.get(), fileNameOf(path));

        // Everything but the copy delay is taken again now; the delay after the connection.
        const int copyDelay = snapshot_.CopyDelay;
        snapshot_ = TakeOptionSnapshot(pattern.Options, settings_.Easylog);
        snapshot_.CopyDelay = copyDelay;

        // Throwing aborts the whole continuous run, not just this pattern.
        if (pattern.Destination() == nullptr) {
            context_.host.beep();
            context_.host.showMessage(MessageKind::Error, kNoDestination);
            throw RunStop{RunEnd::Aborted};
        }
        const auto record = destinationRecordOf(pattern);
        destinationLogoff_ = record.Logoff;
        networkDestination_ = IsNetworkDestination(record.Path);
        if (!connectDestination(record)) {
            throw RunStop{RunEnd::Aborted};
        }
        snapshot_.CopyDelay = pattern.Options.CopyDelay;

        if (settings_.BeforeDelChk) {
            removeMissingSources();
        }
        // Unlike a single run, this question comes without a beep.
        if (VolumeLabelMismatch(record.Path, pattern.Options) &&
            context_.host.ask(MessageKind::Warning, kLabelQuestion, false) == Answer::No) {
            throw RunStop{RunEnd::Aborted};
        }
        // The progress is reset for each pattern. With progress off it stays at 0 of 0, and
        // runOnePattern still forces the text to 100.00%.
        state.TotalFileCount = 0;
        state.ProgressPosition = 0;
        context_.host.setOverallProgress(0, 0);

        // The same per-pattern counters that setUp resets for a single run.
        state.ErrorCount = 0;
        state.UpdatedFileCount = 0;
        state.UpdateLineCounter = 0;
        state.MirrorListPending = true;
        runOnePattern();
    }

    // Back to the pattern loaded before the run, or to the empty state when there was none.
    void restorePattern(const std::string& title, const std::string& folder,
                        const std::string& name) {
        BackupPattern& pattern = context_.pattern;
        // Trims spaces at both ends; an empty or all-space title gives an empty string. For
        // example, "  ab " gives first 2, last 3 and "ab".
        const auto first = title.find_first_not_of(' ');
        const auto last = title.find_last_not_of(' ');
        const std::string trimmed =
            first == std::string::npos ? std::string() : title.substr(first, last - first + 1);
        // The bare program title means no pattern was loaded before the run, so the pattern is
        // emptied and its options reset from the new-pattern settings.
        if (trimmed == "Kasaneru") {
            pattern.Sources.clear();
            pattern.DestinationRows.clear();
            ResetOptions(pattern.Options, context_.settings.read(settings::NewPatOpt),
                         ResetVariant::IncludingTimeTolerance);
            pattern.SaveCommandEnabled = false;
            pattern.SourcesModified = false;
            pattern.OptionsModified = false;
        } else {
            pattern.PatternFolder = folder;
            pattern.PatternName = name;
            // FilePath() is read after the folder and name have been put back.
            ReadPatternFile(pattern, pattern.FilePath(),
                            {context_.host, context_.shell, context_.settings});
        }
        context_.host.patternChanged();
    }

    // Always run, however the run ended. Returns the error of closing the log file, if any.
    std::optional<std::string> finish() {
        std::optional<std::string> error;
        // Cleared before anything else, so a later run is no longer refused.
        context_.state.RunInProgress = false;
        if (log_) {
            try {
                log_->close();
            } catch (const std::exception& e) {
                error = e.what();
            }
            // log_ is dropped even when close threw, so the raw pointers handed out earlier must
            // not be used after this.
            log_.reset();
        }
        RefreshDestinationRow(context_.pattern, FreeSpaceUnit(context_.settings));
        context_.host.setDestinationCaption("バックアップ先");
        if (settings_.Anim) {
            context_.host.setTrayImage(0);
        }
        context_.host.patternChanged();
        return error;
    }

    RunContext& context_;
    const bool continuous_;
    RunSettings settings_;
    OptionSnapshot snapshot_;
    std::unique_ptr<RunLog> log_;
    // Taken again for each connected destination; disconnectDestination reads them.
    bool destinationLogoff_ = false;
    bool networkDestination_ = false;
    // The sum over every pattern of the run; state.ErrorCount holds only the current pattern's
    // errors.
    int errorTotal_ = 0;
};

}  // namespace

RunResult RunPattern(RunContext& context, bool continuous) {
    // The sequence is a temporary, so none of its state outlives the call.
    return RunSequence(context, continuous).run();
}

std::string PatternTitle(const std::string& patternPath) {
    const std::string fileName = fileNameOf(patternPath);
    // Drops the last four characters of the file name, so "daily.pat" gives "daily". A name of
    // four characters or fewer gives empty parentheses.
    return "Kasaneru - バックアップパターン(" +
           (fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : std::string()) + ")";
}

}  // namespace kasaneru
