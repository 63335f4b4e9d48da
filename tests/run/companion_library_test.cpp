#include "run/companion_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::loggedLines;
using test::ScopedEnv;
using test::TempDir;

// The exact texts CheckCompanionLibrary returns for a missing file and for a file that cannot be
// loaded.
const std::string kMissingText =
    "libkasa.soが見つかりません。Kasaneru Liteの再インストールが必要です。";
const std::string kNotLoadableText = "libkasa.so内で呼び出し不正がありました。Code = 1";

// The recording stand-in, with its log and answers reset for each test.
class StandInLibrary : public ::testing::Test {
protected:
    std::vector<std::string> calls() const { return loggedLines(log_ / "calls.log"); }

    TempDir log_;
    // Members are initialized in declaration order, so these variables are already set when
    // library_ is constructed.
    ScopedEnv logEnv_{"KASANERU_STANDIN_LOG", log_ / "calls.log"};
    ScopedEnv resultEnv_{"KASANERU_STANDIN_LOGIN_RESULT", ""};
    ScopedEnv errnoEnv_{"KASANERU_STANDIN_ERRNO", ""};
    CompanionLibrary library_{KASANERU_STANDIN_DIR};
};

TEST_F(StandInLibrary, LoginNetworkPassesItsArgumentsAndReturnsTheLibrarysResult) {
    struct Case {
        std::string path;
        std::string loginName;
        std::string password;
        std::string answer;  // "" leaves the stand-in's default, 1
        int expected;
    };
    const std::vector<Case> cases = {
        {"//nas/data/backup/", "bob", "s3cret", "", 1},
        {"//nas/data", "", "", "0", 0},
        {"//サーバ/共有/写真", "WORK\\太郎", "パス ワード", "1", 1},
        {"//nas/x", "bob", "pw", "5", 5},
    };
    ASSERT_TRUE(library_.loaded());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each case so calls() holds only this call's line.
        std::filesystem::remove(log_ / "calls.log");
        ScopedEnv answer("KASANERU_STANDIN_LOGIN_RESULT", c.answer);
        EXPECT_EQ(library_.loginNetwork(c.path, c.loginName, c.password), c.expected);
        EXPECT_EQ(calls(), std::vector<std::string>{"Login_Network " + c.path + " " + c.loginName +
                                                    " " + c.password + " 1"});
    }
}

TEST_F(StandInLibrary, FailedLoginKeepsTheLibrarysErrno) {
    for (const int reason : {EACCES, EHOSTUNREACH, ETIMEDOUT}) {
        SCOPED_TRACE(reason);
        ScopedEnv answer("KASANERU_STANDIN_LOGIN_RESULT", "2");
        ScopedEnv error("KASANERU_STANDIN_ERRNO", std::to_string(reason));
        errno = 0;
        EXPECT_EQ(library_.loginNetwork("//nas/data", "bob", "pw"), 2);
        EXPECT_EQ(errno, reason);
    }
}

TEST_F(StandInLibrary, ExitSessionPassesTheMode) {
    EXPECT_TRUE(library_.exitSession(1));
    EXPECT_TRUE(library_.exitSession(3));
    EXPECT_TRUE(library_.exitSession(2));
    // The log is not cleared between these calls, so it shows all three in call order.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Exit_Win32 1", "Exit_Win32 3", "Exit_Win32 2"}));
}

TEST_F(StandInLibrary, VersionComesFromTheLibrary) {
    EXPECT_EQ(library_.version(), "stand-in");
}

// Where the C library of this process lives: a real library without any of the exports.
std::string libcPath() {
    // RTLD_NOLOAD returns a handle only for a library already in the process, and the link map's
    // l_name gives its path.
    void* handle = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    link_map* map = nullptr;
    if (handle == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
        return {};
    }
    std::string path = map->l_name;
    dlclose(handle);
    return path;
}

TEST(CompanionLibrary, MissingLibraryOrExportsFailWithoutCallingAnything) {
    TempDir empty;
    TempDir foreign;
    const std::string libc = libcPath();
    ASSERT_FALSE(libc.empty());
    std::filesystem::create_symlink(libc, foreign / CompanionLibrary::kFileName);

    for (const TempDir* folder : {&empty, &foreign}) {
        SCOPED_TRACE(folder->path());
        CompanionLibrary library(folder->path());
        // The libc link loads but lacks the exports. Both folders must fail alike: result 2 with
        // errno ENOENT, false from exitSession and an empty version.
        EXPECT_EQ(library.loaded(), folder == &foreign);
        errno = 0;
        EXPECT_EQ(library.loginNetwork("//nas/data", "bob", "pw"), 2);
        EXPECT_EQ(errno, ENOENT);
        EXPECT_FALSE(library.exitSession(1));
        EXPECT_EQ(library.version(), "");
    }
}

TEST(CheckCompanionLibrary, NamesWhatIsWrongWithTheLibraryFile) {
    TempDir empty;
    TempDir notALibrary;
    notALibrary.writeFile(CompanionLibrary::kFileName, "not a shared library\n");
    TempDir folderInItsPlace;
    folderInItsPlace.makeDir(CompanionLibrary::kFileName);
    TempDir brokenLink;
    std::filesystem::create_symlink(brokenLink / "gone.so",
                                    brokenLink / CompanionLibrary::kFileName);

    struct Case {
        std::string folder;
        std::string expected;
    };
    // A link whose target was never made counts as missing, while a text file or a folder under
    // that name counts as not loadable.
    const std::vector<Case> cases = {
        {KASANERU_STANDIN_DIR, ""},
        {empty.path(), kMissingText},
        {brokenLink.path(), kMissingText},
        {notALibrary.path(), kNotLoadableText},
        {folderInItsPlace.path(), kNotLoadableText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(CheckCompanionLibrary(c.folder), c.expected);
    }
}

}  // namespace
}  // namespace kasaneru
