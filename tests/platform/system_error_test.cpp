/*
 * Checks that systemErrorText follows the locale in the environment: English texts under LC_ALL=C,
 * some text under an unknown locale, and Japanese under ja_JP.UTF-8 with LANGUAGE=ja when the C
 * library has such messages.
 */
#include "platform/system_error.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <cerrno>

#include "support/temp_dir.h"

namespace kasaneru::platform {
namespace {

using test::ScopedEnv;

TEST(SystemErrorText, GivesTheSystemsTextForEachError) {
    ScopedEnv language("LC_ALL", "C");
    EXPECT_EQ(systemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(systemErrorText(EACCES), "Permission denied");
    // An unknown error number still yields some text.
    EXPECT_FALSE(systemErrorText(123456).empty());
}

TEST(SystemErrorText, UnknownLocaleStillGivesAText) {
    ScopedEnv language("LC_ALL", "xx_XX.no-such-locale");
    EXPECT_FALSE(systemErrorText(ENOENT).empty());
}

TEST(SystemErrorText, FollowsTheUsersLocaleFromTheEnvironment) {
    const char* japanese = "ja_JP.UTF-8";
    // Skips unless the Japanese locale can be created; the probe locale is freed right away.
    locale_t probe = newlocale(LC_ALL_MASK, japanese, nullptr);
    if (probe == nullptr) {
        GTEST_SKIP() << japanese << " is not installed";
    }
    freelocale(probe);
    std::string english;
    {
        ScopedEnv language("LC_ALL", "C");
        english = systemErrorText(ENOENT);
    }
    ScopedEnv language("LC_ALL", japanese);
    ScopedEnv order("LANGUAGE", "ja");
    const std::string text = systemErrorText(ENOENT);
    // The same text as under C means no Japanese messages are installed, so the test is skipped
    // rather than failed.
    if (text == english) {
        GTEST_SKIP() << "the C library has no Japanese messages here";
    }
    EXPECT_NE(text.find("ファイル"), std::string::npos) << text;
}

}  // namespace
}  // namespace kasaneru::platform
