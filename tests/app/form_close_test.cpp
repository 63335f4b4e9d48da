/*
 * Checks FormClose, which decides whether the window's close goes ahead, which questions it asks
 * and which closing animation it plays. Each case stores some flag settings, sets ExitFlags as a
 * plain user close, a close after a run or a close after deleted settings would, and queues
 * answers. The RecordingAfterRunHost trace, the returned CloseDecision and the flags left behind
 * are all compared. The pattern is saved first in every case, and the window only once the close
 * is settled.
 */
#include "app/form_close.h"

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
using ::testing::ElementsAre;

constexpr Answer Yes = Answer::Yes;
constexpr Answer No = Answer::No;

const std::string kAskExit = "ask: Kasaneru Liteを終了しますか?";
const std::string kAskShutdown = "ask: システムを終了しますか?";

// stored pairs let a case write a flag off as well as on, which the DigChk cases need.
struct Case {
    const char* what;
    std::vector<std::pair<const FlagSetting*, bool>> stored;
    std::vector<bool ExitFlags::*> flags;
    std::deque<Answer> answers;
    std::vector<std::string> trace;
    bool closes;
    // Flags after the close: SkipWindowSave, ShutdownDeclined.
    bool skipWindowSave = false;
    bool shutdownDeclined = false;
};

class FormCloseTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string standinLogPath = dir / "standin.log";
    ScopedEnv standinLog{"KASANERU_STANDIN_LOG", standinLogPath};
    CompanionLibrary library{KASANERU_STANDIN_DIR};
};

// As the cases show, DigChk stored off asks before a user close; after a run, BootBackup asks
// instead unless ExitAfterRun is set; a refused exit offers a shutdown only with WinEnd. "end"
// appears only after a run, and then SkipWindowSave is left set.
TEST_F(FormCloseTest, QuestionsAndOutcomes) {
    using namespace settings;
    const std::vector<Case> cases = {
        {"the user closes, no confirmation", {}, {}, {}, {"save pattern", "save window"}, true},
        {"the user closes and confirms",
         {{&DigChk, false}},
         {},
         {Yes},
         {"save pattern", "beep", kAskExit, "save window"},
         true},
        {"the user closes and changes their mind",
         {{&DigChk, false}},
         {},
         {No},
         {"save pattern", "beep", kAskExit},
         false},
        {"after the settings were deleted: no question, nothing stored",
         {{&DigChk, false}},
         {&ExitFlags::SettingsDeleted},
         {},
         {"save pattern"},
         true},
        {"after a run, without BootBackup",
         {{&DigChk, false}},
         {&ExitFlags::ExitConfirmed},
         {},
         {"save pattern", "save window", "end"},
         true,
         true},
        {"after a run with -s, BootBackup on",
         {{&BootBackup, true}},
         {&ExitFlags::ExitConfirmed, &ExitFlags::ExitAfterRun},
         {},
         {"save pattern", "save window", "end"},
         true,
         true},
        {"after a run with BootBackup, exit confirmed",
         {{&BootBackup, true}},
         {&ExitFlags::ExitConfirmed},
         {Yes},
         {"save pattern", "beep", kAskExit, "save window", "end"},
         true,
         true},
        {"after a run with BootBackup, exit refused, no WinEnd",
         {{&BootBackup, true}},
         {&ExitFlags::ExitConfirmed},
         {No},
         {"save pattern", "beep", kAskExit},
         false},
        {"exit refused, shutdown accepted with HardOff",
         {{&BootBackup, true}, {&WinEnd, true}, {&HardOff, true}},
         {&ExitFlags::ExitConfirmed},
         {No, Yes},
         {"save pattern", "beep", kAskExit, "beep", kAskShutdown, "save window", "exit 1"},
         true},
        {"exit refused, shutdown refused",
         {{&BootBackup, true}, {&WinEnd, true}},
         {&ExitFlags::ExitConfirmed},
         {No, No},
         {"save pattern", "beep", kAskExit, "beep", kAskShutdown},
         false,
         false,
         true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(standinLogPath);
        TempDir fresh;
        SettingsStore store(fresh / "settings.reg");
        for (const auto& [setting, value] : c.stored) {
            store.write(*setting, value);
        }
        ExitFlags flags;
        for (const auto flag : c.flags) {
            flags.*flag = true;
        }
        RecordingAfterRunHost host(store, flags, library, standinLogPath);
        host.answers = c.answers;
        // FormClose reads the store itself, so the stored pairs take effect without a separate
        // read.
        const CloseDecision decision = FormClose(store, flags, host, library);
        EXPECT_EQ(host.finished(), c.trace) << c.what;
        EXPECT_EQ(decision.closes, c.closes) << c.what;
        EXPECT_EQ(flags.SkipWindowSave, c.skipWindowSave) << c.what;
        EXPECT_EQ(flags.ShutdownDeclined, c.shutdownDeclined) << c.what;
        EXPECT_TRUE(host.answers.empty()) << c.what << ": questions not asked";
    }
}

// A missing BootAnim counts as on when closing; with it on, BootAnim_ALPHA picks Fade over Zoom,
// and "0" gives None whatever the fade choice.
TEST_F(FormCloseTest, ClosingAnimationFollowsBootAnimAndItsFadeChoice) {
    struct AnimationCase {
        const char* bootAnim;  // nullptr: missing, which is on when closing
        bool alpha;
        CloseAnimation animation;
    };
    const AnimationCase cases[] = {
        {nullptr, true, CloseAnimation::Fade},
        {"1", true, CloseAnimation::Fade},
        {"1", false, CloseAnimation::Zoom},
        {"0", true, CloseAnimation::None},
    };
    for (const auto& c : cases) {
        TempDir fresh;
        SettingsStore store(fresh / "settings.reg");
        if (c.bootAnim != nullptr) {
            // writeText stores the raw text, so the reader sees "1" or "0" exactly as given.
            store.writeText("Settings", "BootAnim", c.bootAnim);
        }
        store.write(settings::BootAnim_ALPHA, c.alpha);
        ExitFlags flags;
        RecordingAfterRunHost host(store, flags, library, standinLogPath);
        const CloseDecision decision = FormClose(store, flags, host, library);
        EXPECT_TRUE(decision.closes);
        EXPECT_EQ(decision.animation, c.animation) << (c.bootAnim ? c.bootAnim : "(missing)");
    }
}

// A refused close plays no animation, even though BootAnim is missing and so counts as on.
TEST_F(FormCloseTest, CancelledCloseHasNoAnimation) {
    SettingsStore store(dir / "settings.reg");
    store.write(settings::DigChk, false);
    ExitFlags flags;
    RecordingAfterRunHost host(store, flags, library, standinLogPath);
    host.answers = {No};
    EXPECT_EQ(FormClose(store, flags, host, library).animation, CloseAnimation::None);
}

// DigChk is stored with a type the reader rejects: the host records the error right after saving
// the pattern, and the close goes ahead with no question, no window save and no animation.
TEST_F(FormCloseTest, UnreadableSettingsAreReportedAndTheCloseGoesAhead) {
    SettingsStore store(dir / "settings.reg");
    store.writeRaw("Settings", "DigChk", 0);
    ExitFlags flags;
    flags.ExitConfirmed = true;
    RecordingAfterRunHost host(store, flags, library, standinLogPath);
    const CloseDecision decision = FormClose(store, flags, host, library);
    EXPECT_THAT(host.finished(),
                ElementsAre("save pattern", "error: 'DigChk' のデータ型が不正です"));
    EXPECT_TRUE(decision.closes);
    EXPECT_EQ(decision.animation, CloseAnimation::None);
}

}  // namespace
}  // namespace kasaneru
