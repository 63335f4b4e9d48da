/*
 * Tests the two list checks on a BackupPattern built by PatternOf. DropEmptyFirstRows empties any
 * list whose first row has no path. ValidateLists does the same, then decides which lists survive,
 * whether RunCommandsEnabled is set, and whether the caller's autoUpdateAtStart flag is cleared.
 * Each case builds its own pattern.
 */
#include "app/list_validation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/recording_targets.h"

namespace kasaneru {
namespace {

using test::PatternOf;

// Each list is judged only by its first row: an empty first row empties that list and leaves the
// other alone, while later empty rows keep the list whole.
TEST(DropEmptyFirstRows, EachListOnItsOwn) {
    struct Case {
        std::vector<std::string> sources, destinations;
        std::size_t sourcesLeft, destinationsLeft;
    };
    const std::vector<Case> cases = {
        {{"/a/", "/b/"}, {"/bk"}, 2, 1},
        {{"", "/b/"}, {"/bk"}, 0, 1},
        {{"/a/"}, {""}, 1, 0},
        {{""}, {""}, 0, 0},
        // Only the first row counts.
        {{"/a/", ""}, {"/bk", ""}, 2, 2},
        {{}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        BackupPattern pattern = PatternOf(c.sources, c.destinations);
        DropEmptyFirstRows(pattern);
        EXPECT_EQ(pattern.Sources.size(), c.sourcesLeft);
        EXPECT_EQ(pattern.DestinationRows.size(), c.destinationsLeft);
    }
}

// As the cases show, an empty or missing source list clears the destinations too, and an empty
// first destination row clears both lists. A missing destination list leaves the sources. Invalid
// lists always disable commands. Valid lists enable commands without AutoBackup. With AutoBackup,
// a true autoUpdateAtStart disables commands and is cleared; otherwise the flag stays false and
// the enabled state is kept.
TEST(ValidateLists, CommandsAndListsByTheRules) {
    struct Case {
        const char* what;
        std::vector<std::string> sources, destinations;
        bool autoBackup;
        bool autoUpdateAtStart;
        bool enabledBefore;
        // After:
        std::size_t sourcesLeft, destinationsLeft;
        bool enabled;
        bool autoUpdateAtStartAfter;
    };
    const std::vector<Case> cases = {
        {"no sources: the destination goes too",
         {},
         {"/bk"},
         false,
         false,
         true,
         0,
         0,
         false,
         false},
        {"no destination: the sources stay", {"/a/"}, {}, false, true, true, 1, 0, false, true},
        {"empty first source row", {"", "/a/"}, {"/bk"}, false, false, true, 0, 0, false, false},
        {"empty first destination row", {"/a/"}, {""}, true, true, true, 0, 0, false, true},
        {"valid without AutoBackup", {"/a/"}, {"/bk"}, false, true, false, 1, 1, true, true},
        {"valid, AutoBackup, started by start-up",
         {"/a/"},
         {"/bk"},
         true,
         true,
         true,
         1,
         1,
         false,
         false},
        {"valid, AutoBackup, left as they are (on)",
         {"/a/"},
         {"/bk"},
         true,
         false,
         true,
         1,
         1,
         true,
         false},
        {"valid, AutoBackup, left as they are (off)",
         {"/a/"},
         {"/bk"},
         true,
         false,
         false,
         1,
         1,
         false,
         false},
    };
    for (const auto& c : cases) {
        BackupPattern pattern = PatternOf(c.sources, c.destinations);
        pattern.RunCommandsEnabled = c.enabledBefore;
        // autoUpdateAtStart is an in-out argument, so a local copy is passed and checked
        // afterwards.
        bool autoUpdateAtStart = c.autoUpdateAtStart;
        ValidateLists(pattern, c.autoBackup, autoUpdateAtStart);
        EXPECT_EQ(pattern.Sources.size(), c.sourcesLeft) << c.what;
        EXPECT_EQ(pattern.DestinationRows.size(), c.destinationsLeft) << c.what;
        EXPECT_EQ(pattern.RunCommandsEnabled, c.enabled) << c.what;
        EXPECT_EQ(autoUpdateAtStart, c.autoUpdateAtStartAfter) << c.what;
    }
}

}  // namespace
}  // namespace kasaneru
