#include "app/long_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::TempDir;

TEST(NormaliseLongPath, AbsoluteTidyAndFolderSlash) {
    TempDir dir;
    dir.writeFile("work/report.txt", "x");
    dir.writeFile("work/写真/a.jpg", "x");
    const std::string root = dir.path();                       // ends in "/"
    const std::string base = root.substr(0, root.size() - 1);  // without it
    struct Case {
        std::string argument;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // Relative arguments are taken from the working folder.
        {"report.txt", root + "work/report.txt"},
        {"写真", root + "work/写真/"},
        {"./写真/../report.txt", root + "work/report.txt"},
        {"..", base + "/"},
        // Absolute arguments are tidied; an existing folder gets exactly one trailing "/".
        {root + "work", root + "work/"},
        {root + "work/", root + "work/"},
        {root + "work//写真///", root + "work/写真/"},
        {root + "work/./写真/../report.txt", root + "work/report.txt"},
        // A file named with a trailing "/" is still a file.
        {root + "work/report.txt/", root + "work/report.txt"},
        // Something that does not exist is kept as given, only absolute and tidy.
        {"missing/../gone/", root + "work/gone"},
        {root + "no/such/dir/", root + "no/such/dir"},
        {"/", "/"},
        {"/..", "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormaliseLongPath(c.argument, root + "work"), c.expected) << c.argument;
    }
}

TEST(NormaliseLongPath, NetworkPathKeepsItsDoubleSlash) {
    struct Case {
        std::string argument;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"//nas/share/docs", "//nas/share/docs"},
        {"//nas/share/docs/../photos/", "//nas/share/photos"},
        {"//nas//share/./a", "//nas/share/a"},
        // Three slashes are a local absolute path.
        {"///tmp", "/tmp/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormaliseLongPath(c.argument, "/"), c.expected) << c.argument;
    }
}

}  // namespace
}  // namespace kasaneru
