/*
 * Checks how an OptionSet turns into the 31 values of a pattern file's option block and back, and
 * how BackupPattern tracks changes. OptionFileLines gives one text per value. CurrentOptionText
 * joins the same values with no separator and serves as the comparison text for change detection,
 * though it can differ from the file lines, as with a blank tolerance. ApplyOptionLine parses one
 * value by its index: 3–6 is the compare-mode group, 22–24 the name-case group, 14 the
 * deleted-files folder, 28 the memo and 30 the time tolerance. The BackupPattern tests cover
 * OptionChanged, SourceListClicked, EnableRunCommands and SetFilePath, which update flags that
 * never switch commands back off.
 */
#include "core/option_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/backup_pattern.h"

namespace kasaneru {
namespace {

// Concatenates with no separator, which is how CurrentOptionText is expected to join the file
// lines, as the defaults test checks.
std::string join(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) text += part;
    return text;
}

TEST(OptionSet, DefaultsEncodeAsTheFileStoresThem) {
    const OptionSet defaults;
    const auto lines = OptionFileLines(defaults);
    // In file order. Index 4 is the only "True" in the compare group 3–6, so the default mode is
    // ByTime. Index 22 is the ticked name-case line, and index 30 holds the default tolerance "3".
    const std::vector<std::string> expected = {
        "True",  "False", "False", "False", "True",  "False", "False", "False",
        "True",  "False", "False", "True",  "True",  "False", "None",  "False",
        "False", "False", "False", "False", "False", "False", "True",  "False",
        "False", "0",     "False", "None",  "None",  "False", "3"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), expected);
    EXPECT_EQ(CurrentOptionText(defaults), join(expected));
}

TEST(OptionSet, RadioGroupsFollowTheLastTickedLine) {
    struct Row {
        std::vector<std::string> lines;  // the four compare-mode lines
        Compare expected;
    };
    const std::vector<Row> cases = {
        {{"True", "False", "False", "False"}, Compare::Always},
        {{"False", "False", "False", "False"}, Compare::None},
        {{"True", "True", "False", "False"}, Compare::ByTime},
        {{"True", "False", "True", "False"}, Compare::BySize},
        {{"False", "False", "False", "True"}, Compare::ByTimeAndSize},
        {{"true", "False", "False", "False"}, Compare::None},  // flags are case-sensitive
    };
    for (const auto& c : cases) {
        OptionSet options;
        // The lines go in ascending index order, and the result depends on that order, since a
        // later ticked line replaces an earlier one.
        for (int k = 0; k < 4; ++k) ApplyOptionLine(options, 3 + k, c.lines[k]);
        EXPECT_EQ(options.CompareMode, c.expected) << join(c.lines);
    }

    // The name-case group 22–24 follows the same rule. "False" on the ticked line clears the group
    // to None, but "False" on an unticked line changes nothing.
    OptionSet options;
    ApplyOptionLine(options, 22, "False");  // Keep cleared, nothing else ticked
    EXPECT_EQ(options.NameCase, Case::None);
    ApplyOptionLine(options, 24, "True");
    ApplyOptionLine(options, 23, "False");  // clearing another value leaves Upper ticked
    EXPECT_EQ(options.NameCase, Case::Upper);
    // The group is written back as a single "True" at the ticked index.
    EXPECT_EQ(OptionFileLines(options)[22], "False");
    EXPECT_EQ(OptionFileLines(options)[24], "True");
}

TEST(OptionSet, ValueLinesAreReadWithTheirLimits) {
    struct Row {
        int index;
        std::string line;
        std::string fileLine;  // how the value is written back
    };
    const std::vector<Row> cases = {
        {25, "400", "400"},   {25, "abc", "0"},  {25, "1200", "1000"}, {25, "-5", "0"},
        {25, "", "0"},        {30, "None", "1"}, {30, "x", "1"},       {30, "12", "9"},
        {30, "0", "1"},       {30, "5", "5"},    {14, "None", "None"}, {14, "/bk/old", "/bk/old"},
        {27, "VOL1", "VOL1"}, {28, "None", "None"},
    };
    for (const auto& c : cases) {
        // A fresh OptionSet per case, so only the one applied line differs from the defaults.
        OptionSet options;
        ApplyOptionLine(options, c.index, c.line);
        EXPECT_EQ(OptionFileLines(options)[static_cast<std::size_t>(c.index)], c.fileLine)
            << "line " << c.index << " = '" << c.line << "'";
    }
}

TEST(OptionSet, BlankTextsCountAsNoneAndBlankToleranceAsOneForChanges) {
    OptionSet options;
    // A folder of only spaces counts as unset and is written as "None".
    options.DeletedFilesFolder = "   ";
    options.TimeTolerance = "";
    const auto lines = OptionFileLines(options);
    EXPECT_EQ(lines[14], "None");
    EXPECT_EQ(lines[30], "3");  // written as the default
    const std::string text = CurrentOptionText(options);
    // The tolerance is the last value in CurrentOptionText. A blank one enters it as "1", not as
    // the "3" the file gets, so a blanked tolerance counts as a change against the defaults.
    EXPECT_EQ(text.substr(text.size() - 1), "1");  // compared as 1
    EXPECT_NE(text, CurrentOptionText(OptionSet{}));

    options.UserMemo = " memo ";  // not blank: kept untrimmed
    EXPECT_EQ(OptionFileLines(options)[28], " memo ");
}

TEST(OptionSet, ResetVariantsAndNewPatOpt) {
    OptionSet changed;
    changed.MirrorSource = true;
    changed.CompareMode = Compare::None;
    changed.TimeTolerance = "7";

    // Each reset starts from a copy of changed, which differs from the defaults in three fields.
    OptionSet options = changed;
    // With false and KeepTimeTolerance, every field returns to its default except TimeTolerance,
    // which stays "7".
    ResetOptions(options, false, ResetVariant::KeepTimeTolerance);
    OptionSet expected;
    expected.TimeTolerance = "7";
    EXPECT_EQ(options, expected);

    options = changed;
    ResetOptions(options, false, ResetVariant::IncludingTimeTolerance);
    EXPECT_EQ(options, OptionSet{});

    options = changed;
    // With true as the second argument, nothing changes, whatever the variant.
    ResetOptions(options, true, ResetVariant::IncludingTimeTolerance);
    EXPECT_EQ(options, changed);
}

TEST(OptionSet, EnablingRules) {
    OptionSet options;
    OptionControlStates none;
    // With default options every control state is off, equal to a default-constructed
    // OptionControlStates.
    EXPECT_EQ(EnablingRules(options), none);

    options.MirrorSource = true;
    auto states = EnablingRules(options);
    EXPECT_TRUE(states.CBox16 && states.CBox17 && states.CBox18 && states.CBox23);
    EXPECT_FALSE(states.Edit_del_dir);

    // With mirroring on, moving deleted files turns CBox16 off and the deleted-files folder edit
    // on.
    options.MoveDeletedFiles = true;
    states = EnablingRules(options);
    EXPECT_FALSE(states.CBox16);
    EXPECT_TRUE(states.Edit_del_dir);

    options.MirrorSource = false;  // confirmation off without mirroring, whatever the move flag
    options.MoveDeletedFiles = false;
    EXPECT_FALSE(EnablingRules(options).CBox16);

    // The chained assignment sets all three flags, and each one enables its own controls.
    options.CheckVolumeLabel = options.ConvertAttributes = options.NtfsFatCorrection = true;
    states = EnablingRules(options);
    EXPECT_TRUE(states.Edit_volname && states.AttributeBoxes && states.Edit_sec);
}

TEST(BackupPattern, OptionChangeCheckEnablesSaveButNeverDisablesIt) {
    BackupPattern pattern;
    // Storing the current text as SavedOptionText makes the first OptionChanged see no change.
    pattern.SavedOptionText = CurrentOptionText(pattern.Options);
    pattern.OptionChanged();
    EXPECT_FALSE(pattern.OptionsModified);
    EXPECT_FALSE(pattern.SaveCommandEnabled);

    pattern.Options.MirrorSource = true;
    // OptionChanged compares CurrentOptionText with SavedOptionText. A difference sets both
    // OptionsModified and SaveCommandEnabled.
    pattern.OptionChanged();
    EXPECT_TRUE(pattern.OptionsModified);
    EXPECT_TRUE(pattern.SaveCommandEnabled);

    pattern.Options.MirrorSource = false;  // back to the saved text
    pattern.OptionChanged();
    // OptionsModified follows the comparison both ways, but SaveCommandEnabled stays on once set.
    EXPECT_FALSE(pattern.OptionsModified);
    EXPECT_TRUE(pattern.SaveCommandEnabled);
}

TEST(BackupPattern, UntickAndRetickLeavesSourcesModified) {
    BackupPattern pattern;
    pattern.Sources.resize(2);
    // CheckTextOf joins each source's Enabled flag as "True" or "False". Two default sources give
    // "TrueTrue".
    pattern.SavedCheckText = CheckTextOf(pattern.Sources);
    pattern.SourceListClicked();
    EXPECT_FALSE(pattern.SourcesModified);

    pattern.Sources[1].Enabled = false;
    // A click that finds a different check text stores it as SavedCheckText and marks the sources
    // modified. The re-tick then differs from "TrueFalse", so the pattern stays modified although
    // the ticks match the start.
    pattern.SourceListClicked();
    EXPECT_EQ(pattern.SavedCheckText, "TrueFalse");
    pattern.Sources[1].Enabled = true;
    pattern.SourceListClicked();
    EXPECT_TRUE(pattern.SourcesModified);
    EXPECT_EQ(pattern.SavedCheckText, "TrueTrue");
}

TEST(BackupPattern, RunCommandsNeedSourcesAndDestinationAndStayEnabled) {
    BackupPattern pattern;
    pattern.Sources.resize(1);
    // Run commands need at least one source and one destination row.
    pattern.EnableRunCommands();
    EXPECT_FALSE(pattern.RunCommandsEnabled);
    pattern.DestinationRows.resize(1);
    pattern.EnableRunCommands();
    EXPECT_TRUE(pattern.RunCommandsEnabled);
    pattern.Sources.clear();
    // EnableRunCommands only switches the commands on, so clearing the sources later leaves them
    // enabled.
    pattern.EnableRunCommands();
    EXPECT_TRUE(pattern.RunCommandsEnabled);
}

TEST(BackupPattern, FilePathSplitsIntoFolderAndName) {
    BackupPattern pattern;
    // The folder keeps its trailing slash and the name loses ".kpt". FilePath joins them back.
    // Multi-byte UTF-8 names split the same way.
    pattern.SetFilePath("/home/u/パターン/日次.kpt");
    EXPECT_EQ(pattern.PatternFolder, "/home/u/パターン/");
    EXPECT_EQ(pattern.PatternName, "日次");
    EXPECT_EQ(pattern.FilePath(), "/home/u/パターン/日次.kpt");
}

}  // namespace
}  // namespace kasaneru
