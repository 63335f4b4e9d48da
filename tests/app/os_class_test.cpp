/*
 * Tests VersionNumber, which joins major, minor and build as decimal digits into one int64. It
 * also tests OsClassOf, which maps that number to class 0, 1 or 2 by range, and CurrentOsInfo on
 * the running system.
 */
#include "app/os_class.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace kasaneru {
namespace {

TEST(OsClass, VersionTriplesAndTheirClasses) {
    struct Case {
        std::uint32_t major, minor, build;
        std::int64_t number;
        int osClass;
    };
    // For example, 6.1.7601 joins to 617601, which is class 2. 5.1.0 joins to only 510, below the
    // first class. 10.0.19045 joins to 10019045, above every class.
    const std::vector<Case> cases = {
        {5, 0, 2195, 502195, 0},  // below the first class
        {5, 1, 2600, 512600, 1},  // the first class
        {5, 2, 3790, 523790, 1},
        {5, 1, 0, 510, 0},        // short build numbers give short numbers
        {6, 0, 6000, 606000, 2},  // the second class
        {6, 1, 7601, 617601, 2},
        {6, 9, 99999, 6999999, 0},    // seven digits: past the second class
        {10, 0, 19045, 10019045, 0},  // concatenated, not added
        {4, 0, 1381, 401381, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VersionNumber(c.major, c.minor, c.build), c.number)
            << c.major << "." << c.minor << "." << c.build;
        EXPECT_EQ(OsClassOf(VersionNumber(c.major, c.minor, c.build)), c.osClass)
            << c.major << "." << c.minor << "." << c.build;
    }
}

// Class 1 is 510000 to 599999, class 2 is 600000 to 699999, and every other number is class 0.
TEST(OsClass, ClassBoundaries) {
    EXPECT_EQ(OsClassOf(509999), 0);
    EXPECT_EQ(OsClassOf(510000), 1);
    EXPECT_EQ(OsClassOf(599999), 1);
    EXPECT_EQ(OsClassOf(600000), 2);
    EXPECT_EQ(OsClassOf(699999), 2);
    EXPECT_EQ(OsClassOf(700000), 0);
}

// Three maximal 32-bit parts would join to 30 digits; the result is capped at the int64 maximum,
// which falls in class 0.
TEST(OsClass, NumberTooLongIsOutsideEveryClass) {
    const auto huge = VersionNumber(4294967295u, 4294967295u, 4294967295u);
    EXPECT_EQ(huge, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(OsClassOf(huge), 0);
}

TEST(OsClass, LinuxReportsNoWindowsVersion) {
    const OsInfo info = CurrentOsInfo();
    EXPECT_EQ(info.OsClass, 0);
    EXPECT_FALSE(info.Win9x);
}

}  // namespace
}  // namespace kasaneru
