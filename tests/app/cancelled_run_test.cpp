// A run that the user cancels still ends normally, so the after-run actions follow it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/after_run_actions.h"
#include "app/recording_after_run_host.h"
#include "core/pattern_file.h"
#include "core/source_rows.h"
#include "run/run_pattern.h"
#include "support/recording_run_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::RecordingAfterRunHost;
using test::ScopedEnv;
using test::TempDir;
using ::testing::ElementsAre;

// The run's host hands the end of the run to the after-run actions, as the window does.
class WindowRunHost : public test::RecordingRunHost {
public:
    // Holds references only, so the flags, window host and library must outlive it; the test keeps
    // them all in one scope.
    WindowRunHost(ExitFlags& flags, RecordingAfterRunHost& window, CompanionLibrary& library)
        : flags_(flags), window_(window), library_(library) {}

    // The base class records the end first, then the after-run actions run with the settings the
    // run passes in.
    void afterRunActions(const RunSettings& settings) override {
        RecordingRunHost::afterRunActions(settings);
        AfterRunActions(settings, flags_, window_, library_);
    }

private:
    ExitFlags& flags_;
    RecordingAfterRunHost& window_;
    CompanionLibrary& library_;
};

// PgEnd, WinEnd and HardOff are stored with Progress off and BootBackup unset, so the program end
// and a powered-off shutdown are expected without any question.
TEST(CancelledRun, StillPerformsTheAfterRunActions) {
    TempDir dir;
    ScopedEnv data("XDG_DATA_HOME", dir / "data");
    ScopedEnv config("XDG_CONFIG_HOME", dir / "config");
    ScopedEnv standinLog("KASANERU_STANDIN_LOG", dir / "standin.log");
    SettingsStore settings(dir / "settings.reg");
    settings.write(settings::PgEnd, true);
    settings.write(settings::WinEnd, true);
    settings.write(settings::HardOff, true);
    settings.write(settings::Progress, false);
    CompanionLibrary library(KASANERU_STANDIN_DIR);
    platform::PlainShellInfo shell;

    ExitFlags flags;
    RecordingAfterRunHost window(settings, flags, library, dir / "standin.log");
    WindowRunHost host(flags, window, library);

    BackupPattern pattern;
    pattern.SetFilePath(dir / "daily.kpt");
    dir.writeFile("src/a.txt", "alpha");
    pattern.Sources.push_back(MakeSourceRow(dir / "src/", TransferValues{}, shell));
    dir.makeDir("bk");
    pattern.DestinationRows.push_back({dir / "bk", {}, 0});
    ASSERT_TRUE(WritePatternFile(pattern, host.runHost()));

    RunState state;
    // The first pump of the run requests the cancel, so the run stops after it has started.
    host.onPump = [&] { state.CancelRequested = true; };
    RunContext context{pattern, state, host, settings, library, shell, dir.makeDir("program")};
    const RunResult result = RunPattern(context, false);

    // A cancelled run still reports RunEnd::Normal, which is why the after-run steps follow it.
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.end, RunEnd::Normal);
    EXPECT_THAT(window.finished(),
                ElementsAre("close", "save pattern", "save window", "end", "closed", "exit 1"));
    // ExitConfirmed ends up set, as it is for a close that follows a run.
    EXPECT_TRUE(flags.ExitConfirmed);
}

}  // namespace
}  // namespace kasaneru
