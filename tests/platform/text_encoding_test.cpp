#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kasaneru::platform {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

struct RoundTripCase {
    const char* utf8;
    const char* cp932;
};

// Readable case names in test listings.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << '"' << c.utf8 << '"'; }

class Cp932RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(Cp932RoundTrip, EncodesAndDecodesBothWays) {
    const auto& c = GetParam();
    EXPECT_EQ(utf8ToCp932(c.utf8), c.cp932);
    EXPECT_EQ(cp932ToUtf8(c.cp932), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Cp932RoundTrip,
    testing::Values(
        // Backslash and tilde stay ASCII, as paths and the CP932 table have them.
        RoundTripCase{"C:\\a~b", "C:\\a~b"}, RoundTripCase{"日本", "\x93\xFA\x96\x7B"},
        RoundTripCase{"ひらがな", "\x82\xD0\x82\xE7\x82\xAA\x82\xC8"},
        // Characters where CP932 differs from plain Shift-JIS.
        RoundTripCase{"～", "\x81\x60"}, RoundTripCase{"－", "\x81\x7C"},
        RoundTripCase{"￢", "\x81\xCA"}, RoundTripCase{"①", "\x87\x40"},
        RoundTripCase{"㈱", "\x87\x8A"}, RoundTripCase{"髙", "\xFB\xFC"},
        RoundTripCase{"∵", "\x81\xE6"},
        // Half-width katakana, including a voiced mark as its own byte.
        RoundTripCase{"ｱｶﾞ", "\xB1\xB6\xDE"},
        RoundTripCase{"バックアップ①.kpt",
                      "\x83\x6F\x83\x62\x83\x4E\x83\x41\x83\x62\x83\x76"
                      "\x87\x40.kpt"},
        RoundTripCase{"", ""}));

TEST(Cp932Decode, DuplicateCodesDecodeToTheirCharacter) {
    // NEC and IBM duplicates of the same characters.
    EXPECT_EQ(cp932ToUtf8("\x87\x9A"), "∵");
    EXPECT_EQ(cp932ToUtf8("\xED\x40"), "纊");
    EXPECT_EQ(cp932ToUtf8("\xFA\x55"), "￤");
}

struct DecodeCase {
    std::string bytes;
    std::string expected;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << testing::PrintToString(c.bytes); }

class Cp932BadBytes : public testing::TestWithParam<DecodeCase> {};

TEST_P(Cp932BadBytes, BecomeReplacementAndDecodingGoesOn) {
    EXPECT_EQ(cp932ToUtf8(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Cp932BadBytes,
    testing::Values(DecodeCase{"\x80", kFffd}, DecodeCase{"a\xA0z", "a" + kFffd + "z"},
                    DecodeCase{"\xFD\xFE\xFF", kFffd + kFffd + kFffd},
                    // A lead byte with a byte that cannot follow it: the second byte is read
                    // again on its own.
                    DecodeCase{"\x81 x", kFffd + " x"},
                    // A lead byte with an unassigned trail byte.
                    DecodeCase{"\x85\x40", kFffd + "@"},
                    // A lead byte cut off at the end of the input.
                    DecodeCase{"ab\x82", "ab" + kFffd}, DecodeCase{"\x93\xFA\x82", "日" + kFffd},
                    DecodeCase{std::string("a\0b", 3), std::string("a\0b", 3)}));

struct EncodeCase {
    std::string utf8;
    std::string expected;
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << testing::PrintToString(c.utf8); }

class Cp932Unencodable : public testing::TestWithParam<EncodeCase> {};

TEST_P(Cp932Unencodable, BecomesOneQuestionMarkPerCharacter) {
    EXPECT_EQ(utf8ToCp932(GetParam().utf8), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Cp932Unencodable,
    testing::Values(EncodeCase{"€", "?"}, EncodeCase{"A한B", "A?B"}, EncodeCase{"é日", "?\x93\xFA"},
                    EncodeCase{"😀x", "?x"},
                    // Broken UTF-8: a stray byte, a sequence cut short inside and at the end.
                    EncodeCase{"a\xFFz", "a?z"}, EncodeCase{"\xE3\x81z", "?z"},
                    EncodeCase{"a\xE3\x81", "a?"}));

TEST(Cp932Decode, LargeInputOfManyRowsRoundTrips) {
    std::string text;
    for (int i = 0; i < 10000; ++i) {
        text += "C:\\データ\\ファイル①～" + std::to_string(i) + ".txt\tTrue\r\n";
    }
    const std::string bytes = utf8ToCp932(text);
    EXPECT_EQ(bytes.find('?'), std::string::npos);
    EXPECT_EQ(cp932ToUtf8(bytes), text);
}

TEST(Cp932Decode, MegabyteOfBadBytesGivesOneReplacementEach) {
    const std::string bytes(1 << 20, '\x80');
    const std::string text = cp932ToUtf8(bytes);
    ASSERT_EQ(text.size(), bytes.size() * kFffd.size());
    EXPECT_EQ(text.substr(text.size() - 6), kFffd + kFffd);
}

TEST(Cp932Decode, BinaryInputGivesValidUtf8) {
    std::string bytes;
    for (int round = 0; round < 4096; ++round) {
        for (int b = 0; b < 256; ++b) {
            bytes += static_cast<char>((b * 7 + round) & 0xFF);
        }
    }
    const std::string text = cp932ToUtf8(bytes);
    EXPECT_EQ(sanitizeUtf8(text), text);
    EXPECT_NE(text.find(kFffd), std::string::npos);
}

struct SanitizeCase {
    std::string input;
    std::string expected;
};

void PrintTo(const SanitizeCase& c, std::ostream* os) { *os << testing::PrintToString(c.input); }

class Utf8Sanitize : public testing::TestWithParam<SanitizeCase> {};

TEST_P(Utf8Sanitize, ReplacesEachBrokenSequence) {
    EXPECT_EQ(sanitizeUtf8(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Sanitize,
    testing::Values(SanitizeCase{"plain 日本語 😀", "plain 日本語 😀"},
                    SanitizeCase{std::string("a\0b", 3), std::string("a\0b", 3)},
                    SanitizeCase{"a\xFF"
                                 "b",
                                 "a" + kFffd + "b"},
                    // An overlong slash is two bad bytes.
                    SanitizeCase{"\xC0\xAF", kFffd + kFffd},
                    // An encoded surrogate is not UTF-8.
                    SanitizeCase{"\xED\xA0\x80", kFffd + kFffd + kFffd},
                    // Beyond U+10FFFF.
                    SanitizeCase{"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
                    // A sequence cut short counts once, and the next character survives.
                    SanitizeCase{"\xE3\x81z", kFffd + "z"},
                    SanitizeCase{"\xF0\x9F\x98"
                                 "日",
                                 kFffd + "日"},
                    SanitizeCase{"end\xE6\x97", "end" + kFffd},
                    SanitizeCase{"\x80\x80", kFffd + kFffd}));

}  // namespace
}  // namespace kasaneru::platform
