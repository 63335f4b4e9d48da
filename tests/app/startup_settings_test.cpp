/*
 * Tests ReadStartupSettings, which turns a SettingsStore into a StartupSettings value. The tests
 * cover the defaults for an empty store, values that were written to the store, the TimedTime text
 * built from two stored texts, and an exception when a value has the wrong type. Each test gets a
 * fresh temporary folder, and XDG_DATA_HOME points inside it, so the default pattern path resolves
 * there.
 */
#include "app/startup_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/settings_store.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::ScopedEnv;
using test::TempDir;

// Members are built in declaration order, so dir must exist before data and store can name paths
// inside it.
class StartupSettingsTest : public ::testing::Test {
protected:
    TempDir dir;
    ScopedEnv data{"XDG_DATA_HOME", dir / "data"};
    SettingsStore store{dir / "settings.reg"};
};

TEST_F(StartupSettingsTest, EmptyStoreGivesWindowCreationsDefaults) {
    const StartupSettings read = ReadStartupSettings(store);
    EXPECT_FALSE(read.Boot);
    EXPECT_FALSE(read.BootBackup);
    EXPECT_FALSE(read.AutoBackup);
    EXPECT_FALSE(read.RBTproNow);
    EXPECT_TRUE(read.Nof);
    EXPECT_TRUE(read.Progress);
    EXPECT_TRUE(read.ToolBar);
    EXPECT_TRUE(read.ToolBar_Cap);
    EXPECT_TRUE(read.StatusBar);
    EXPECT_TRUE(read.AutoPat);
    EXPECT_EQ(read.TimedTime(), "0:0");
    // The default pattern file lies below XDG_DATA_HOME, which the fixture points at dir/data.
    EXPECT_EQ(read.PatFile, dir / "data/komorebi/KSLite/Default_lite.kpt");
    EXPECT_FALSE(read.AccTime);
    EXPECT_TRUE(read.RBCnow);
    EXPECT_FALSE(read.RBCproNow);
    EXPECT_FALSE(read.Bootpatfile);
    // Missing BootAnim is off at creation, so the window is not made layered.
    EXPECT_FALSE(read.BootAnim);
    EXPECT_TRUE(read.BootAnim_ALPHA);
    // LayeredWindow follows BootAnim: it is off here and on in the next test once BootAnim is
    // written true.
    EXPECT_FALSE(read.LayeredWindow());
    EXPECT_TRUE(read.TrayResident());
    // TimedEnabled follows AccTime, which is missing here and stored true in the next test.
    EXPECT_FALSE(read.TimedEnabled());
}

TEST_F(StartupSettingsTest, StoredValuesAreRead) {
    store.write(settings::Boot, true);
    store.write(settings::BootBackup, true);
    store.write(settings::Nof, false);
    store.write(settings::RegH, "9");
    store.write(settings::RegM, "05");
    store.write(settings::PatFile, "/srv/patterns/work.kpt");
    store.write(settings::AccTime, true);
    store.write(settings::RBCnow, false);
    store.write(settings::BootAnim, true);
    store.writeText("Settings", "RBCproNow", "2");  // any non-zero number is on

    const StartupSettings read = ReadStartupSettings(store);
    EXPECT_TRUE(read.Boot);
    // TrayResident follows Nof, which was written false above.
    EXPECT_FALSE(read.TrayResident());
    EXPECT_EQ(read.TimedTime(), "9:05");
    EXPECT_TRUE(read.TimedEnabled());
    EXPECT_EQ(read.PatFile, "/srv/patterns/work.kpt");
    EXPECT_TRUE(read.RBCproNow);
    EXPECT_TRUE(read.LayeredWindow());

    // Switches carries stored choices into StartupSwitches: BootBackup gives StartupBackup, RBCnow
    // written false leaves StartupUpdateNow off, and ExitAfterRun stays off.
    const StartupSwitches switches = read.Switches();
    EXPECT_TRUE(switches.StartupBackup);
    EXPECT_FALSE(switches.StartupUpdateNow);
    EXPECT_FALSE(switches.ExitAfterRun);
}

TEST_F(StartupSettingsTest, TimedTimeKeepsTheStoredTexts) {
    // The texts are joined with a colon exactly as stored, with no padding or trimming, so "09"
    // keeps its zero and two empty texts give ":".
    EXPECT_EQ(TimedTimeOf("9", "05"), "9:05");
    EXPECT_EQ(TimedTimeOf("09", "5"), "09:5");
    EXPECT_EQ(TimedTimeOf("", ""), ":");
}

TEST_F(StartupSettingsTest, ValueOfTheWrongTypeStopsTheReading) {
    // AutoPat is stored as a number where a flag is expected, and the whole read throws rather
    // than returning partial settings.
    store.writeRaw("Settings", "AutoPat", 1);
    EXPECT_THROW(ReadStartupSettings(store), SettingsError);
}

}  // namespace
}  // namespace kasaneru
