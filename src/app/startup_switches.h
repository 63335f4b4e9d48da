#pragma once

#include <string>
#include <vector>

namespace kasaneru {

// What the command line asks of this start: the start-up backup and its mode, the after-run
// switches, and the files and folders to add to the current pattern.
struct StartupSwitches {
    bool StartupBackup = false;
    bool StartupUpdateNow = false;
    bool ExitAfterRun = false;
    bool ShutdownAfterRun = false;
    bool LogoffWithoutAsking = false;
    // Every argument that is not a switch, in the order given.
    std::vector<std::string> Paths;
};

// Applies the arguments (without the program name) in order to `state`, which holds what the
// settings chose (StartupBackup from BootBackup, StartupUpdateNow from RBCnow). The switches
// "-s", "-sr", "-e" and "-l" are compared exactly, letter case included; a later "-s" or "-sr"
// overrides the mode of an earlier one. Anything else is a path. An empty argument names
// nothing and is dropped.
StartupSwitches ParseCommandLine(const std::vector<std::string>& arguments,
                                 StartupSwitches state = {});

// argv[1..argc-1] as texts.
std::vector<std::string> CommandLineArguments(int argc, const char* const* argv);

}  // namespace kasaneru
