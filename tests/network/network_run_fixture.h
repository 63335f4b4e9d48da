#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/settings_store.h"
#include "network/network_fixture.h"
#include "run/run_pattern.h"
#include "support/recording_run_host.h"

namespace kasaneru::test {

// The login cells of a source or of the destination.
struct LoginCells {
    bool login = false;
    bool logoff = false;
    std::string name;
    std::string password;
};

// Whole runs through the real libkasa.so against the loopback server, recorded by a host.
class NetworkRunTest : public NetworkTest {
protected:
    NetworkRunTest();

    RunResult run();

    // Writes and loads a pattern with these sources (each with its login cells) and this
    // destination, the way a user's saved pattern comes back. Sources keep no folder name.
    void loadPattern(const std::vector<std::pair<std::string, LoginCells>>& sources,
                     const std::string& destination, const LoginCells& destinationLogin,
                     OptionSet options = {});

    // The throwaway account's login, with or without the logoff.
    static LoginCells account(bool logoff);

    // The index of the first pane line that starts with `prefix`, or -1.
    long paneIndexOf(const std::string& prefix) const;

    // Every file below a folder as "relative path=contents", sorted.
    static std::vector<std::string> filesUnder(const std::string& folder);

    ScopedEnv data{"XDG_DATA_HOME", work / "data"};
    ScopedEnv config{"XDG_CONFIG_HOME", work / "config"};
    SettingsStore settings{work / "settings.reg"};
    RecordingRunHost host;
    RunState state;
    BackupPattern pattern;
    platform::PlainShellInfo shell;
    CompanionLibrary library{KASANERU_KASA_DIR};
    std::string program = work.makeDir("program");
};

}  // namespace kasaneru::test
