/*
 * Checks CopyLists, which stores the ordered source/target pairs of a copy phase as folder pairs
 * with names appended under them. addFolder registers a source and a target folder and returns a
 * handle; appendFile adds a file with a source name and a target name of its own, and appendFolder
 * adds a folder entry. sourceAt and targetAt rebuild whole paths by index, with an overload that
 * writes into a caller's buffer. The tests check insertion order across handles, the trailing
 * separator of folder entries, an empty source name, and growth to thousands of entries.
 */
#include "engine/copy_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_lists.h"

namespace kasaneru {
namespace {

using test::Pairs;
using test::pairsOf;

TEST(CopyLists, KeepsTheOrderAndTheWholePathsOfEveryEntry) {
    CopyLists lists;
    EXPECT_TRUE(lists.empty());
    // The handle for /src/ -> /bk/, used by every later append to that pair.
    const auto top = lists.addFolder("/src/", "/bk/");
    lists.appendFile(top, "a.txt", "a.txt");
    // The separator passed here ends the entry, so it reads /src/Sub/ -> /bk/Sub/.
    lists.appendFolder(top, "Sub", '/');
    const auto sub = lists.addFolder("/src/Sub/", "/bk/Sub/");
    lists.appendFile(sub, "ReadMe.Txt", "readme.txt");  // a converted name of its own
    lists.appendFile(sub, "x", "x");
    // Back at the upper level after the subfolder.
    lists.appendFile(top, "B.TXT", "b.txt");
    // These land after sub's entries: the order follows the calls, not the folders.
    lists.appendFile(top, "c", "c");
    // A single-file source: its folder part and its name.
    const auto single = lists.addFolder("/docs/", "/bk/docs/");
    // The target name differs in case from the source name and is kept as given.
    lists.appendFile(single, "report.txt", "REPORT.TXT");

    EXPECT_EQ(pairsOf(lists), (Pairs{
                                  {"/src/a.txt", "/bk/a.txt"},
                                  {"/src/Sub/", "/bk/Sub/"},
                                  {"/src/Sub/ReadMe.Txt", "/bk/Sub/readme.txt"},
                                  {"/src/Sub/x", "/bk/Sub/x"},
                                  {"/src/B.TXT", "/bk/b.txt"},
                                  {"/src/c", "/bk/c"},
                                  {"/docs/report.txt", "/bk/docs/REPORT.TXT"},
                              }));
    // Only the second entry, Sub, is a folder entry.
    const std::vector<bool> folders = {false, true, false, false, false, false, false};
    ASSERT_EQ(lists.size(), folders.size());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        EXPECT_EQ(lists.isFolderEntry(i), folders[i]) << i;
    }
}

TEST(CopyLists, AnEmptySourceNameLeavesTheFolderPathAsTheSource) {
    // A source that is a file path of its own, not a folder and a name.
    CopyLists lists;
    // With an empty source name the source is the folder path alone, while the target still joins
    // /bk/ and path.
    lists.appendFile(lists.addFolder("/odd/path", "/bk/"), "", "path");
    EXPECT_EQ(pairsOf(lists), (Pairs{{"/odd/path", "/bk/path"}}));
}

TEST(CopyLists, BuffersAreOverwrittenNotAppendedTo) {
    CopyLists lists;
    lists.appendFile(lists.addFolder("/s/", "/t/"), "n", "N");
    std::string source = "a much longer earlier text";
    std::string target = source;
    // The overload replaces the buffer's contents; the longer earlier text leaves no tail behind.
    lists.sourceAt(0, source);
    lists.targetAt(0, target);
    EXPECT_EQ(source, "/s/n");
    EXPECT_EQ(target, "/t/N");
}

TEST(CopyLists, ManyFoldersAndEntriesSurviveGrowth) {
    CopyLists lists;
    for (int f = 0; f < 300; ++f) {
        const std::string name = "d" + std::to_string(f);
        const auto folder = lists.addFolder("/s/" + name + "/", "/t/" + name + "/");
        for (int i = 0; i < 40; ++i) {
            const std::string file = "F" + std::to_string(i);
            // Every third file gets a lower-case target: i = 0 gives f0, i = 38 keeps F38 since 38
            // % 3 is 2, and i = 39 gives f39.
            lists.appendFile(folder, file, i % 3 == 0 ? "f" + std::to_string(i) : file);
        }
    }
    // 300 folders with 40 files each make 12000 entries.
    ASSERT_EQ(lists.size(), 12000u);
    EXPECT_EQ(lists.sourceAt(0), "/s/d0/F0");
    EXPECT_EQ(lists.targetAt(0), "/t/d0/f0");
    // Index 11999 is the last file, F39, of the last folder, d299.
    EXPECT_EQ(lists.sourceAt(11999), "/s/d299/F39");
    EXPECT_EQ(lists.targetAt(11999), "/t/d299/f39");
    EXPECT_EQ(lists.targetAt(11998), "/t/d299/F38");
}

}  // namespace
}  // namespace kasaneru
