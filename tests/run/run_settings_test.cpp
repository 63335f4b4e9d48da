/*
 * Checks that ReadRunSettings fills every run setting from a SettingsStore, first from an empty
 * store where each field takes its default, then from a store whose "Settings" section holds the
 * opposite of each default. Both tests keep the store file inside a fresh temporary folder, so
 * nothing outside it is read.
 */
#include "run/run_settings.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::TempDir;

TEST(ReadRunSettings, DefaultsOfTheRun) {
    TempDir dir;
    // Restored when dataHome goes out of scope. The default logdir is expected under this
    // variable's value, which makes it the predictable dir / "data/komorebi/KSLite/".
    const test::ScopedEnv dataHome("XDG_DATA_HOME", dir / "data");
    // No file exists yet at this path in the fresh folder, so every setting read below falls back
    // to its default.
    const SettingsStore store(dir / "settings.reg");

    const RunSettings s = ReadRunSettings(store);
    EXPECT_FALSE(s.Anim);
    EXPECT_FALSE(s.Sound);
    EXPECT_FALSE(s.PgEnd);
    EXPECT_FALSE(s.WinEnd);
    EXPECT_FALSE(s.WinLogoff);
    EXPECT_FALSE(s.HardOff);
    EXPECT_FALSE(s.BootBackup);
    // The options dialog prompts for a sound file; the run plays none.
    EXPECT_EQ(s.WavFile, "");
    EXPECT_EQ(s.LogFile, "KSLite");
    EXPECT_EQ(s.logdir, dir / "data/komorebi/KSLite/");
    EXPECT_FALSE(s.logflg);
    EXPECT_TRUE(s.Progress);
    EXPECT_TRUE(s.BeforeDelChk);
    EXPECT_FALSE(s.Easylog);
    EXPECT_FALSE(s.logsizeflg);
    EXPECT_EQ(s.logsize, "1024");
}

TEST(ReadRunSettings, StoredValuesWin) {
    TempDir dir;
    SettingsStore store(dir / "settings.reg");
    // These are the flags whose default is false, each set to "1". Progress and BeforeDelChk
    // default to true and are set to "0" below, so every field is seen to change.
    const char* const onFlags[] = {"Anim",    "Sound",      "PgEnd",  "WinEnd",  "WinLogoff",
                                   "HardOff", "BootBackup", "logflg", "Easylog", "logsizeflg"};
    for (const char* name : onFlags) {
        store.writeText("Settings", name, "1");
    }
    store.writeText("Settings", "Progress", "0");
    store.writeText("Settings", "BeforeDelChk", "0");
    store.writeText("Settings", "WavFile", "/usr/share/sounds/done.wav");
    store.writeText("Settings", "LogFile", "Nightly");
    store.writeText("Settings", "logdir", "/var/log/kasa/");
    // Kept as the text it is: the run converts it only where it needs the number.
    store.writeText("Settings", "logsize", "2k");

    // Every field read here differs from its value in DefaultsOfTheRun, so a field that ignored
    // the store would fail.
    const RunSettings s = ReadRunSettings(store);
    EXPECT_TRUE(s.Anim);
    EXPECT_TRUE(s.Sound);
    EXPECT_TRUE(s.PgEnd);
    EXPECT_TRUE(s.WinEnd);
    EXPECT_TRUE(s.WinLogoff);
    EXPECT_TRUE(s.HardOff);
    EXPECT_TRUE(s.BootBackup);
    EXPECT_TRUE(s.logflg);
    EXPECT_TRUE(s.Easylog);
    EXPECT_TRUE(s.logsizeflg);
    EXPECT_FALSE(s.Progress);
    EXPECT_FALSE(s.BeforeDelChk);
    EXPECT_EQ(s.WavFile, "/usr/share/sounds/done.wav");
    EXPECT_EQ(s.LogFile, "Nightly");
    EXPECT_EQ(s.logdir, "/var/log/kasa/");
    EXPECT_EQ(s.logsize, "2k");
}

}  // namespace
}  // namespace kasaneru
