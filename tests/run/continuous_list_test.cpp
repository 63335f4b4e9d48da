/*
 * Tests ReadContinuousList on pattern list files. The first line is skipped, then lines come in
 * flag and path pairs, and a path counts only after a flag of exactly True. An empty flag line or
 * the end of the file stops reading. Paths are decoded from CP932 and at most kContinuousListLimit
 * are kept, with truncated telling whether another enabled pair followed. A file that cannot be
 * read gives no list at all.
 */
#include "run/continuous_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::TempDir;
using testing::ElementsAreArray;

TEST(ReadContinuousList, EdgeCasesOfTheFile) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> paths;
    };
    // An empty path line in a disabled pair does not end the list; only an empty flag line does.
    const std::vector<Case> cases = {
        {"enabled pairs in file order",
         "header\r\nTrue\r\n/p/a.kpt\r\nFalse\r\n/p/b.kpt\r\nTrue\r\n/p/c.kpt\r\n",
         {"/p/a.kpt", "/p/c.kpt"}},
        {"an empty flag line ends the list",
         "header\r\nTrue\r\n/p/a.kpt\r\n\r\nTrue\r\n/p/c.kpt\r\n",
         {"/p/a.kpt"}},
        {"LF line ends",
         "header\nTrue\n/p/a.kpt\nFalse\n/p/b.kpt\nTrue\n/p/c.kpt\n",
         {"/p/a.kpt", "/p/c.kpt"}},
        {"the last line without an end", "header\r\nTrue\r\n/p/a.kpt", {"/p/a.kpt"}},
        {"a flag without its path line at the end",
         "header\r\nTrue\r\n/p/a.kpt\r\nTrue\r\n",
         {"/p/a.kpt"}},
        {"line 1 is ignored even when it reads True",
         "True\r\nTrue\r\n/p/a.kpt\r\nTrue\r\n/p/b.kpt\r\n",
         {"/p/a.kpt", "/p/b.kpt"}},
        {"only exactly True enables",
         "header\r\ntrue\r\n/p/a.kpt\r\nTrue \r\n/p/b.kpt\r\n1\r\n/p/c.kpt\r\nTrue\r\n/p/d.kpt\r\n",
         {"/p/d.kpt"}},
        {"a disabled pair is skipped whatever its path",
         "header\r\nFalse\r\n\r\nTrue\r\n/p/a.kpt\r\n",
         {"/p/a.kpt"}},
        {"paths are CP932", "header\r\nTrue\r\n/p/\x8f\x54\x8e\x9f.kpt\r\n", {"/p/週次.kpt"}},
        {"only the header", "header\r\n", {}},
        {"an empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Each case writes its bytes into a TempDir of its own.
        const auto list = ReadContinuousList(dir.writeFile("kasa.pat", c.bytes));
        ASSERT_TRUE(list.has_value());
        EXPECT_THAT(list->paths, ElementsAreArray(c.paths));
        EXPECT_FALSE(list->truncated);
    }
}

TEST(ReadContinuousList, AMissingFileIsNoList) {
    TempDir dir;
    EXPECT_EQ(ReadContinuousList(dir / "kasa.pat"), std::nullopt);
    // A folder of that name cannot be read either.
    EXPECT_EQ(ReadContinuousList(dir.makeDir("folder.pat")), std::nullopt);
}

// `enabled` enabled patterns, then the given tail.
std::string listOf(std::size_t enabled, const std::string& tail) {
    std::string bytes = "header\r\n";
    for (std::size_t i = 0; i < enabled; ++i) {
        bytes += "True\r\n/p/" + std::to_string(i) + ".kpt\r\n";
    }
    return bytes + tail;
}

TEST(ReadContinuousList, KeepsAtMostTheLimitAndSaysWhenMoreWereEnabled) {
    // Guards the hard-coded 150s below.
    ASSERT_EQ(kContinuousListLimit, 150u);
    struct Case {
        const char* name;
        std::string bytes;
        bool truncated;
    };
    // Truncated is set only when an enabled pair follows the 150th before an empty flag line ends
    // the list.
    const Case cases[] = {
        {"exactly the limit", listOf(150, ""), false},
        {"one more enabled", listOf(151, ""), true},
        {"many more enabled", listOf(400, ""), true},
        {"only disabled ones follow", listOf(150, "False\r\n/p/x.kpt\r\nFalse\r\n/p/y.kpt\r\n"),
         false},
        {"a disabled one, then an enabled one",
         listOf(150, "False\r\n/p/x.kpt\r\nTrue\r\n/p/y.kpt\r\n"), true},
        {"the list ends before the next enabled one", listOf(150, "\r\nTrue\r\n/p/y.kpt\r\n"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto list = ReadContinuousList(dir.writeFile("kasa.pat", c.bytes));
        ASSERT_TRUE(list.has_value());
        // The kept paths are the first 150 in file order in every case.
        ASSERT_EQ(list->paths.size(), 150u);
        EXPECT_EQ(list->paths.front(), "/p/0.kpt");
        EXPECT_EQ(list->paths.back(), "/p/149.kpt");
        EXPECT_EQ(list->truncated, c.truncated);
    }
}

}  // namespace
}  // namespace kasaneru
