/*
 * Checks how ChooseCurrentPattern turns the stored pattern path and the AutoPat and Bootpatfile
 * settings into a name, folder, selection and window title. With AutoPat on, the name is the
 * file's stem and the folder its directory with a trailing separator. With AutoPat off neither is
 * set, and the window's own name, passed as an optional fourth argument, decides the selection and
 * the title.
 */
#include "app/current_pattern.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kasaneru {
namespace {

TEST(ChooseCurrentPattern, AutoPatAndBootpatfile) {
    struct Case {
        std::string patFile;
        bool autoPat;
        bool bootpatfile;
        std::optional<std::string> name;
        std::optional<std::string> folder;
        bool selected;
        std::optional<std::string> title;
    };
    // The title puts the name in parentheses; an empty name still gives the empty pair.
    const std::string work = "Kasaneru Lite - バックアップパターン(work)";
    const std::string none = "Kasaneru Lite - バックアップパターン()";
    const std::vector<Case> cases = {
        {"/data/work.kpt", true, false, "work", "/data/", true, work},
        {"/data/work.kpt", true, true, "work", "/data/", true, work},
        // Bootpatfile: only a named pattern counts as chosen.
        {"/data/.kpt", true, true, "", "/data/", false, none},
        {"/data/.kpt", true, false, "", "/data/", true, none},
        // AutoPat off: the name stays the window's (empty at start).
        {"/data/work.kpt", false, true, std::nullopt, std::nullopt, false, none},
        {"/data/work.kpt", false, false, std::nullopt, std::nullopt, false, std::nullopt},
        {"/home/u/バックアップ/日次.kpt", true, false, "日次", "/home/u/バックアップ/", true,
         "Kasaneru Lite - バックアップパターン(日次)"},
    };
    // With AutoPat and Bootpatfile both off no title is chosen, unlike the Bootpatfile-on case,
    // which gives the empty-name title.
    for (const auto& c : cases) {
        const CurrentPatternChoice choice =
            ChooseCurrentPattern(c.patFile, c.autoPat, c.bootpatfile);
        const std::string label = c.patFile + " AutoPat " + std::to_string(c.autoPat) +
                                  " Bootpatfile " + std::to_string(c.bootpatfile);
        EXPECT_EQ(choice.PatternName, c.name) << label;
        EXPECT_EQ(choice.PatternFolder, c.folder) << label;
        EXPECT_EQ(choice.PatternSelected, c.selected) << label;
        EXPECT_EQ(choice.WindowTitle, c.title) << label;
    }
}

// With a window name of "earlier", the pattern counts as selected even with AutoPat off, and the
// title carries that name.
TEST(ChooseCurrentPattern, WithoutAutoPatTheWindowsOwnNameDecides) {
    const auto choice = ChooseCurrentPattern("/data/work.kpt", false, true, "earlier");
    EXPECT_TRUE(choice.PatternSelected);
    EXPECT_EQ(choice.WindowTitle, "Kasaneru Lite - バックアップパターン(earlier)");
}

}  // namespace
}  // namespace kasaneru
