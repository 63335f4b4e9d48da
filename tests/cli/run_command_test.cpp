// Runs the real kasaneru-cli on a real tree, as cron or a script would.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/pattern_file.h"
#include "core/source_rows.h"
#include "platform/text_encoding.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs the program with its own settings and data folders, stdin closed.
Outcome runCli(const test::TempDir& dir, const std::string& arguments) {
    const std::string command = "XDG_CONFIG_HOME='" + dir / "config" + "' XDG_DATA_HOME='" +
                                dir / "data" + "' '" + KASANERU_CLI + "' " + arguments +
                                " < /dev/null 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return outcome;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        outcome.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class RunCommandTest : public ::testing::Test {
protected:
    // A pattern that mirrors src/ into bk/, with the log file on.
    std::string makePattern() {
        BackupPattern pattern;
        pattern.SetFilePath(dir / "夜間.kpt");
        pattern.Sources.push_back(MakeSourceRow(dir / "src/", TransferValues{}, shell));
        pattern.DestinationRows.push_back({dir / "bk", {}, 0});
        pattern.Options.KeepSourceFolderName = false;
        pattern.Options.MirrorSource = true;
        EXPECT_TRUE(WritePatternFile(pattern, host));
        dir.writeFile("config/komorebi/KSLite/settings.reg",
                      "Windows Registry Editor Version 5.00\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\komorebi\\KSLite\\Settings]\r\n"
                      "\"logflg\"=\"1\"\r\n\"logdir\"=\"" +
                          dir / "logs/" + "\"\r\n\r\n");
        return pattern.FilePath();
    }

    test::TempDir dir;
    test::RecordingPatternHost host;
    platform::PlainShellInfo shell;
};

TEST_F(RunCommandTest, BacksUpMirrorsAndLogs) {
    dir.writeFile("src/a.txt", "alpha");
    dir.writeFile("src/写真/b.jpg", "beta");
    dir.writeFile("bk/old.txt", "stale");
    const std::string pattern = makePattern();

    // Without a terminal the deletion question is answered No, and the run says so.
    Outcome first = runCli(dir, "run '" + pattern + "'");
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(test::readFile(dir / "bk/a.txt"), "alpha");
    EXPECT_EQ(test::readFile(dir / "bk/写真/b.jpg"), "beta");
    EXPECT_EQ(test::readFile(dir / "bk/old.txt"), "stale");
    EXPECT_THAT(first.output, HasSubstr(dir / "src/a.txt --> " + dir / "bk/a.txt"));
    EXPECT_THAT(first.output, HasSubstr("いいえ"));

    // With an answer the stale file goes, and the log file holds both runs in CP932.
    Outcome second = runCli(dir, "run --yes-to-all '" + pattern + "'");
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "bk/old.txt"));
    EXPECT_THAT(second.output, HasSubstr("ファイル削除  " + dir / "bk/old.txt"));

    const std::string bytes = test::readFile(dir / "logs/KSLite.log");
    EXPECT_NE(bytes.find(platform::utf8ToCp932("【夜間】 ---- 処理開始 ---- ")), std::string::npos);
    EXPECT_NE(bytes.find(platform::utf8ToCp932("ファイル削除  " + dir / "bk/old.txt") + " "),
              std::string::npos);
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos);
    EXPECT_EQ(platform::cp932ToUtf8(bytes).find("\xEF\xBF\xBD"), std::string::npos);

    // The pattern file now starts with the summary of the last run.
    EXPECT_THAT(platform::cp932ToUtf8(test::readFile(pattern)), StartsWith("最新バックアップ日 "));
}

TEST_F(RunCommandTest, ExitStatusTellsErrorsAndRefusals) {
    dir.writeFile("src/a.txt", "alpha");
    const std::string pattern = makePattern();
    // A destination file in the way of a folder makes the copy fail.
    dir.writeFile("bk", "not a folder");
    Outcome failed = runCli(dir, "run '" + pattern + "'");
    EXPECT_EQ(failed.status, 1) << failed.output;
    EXPECT_THAT(failed.output, HasSubstr("Error:"));

    Outcome missing = runCli(dir, "run '" + dir / "none.kpt" + "'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_THAT(missing.output, HasSubstr("は読み込めませんでした。"));

    Outcome usage = runCli(dir, "run --bogus '" + pattern + "'");
    EXPECT_EQ(usage.status, 2);
}

}  // namespace
}  // namespace kasaneru
