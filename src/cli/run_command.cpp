/*
 * Reads a pattern file, runs it through RunPattern with a terminal host and a cancel handler, and
 * turns the way the run ended into an exit status.
 */
#include "cli/run_command.h"

#include <unistd.h>

#include <filesystem>

#include "core/pattern_file.h"
#include "platform/app_paths.h"
#include "run/run_pattern.h"

namespace kasaneru::cli {

int RunRunCommand(const std::string& patternPath, bool continuous, const TerminalAnswers& answers) {
    const std::string fullPath = std::filesystem::absolute(patternPath).string();
    RunState state;
    TerminalRunHost host(state, answers, isatty(STDERR_FILENO) != 0);
    const SettingsStore settings;
    platform::PlainShellInfo shell;
    BackupPattern pattern;
    pattern.SetFilePath(fullPath);
    if (!ReadPatternFile(pattern, fullPath, {host, shell, settings})) {
        return 2;
    }
    host.setWindowTitle("Kasaneru Lite - バックアップパターン(" + pattern.PatternName + ")");

    CompanionLibrary library;
    RunContext context{pattern, state, host, settings, library, shell, platform::programFolder()};
    // Installed only after the pattern has been read and the context built.
    InstallCancelHandler();
    const RunResult result = RunPattern(context, continuous);
    switch (result.end) {
        case RunEnd::Refused:
            return 2;
        case RunEnd::Normal:
            // A normal end still gives 1 when any error was counted or the run was cancelled.
            return result.errorCount > 0 || result.cancelled ? 1 : 0;
        case RunEnd::Aborted:
        case RunEnd::Failed:
            break;
    }
    // Aborted and Failed reach this line, as does any end value the switch does not name.
    return 1;
}

}  // namespace kasaneru::cli
