#include "app/after_run_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "app/recording_after_run_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::RecordingAfterRunHost;
using test::ScopedEnv;
using test::TempDir;

constexpr Answer Yes = Answer::Yes;
constexpr Answer No = Answer::No;

// The question texts as the host traces them, each with an "ask: " prefix.
const std::string kAskExit = "ask: Kasaneru Liteを終了しますか?";
const std::string kAskShutdown = "ask: システムを終了しますか?";
const std::string kAskLogoff = "ask: ログオフしますか?";

// on lists settings written true, flags lists ExitFlags members set before the run, answers are
// handed out in order, one per question, and shutdownDeclined is the flag expected afterwards.
struct Case {
    const char* what;
    std::vector<const FlagSetting*> on;  // settings stored as on; Progress is stored off
    std::vector<bool ExitFlags::*> flags;
    std::deque<Answer> answers;
    std::vector<std::string> trace;
    bool shutdownDeclined = false;
};

// The same settings reach the run (RunSettings, read at its start) and the close handler.
class AfterRunTest : public ::testing::Test {
protected:
    std::vector<std::string> perform(const Case& c, CompanionLibrary& companion) {
        std::filesystem::remove(standinLogPath);
        TempDir fresh;
        SettingsStore store(fresh / "settings.reg");
        store.write(settings::Progress, false);
        for (const auto* setting : c.on) {
            store.write(*setting, true);
        }
        ExitFlags flags;
        for (const auto flag : c.flags) {
            flags.*flag = true;
        }
        RecordingAfterRunHost host(store, flags, companion, standinLogPath);
        host.answers = c.answers;
        // The run settings are read from the same store the host reads, so the run and the close
        // handler see the same values.
        AfterRunActions(ReadRunSettings(store), flags, host, companion);
        EXPECT_TRUE(host.answers.empty()) << c.what << ": questions not asked";
        EXPECT_EQ(flags.ShutdownDeclined, c.shutdownDeclined) << c.what;
        return host.finished();
    }

    TempDir dir;
    std::string standinLogPath = dir / "standin.log";
    ScopedEnv standinLog{"KASANERU_STANDIN_LOG", standinLogPath};
    // The library is loaded from the directory KASANERU_STANDIN_DIR names; a case that needs it
    // missing builds its own.
    CompanionLibrary library{KASANERU_STANDIN_DIR};
};

TEST_F(AfterRunTest, StepsInOrder) {
    using namespace settings;
    // In the traces "exit 1" follows HardOff, "exit 2" is a plain shutdown and "exit 3" a log-off.
    // A declined shutdown cancels the close and sets ShutdownDeclined, so no second question is
    // asked; an accepted exit lets the run ask about the shutdown after "closed".
    const std::vector<Case> cases = {
        {"nothing to do", {}, {}, {}, {}},
        {"sound and progress", {&Sound, &Progress}, {}, {}, {"sound: ", "progress"}},
        {"PgEnd without BootBackup or DigChk: no question",
         {&PgEnd},
         {},
         {},
         {"close", "save pattern", "save window", "end", "closed"}},
        {"PgEnd and WinEnd with BootBackup: exit No, shutdown No, then no second question",
         {&PgEnd, &WinEnd, &BootBackup},
         {},
         {No, No},
         {"close", "save pattern", "beep", kAskExit, "beep", kAskShutdown, "close cancelled"},
         true},
        {"PgEnd and WinEnd with BootBackup: exit Yes, then the run asks about the shutdown",
         {&PgEnd, &WinEnd, &BootBackup},
         {},
         {Yes, Yes},
         {"close", "save pattern", "beep", kAskExit, "save window", "end", "closed", "beep",
          kAskShutdown, "exit 2"}},
        {"PgEnd and WinEnd with BootBackup: exit No, shutdown Yes in the close handler",
         {&PgEnd, &WinEnd, &BootBackup, &HardOff},
         {},
         {No, Yes, No},
         {"close", "save pattern", "beep", kAskExit, "beep", kAskShutdown, "save window", "exit 1",
          "closed", "beep", kAskShutdown}},
        {"WinEnd without BootBackup: no question", {&WinEnd}, {}, {}, {"save window", "exit 2"}},
        {"WinEnd with HardOff: power off", {&WinEnd, &HardOff}, {}, {}, {"save window", "exit 1"}},
        {"WinEnd with BootBackup answered No",
         {&WinEnd, &BootBackup},
         {},
         {No},
         {"beep", kAskShutdown}},
        {"WinEnd after a declined shutdown",
         {&WinEnd},
         {&ExitFlags::ShutdownDeclined},
         {},
         {},
         true},
        {"-e: shut down before log-off and program end",
         {&WinLogoff, &PgEnd, &WinEnd, &BootBackup},
         {&ExitFlags::ShutdownAfterRun},
         {},
         {"save window", "exit 2"}},
        {"-e with HardOff",
         {&HardOff},
         {&ExitFlags::ShutdownAfterRun},
         {},
         {"save window", "exit 1"}},
        {"log-off answered Yes ends everything",
         {&WinLogoff, &PgEnd, &WinEnd},
         {},
         {Yes},
         {"save window", "beep", kAskLogoff, "exit 3"}},
        {"log-off answered No: the shutdown still follows",
         {&WinLogoff, &WinEnd},
         {},
         {No},
         {"save window", "beep", kAskLogoff, "save window", "exit 2"}},
        {"-l logs off without asking",
         {&WinLogoff},
         {&ExitFlags::LogoffWithoutAsking},
         {},
         {"save window", "exit 3"}},
        {"-l alone does nothing", {}, {&ExitFlags::LogoffWithoutAsking}, {}, {}},
        {"-s ends the program without asking even with BootBackup",
         {&BootBackup, &WinEnd},
         {&ExitFlags::ExitAfterRun},
         {No},
         {"close", "save pattern", "save window", "end", "closed", "beep", kAskShutdown}},
    };
    // perform builds a fresh store and flags for each case, so cases do not share state.
    for (const auto& c : cases) {
        EXPECT_EQ(perform(c, library), c.trace) << c.what;
    }
}

// When the library does not load, each session step still saves the window and then skips its
// exit: the log-off and the shutdown leave one "save window" each, and the program end still
// closes normally.
TEST_F(AfterRunTest, WithoutTheLibraryEachSessionStepIsSkippedSilently) {
    using namespace settings;
    CompanionLibrary missing{dir / "nowhere/"};
    ASSERT_FALSE(missing.loaded());
    const Case c{
        "missing library",
        {&WinLogoff, &PgEnd, &WinEnd},
        {&ExitFlags::ShutdownAfterRun},
        {},
        {"save window", "save window", "close", "save pattern", "save window", "end", "closed"}};
    EXPECT_EQ(perform(c, missing), c.trace);
}

// The sound step traces the WavFile path as stored, non-ASCII characters included; Progress off
// keeps the trace to that one line.
TEST_F(AfterRunTest, SoundIsTheStoredFile) {
    TempDir fresh;
    SettingsStore store(fresh / "settings.reg");
    store.write(settings::Sound, true);
    store.write(settings::WavFile, "/usr/share/sounds/終了.wav");
    store.write(settings::Progress, false);
    ExitFlags flags;
    RecordingAfterRunHost host(store, flags, library, standinLogPath);
    AfterRunActions(ReadRunSettings(store), flags, host, library);
    EXPECT_THAT(host.finished(), ::testing::ElementsAre("sound: /usr/share/sounds/終了.wav"));
}

}  // namespace
}  // namespace kasaneru
