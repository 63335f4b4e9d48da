#include "engine/mirror_candidates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_lists.h"

namespace kasaneru {
namespace {

using test::candidatesOf;
using Paths = std::vector<std::string>;

TEST(MirrorCandidates, RemovesWholePathsIgnoringAsciiCaseAndKeepsTheOrder) {
    MirrorCandidates c = candidatesOf(
        {"/bk/Docs/", "/bk/Docs/Report.TXT", "/bk/Docs/a", "/bk/b.txt", "/bk/Docs/a/"});
    EXPECT_EQ(c.size(), 5u);

    EXPECT_TRUE(c.remove("/BK/docs/report.txt"));
    EXPECT_FALSE(c.remove("/bk/Docs/Report.TXT"));  // already gone
    EXPECT_FALSE(c.remove("/bk/Docs/Report"));      // a prefix is no match
    EXPECT_FALSE(c.remove("/bk/docs/report.txt.bak"));
    EXPECT_TRUE(c.remove("/bk/docs/a"));  // the file, not the folder of the same name

    EXPECT_EQ(c.entries(), (Paths{"/bk/Docs/", "/bk/b.txt", "/bk/Docs/a/"}));
    EXPECT_EQ(c.size(), 3u);
    EXPECT_FALSE(c.empty());
}

TEST(MirrorCandidates, OnlyAsciiLettersAreFolded) {
    MirrorCandidates c = candidatesOf({"/bk/Äpfel.txt", "/bk/ファイル.TXT"});
    EXPECT_FALSE(c.remove("/bk/äpfel.txt"));
    EXPECT_TRUE(c.remove("/bk/Äpfel.TXT"));
    EXPECT_TRUE(c.remove("/bk/ファイル.txt"));
    EXPECT_TRUE(c.empty());
}

TEST(MirrorCandidates, NamesDifferingOnlyInCasePreferTheExactSpelling) {
    // Linux keeps both; the file a source name claims must be its own, or the mirror would
    // delete the backup that was just made.
    MirrorCandidates c = candidatesOf({"/bk/A.txt", "/bk/a.txt", "/bk/x.txt"});
    EXPECT_TRUE(c.remove("/bk/a.txt"));
    EXPECT_EQ(c.entries(), (Paths{"/bk/A.txt", "/bk/x.txt"}));

    // With no exact spelling the earliest listed goes.
    MirrorCandidates d = candidatesOf({"/bk/Readme", "/bk/README", "/bk/readme"});
    EXPECT_TRUE(d.remove("/bk/ReadMe"));
    EXPECT_EQ(d.entries(), (Paths{"/bk/README", "/bk/readme"}));
    EXPECT_TRUE(d.remove("/bk/ReadMe"));
    EXPECT_TRUE(d.remove("/bk/ReadMe"));
    EXPECT_FALSE(d.remove("/bk/ReadMe"));
    EXPECT_TRUE(d.empty());
}

TEST(MirrorCandidates, ManyEntriesSurviveGrowth) {
    // Thousands of appends (short names included) must keep every entry findable.
    MirrorCandidates c;
    for (int i = 0; i < 5000; ++i) {
        c.append("/F" + std::to_string(i));
    }
    for (int i = 0; i < 5000; i += 2) {
        ASSERT_TRUE(c.remove("/f" + std::to_string(i))) << i;
    }
    const Paths left = c.entries();
    ASSERT_EQ(left.size(), 2500u);
    EXPECT_EQ(left.front(), "/F1");
    EXPECT_EQ(left.back(), "/F4999");
}

TEST(MirrorCandidates, EntriesOfAFolderShareItsPath) {
    MirrorCandidates c;
    const auto bk = c.addFolder("/bk/");
    c.append(bk, "Docs", "/");
    const auto docs = c.addFolder("/bk/Docs/");
    c.append(docs, "Report.TXT");
    c.append("/elsewhere/whole.txt");
    c.append(bk, "b.txt");
    c.addFolder("/bk/Empty/");  // a folder without entries adds none
    EXPECT_EQ(c.size(), 4u);
    EXPECT_EQ(c.entries(),
              (Paths{"/bk/Docs/", "/bk/Docs/Report.TXT", "/elsewhere/whole.txt", "/bk/b.txt"}));

    // The folder and the name together make the path; neither alone matches.
    EXPECT_FALSE(c.remove("/bk/Docs"));
    EXPECT_FALSE(c.remove("Report.TXT"));
    EXPECT_FALSE(c.remove("/bk/Empty/"));
    EXPECT_TRUE(c.remove("/BK/docs/report.txt"));
    EXPECT_TRUE(c.remove("/bk/docs/"));
    EXPECT_TRUE(c.remove("/Elsewhere/Whole.txt"));
    EXPECT_EQ(c.entries(), (Paths{"/bk/b.txt"}));
}

TEST(MirrorCandidates, RemovedEntriesStayRemovedWhenTheIndexGrows) {
    MirrorCandidates c;
    const auto bk = c.addFolder("/bk/");
    for (int i = 0; i < 10; ++i) {
        c.append(bk, "n" + std::to_string(i));
    }
    for (int i = 0; i < 10; i += 2) {
        ASSERT_TRUE(c.remove("/bk/N" + std::to_string(i))) << i;
    }
    // Enough more to rebuild the index several times over.
    for (int i = 10; i < 2000; ++i) {
        c.append(bk, "n" + std::to_string(i));
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(c.remove("/bk/n" + std::to_string(i)), i % 2 == 1) << i;
    }
    EXPECT_EQ(c.size(), 1990u);
    EXPECT_EQ(c.entries().front(), "/bk/n10");
}

TEST(EqualIgnoringCase, ComparesAsFoldCaseWould) {
    const struct {
        const char* a;
        const char* b;
    } cases[] = {
        {"", ""},
        {"/Bk/A.TXT", "/bk/a.txt"},
        {"/bk/a", "/bk/a/"},
        {"Äpfel", "äpfel"},
        {"ファイル", "ファイル"},
        {"a-b_c", "A-B_C"},
        {"[", "{"},
        {"@", "`"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EqualIgnoringCase(c.a, c.b), FoldCase(c.a) == FoldCase(c.b)) << c.a << " " << c.b;
    }
}

TEST(FoldCase, LowersAsciiLettersOnly) {
    EXPECT_EQ(FoldCase("/Bk/ABC-xyz_Ä.TXT"), "/bk/abc-xyz_Ä.txt");
    EXPECT_EQ(FoldCase(""), "");
}

}  // namespace
}  // namespace kasaneru
