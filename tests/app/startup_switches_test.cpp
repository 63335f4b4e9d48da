/*
 * Tests ParseCommandLine, which turns argument texts into StartupSwitches: five flags plus a list
 * of Paths. Only the exact lowercase switches -s, -sr, -e and -l set flags, and every other
 * argument is kept as a path in its original order. An optional second argument supplies starting
 * flags from settings, and a switch only overrides the flags it touches. CommandLineArguments
 * turns argc/argv into the argument list without the program name.
 */
#include "app/startup_switches.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kasaneru {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The five flags as one comparable text: B backup, U update-now, X exit, E shutdown, L log-off;
// "-" for off.
std::string flagsOf(const StartupSwitches& s) {
    // A fixed order of B U X E L lets one string compare all five flags in a single assertion.
    return std::string(s.StartupBackup ? "B" : "-") + (s.StartupUpdateNow ? "U" : "-") +
           (s.ExitAfterRun ? "X" : "-") + (s.ShutdownAfterRun ? "E" : "-") +
           (s.LogoffWithoutAsking ? "L" : "-");
}

TEST(ParseCommandLine, SwitchesSetTheirFlags) {
    struct Case {
        std::vector<std::string> arguments;
        std::string flags;
    };
    // "-s" turns on backup, update-now and exit, while "-sr" turns on backup and exit but clears
    // update-now. So when both appear, whichever comes last decides U.
    const std::vector<Case> cases = {
        {{}, "-----"},
        {{"-s"}, "BUX--"},
        {{"-sr"}, "B-X--"},
        {{"-e"}, "---E-"},
        {{"-l"}, "----L"},
        {{"-s", "-e", "-l"}, "BUXEL"},
        // A later mode wins over an earlier one.
        {{"-s", "-sr"}, "B-X--"},
        {{"-sr", "-s"}, "BUX--"},
        {{"-e", "-e"}, "---E-"},
    };
    for (const auto& c : cases) {
        const StartupSwitches parsed = ParseCommandLine(c.arguments);
        // The arguments are printed on failure so the failing case can be identified.
        EXPECT_EQ(flagsOf(parsed), c.flags) << ::testing::PrintToString(c.arguments);
        EXPECT_THAT(parsed.Paths, IsEmpty());
    }
}

// Matching is exact and case-sensitive: capitals, a double dash, surrounding spaces, combined
// letters, a slash form or an unknown letter each become a path unchanged.
TEST(ParseCommandLine, AnythingButAnExactSwitchIsAPath) {
    const std::vector<std::string> notSwitches = {"-S",  "-SR", "-E",  "-L", "--s", "s",
                                                  "-s ", " -s", "-se", "/s", "-",   "-x"};
    for (const auto& argument : notSwitches) {
        const StartupSwitches parsed = ParseCommandLine({argument});
        EXPECT_EQ(flagsOf(parsed), "-----") << argument;
        EXPECT_THAT(parsed.Paths, ElementsAre(argument));
    }
}

TEST(ParseCommandLine, PathsKeepTheirOrderAmongSwitches) {
    // The empty argument "" is not kept as a path; only three paths come back.
    const StartupSwitches parsed =
        ParseCommandLine({"/home/u/b.txt", "-e", "データ/", "", "-sr", "/home/u/a"});
    EXPECT_EQ(flagsOf(parsed), "B-XE-");
    EXPECT_THAT(parsed.Paths, ElementsAre("/home/u/b.txt", "データ/", "/home/u/a"));
}

TEST(ParseCommandLine, SettingsChoiceStandsUnlessASwitchChangesIt) {
    StartupSwitches fromSettings;
    fromSettings.StartupBackup = true;      // BootBackup on
    fromSettings.StartupUpdateNow = false;  // RBCnow off
    // With no switch, the flags from settings pass through. "-l" adds L, and "-s" switches U on
    // over the stored off.
    EXPECT_EQ(flagsOf(ParseCommandLine({"/a"}, fromSettings)), "B----");
    EXPECT_EQ(flagsOf(ParseCommandLine({"-l"}, fromSettings)), "B---L");
    EXPECT_EQ(flagsOf(ParseCommandLine({"-s"}, fromSettings)), "BUX--");
}

TEST(CommandLineArguments, DropsTheProgramName) {
    const char* argv[] = {"kasaneru", "-s", "/tmp/a b"};
    // The count bounds the copy: with 1, only the program name is seen, and the result is empty.
    EXPECT_THAT(CommandLineArguments(3, argv), ElementsAre("-s", "/tmp/a b"));
    EXPECT_THAT(CommandLineArguments(1, argv), IsEmpty());
}

}  // namespace
}  // namespace kasaneru
