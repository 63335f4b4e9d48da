/*
 * Tests RunPattern end to end: a single run of the loaded backup pattern, and a continuous run
 * over the patterns ticked in the program folder's kasa.pat. Results are checked in the copied
 * files, the host's pane and recorded dialogs, the CP932 log under logs/, the run state, and the
 * summary written back into the pattern file. The fixture points XDG_DATA_HOME and XDG_CONFIG_HOME
 * into a temporary folder, keeps its settings in settings.reg there, and loads the companion
 * library from KASANERU_STANDIN_DIR, whose calls are logged to standin.log. Tests set
 * KASANERU_STANDIN_LOGIN_RESULT and KASANERU_STANDIN_ERRNO to choose its login outcome. Patterns
 * are written with writePattern and read back with load, so each run works on what the pattern
 * file actually holds.
 */
#include "run/run_pattern.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/pattern_file.h"
#include "core/source_rows.h"
#include "platform/text_encoding.h"
#include "support/file_checks.h"
#include "support/recording_run_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

using test::exists;
using test::readFile;
using test::ScopedEnv;
using test::TempDir;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The index of the first pane line that starts with `prefix`, or -1.
long indexOf(const std::vector<std::string>& lines, const std::string& prefix) {
    // Returning a position lets tests compare the order in which lines appeared; only the first
    // line with the prefix counts.
    const auto it = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& line) { return line.starts_with(prefix); });
    return it == lines.end() ? -1 : it - lines.begin();
}

class RunPatternTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the environment variables are set before settings
    // and library are constructed and are restored only after both are destroyed.
    RunPatternTest()
        : data("XDG_DATA_HOME", dir / "data"),
          config("XDG_CONFIG_HOME", dir / "config"),
          standinLog("KASANERU_STANDIN_LOG", dir / "standin.log"),
          settings(dir / "settings.reg"),
          library(KASANERU_STANDIN_DIR),
          program(dir.makeDir("program")) {
        // The trailing separator matters because the log path is folder and name joined as they
        // are; the log lands at logs/KSLite.log.
        settings.write(settings::logdir, dir / "logs/");
    }

    RunResult run(bool continuous) {
        // A new RunContext is built on each call, but pattern, state and host are fixture members
        // and persist between calls within one test.
        RunContext context{pattern, state, host, settings, library, shell, program};
        return RunPattern(context, continuous);
    }
    PatternContext patternContext() { return {host.runHost(), shell, settings}; }

    // Writes a pattern file whose sources keep no folder name (their files land directly in
    // the destination).
    std::string writePattern(const std::string& name, const std::vector<std::string>& sources,
                             const std::optional<std::string>& destination,
                             OptionSet options = keepNoFolderName()) {
        BackupPattern p;
        p.SetFilePath(dir / (name + ".kpt"));
        for (const auto& source : sources) {
            p.Sources.push_back(MakeSourceRow(source, TransferValues{}, shell));
        }
        if (destination) {
            // One destination row with login and logoff set to False, so the destination needs no
            // network connection.
            p.DestinationRows.push_back({*destination, {}, 0});
            p.DestinationRows[0].Cells[DestinationItem::Login] = "False";
            p.DestinationRows[0].Cells[DestinationItem::Logoff] = "False";
        }
        p.Options = options;
        // Written by the program's own writer, so load reads a real pattern file rather than
        // hand-made text.
        EXPECT_TRUE(WritePatternFile(p, host.runHost()));
        return p.FilePath();
    }

    void load(const std::string& path) {
        pattern.SetFilePath(path);
        ASSERT_TRUE(ReadPatternFile(pattern, path, patternContext()));
        // The title as the window shows a loaded pattern, which continuous runs are checked to
        // restore afterwards.
        host.title = "Kasaneru Lite - バックアップパターン(" + pattern.PatternName + ")";
    }

    static OptionSet keepNoFolderName() {
        OptionSet options;
        options.KeepSourceFolderName = false;
        return options;
    }

    std::string standinCalls() {
        // Empty when standin.log was never created.
        return exists(dir / "standin.log") ? readFile(dir / "standin.log") : "";
    }

    TempDir dir;
    ScopedEnv data;
    ScopedEnv config;
    ScopedEnv standinLog;
    SettingsStore settings;
    test::RecordingRunHost host;
    RunState state;
    BackupPattern pattern;
    platform::PlainShellInfo shell;
    CompanionLibrary library;
    std::string program;
};

TEST_F(RunPatternTest, SingleRunCopiesLogsAndRecordsTheSummary) {
    const auto source = dir.makeDir("src");
    dir.writeFile("src/a.txt", "alpha");
    dir.writeFile("src/sub/b.txt", "beta");
    const auto backup = dir.makeDir("bk");
    load(writePattern("毎日", {source}, dir / "bk"));
    settings.write(settings::logflg, true);
    // With Anim on, the tray image is set to 1 for the run and back to 0 at its end.
    settings.write(settings::Anim, true);

    const RunResult result = run(false);

    EXPECT_EQ(result.end, RunEnd::Normal);
    EXPECT_EQ(result.errorCount, 0);
    EXPECT_EQ(readFile(backup + "a.txt"), "alpha");
    EXPECT_EQ(readFile(backup + "sub/b.txt"), "beta");
    EXPECT_FALSE(state.RunInProgress);
    EXPECT_EQ(host.afterRunCalls.size(), 1u);
    EXPECT_THAT(host.trayImages, ElementsAre(1, 0));
    // Files in subfolders count too: a.txt and sub/b.txt make 2.
    EXPECT_EQ(state.TotalFileCount, 2);

    // The pane: count lines, start line, copy lines, totals, in this order.
    const auto& pane = host.pane;
    const long count = indexOf(pane, "---- ファイルカウント開始 ---- ");
    const long start = indexOf(pane, "【毎日】 ---- 処理開始 ---- ");
    const long copied = indexOf(pane, source + "a.txt --> " + backup + "a.txt");
    const long updated = indexOf(pane, "更新ファイル数 2 個");
    const long end = indexOf(pane, "【毎日】 ---- 処理終了 ---- ");
    EXPECT_TRUE(count >= 0 && count < start && start < copied && copied < updated && updated < end)
        << ::testing::PrintToString(pane);
    EXPECT_THAT(pane[static_cast<std::size_t>(end)], HasSubstr("秒　エラー数 0"));

    // The log file: CP932, CR LF, the same story with time stamps.
    const std::string log = platform::cp932ToUtf8(readFile(dir / "logs/KSLite.log"));
    EXPECT_THAT(log, StartsWith("---- ファイルカウント開始 ---- "));
    EXPECT_THAT(log, HasSubstr("\r\n【毎日】 ---- 処理開始 ---- "));
    EXPECT_THAT(log, HasSubstr(source + "a.txt --> " + backup + "a.txt 2"));
    EXPECT_THAT(log, HasSubstr("\r\n更新ファイル数 2 個\r\n"));
    // The log ends with CR LF, so its last line is complete.
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");

    // The summary is the pattern file's first line.
    EXPECT_THAT(pattern.StatusLine, StartsWith("最新バックアップ日 "));
    // The summary is stored in the pattern as well as written as the first line of its file.
    EXPECT_THAT(platform::cp932ToUtf8(readFile(pattern.FilePath())),
                StartsWith(pattern.StatusLine + "\r\n"));
}

TEST_F(RunPatternTest, NoDestinationIsRefusedWithItsMessage) {
    // Refused before the run starts: a beep and the message, no after-run call, and RunInProgress
    // left false.
    load(writePattern("p", {dir.makeDir("src")}, std::nullopt));
    const RunResult result = run(false);
    EXPECT_EQ(result.end, RunEnd::Refused);
    EXPECT_THAT(host.trace, ElementsAre("beep", "message: バックアップ先が設定されてません。"));
    EXPECT_TRUE(host.afterRunCalls.empty());
    EXPECT_FALSE(state.RunInProgress);
}

TEST_F(RunPatternTest, NoSecondRunWhileOneIsInProgress) {
    load(writePattern("p", {dir.makeDir("src")}, dir / "bk"));
    // The flag alone refuses the run, with no beep or message, and it stays set for the run that
    // owns it.
    state.RunInProgress = true;
    EXPECT_EQ(run(false).end, RunEnd::Refused);
    EXPECT_TRUE(host.trace.empty());
    EXPECT_TRUE(state.RunInProgress);
}

TEST_F(RunPatternTest, CancelledRunWritesTheCancelEndLineAndNoSummary) {
    const auto source = dir.makeDir("src");
    dir.writeFile("src/a.txt", "alpha");
    load(writePattern("Daily", {source}, dir / "bk"));
    pattern.StatusLine = "before";
    // Cancel is requested at the first message pump, before any file is copied, so the run still
    // ends Normal but is marked cancelled with 0 updated files.
    host.onPump = [&] { state.CancelRequested = true; };

    const RunResult result = run(false);
    EXPECT_EQ(result.end, RunEnd::Normal);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(exists(dir / "bk/a.txt"));
    EXPECT_NE(indexOf(host.pane, "更新ファイル数 0 個"), -1);
    const long end = indexOf(host.pane, "【Daily】 ---- 処理終了 ---- ");
    ASSERT_NE(end, -1);
    EXPECT_THAT(host.pane[static_cast<std::size_t>(end)],
                ::testing::EndsWith("　エラー数 0 更新をキャンセルしました。"));
    // A cancelled run leaves the status line as it was, yet the after-run hook is still called
    // once.
    EXPECT_EQ(pattern.StatusLine, "before");
    EXPECT_EQ(host.afterRunCalls.size(), 1u);
}

TEST_F(RunPatternTest, MissingSourcesAreDroppedWithoutMarkingThePatternModified) {
    const auto source = dir.makeDir("src");
    // The second source does not exist, so it should be dropped when the run starts.
    load(writePattern("p", {source, dir / "gone/"}, dir / "bk"));
    ASSERT_EQ(pattern.Sources.size(), 2u);

    EXPECT_EQ(run(false).end, RunEnd::Normal);
    ASSERT_EQ(pattern.Sources.size(), 1u);
    // The dropped row leaves SourcesModified false, yet the rewritten pattern file no longer lists
    // it.
    EXPECT_FALSE(pattern.SourcesModified);
    EXPECT_THAT(platform::cp932ToUtf8(readFile(pattern.FilePath())),
                ::testing::Not(HasSubstr(dir / "gone/")));
}

TEST_F(RunPatternTest, UnreachableSharesStayInTheListUntilTheRunConnectsThem) {
    // Result 2 makes the share's login fail, so the share cannot be reached before the run.
    ScopedEnv result("KASANERU_STANDIN_LOGIN_RESULT", "2");
    BackupPattern p;
    p.SetFilePath(dir / "net.kpt");
    TransferValues login;
    login.Login = true;
    p.Sources.push_back(MakeSourceRow("//nas-absent/photos/", login, shell));
    p.Sources.push_back(MakeSourceRow(dir / "gone/", TransferValues{}, shell));
    p.DestinationRows.push_back({dir / "bk", {}, 0});
    ASSERT_TRUE(WritePatternFile(p, host.runHost()));
    load(p.FilePath());

    run(false);
    ASSERT_EQ(pattern.Sources.size(), 1u);
    // The missing local folder is dropped, but the share that wants a login keeps its row even
    // though it is unreachable.
    EXPECT_EQ(pattern.Sources[0].Path, "//nas-absent/photos/");
}

TEST_F(RunPatternTest, VolumeLabelQuestionAnsweredNoEndsTheRun) {
    OptionSet options = keepNoFolderName();
    options.CheckVolumeLabel = true;
    // No disk carries this label, so the mismatch question is always asked.
    options.VolumeLabel = "NO-SUCH-LABEL";
    dir.writeFile("src/a.txt", "alpha");
    load(writePattern("p", {dir / "src/"}, dir / "bk", options));
    host.askAnswers = {Answer::No};

    // Answering No aborts before anything is copied: no after-run call, and RunInProgress is
    // cleared again.
    EXPECT_EQ(run(false).end, RunEnd::Aborted);
    EXPECT_THAT(host.trace, Contains("ask: バックアップ先とボリュームラベルが一致しません。\r"
                                     "処理を続行しますか？"));
    const auto ask = std::find(host.trace.begin(), host.trace.end(),
                               "ask: バックアップ先とボリュームラベルが一致しません。\r"
                               "処理を続行しますか？");
    // The question must come right after a beep.
    ASSERT_NE(ask, host.trace.begin());
    EXPECT_EQ(*(ask - 1), "beep");
    EXPECT_FALSE(exists(dir / "bk/a.txt"));
    EXPECT_TRUE(host.afterRunCalls.empty());
    EXPECT_FALSE(state.RunInProgress);
}

TEST_F(RunPatternTest, NetworkSourceIsConnectedBeforeAndDisconnectedAfterItsLines) {
    // The share is reached through a desktop mount folder; a stand-in gio reports the unmount.
    const auto runtime = dir.makeDir("runtime");
    // The file sits in the GVfs mount folder for //nas/photos, so the share's files are read from
    // there.
    dir.writeFile("runtime/gvfs/smb-share:server=nas,share=photos/a.jpg", "jpeg");
    const auto bin = dir.makeDir("bin");
    dir.writeFile("bin/gio", "#!/bin/sh\nexit 0\n");
    ASSERT_EQ(chmod((bin + "gio").c_str(), 0755), 0);
    // XDG_RUNTIME_DIR is given without the trailing separator that makeDir returns.
    ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.substr(0, runtime.size() - 1));
    // The gio in bin comes first on PATH, ahead of any installed one.
    ScopedEnv pathEnv("PATH", bin + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""));
    // Result 0 makes the login succeed.
    ScopedEnv result("KASANERU_STANDIN_LOGIN_RESULT", "0");

    BackupPattern p;
    p.SetFilePath(dir / "net.kpt");
    TransferValues login;
    login.Login = login.Logoff = true;
    login.LoginName = "taro";
    login.Password = "pw";
    p.Sources.push_back(MakeSourceRow("//nas/photos/", login, shell));
    p.DestinationRows.push_back({dir / "bk", {}, 0});
    p.Options = keepNoFolderName();
    ASSERT_TRUE(WritePatternFile(p, host.runHost()));
    load(p.FilePath());
    settings.write(settings::Progress, false);

    EXPECT_EQ(run(false).end, RunEnd::Normal);
    EXPECT_EQ(readFile(dir / "bk/a.jpg"), "jpeg");
    const long connected = indexOf(host.pane, "Network resource connection: //nas/photos");
    const long copied = indexOf(host.pane, "//nas/photos/a.jpg --> ");
    const long disconnected = indexOf(host.pane, "Network resource disconnect: //nas/photos");
    // Connection must come before the share's copy lines, and disconnection after them.
    EXPECT_TRUE(connected >= 0 && connected < copied && copied < disconnected)
        << ::testing::PrintToString(host.pane);
    // The library log shows the call with the share path as the source row holds it, trailing
    // separator included, plus the login name and password.
    EXPECT_THAT(standinCalls(), HasSubstr("Login_Network //nas/photos/ taro pw 1"));
}

TEST_F(RunPatternTest, FailedSourceConnectionSkipsOnlyThatSource) {
    ScopedEnv result("KASANERU_STANDIN_LOGIN_RESULT", "2");
    // The pane's error line must end with the strerror text of this errno.
    ScopedEnv error("KASANERU_STANDIN_ERRNO", "13");
    dir.writeFile("src/a.txt", "alpha");
    BackupPattern p;
    p.SetFilePath(dir / "net.kpt");
    TransferValues login;
    login.Login = true;
    p.Sources.push_back(MakeSourceRow("//nas/photos/", login, shell));
    p.Sources.push_back(MakeSourceRow(dir / "src/", TransferValues{}, shell));
    p.DestinationRows.push_back({dir / "bk", {}, 0});
    p.Options = keepNoFolderName();
    ASSERT_TRUE(WritePatternFile(p, host.runHost()));
    load(p.FilePath());
    settings.write(settings::BeforeDelChk, false);  // keep the unreachable row

    EXPECT_EQ(run(false).end, RunEnd::Normal);
    EXPECT_NE(indexOf(host.pane, std::string("Network resource connection Error: //nas/photos ") +
                                     std::strerror(13)),
              -1)
        << ::testing::PrintToString(host.pane);
    // The failed share gets no copy lines, while the local source after it is still copied.
    EXPECT_EQ(indexOf(host.pane, "//nas/photos/"), -1);  // no engine line for it
    EXPECT_EQ(readFile(dir / "bk/a.txt"), "alpha");
}

TEST_F(RunPatternTest, ContinuousRunTakesTheTickedPatternsAndRestoresThePreviousOne) {
    dir.writeFile("a/x.txt", "from a");
    dir.writeFile("b/x.txt", "from b");
    dir.writeFile("c/x.txt", "from c");
    const auto a = writePattern("A", {dir / "a/"}, dir / "bk-a");
    const auto b = writePattern("B", {dir / "b/"}, dir / "bk-b");
    const auto c = writePattern("C", {dir / "c/"}, dir / "bk-c");
    // kasa.pat holds a header line, then pairs of a tick and a pattern path; A and C are True and
    // B is False, so only A and C run, A first.
    dir.writeFile("program/kasa.pat",
                  "header\r\nTrue\r\n" + a + "\r\nFalse\r\n" + b + "\r\nTrue\r\n" + c + "\r\n");
    load(writePattern("P", {dir.makeDir("p")}, dir / "bk-p"));
    const std::string title = host.title;

    EXPECT_EQ(run(true).end, RunEnd::Normal);
    EXPECT_EQ(readFile(dir / "bk-a/x.txt"), "from a");
    EXPECT_FALSE(exists(dir / "bk-b/x.txt"));
    EXPECT_EQ(readFile(dir / "bk-c/x.txt"), "from c");
    const long lineA = indexOf(host.pane, "連続実行モード->>バックアップパターン(A.kpt)");
    const long lineC = indexOf(host.pane, "連続実行モード->>バックアップパターン(C.kpt)");
    EXPECT_TRUE(lineA >= 0 && lineA < lineC);
    EXPECT_THAT(host.titles, Contains("Kasaneru - バックアップパターン(A)"));
    // After the list, the pattern loaded before the run, P, is loaded again and its title
    // restored.
    EXPECT_EQ(host.title, title);
    EXPECT_EQ(pattern.PatternName, "P");
    EXPECT_EQ(pattern.Destination()->Path, dir / "bk-p");
    // The after-run hook runs once for the whole list, not once per pattern.
    EXPECT_EQ(host.afterRunCalls.size(), 1u);
}

TEST_F(RunPatternTest, ContinuousRunStopsAtAPatternWithoutDestination) {
    dir.writeFile("a/x.txt", "from a");
    const auto a = writePattern("A", {dir / "a/"}, dir / "bk-a");
    const auto b = writePattern("B", {dir.makeDir("b")}, std::nullopt);
    dir.writeFile("program/kasa.pat", "header\r\nTrue\r\n" + a + "\r\nTrue\r\n" + b + "\r\n");
    load(writePattern("P", {dir.makeDir("p")}, dir / "bk-p"));

    // B has no destination, so the list aborts after A has already run; B stays loaded with its
    // title shown, and no after-run call is made.
    EXPECT_EQ(run(true).end, RunEnd::Aborted);
    EXPECT_EQ(readFile(dir / "bk-a/x.txt"), "from a");
    EXPECT_EQ(host.messages.back().text, "バックアップ先が設定されてません。");
    EXPECT_EQ(pattern.PatternName, "B");
    EXPECT_EQ(host.title, "Kasaneru - バックアップパターン(B)");
    EXPECT_TRUE(host.afterRunCalls.empty());
    EXPECT_FALSE(state.RunInProgress);
}

TEST_F(RunPatternTest, ContinuousRunWithoutAPreviousPatternEndsEmpty) {
    dir.writeFile("a/x.txt", "from a");
    OptionSet options = keepNoFolderName();
    options.MirrorSource = true;
    const auto a = writePattern("A", {dir / "a/"}, dir / "bk-a", options);
    dir.writeFile("program/kasa.pat", "header\r\nTrue\r\n" + a + "\r\n");
    host.title = "Kasaneru";
    // Set before the run to show that options are reset afterwards, not kept.
    pattern.Options.TimeTolerance = "7";

    EXPECT_EQ(run(true).end, RunEnd::Normal);
    EXPECT_EQ(readFile(dir / "bk-a/x.txt"), "from a");
    EXPECT_TRUE(pattern.Sources.empty());
    EXPECT_TRUE(pattern.DestinationRows.empty());
    // With no pattern loaded before the run, the pattern ends empty with default options, so
    // neither this tolerance nor A's MirrorSource remains.
    EXPECT_EQ(pattern.Options, OptionSet{});
    EXPECT_EQ(host.title, "Kasaneru");
}

TEST_F(RunPatternTest, AMissingPatternInTheListIsReportedAndTheListGoesOn) {
    dir.writeFile("c/x.txt", "from c");
    const auto c = writePattern("C", {dir / "c/"}, dir / "bk-c");
    const std::string missing = dir / "missing.kpt";
    // missing.kpt is ticked but never written, so reading it fails.
    dir.writeFile("program/kasa.pat", "header\r\nTrue\r\n" + missing + "\r\nTrue\r\n" + c + "\r\n");
    dir.writeFile("p/y.txt", "from p");
    load(writePattern("P", {dir / "p/"}, dir / "bk-p"));

    run(true);
    // The failure is reported in a message naming the file, and the list goes on to C.
    EXPECT_THAT(host.messages.front().text, HasSubstr(missing + " は読み込めませんでした。"));
    EXPECT_FALSE(exists(dir / "bk-p/y.txt"));  // the rows still loaded are not run in its place
    EXPECT_EQ(readFile(dir / "bk-c/x.txt"), "from c");
    EXPECT_EQ(pattern.PatternName, "P");
}

TEST_F(RunPatternTest, ALogSizeThatIsNotANumberStopsTheRunBeforeItStarts) {
    dir.writeFile("src/a.txt", "alpha");
    load(writePattern("p", {dir / "src/"}, dir / "bk"));
    settings.write(settings::logflg, true);
    settings.write(settings::logsizeflg, true);
    // A value with a unit is no integer, so opening the log throws.
    settings.write(settings::logsize, "1MB");
    dir.writeFile("logs/KSLite.log", "earlier run\r\n");

    // The throw is reported as an unexpected error and the run is refused before anything is
    // copied; the old log is left alone.
    EXPECT_EQ(run(false).end, RunEnd::Refused);
    ASSERT_EQ(host.unexpectedErrors.size(), 1u);
    EXPECT_EQ(host.unexpectedErrors[0], "'logsize' は整数ではありません");
    EXPECT_FALSE(exists(dir / "bk/a.txt"));
    EXPECT_FALSE(state.RunInProgress);
}

TEST_F(RunPatternTest, ALogFileThatCannotBeWrittenEndsTheRunWithAnError) {
    dir.writeFile("src/a.txt", "alpha");
    load(writePattern("p", {dir / "src/"}, dir / "bk"));
    settings.write(settings::logflg, true);
    dir.makeDir("logs");
    // The log path is a symlink to /dev/full: opening it succeeds, but the first write fails.
    ASSERT_EQ(symlink("/dev/full", (dir / "logs/KSLite.log").c_str()), 0);

    // The write error ends the run as Failed, reported once as an unexpected error, with no
    // after-run call and RunInProgress cleared.
    EXPECT_EQ(run(false).end, RunEnd::Failed);
    ASSERT_EQ(host.unexpectedErrors.size(), 1u);
    EXPECT_TRUE(host.afterRunCalls.empty());
    EXPECT_FALSE(state.RunInProgress);
}

}  // namespace
}  // namespace kasaneru
