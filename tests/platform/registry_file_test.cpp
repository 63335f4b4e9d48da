/*
 * Checks the registry export reader and writer. Tests build a RegistryFile with ensureKey and
 * setValue, serialize it, parse text back, and compare the results through describe. describe
 * flattens every key and value into one string, so a whole round trip is checked with a single
 * equality. The parse tests feed CRLF line ends, a byte-order mark, continuation lines, deletion
 * lines, broken lines and invalid UTF-8, and expect the reader to skip what it cannot read while
 * keeping the values around it. Lookup tests show that key paths and value names match regardless
 * of letter case. The last test rewrites every sample file and expects the values and the written
 * text to hold.
 */
#include "platform/registry_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace kasaneru::platform {
namespace {

using testing::ElementsAre;

// Key path shared by most tests; the broken-line tests splice it between brackets to form a key
// line.
const std::string kSettingsKey = "HKEY_CURRENT_USER\\Software\\komorebi\\KSLite\\Settings";

// Builds a text value. The type defaults to String; ExpandString is passed for values that
// serialize writes as hex(2) bytes rather than quoted text. Only the text field is set, so dword
// and rawData keep RegValue's defaults.
RegValue text(std::string name, std::string value, RegType type = RegType::String) {
    RegValue v;
    v.name = std::move(name);
    v.type = type;
    v.text = std::move(value);
    return v;
}

// Builds a Dword value; only the dword field carries data.
RegValue dword(std::string name, std::uint32_t value) {
    RegValue v;
    v.name = std::move(name);
    v.type = RegType::Dword;
    v.dword = value;
    return v;
}

// rawData holds the data part exactly as it follows the equals sign, such as "hex:01,ff", and the
// first test shows serialize writing it back unchanged.
RegValue other(std::string name, std::string raw) {
    RegValue v;
    v.name = std::move(name);
    v.type = RegType::Other;
    v.rawData = std::move(raw);
    return v;
}

// Everything a value carries, in one comparable text.
std::string describe(const RegistryFile& file) {
    // Only the field that matches the type is printed, so two files compare equal even if unused
    // fields differ. The type is printed as the enum's integer, so the expected strings in the
    // parse test follow RegType's numbering.
    std::ostringstream out;
    for (const RegKey& key : file.keys()) {
        out << "[" << key.path << "]\n";
        for (const RegValue& v : key.values) {
            out << "<" << v.name << "> type " << static_cast<int>(v.type);
            switch (v.type) {
                case RegType::String:
                case RegType::ExpandString:
                    out << " text <" << v.text << ">";
                    break;
                case RegType::Dword:
                    out << " dword " << v.dword;
                    break;
                case RegType::Other:
                    out << " raw <" << v.rawData << ">";
                    break;
            }
            out << "\n";
        }
    }
    return out.str();
}

// Keeps the stored order, so ElementsAre checks both which values survived and in what order.
std::vector<std::string> namesOf(const RegKey& key) {
    std::vector<std::string> names;
    for (const RegValue& v : key.values) {
        names.push_back(v.name);
    }
    return names;
}

TEST(RegistryFileSerialize, WritesTheExportFormat) {
    RegistryFile file;
    // A parent key with no values is still written, as a header followed by an empty line.
    file.ensureKey("HKEY_CURRENT_USER\\Software\\komorebi\\KSLite");
    RegKey& settings = file.ensureKey(kSettingsKey);
    // In the expected output, each backslash inside the text is doubled and each quote is preceded
    // by a backslash.
    RegistryFile::setValue(settings, text("Path", "C:\\dir\\\"q\""));
    RegistryFile::setValue(settings, dword("Count", 0x1f));
    // An ExpandString is written as hex(2) bytes instead of quoted text: the two letters become
    // six bytes, two per character plus a closing zero pair.
    RegistryFile::setValue(settings, text("Expand", "AB", RegType::ExpandString));
    RegistryFile::setValue(settings, other("Bin", "hex:01,ff"));
    // An empty name is the key's default value, which is written with @ instead of a quoted name.
    RegistryFile::setValue(settings, text("", "既定"));

    // The output starts with the editor header line, puts an empty line after each key's values,
    // and keeps the values in insertion order.
    EXPECT_EQ(file.serialize(), R"reg(Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\komorebi\KSLite]

[HKEY_CURRENT_USER\Software\komorebi\KSLite\Settings]
"Path"="C:\\dir\\\"q\""
"Count"=dword:0000001f
"Expand"=hex(2):41,00,42,00,00,00
"Bin"=hex:01,ff
@="既定"

)reg");
}

TEST(RegistryFileParse, ReadsAnExportWithCrLfBomAndContinuationLines) {
    // The byte-order mark and every carriage return must be stripped. The Orphan line comes before
    // any key and has nowhere to go. DWORD is in upper case. The hex(2) and hex(7) values continue
    // on the next line after a trailing backslash. The Gone=- line deletes a value, and the [-...]
    // line names a key for removal, so the value after it is not kept.
    const std::string input =
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
        "\r\n"
        "\"Orphan\"=\"before any key\"\r\n"
        "[HKEY_CURRENT_USER\\Software\\komorebi\\KSLite\\Settings]\r\n"
        "\"Text\"=\"日本語 \\\\\\\\server\\\\share\"\r\n"
        "\"Num\"=DWORD:0000FFFF\r\n"
        "\"Long\"=hex(2):43,00,3a,00,5c,00,e5,65,2c,67,5c,00,\\\r\n"
        "  61,00,00,00\r\n"
        "@=\"default\"\r\n"
        "\"Gone\"=-\r\n"
        "\"Multi\"=hex(7):41,00,00,00,\\\r\n"
        "  00,00\r\n"
        "\r\n"
        "[-HKEY_CURRENT_USER\\Software\\komorebi\\KSLite\\Old]\r\n"
        "\"Ignored\"=\"x\"\r\n";

    const RegistryFile file = RegistryFile::parse(input);

    // Only the Settings key remains. Doubled backslashes in Text read back as single ones, Num is
    // read as hex, and Long's two lines are joined before being decoded into text. The hex(7)
    // value keeps its joined data as raw text.
    EXPECT_EQ(describe(file),
              "[HKEY_CURRENT_USER\\Software\\komorebi\\KSLite\\Settings]\n"
              "<Text> type 0 text <日本語 \\\\server\\share>\n"
              "<Num> type 2 dword 65535\n"
              "<Long> type 1 text <C:\\日本\\a>\n"
              "<> type 0 text <default>\n"
              "<Multi> type 3 raw <hex(7):41,00,00,00,00,00>\n");
}

TEST(RegistryFileParse, EveryKindSurvivesARoundTrip) {
    RegistryFile file;
    RegKey& key = file.ensureKey(kSettingsKey);
    // Covers quotes and backslashes, non-ASCII text, empty text, invalid UTF-8, lone carriage
    // returns, line breaks, a long expandable text that must wrap, an embedded zero byte, both
    // dword extremes, raw data, the default value, and names that need escaping.
    RegistryFile::setValue(key, text("Quotes", "\"C:\\\\\" and \\\""));
    RegistryFile::setValue(key, text("Japanese", "ＷＡＶファイルのフルパスを入力"));
    RegistryFile::setValue(key, text("Empty", ""));
    RegistryFile::setValue(key, text("Bytes", "bad \xFF\xFE utf-8 kept"));
    RegistryFile::setValue(key, text("CarriageReturn", "a\rb"));
    RegistryFile::setValue(key, text("LineBreaks", "one\ntwo\r\nthree"));
    RegistryFile::setValue(key, text("Expand", "%HOME%/ドキュメント/😀/" + std::string(200, 'x'),
                                     RegType::ExpandString));
    // The zero byte sits inside an ExpandString, so the round trip only matches if the hex(2) data
    // is not cut at the first zero.
    RegistryFile::setValue(key, text("ExpandNul", std::string("a\0b", 3), RegType::ExpandString));
    RegistryFile::setValue(key, dword("Zero", 0));
    RegistryFile::setValue(key, dword("Max", 0xffffffff));
    RegistryFile::setValue(key, other("Bin", "hex:00,7f,80,ff"));
    RegistryFile::setValue(key, text("", "default value"));
    RegistryFile::setValue(key, text("name \"quoted\" \\ slash", "v"));
    RegistryFile::setValue(key, text("名前", "値"));
    // A key with no values must also come back from the round trip.
    file.ensureKey("HKEY_CURRENT_USER\\Software\\komorebi\\KSLite\\logWin");

    const std::string serialized = file.serialize();
    // The serialized text is printed on failure, so the line that broke the round trip can be
    // seen.
    EXPECT_EQ(describe(RegistryFile::parse(serialized)), describe(file)) << serialized;
}

TEST(RegistryFileParse, LongHexDataIsWrappedAndJoinedAgain) {
    RegistryFile file;
    // 300 characters become 602 bytes (two per character plus the closing pair), about 1800
    // characters of hex text, which must be split across many lines.
    RegistryFile::setValue(file.ensureKey(kSettingsKey),
                           text("Expand", std::string(300, 'z'), RegType::ExpandString));
    const std::string serialized = file.serialize();

    std::istringstream lines(serialized);
    int continued = 0;
    for (std::string line; std::getline(lines, line);) {
        // Every written line, continuation lines included, must fit in 80 characters.
        EXPECT_LE(line.size(), 80u) << line;
        // Counts the lines ending in a backslash, the mark that a value continues on the next
        // line.
        continued += !line.empty() && line.back() == '\\';
    }
    EXPECT_GT(continued, 5);
    EXPECT_EQ(describe(RegistryFile::parse(serialized)), describe(file));
}

TEST(RegistryFileParse, LineBreakInATextCannotInjectValues) {
    RegistryFile file;
    // The text holds a line break, a quote, and what would read as a value line and a key line if
    // it were written raw.
    RegistryFile::setValue(file.ensureKey(kSettingsKey),
                           text("WavFile", "x\"\n\"AccTime\"=\"1\"\n[HKEY_CURRENT_USER\\Evil]"));
    const RegistryFile reread = RegistryFile::parse(file.serialize());
    // The test passes only if rereading gives one key holding only WavFile, with its text
    // unchanged byte for byte. So the line breaks and quotes inside the text must be written in a
    // form that does not end the value line.
    ASSERT_EQ(reread.keys().size(), 1u);
    EXPECT_THAT(namesOf(reread.keys()[0]), ElementsAre("WavFile"));
    EXPECT_EQ(reread.keys()[0].values[0].text, file.keys()[0].values[0].text);
}

// Each parameter is one broken line placed between two good values.
class RegistryFileBrokenLine : public testing::TestWithParam<const char*> {};

TEST_P(RegistryFileBrokenLine, IsSkippedAndTheValuesAroundItKept) {
    const std::string input = "Windows Registry Editor Version 5.00\n\n[" + kSettingsKey +
                              "]\n\"Before\"=\"1\"\n" + GetParam() + "\n\"After\"=dword:00000002\n";
    const RegistryFile file = RegistryFile::parse(input);
    // Only the broken line is dropped: Before and After stay, in that order, and After's dword is
    // still read as 2.
    ASSERT_EQ(file.keys().size(), 1u);
    EXPECT_THAT(namesOf(file.keys()[0]), ElementsAre("Before", "After"));
    EXPECT_EQ(file.keys()[0].values[1].dword, 2u);
}

// The cases cover an unterminated quote, text after the closing quote, an escaped closing quote, a
// nine-digit dword, empty or non-hex dword data, bad hex bytes and hex types, a missing value or
// equals sign, a deletion of a value that does not exist, invalid bytes, and a continuation line
// with no value before it.
INSTANTIATE_TEST_SUITE_P(Lines, RegistryFileBrokenLine,
                         testing::Values("\"A\"=\"unterminated", "\"A\"=\"x\" trailing",
                                         "\"A\"=\"ends in \\\"", "\"A\"=dword:123456789",
                                         "\"A\"=dword:", "\"A\"=dword:12g4", "\"A\"=hex(2):4g,00",
                                         "\"A\"=hex(2):100,00", "\"A\"=hex(zz):00", "\"A\"=hex2:00",
                                         "\"A\"", "\"A\"=", "\"A\"=text", "\"A=\"x\"",
                                         "garbage line", "\"A\"=-", "\xFF\xFE binary",
                                         "  61,00,00,00"));

TEST(RegistryFileParse, ValuesAfterABrokenKeyLineDoNotJoinThePreviousKey) {
    const RegistryFile file = RegistryFile::parse("[" + kSettingsKey +
                                                  "]\n\"Kept\"=\"1\"\n"
                                                  "[HKEY_CURRENT_USER\\Software\\Other\n"
                                                  "\"Stray\"=\"2\"\n");
    // The unterminated key line ends the current key, so Stray belongs to no key and is dropped
    // instead of joining Settings.
    ASSERT_EQ(file.keys().size(), 1u);
    EXPECT_THAT(namesOf(file.keys()[0]), ElementsAre("Kept"));
}

TEST(RegistryFileParse, DanglingContinuationDoesNotSwallowTheNextValue) {
    const RegistryFile file = RegistryFile::parse("[" + kSettingsKey +
                                                  "]\n\"Expand\"=hex(2):41,00,\\\n"
                                                  "\"Next\"=\"n\"\n");
    ASSERT_EQ(file.keys().size(), 1u);
    // The hex(2) line ends in a backslash, but the next line is a value line rather than hex data.
    // It is read as its own value, and Expand keeps only the bytes before the backslash, which
    // decode to A.
    EXPECT_EQ(describe(file),
              "[" + kSettingsKey + "]\n<Expand> type 1 text <A>\n<Next> type 0 text <n>\n");
}

TEST(RegistryFileParse, KeepsInvalidUtf8AsBytes) {
    // Invalid UTF-8 in both the name and the text must be kept byte for byte, not replaced.
    const std::string input = "[" + kSettingsKey + "]\n\"N\xFF\"=\"v\xC0\xAF\"\n";
    const RegistryFile file = RegistryFile::parse(input);
    ASSERT_EQ(file.keys().size(), 1u);
    ASSERT_EQ(file.keys()[0].values.size(), 1u);
    EXPECT_EQ(file.keys()[0].values[0].name, "N\xFF");
    EXPECT_EQ(file.keys()[0].values[0].text, "v\xC0\xAF");
}

TEST(RegistryFileLookup, KeysAndNamesIgnoreLetterCase) {
    const RegistryFile file = RegistryFile::parse(
        "[HKEY_CURRENT_USER\\Software\\Komorebi\\KSLite\\Settings]\n\"RBTNow2\"=\"1\"\n"
        "[hkey_current_user\\software\\komorebi\\kslite\\settings]\n\"rbtnow2\"=\"0\"\n");

    ASSERT_EQ(file.keys().size(), 1u) << "the same key spelled twice is one key";
    // The lookup path differs in letter case and ends in a backslash; findKey still returns the
    // same stored key as the exact spelling.
    const RegKey* key = file.findKey("HKEY_CURRENT_USER\\SOFTWARE\\komorebi\\kslite\\SETTINGS\\");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key, file.findKey(kSettingsKey));
    // findValue also ignores letter case in the value name.
    const RegValue* value = RegistryFile::findValue(*key, "RBTnow2");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->name, "RBTNow2") << "the first spelling stays";
    EXPECT_EQ(value->text, "0") << "the later line wins";
    // A path that is only a prefix of a stored key's path does not match it.
    EXPECT_EQ(file.findKey("HKEY_CURRENT_USER\\Software\\komorebi\\KSLite\\Setting"), nullptr);
}

TEST(RegistryFileLookup, SetValueReplacesTheValueOfAnySpelling) {
    RegistryFile file;
    RegKey& key = file.ensureKey(kSettingsKey);
    RegistryFile::setValue(key, text("RBTNow2", "1"));
    // Setting a value under another spelling replaces its type and data in place but keeps the
    // stored name.
    RegistryFile::setValue(key, dword("rbtnow2", 7));
    ASSERT_EQ(key.values.size(), 1u);
    EXPECT_EQ(key.values[0].name, "RBTNow2");
    EXPECT_EQ(key.values[0].type, RegType::Dword);
    EXPECT_EQ(key.values[0].dword, 7u);
    // ensureKey given another spelling returns the existing key instead of adding a new one.
    EXPECT_EQ(&file.ensureKey("hkey_current_user\\software\\komorebi\\kslite\\settings"), &key);
}

TEST(RegistryFileLookup, RemoveKeyTreeTakesSubkeysButNotSiblings) {
    RegistryFile file;
    for (const char* path :
         {"HKEY_CURRENT_USER\\Software\\komorebi\\KSLite",
          "HKEY_CURRENT_USER\\Software\\komorebi\\KSLite\\Settings",
          "HKEY_CURRENT_USER\\Software\\komorebi\\KSLite\\Window\\Deeper",
          "HKEY_CURRENT_USER\\Software\\komorebi\\KSLite2", "HKEY_CURRENT_USER\\Software\\Other"}) {
        file.ensureKey(path);
    }
    // The path has other letter case and a trailing backslash. The key and its subkeys at any
    // depth are removed, while the sibling whose name only starts with the same text, and the
    // unrelated key, stay.
    file.removeKeyTree("hkey_current_user\\software\\komorebi\\kslite\\");

    std::vector<std::string> left;
    for (const RegKey& key : file.keys()) {
        left.push_back(key.path);
    }
    EXPECT_THAT(left, ElementsAre("HKEY_CURRENT_USER\\Software\\komorebi\\KSLite2",
                                  "HKEY_CURRENT_USER\\Software\\Other"));
}

// Sample files, and any input the settings-file fuzzer ever tripped on: what is read, written and
// read again keeps every value, and writing it again gives the same text.
TEST(RegistryFileParse, SampleFilesSurviveWritingAndReadingAgain) {
    int samples = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KASANERU_TEST_DATA) + "/settings")) {
        SCOPED_TRACE(entry.path().string());
        const RegistryFile first = RegistryFile::parse(test::readFile(entry.path().string()));
        const std::string written = first.serialize();
        const RegistryFile second = RegistryFile::parse(written);
        EXPECT_EQ(describe(second), describe(first));
        // Writing the reread file must give the same text again, so serialize is stable after one
        // round.
        EXPECT_EQ(second.serialize(), written);
        // A file that parsed to nothing would pass both comparisons trivially, so each sample must
        // yield at least one key.
        EXPECT_FALSE(first.keys().empty());
        ++samples;
    }
    // Keeps an empty sample folder from passing silently.
    EXPECT_GE(samples, 3);
}

}  // namespace
}  // namespace kasaneru::platform
