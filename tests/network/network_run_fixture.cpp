/*
 * Sets up whole backup runs for the network tests on top of the loopback server fixture. The
 * constructor sends the log into the work folder; loadPattern writes a pattern file with the given
 * sources, destination and login cells and reads it back into `pattern`, and run() passes all
 * fixture members to RunPattern, so loadPattern has to come first. paneIndexOf lets a test check
 * the order of the host's pane lines, and filesUnder lists what landed in a folder.
 */
#include "network/network_run_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/pattern_file.h"
#include "core/source_rows.h"

namespace kasaneru::test {

namespace fs = std::filesystem;

NetworkRunTest::NetworkRunTest() {
    // Each test's log lies under its own work folder, where tests read it back.
    settings.write(settings::logdir, work / "logs/");
}

RunResult NetworkRunTest::run() {
    RunContext context{pattern, state, host, settings, library, shell, program};
    return RunPattern(context, false);
}

void NetworkRunTest::loadPattern(const std::vector<std::pair<std::string, LoginCells>>& sources,
                                 const std::string& destination, const LoginCells& destinationLogin,
                                 OptionSet options) {
    BackupPattern p;
    p.SetFilePath(work / "net.kpt");
    for (const auto& [path, login] : sources) {
        TransferValues values;
        // Source login cells pass through TransferValues into MakeSourceRow, while the
        // destination's are written straight into its cells as "True" or "False".
        values.Login = login.login;
        values.Logoff = login.logoff;
        values.LoginName = login.name;
        values.Password = login.password;
        p.Sources.push_back(MakeSourceRow(path, values, shell));
    }
    p.DestinationRows.push_back({destination, {}, 0});
    auto& cells = p.DestinationRows[0].Cells;
    cells[DestinationItem::Login] = destinationLogin.login ? "True" : "False";
    cells[DestinationItem::Logoff] = destinationLogin.logoff ? "True" : "False";
    cells[DestinationItem::LoginName] = destinationLogin.name;
    cells[DestinationItem::Password] = destinationLogin.password;
    // Forced off whatever the caller passed, so files land directly in the destination without the
    // source folder's name.
    options.KeepSourceFolderName = false;
    p.Options = options;
    // Writing and reading back gives the pattern as a saved one comes back; an ASSERT in this void
    // helper returns only from the helper.
    ASSERT_TRUE(WritePatternFile(p, host.runHost()));
    pattern.SetFilePath(p.FilePath());
    ASSERT_TRUE(ReadPatternFile(pattern, p.FilePath(), {host.runHost(), shell, settings}));
}

LoginCells NetworkRunTest::account(bool logoff) {
    return {true, logoff, SambaServer::kAccount, kPassword};
}

long NetworkRunTest::paneIndexOf(const std::string& prefix) const {
    const auto& lines = host.pane;
    const auto it = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& line) { return line.starts_with(prefix); });
    // The distance from the first line, so tests can compare the order of two lines; -1 when no
    // line starts with the prefix.
    return it == lines.end() ? -1 : it - lines.begin();
}

std::vector<std::string> NetworkRunTest::filesUnder(const std::string& folder) {
    std::vector<std::string> files;
    // Without an error_code this iterator throws when the folder cannot be opened.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(fs::relative(entry.path(), folder).string() + "=" +
                            readFile(entry.path().string()));
        }
    }
    // Sorted so results do not depend on directory order; e.g. "2024/b.jpg=jpeg b" comes before
    // "a.jpg=jpeg a".
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace kasaneru::test
