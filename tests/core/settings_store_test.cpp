/*
 * Tests SettingsStore, which keeps program settings in a text file in registry-export format, with
 * one key per section under a fixed product key. Each read loads and parses the file again. Each
 * write reads, merges and rewrites the file with mode 0600, except inside a batch, where changes
 * wait for commitBatch. Typed readers for text, numbers, flags and raw dwords, and the settings::
 * table entries, fall back to their own defaults. Value, section and key names match whatever
 * their capitals, and several table entries can share one stored value.
 */
#include "core/settings_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "platform/registry_file.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::readFile;
using test::TempDir;
using testing::HasSubstr;
using testing::Not;

// Every section lives under this key, which is matched whatever its capitals.
const std::string kProductKey = "HKEY_CURRENT_USER\\Software\\komorebi\\KSLite";

class SettingsStoreTest : public testing::Test {
protected:
    // A file holding the given value lines under the given section, as another program or an
    // older version might have left it.
    void writeSection(const std::string& lines, const std::string& section = "Settings") {
        // Replaces the whole file, using CR LF line ends rather than the LF ends the store writes.
        dir.writeFile(kRelativePath, "Windows Registry Editor Version 5.00\r\n\r\n[" + kProductKey +
                                         "\\" + section + "]\r\n" + lines + "\r\n");
    }

    std::string content() const { return readFile(path); }

    unsigned modeOfFile() const {
        struct stat st {};
        EXPECT_EQ(stat(path.c_str(), &st), 0);
        // All twelve mode bits are kept, so a comparison with 0600 also rules out setuid, setgid
        // and sticky bits.
        return st.st_mode & 07777u;
    }

    const std::string kRelativePath = "config/komorebi/KSLite/settings.reg";
    TempDir dir;
    // Built from dir and kRelativePath. It relies on both being declared earlier, since members
    // are constructed in declaration order.
    std::string path = dir / kRelativePath;
};

TEST_F(SettingsStoreTest, CreatingAStoreLeavesTheProductKeyInANewPrivateFile) {
    SettingsStore store(path);
    // The constructor creates the file, parent folders included, with LF ends, the header and an
    // empty product key.
    EXPECT_EQ(content(),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\komorebi\\KSLite]\n\n");
    EXPECT_EQ(modeOfFile(), 0600u);
    // Missing values read as their table defaults: AccTime false, TimeCnt "10".
    EXPECT_FALSE(store.read(settings::AccTime));
    EXPECT_EQ(store.read(settings::TimeCnt), "10");
}

TEST_F(SettingsStoreTest, CreatingAStoreKeepsAnExistingFile) {
    writeSection("\"Boot\"=\"1\"");
    // An existing file is read, not replaced.
    SettingsStore store(path);
    EXPECT_TRUE(store.read(settings::Boot));
    EXPECT_THAT(content(), HasSubstr("[" + kProductKey + "]"));
}

TEST_F(SettingsStoreTest, WritesEachKindInItsStoredForm) {
    SettingsStore store(path);
    store.writeFlag("Settings", "AccTime", true);
    store.writeFlag("Settings", "Mon", false);
    store.writeNumber("Window", "MainLeft", -12);
    store.writeText("Settings", "logdir", "/home/u/ログ \"x\"\\");
    store.writeRaw("Window", "MTBar1Top", 0x1f);

    const std::string file = content();
    // Flags are written as "1" or "0", numbers in decimal, and text with quotes and backslashes
    // escaped. Each value goes under its own section key in write order.
    EXPECT_THAT(file, HasSubstr("[" + kProductKey +
                                "\\Settings]\n\"AccTime\"=\"1\"\n"
                                "\"Mon\"=\"0\"\n"
                                "\"logdir\"=\"/home/u/ログ \\\"x\\\"\\\\\"\n"));
    EXPECT_THAT(file, HasSubstr("[" + kProductKey +
                                "\\Window]\n\"MainLeft\"=\"-12\"\n"
                                "\"MTBar1Top\"=dword:0000001f\n"));
    EXPECT_EQ(store.readText("Settings", "logdir", ""), "/home/u/ログ \"x\"\\");
    EXPECT_EQ(store.readNumber("Window", "MainLeft", 0), -12);
    EXPECT_EQ(store.readRaw("Window", "MTBar1Top"), 0x1fu);
}

struct StoredText {
    const char* stored;  // nullptr: the value is missing
    int asNumberWithDefault5;
    bool asFlagWithDefaultTrue;
    bool asFlagWithDefaultFalse;
};

class SettingsStoreStoredText : public SettingsStoreTest,
                                public testing::WithParamInterface<StoredText> {};

TEST_P(SettingsStoreStoredText, ReadsAsNumberAndFlag) {
    const StoredText& c = GetParam();
    // With nullptr the section exists but holds no value.
    writeSection(c.stored == nullptr ? "" : "\"Value\"=\"" + std::string(c.stored) + "\"");
    SettingsStore store(path);
    EXPECT_EQ(store.readNumber("Settings", "Value", 5), c.asNumberWithDefault5);
    EXPECT_EQ(store.readFlag("Settings", "Value", true), c.asFlagWithDefaultTrue);
    EXPECT_EQ(store.readFlag("Settings", "Value", false), c.asFlagWithDefaultFalse);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsStoreStoredText,
    testing::Values(StoredText{nullptr, 5, true, false}, StoredText{"1", 1, true, true},
                    StoredText{"0", 0, false, false}, StoredText{"2", 2, true, true},
                    StoredText{"-1", -1, true, true}, StoredText{"007", 7, true, true},
                    StoredText{"2147483647", 2147483647, true, true},
                    StoredText{"-2147483648", -2147483647 - 1, true, true},
                    // Not an integer: every reader gets its own default.
                    StoredText{"", 5, true, false}, StoredText{"true", 5, true, false},
                    StoredText{"yes", 5, true, false}, StoredText{"2147483648", 5, true, false},
                    StoredText{" 1", 5, true, false}, StoredText{"1 ", 5, true, false},
                    StoredText{"+1", 5, true, false}, StoredText{"1.0", 5, true, false},
                    StoredText{"0x10", 5, true, false}, StoredText{"-", 5, true, false}));

TEST_F(SettingsStoreTest, TextsAreReadFromBothStringTypesUpToTheirFirstNul) {
    // "C:\A" as an expandable string, and "a", NUL, "b" as a plain one.
    writeSection(
        "\"Expand\"=hex(2):43,00,3a,00,5c,00,41,00,00,00\r\n"
        "\"WithNul\"=hex(1):61,00,00,00,62,00,00,00\r\n"
        "\"Number\"=hex(2):34,00,32,00,00,00");
    SettingsStore store(path);
    // Both hex(2) and hex(1) strings are read as text up to their first NUL.
    EXPECT_EQ(store.readText("Settings", "Expand", "def"), "C:\\A");
    EXPECT_EQ(store.readText("Settings", "WithNul", "def"), "a");
    // A hex(2) string can be read as a number as well.
    EXPECT_EQ(store.readNumber("Settings", "Number", 0), 42);
    EXPECT_EQ(store.readText("Settings", "Missing", "def"), "def");
    // A missing value and a missing section both give the default.
    EXPECT_EQ(store.readText("NoSuchSection", "Expand", "def"), "def");
}

TEST_F(SettingsStoreTest, OtherStoredTypesAreRefusedWhereTextIsExpected) {
    // A dword and binary data where the entries expect text.
    writeSection("\"AccTime\"=dword:00000001\r\n\"Mask\"=hex:41,42");
    SettingsStore store(path);
    // Returns the message of the SettingsError thrown, or "nothing thrown".
    const auto messageOf = [](const auto& read) {
        try {
            read();
        } catch (const SettingsError& e) {
            return std::string(e.what());
        }
        return std::string("nothing thrown");
    };
    EXPECT_EQ(messageOf([&] { store.readFlag("Settings", "AccTime", false); }),
              "'AccTime' のデータ型が不正です");
    // The lookup finds "AccTime" whatever the capitals, but the message names the value as the
    // caller spelled it.
    EXPECT_EQ(messageOf([&] { store.readNumber("Settings", "acctime", 0); }),
              "'acctime' のデータ型が不正です");
    EXPECT_EQ(messageOf([&] { store.read(settings::AccTime); }), "'AccTime' のデータ型が不正です");
    EXPECT_EQ(messageOf([&] { store.read(settings::Mask); }), "'Mask' のデータ型が不正です");
}

TEST_F(SettingsStoreTest, RawNumbersAreReadOnlyFromDwords) {
    writeSection(
        "\"MTBar1Top\"=\"12\"\r\n\"MTBar1Left\"=dword:ffffffff\r\n\"logFontSize\"=hex:09,00",
        "Window");
    SettingsStore store(path);
    // Only a dword gives a number. A string "12", binary data, a missing value and a missing
    // section all give nullopt.
    EXPECT_EQ(store.readRaw("Window", settings::MTBar1Top), std::nullopt);
    // All 32 bits come back as an unsigned value.
    EXPECT_EQ(store.readRaw("Window", settings::MTBar1Left), 0xffffffffu);
    EXPECT_EQ(store.readRaw("Window", "logFontSize"), std::nullopt);
    EXPECT_EQ(store.readRaw("Window", "Missing"), std::nullopt);
    EXPECT_EQ(store.readRaw(settings::kLogWin, settings::logBackColor), std::nullopt);
}

TEST_F(SettingsStoreTest, ReadersOfOneValueKeepTheirOwnDefaults) {
    SettingsStore store(path);
    // Each pair of entries shares one stored value but has its own default, so before any write
    // they read differently.
    EXPECT_TRUE(store.read(settings::EDaysDialog));
    EXPECT_FALSE(store.read(settings::EDays));
    EXPECT_FALSE(store.read(settings::BootAnim));
    EXPECT_TRUE(store.read(settings::BootAnimShow));
    EXPECT_EQ(store.read(settings::WavFileDialog), "ＷＡＶファイルのフルパスを入力");
    EXPECT_EQ(store.read(settings::WavFile), "");

    // Once written, the value is read by both entries of its pair.
    store.write(settings::EDaysDialog, false);
    store.write(settings::BootAnimShow, false);
    store.write(settings::WavFileDialog, "/snd/end.wav");
    EXPECT_FALSE(store.read(settings::EDaysDialog));
    EXPECT_FALSE(store.read(settings::EDays));
    EXPECT_FALSE(store.read(settings::BootAnim));
    EXPECT_EQ(store.read(settings::WavFile), "/snd/end.wav");
    store.write(settings::EDays, true);
    EXPECT_TRUE(store.read(settings::EDaysDialog));
}

TEST_F(SettingsStoreTest, NamesSpelledWithOtherCapitalsAreOneValue) {
    // Stored under a spelling with other capitals.
    writeSection("\"RBTnow2\"=\"0\"");
    SettingsStore store(path);
    EXPECT_FALSE(store.read(settings::RBTNow2));

    // The write updates that value in place and keeps its spelling, so the section still holds one
    // value.
    store.write(settings::RBTNow2, true);
    EXPECT_TRUE(store.readFlag("Settings", "rbtnow2", false));
    const platform::RegistryFile file = platform::RegistryFile::parse(content());
    const platform::RegKey* key = file.findKey(kProductKey + "\\Settings");
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->values.size(), 1u);
    EXPECT_EQ(key->values[0].name, "RBTnow2");
}

TEST_F(SettingsStoreTest, ProductKeyAndSectionsMatchWhateverTheirCapitals) {
    // Product key and section are written in capitals that differ from the ones the store uses.
    dir.writeFile(kRelativePath,
                  "[hkey_current_user\\SOFTWARE\\Komorebi\\kslite]\n\n"
                  "[hkey_current_user\\software\\komorebi\\kslite\\SETTINGS]\n\"Nof\"=\"0\"\n");
    SettingsStore store(path);
    EXPECT_FALSE(store.read(settings::Nof));
    // The write goes into the existing keys.
    store.write(settings::Anim, true);
    EXPECT_TRUE(store.read(settings::Anim));
    EXPECT_FALSE(store.read(settings::Nof));
    EXPECT_THAT(content(), Not(HasSubstr("[" + kProductKey + "]")))
        << "no second spelling of the product key";
}

TEST_F(SettingsStoreTest, NothingIsCachedBetweenReads) {
    SettingsStore store(path);
    store.write(settings::TimeCnt, "15");
    EXPECT_EQ(store.read(settings::TimeCnt), "15");

    // The file is replaced behind the store's back, and the next read sees it.
    writeSection("\"TimeCnt\"=\"30\"");
    EXPECT_EQ(store.read(settings::TimeCnt), "30");

    // A second store writing meanwhile is seen by the first one's next read and write.
    SettingsStore(path).write(settings::Sound, true);
    EXPECT_TRUE(store.read(settings::Sound));
    // This write re-reads the file first, so Sound and TimeCnt written elsewhere survive it.
    store.write(settings::PgEnd, true);
    EXPECT_TRUE(store.read(settings::Sound));
    EXPECT_EQ(store.read(settings::TimeCnt), "30");
}

TEST_F(SettingsStoreTest, ABatchWritesTheFileOnceAtItsCommit) {
    writeSection("\"Boot\"=\"1\"");
    {
        SettingsStore store(path);
        store.beginBatch();
        store.write(settings::MainHeight, 800);
        store.writeRaw("Window", "MTBar1Left", 5);
        store.deleteSection("Settings");
        // Reads in between see the held values; the file does not have them yet.
        EXPECT_EQ(store.read(settings::MainHeight), 800);
        EXPECT_FALSE(store.read(settings::Boot));
        EXPECT_THAT(content(), Not(HasSubstr("MainHeight")));
        // The file is written once, here.
        store.commitBatch();
    }
    EXPECT_EQ(SettingsStore(path).read(settings::MainHeight), 800);
    EXPECT_EQ(SettingsStore(path).readRaw("Window", "MTBar1Left"), 5u);
    EXPECT_THAT(content(), Not(HasSubstr("Boot")));
    // The committed file still has mode 0600.
    EXPECT_EQ(modeOfFile(), 0600u);

    // A batch that an error ended before its commit leaves the file as it was.
    {
        SettingsStore store(path);
        store.beginBatch();
        store.write(settings::MainHeight, 900);
    }
    EXPECT_EQ(SettingsStore(path).read(settings::MainHeight), 800);
}

TEST_F(SettingsStoreTest, DeleteSectionRemovesItWithItsSubkeys) {
    // A subkey below the Window section.
    dir.writeFile(kRelativePath, "[" + kProductKey + "\\Window\\Old]\n\"X\"=\"1\"\n");
    SettingsStore store(path);
    store.write(settings::MainHeight, 800);
    store.writeRaw("Window", "MTBar1Left", 5);
    store.write(settings::Boot, true);

    // The lowercase name still matches the section, and its subkeys go with it.
    store.deleteSection("window");

    // Values of the deleted section read their defaults again, 567 for MainHeight.
    EXPECT_EQ(store.read(settings::MainHeight), 567);
    EXPECT_EQ(store.readRaw("Window", "MTBar1Left"), std::nullopt);
    EXPECT_EQ(store.readText("Window\\Old", "X", "gone"), "gone");
    // Other sections are untouched.
    EXPECT_TRUE(store.read(settings::Boot));
    EXPECT_THAT(content(), Not(HasSubstr("\\Window")));
}

TEST_F(SettingsStoreTest, DeleteAllLeavesAFileThatReadsAsEmpty) {
    SettingsStore store(path);
    store.write(settings::Boot, true);
    store.write(settings::Column14, 90);
    store.writeRaw(settings::kLogWin, settings::logFontSize, 12);

    store.deleteAll();

    // No key remains, not even the product key.
    EXPECT_TRUE(platform::RegistryFile::parse(content()).keys().empty());
    EXPECT_FALSE(store.read(settings::Boot));
    // Column14 falls back to its default 110.
    EXPECT_EQ(store.read(settings::Column14), 110);
    EXPECT_EQ(store.readRaw(settings::kLogWin, settings::logFontSize), std::nullopt);

    // A new store adds the product key again.
    SettingsStore next(path);
    EXPECT_THAT(content(), HasSubstr("[" + kProductKey + "]"));
}

TEST_F(SettingsStoreTest, WritesKeepTheFilePrivate) {
    dir.writeFile(kRelativePath, "[" + kProductKey + "]\n");
    // Makes the file readable by group and others.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    SettingsStore store(path);
    store.write(settings::Sound, true);
    // A write sets the mode back to 0600.
    EXPECT_EQ(modeOfFile(), 0600u);
}

TEST_F(SettingsStoreTest, BrokenLineKeepsReadableValuesAndTheNextWriteCleansIt) {
    // The second value has no closing quote, and the third line is not a value at all.
    writeSection(
        "\"Boot\"=\"1\"\r\n"
        "\"WinEnd\"=\"1\r\n"
        "this line is not a value\r\n"
        "\"TimeCnt\"=\"25\"");
    SettingsStore store(path);
    EXPECT_TRUE(store.read(settings::Boot));
    // WinEnd cannot be read and gets its default false, while the values around it stay readable.
    EXPECT_FALSE(store.read(settings::WinEnd));
    EXPECT_EQ(store.read(settings::TimeCnt), "25");

    // The write rewrites the file from the parsed values only, so both broken lines disappear.
    store.write(settings::Sound, true);

    const std::string file = content();
    EXPECT_THAT(file, Not(HasSubstr("WinEnd")));
    EXPECT_THAT(file, Not(HasSubstr("this line")));
    EXPECT_TRUE(store.read(settings::Boot));
    EXPECT_EQ(store.read(settings::TimeCnt), "25");
    EXPECT_TRUE(store.read(settings::Sound));
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNeverOverwritten) {
    std::filesystem::create_directories(path);  // a folder where the file should be
    // A path that is a folder makes the constructor throw std::system_error, and the folder is
    // left in place.
    EXPECT_THROW(SettingsStore{path}, std::system_error);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(SettingsStoreTest, ProgramFolderDefaultsFollowTheDataFolder) {
    // XDG_DATA_HOME points into the temporary folder for this test.
    const test::ScopedEnv dataHome("XDG_DATA_HOME", dir / "data");
    SettingsStore store(path);
    // The data folder followed by the vendor and product folders, with a trailing slash.
    const std::string folder = dir / "data/komorebi/KSLite/";
    EXPECT_EQ(store.read(settings::logdir), folder);
    EXPECT_EQ(store.read(settings::PatFile), folder + "Default_lite.kpt");
    EXPECT_EQ(defaultOf(settings::PatFile), folder + "Default_lite.kpt");
    // LogFile's default is a bare name, not a path.
    EXPECT_EQ(defaultOf(settings::LogFile), "KSLite");

    store.write(settings::logdir, "/var/log/mine/");
    EXPECT_EQ(store.read(settings::logdir), "/var/log/mine/");
}

TEST(SettingsToInteger, ConvertsTheWholeTextOrSaysItIsNoInteger) {
    // Leading zeros and a minus sign are allowed.
    EXPECT_EQ(toInteger("10", "TimeCnt"), 10);
    EXPECT_EQ(toInteger("07", "RegH"), 7);
    EXPECT_EQ(toInteger("-3", "RegM"), -3);
    // Empty text, letters, spaces anywhere and a value beyond int range all throw a SettingsError
    // that names the value.
    for (const char* text : {"", "x", "1 0", " 5", "5 ", "99999999999"}) {
        try {
            toInteger(text, "RegH");
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const SettingsError& e) {
            EXPECT_STREQ(e.what(), "'RegH' は整数ではありません");
        }
    }
}

// Entries that share a stored value must agree on where it lives and how it is stored.
TEST(SettingsTable, EntriesOfOneStoredValueAgreeOnSectionAndKind) {
    std::map<std::string, std::string> kindOf;  // "section/lowercase name" -> kind
    std::vector<std::string> conflicts;
    const auto add = [&](const char* section, const char* name, const char* kind) {
        // Lowercased because stored names match whatever their capitals, so two spellings count as
        // one value.
        std::string key = std::string(section) + "/" + name;
        // The cast to unsigned char keeps std::tolower defined for bytes above 127.
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // emplace keeps the first kind recorded. A later entry with a different kind is a
        // conflict.
        const auto [it, inserted] = kindOf.emplace(key, kind);
        if (!inserted && it->second != kind) {
            conflicts.push_back(key);
        }
    };
    for (const auto& s : settings::kAllTexts) {
        add(s.section, s.name, "text");
    }
    for (const auto& s : settings::kAllNumbers) {
        add(s.section, s.name, "number");
    }
    for (const auto& s : settings::kAllFlags) {
        add(s.section, s.name, "flag");
    }
    EXPECT_THAT(conflicts, testing::IsEmpty());
}

}  // namespace
}  // namespace kasaneru
