/*
 * Checks the settings read when the window is activated and the reload that follows.
 * FixedBufferSize turns Buff_IDX text into a byte count, and ReadActivationSettings is checked
 * first against an empty store for its defaults, then against stored values. ReloadOnActivation is
 * driven through a RecordingStartupTarget whose window pattern and file pattern differ, so the
 * trace and the row counts show whether the file was loaded, the window emptied, or nothing
 * touched. The last test shows that AutoUpdateAtStart is used up by the first activation.
 */
#include "app/activation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/recording_targets.h"
#include "core/settings_store.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::PatternOf;
using test::RecordingStartupTarget;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Indexes 0 to 3 halve from 8192 down to 1024; any other integer, negative or too large, falls
// back to 8192, as "4", "-1" and "99" show.
TEST(FixedBufferSize, IndexToBytes) {
    struct Case {
        std::string text;
        int bytes;
    };
    const std::vector<Case> cases = {{"0", 8192}, {"1", 4096},  {"2", 2048}, {"3", 1024},
                                     {"4", 8192}, {"-1", 8192}, {"99", 8192}};
    for (const auto& c : cases) {
        EXPECT_EQ(FixedBufferSize(c.text), c.bytes) << c.text;
    }
}

// Leading spaces, units and the empty string are refused rather than partly read; each throws a
// SettingsError with the same message naming Buff_IDX.
TEST(FixedBufferSize, TextThatIsNoIntegerIsAnError) {
    for (const std::string text : {"", "abc", " 1", "1KB"}) {
        try {
            FixedBufferSize(text);
            // Reached only if FixedBufferSize returned instead of throwing.
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const SettingsError& error) {
            EXPECT_STREQ(error.what(), "'Buff_IDX' は整数ではありません");
        }
    }
}

// A fresh store holds no keys, so the first read shows every default; the second read, after the
// writes, shows each stored value taking over.
TEST(ReadActivationSettings, DefaultsAndStoredValues) {
    TempDir dir;
    SettingsStore store(dir / "settings.reg");
    ActivationSettings read = ReadActivationSettings(store);
    EXPECT_FALSE(read.AutoBackup);
    // TimedTime joins the hour and minute without padding, so missing values give "0:0" and RegH
    // 23 with RegM 59 give "23:59".
    EXPECT_EQ(read.TimedTime(), "0:0");
    EXPECT_FALSE(read.TimedEnabled());
    EXPECT_TRUE(read.AutoPat);
    // Missing BootAnim is on when the window is activated.
    EXPECT_TRUE(read.BootAnim);
    EXPECT_TRUE(read.BootAnim_ALPHA);
    EXPECT_FALSE(read.FixedBufferEnabled());
    // The size keeps the index-0 value of 8192 even while Buff_flg is off.
    EXPECT_EQ(read.FixedBufferSize, 8192);

    store.write(settings::AutoBackup, true);
    store.write(settings::RegH, "23");
    store.write(settings::RegM, "59");
    store.write(settings::AccTime, true);
    store.write(settings::AutoPat, false);
    store.write(settings::BootAnim, false);
    store.write(settings::Buff_flg, true);
    store.write(settings::Buff_IDX, "2");
    read = ReadActivationSettings(store);
    EXPECT_TRUE(read.AutoBackup);
    EXPECT_EQ(read.TimedTime(), "23:59");
    EXPECT_TRUE(read.TimedEnabled());
    EXPECT_FALSE(read.AutoPat);
    EXPECT_FALSE(read.BootAnim);
    EXPECT_TRUE(read.FixedBufferEnabled());
    EXPECT_EQ(read.FixedBufferSize, 2048);

    // One unreadable Buff_IDX makes the whole read throw, not just that field.
    store.write(settings::Buff_IDX, "2 KB");
    EXPECT_THROW(ReadActivationSettings(store), SettingsError);
}

// One activation: the setting and flags going in, the window's pattern folder, and the expected
// trace, row counts and command state coming out.
struct Case {
    const char* what;
    bool runInProgress;
    bool autoPat;
    bool optionsConfirmed;
    bool patternSelected;
    std::string folder;
    std::vector<std::string> trace;
    std::size_t sources, destinations;
    bool enabled;
};

TEST(ReloadOnActivation, WhenTheFileIsReloaded) {
    const std::vector<Case> cases = {
        {"a run is under way", true, true, false, true, "/p/", {}, 1, 0, false},
        {"AutoPat: always reloaded", false, true, false, false, "/p/", {"load"}, 1, 1, true},
        {"AutoPat, no folder: validated only", false, true, false, false, "", {}, 1, 0, false},
        {"AutoPat off, selected", false, false, false, true, "/p/", {"load"}, 1, 1, true},
        {"AutoPat off, not selected: emptied", false, false, false, false, "/p/", {}, 0, 0, false},
        {"options confirmed, not selected: emptied",
         false,
         true,
         true,
         false,
         "/p/",
         {},
         0,
         0,
         false},
        {"options confirmed, selected", false, true, true, true, "/p/", {"load"}, 1, 1, true},
    };
    // A new target for each case, so a load in one case cannot carry into the next.
    for (const auto& c : cases) {
        RecordingStartupTarget window;
        // The window holds an unsaved source and no destination; the file has both.
        window.window = PatternOf({"/unsaved/"}, {});
        // An empty folder means no current pattern, which stops the load even with AutoPat on.
        window.window.PatternFolder = c.folder;
        window.file = PatternOf({"/home/u/docs/"}, {"/bk"});

        ActivationSettings settings;
        settings.AutoPat = c.autoPat;
        ActivationFlags flags;
        flags.RunInProgress = c.runInProgress;
        flags.OptionsConfirmed = c.optionsConfirmed;
        flags.PatternSelected = c.patternSelected;
        ReloadOnActivation(settings, flags, window);

        // "load" in the trace marks the file being read; a load replaces the window's one unsaved
        // source with the file's source and adds its destination, so each loaded case ends with
        // one source and one destination.
        EXPECT_EQ(window.trace, c.trace) << c.what;
        EXPECT_EQ(window.window.Sources.size(), c.sources) << c.what;
        EXPECT_EQ(window.window.DestinationRows.size(), c.destinations) << c.what;
        EXPECT_EQ(window.window.RunCommandsEnabled, c.enabled) << c.what;
    }
}

// With AutoBackup on and the interval started at start, the first activation loads the file but
// disables the run commands and clears AutoUpdateAtStart, so the second activation keeps
// RunCommandsEnabled as the file has it.
TEST(ReloadOnActivation, IntervalStartedAtStartDisablesTheCommandsOnce) {
    RecordingStartupTarget window;
    window.window.PatternFolder = "/p/";
    window.file = PatternOf({"/home/u/docs/"}, {"/bk"});
    window.file.RunCommandsEnabled = true;
    ActivationSettings settings;
    settings.AutoBackup = true;
    ActivationFlags flags;
    flags.AutoUpdateAtStart = true;

    ReloadOnActivation(settings, flags, window);
    EXPECT_FALSE(window.window.RunCommandsEnabled);
    EXPECT_FALSE(flags.AutoUpdateAtStart);

    // The next activation leaves them as the file has them.
    ReloadOnActivation(settings, flags, window);
    EXPECT_TRUE(window.window.RunCommandsEnabled);
}

}  // namespace
}  // namespace kasaneru
