/*
 * Turns argv into texts and folds them, one at a time, into the start-up switch state.
 */
#include "app/startup_switches.h"

namespace kasaneru {

StartupSwitches ParseCommandLine(const std::vector<std::string>& arguments, StartupSwitches state) {
    for (const auto& argument : arguments) {
        if (argument == "-s") {
            state.StartupBackup = true;
            // "-s" and "-sr" both ask for the start-up backup and an exit after it; they differ
            // only in StartupUpdateNow.
            state.StartupUpdateNow = true;
            state.ExitAfterRun = true;
        } else if (argument == "-sr") {
            state.StartupBackup = true;
            state.StartupUpdateNow = false;
            state.ExitAfterRun = true;
        } else if (argument == "-e") {
            state.ShutdownAfterRun = true;
        } else if (argument == "-l") {
            state.LogoffWithoutAsking = true;
        } else if (!argument.empty()) {
            // Paths are kept exactly as given, not checked or made absolute, and a path given
            // twice is kept twice.
            state.Paths.push_back(argument);
        }
    }
    return state;
}

std::vector<std::string> CommandLineArguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // Starting at 1 skips the program name; an argc of 0 or 1 gives an empty list.
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return arguments;
}

}  // namespace kasaneru
