/*
 * Tests RunShowCommand, which reads a pattern file and prints all of it as JSON or as text. It
 * returns 0, or 2 with a message on the process's stderr when the file cannot be read.
 * XDG_CONFIG_HOME and XDG_DATA_HOME point into a temporary folder so that no user settings take
 * part.
 */
#include "cli/show_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/pattern_file.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace kasaneru::cli {
namespace {

class ShowCommandTest : public ::testing::Test {
protected:
    ShowCommandTest()
        : config("XDG_CONFIG_HOME", dir / "config"), data("XDG_DATA_HOME", dir / "data") {}

    test::TempDir dir;
    test::ScopedEnv config;
    test::ScopedEnv data;
};

TEST_F(ShowCommandTest, JsonCarriesEveryPartOfThePattern) {
    BackupPattern pattern;
    pattern.SetFilePath(dir / "p.kpt");
    // The status line contains a quote and a backslash, so the test checks that the JSON escapes
    // both.
    pattern.StatusLine = "say \"hi\"\\";
    SourceItem item;
    item.Path = dir / "src/";
    item.Enabled = false;
    // EncryptMode shows up as the tenth cell in the JSON. The first two cells come from the path:
    // "0KB" and " ファイル", the size and type texts for a folder that does not exist.
    item.Cells[SourceItem::EncryptMode] = "1";
    pattern.Sources.push_back(item);
    pattern.DestinationRows.push_back({"/backup", {}, 0});
    pattern.Options.CompareMode = Compare::None;
    pattern.Options.NameCase = Case::Upper;
    pattern.Options.CopyDelay = 400;
    pattern.Options.UserMemo = "メモ";
    test::RecordingPatternHost host;
    ASSERT_TRUE(WritePatternFile(pattern, host));

    std::ostringstream out;
    ASSERT_EQ(RunShowCommand(pattern.FilePath(), true, out), 0);
    const std::string json = out.str();
    // Fragments are matched rather than the whole document, because paths and destination cells
    // depend on the temporary folder and the machine. Compare::None prints 0 and Case::Upper
    // prints 3, while CopySubfolders and TimeTolerance keep their defaults of true and 3.
    for (
        const std::string expected :
        {R"({"status_line": "say \"hi\"\\", "format": "Ver.2", "sources": [{"path": ")",
         R"(", "enabled": false, "cells": ["0KB", " ファイル", "", "", "", "", "", "", "", "1", ""]}])",
         R"("destination": {"path": "/backup", "cells": [)", R"("CompareMode": 0,)",
         R"("NameCase": 3,)", R"("CopyDelay": 400,)", R"("UserMemo": "メモ",)",
         R"("CopySubfolders": true,)", R"("TimeTolerance": 3}})"}) {
        EXPECT_NE(json.find(expected), std::string::npos) << expected << "\nin\n" << json;
    }
}

TEST_F(ShowCommandTest, OldFormatAndNoDestination) {
    // This file is in the old format, with CRLF line ends, one source line and no destination.
    const std::string path =
        dir.writeFile("old.kpt", "**CopyBefore**\r\nTrue\r\n/a/\r\n");
    std::ostringstream out;
    ASSERT_EQ(RunShowCommand(path, true, out), 0);
    EXPECT_NE(out.str().find(R"("format": "old")"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(R"("destination": null)"), std::string::npos) << out.str();

    std::ostringstream text;
    ASSERT_EQ(RunShowCommand(path, false, text), 0);
    // The text form lists the source /a/ with an "[x]" mark.
    EXPECT_NE(text.str().find("[x] /a/"), std::string::npos) << text.str();
}

TEST_F(ShowCommandTest, UnreadableFileExitsWithTwo) {
    std::ostringstream out;
    // The error message goes to the process's stderr, which is captured here, and out must stay
    // empty.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunShowCommand(dir / "none.kpt", true, out), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(dir / "none.kpt" + " は読み込めませんでした。"), std::string::npos) << err;
    EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace kasaneru::cli
