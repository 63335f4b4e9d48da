/*
 * Tests the checks run on a backup destination before copying: whether its volume label differs
 * from the one the options expect, whether its drive can be written, whether it is a network
 * share, and how shares are connected and disconnected. RecordingRunHost records each beep,
 * message and question in its trace and hands out queued answers. The drive checks write and
 * remove a test file named KSDUMMY.TMP in the volume root, so tests block it with a folder of that
 * name or point at a missing root.
 */
#include "run/destination_checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "core/destination_row.h"
#include "platform/path_style.h"
#include "platform/system_error.h"
#include "platform/volumes.h"
#include "support/mounted_image_fixture.h"
#include "support/recording_run_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

namespace fs = std::filesystem;
using platform::DriveType;
using test::RecordingRunHost;
using test::TempDir;
using testing::ElementsAre;
using testing::IsEmpty;

// Expected texts for a missing root, the removable-medium question and an optical destination.
const std::string kNoRoot = "ルートディレクトリが存在しません。";
const std::string kMediumNotReady =
    "メディアの準備が出来てません！又は書き込み禁止です！処理をつづけますか？";
const std::string kNoCdRom = "バックアップ先にＣＤ－ＲＯＭは選択できません。";

// Only the two label fields are set; every other option keeps its default.
OptionSet labelOptions(bool check, const std::string& label) {
    OptionSet options;
    options.CheckVolumeLabel = check;
    options.VolumeLabel = label;
    return options;
}

TEST(VolumeLabelMismatch, OffNeverAsks) {
    TempDir dir;
    EXPECT_FALSE(VolumeLabelMismatch(dir.path(), labelOptions(false, "no such label")));
    // With the check off, even a network path raises no mismatch.
    EXPECT_FALSE(VolumeLabelMismatch("//server/share/backup", labelOptions(false, "DATA")));
}

TEST(VolumeLabelMismatch, ANetworkDestinationAlwaysAsks) {
    for (const char* label : {"", "DATA", "whatever the share is called"}) {
        SCOPED_TRACE(label);
        // With the check on, a share path reports a mismatch whatever label is expected, the empty
        // one included.
        EXPECT_TRUE(VolumeLabelMismatch("//server/share/backup", labelOptions(true, label)));
    }
}

// The label of whatever volume holds the temporary folder, whether it has one or not.
TEST(VolumeLabelMismatch, TheVolumeOfALocalFolder) {
    TempDir dir;
    const std::string destination = dir / "backup";
    const std::string label =
        VolumeInfoText(platform::nativePathStyle().driveRoot(destination), VolumeInfo::Label);
    EXPECT_FALSE(VolumeLabelMismatch(destination, labelOptions(true, label)));
    // Surrounding spaces in the expected label are ignored, but an added character is not.
    EXPECT_FALSE(VolumeLabelMismatch(destination, labelOptions(true, "  " + label + " ")));
    EXPECT_TRUE(VolumeLabelMismatch(destination, labelOptions(true, label + "x")));
}

// A small ext4 image labelled DATA, loop-mounted on a folder of its own.
class LabelledVolume : public test::MountedImageTest {
protected:
    LabelledVolume() : MountedImageTest("DATA") {}
};

TEST_F(LabelledVolume, LabelsCompareTrimmedAndCaseSensitive) {
    struct Case {
        const char* wanted;
        bool mismatch;
    };
    // Leading and trailing blanks, tabs included, are trimmed from the wanted label. Case and
    // inner spaces still count, and an empty wanted label mismatches DATA.
    const Case cases[] = {
        {"DATA", false}, {" DATA ", false}, {"\tDATA  ", false}, {"data", true},  {"Data", true},
        {"DAT", true},   {"DATA2", true},   {"", true},          {"D ATA", true},
    };
    const std::string destination = image_.mountPoint() + "Backup/Daily";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.wanted + "'");
        EXPECT_EQ(VolumeLabelMismatch(destination, labelOptions(true, c.wanted)), c.mismatch);
    }
    EXPECT_FALSE(VolumeLabelMismatch(destination, labelOptions(false, "data")));
}

TEST(CheckDestinationDrive, AnUnpluggedMediumHasNoRoot) {
    const std::string medium = "/mnt/kasaneru-run-" + std::to_string(getpid()) + "-unplugged";
    ASSERT_FALSE(fs::exists(medium));
    RecordingRunHost host;
    // A missing folder under /mnt means no root: a beep, then one error message, and false.
    EXPECT_FALSE(CheckDestinationDrive(host, medium + "/Backup"));
    EXPECT_THAT(host.trace, ElementsAre("beep", "message: " + kNoRoot));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].kind, MessageKind::Error);
    // The check must not create the missing medium folder.
    EXPECT_FALSE(fs::exists(medium));
}

TEST(CheckDestinationDrive, AnOrdinaryFolderGoesOnQuietly) {
    TempDir dir;
    RecordingRunHost host;
    EXPECT_TRUE(CheckDestinationDrive(host, dir / "backup"));
    EXPECT_THAT(host.trace, IsEmpty());
}

// The checks per drive type, on a writable root, on a root where the test file cannot be
// created (a folder of that name is in the way) and on a missing root.
TEST(CheckDriveOfType, WriteTestAndDialogsPerDriveType) {
    enum class Root { Writable, Blocked, Missing };
    struct Case {
        const char* name;
        DriveType type;
        Root root;
        Answer answer;
        bool goesOn;
        std::vector<std::string> trace;
    };
    // Removable roots are probed, and a blocked or missing root brings a beep and a confirmation
    // whose answer decides. Optical roots are probed too, but a failed probe brings an error and
    // stops whatever the answer. Fixed, Remote, RamDisk and Unknown go on without a probe, even on
    // a missing root. NoRootDir stops with its message even on a writable root.
    const std::vector<Case> cases = {
        {"removable, writable", DriveType::Removable, Root::Writable, Answer::No, true, {}},
        {"removable, blocked, Yes",
         DriveType::Removable,
         Root::Blocked,
         Answer::Yes,
         true,
         {"beep", "ask: " + kMediumNotReady}},
        {"removable, missing, No",
         DriveType::Removable,
         Root::Missing,
         Answer::No,
         false,
         {"beep", "ask: " + kMediumNotReady}},
        {"optical, writable", DriveType::CdRom, Root::Writable, Answer::No, true, {}},
        {"optical, blocked",
         DriveType::CdRom,
         Root::Blocked,
         Answer::Yes,
         false,
         {"beep", "message: " + kNoCdRom}},
        {"fixed, never tested", DriveType::Fixed, Root::Missing, Answer::No, true, {}},
        {"remote, never tested", DriveType::Remote, Root::Missing, Answer::No, true, {}},
        {"RAM disk, never tested", DriveType::RamDisk, Root::Missing, Answer::No, true, {}},
        {"unknown, never tested", DriveType::Unknown, Root::Missing, Answer::No, true, {}},
        {"no root",
         DriveType::NoRootDir,
         Root::Writable,
         Answer::Yes,
         false,
         {"beep", "message: " + kNoRoot}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string root = dir.path();
        if (c.root == Root::Blocked) {
            dir.makeDir("KSDUMMY.TMP");
        } else if (c.root == Root::Missing) {
            root = dir / "missing/";
        }
        RecordingRunHost host;
        // One answer is queued; only the cases that ask a question use it.
        host.askAnswers.push_back(c.answer);

        EXPECT_EQ(CheckDriveOfType(host, c.type, root), c.goesOn);
        EXPECT_EQ(host.trace, c.trace);
        for (const auto& question : host.asks) {
            EXPECT_EQ(question.kind, MessageKind::Confirmation);
            EXPECT_TRUE(question.placed);
        }
        for (const auto& message : host.messages) {
            EXPECT_EQ(message.kind, MessageKind::Error);
        }
        // A successful probe leaves no test file behind.
        if (c.root == Root::Writable) {
            EXPECT_FALSE(fs::exists(dir / "KSDUMMY.TMP"));
        }
    }
}

TEST(CheckDriveOfType, AnOldTestFileIsEmptiedAndRemoved) {
    TempDir dir;
    dir.writeFile("KSDUMMY.TMP", "left behind by a crash");
    RecordingRunHost host;
    // A leftover test file with content does not block the probe and is gone afterwards.
    EXPECT_TRUE(CheckDriveOfType(host, DriveType::Removable, dir.path()));
    EXPECT_FALSE(fs::exists(dir / "KSDUMMY.TMP"));
    EXPECT_THAT(host.trace, IsEmpty());
}

TEST(IsNetworkDestination, NetworkPathsAndLocalOnes) {
    TempDir dir;
    EXPECT_TRUE(IsNetworkDestination("//server/share/backup"));
    EXPECT_TRUE(IsNetworkDestination("//server/share"));
    EXPECT_FALSE(IsNetworkDestination(dir / "backup"));
    // A missing /mnt path is local, not a share.
    EXPECT_FALSE(IsNetworkDestination("/mnt/kasaneru-run-no-such-medium/backup"));
}

// A local folder inside the desktop's view of a share stands for the share.
TEST(IsNetworkDestination, AFolderOfAMountedShare) {
    TempDir dir;
    // Points the runtime folder at the temporary one, so only folders under its gvfs smb-share
    // view count as network destinations.
    const test::ScopedEnv runtimeDir("XDG_RUNTIME_DIR", dir.path());
    const std::string daily = dir.makeDir("gvfs/smb-share:server=nas,share=backup/daily");
    const std::string other = dir.makeDir("elsewhere/daily");
    EXPECT_TRUE(IsNetworkDestination(daily));
    EXPECT_FALSE(IsNetworkDestination(other));
}

TEST(DrivePart, ShareOrVolumeRoot) {
    TempDir dir;
    EXPECT_EQ(DrivePart("//server/share/backup/daily"), "//server/share");
    EXPECT_EQ(DrivePart("//server/share"), "//server/share");

    const std::string root = platform::volumeRootOf(dir.path()).value();
    // The volume root loses its trailing slash unless it is "/", so /home/ becomes /home.
    const std::string expected = root == "/" ? root : root.substr(0, root.size() - 1);
    EXPECT_EQ(DrivePart(dir / "backup"), expected);
}

// The companion library found in an empty folder is missing: consulting it fails with 2.
TEST(ConnectResource, OnlyALoginOfTrueAsksTheLibrary) {
    TempDir dir;
    CompanionLibrary library(dir.path());
    ASSERT_FALSE(library.loaded());

    ResourceLogin login{"//server/share/backup", false, true, "user", "secret"};
    // With Login false the library is never consulted and the result is 1.
    EXPECT_EQ(ConnectResource(library, login), 1);

    login.Login = true;
    errno = 0;
    // Asking the missing library fails with 2 and ENOENT, as CompanionLibrary does when its file
    // is absent.
    EXPECT_EQ(ConnectResource(library, login), 2);
    EXPECT_EQ(errno, ENOENT);
}

TEST(DisconnectResource, NothingConnectedGivesTheErrorLine) {
    TempDir dir;
    RecordingRunHost host;
    // A plain local folder has no connection to end.
    DisconnectResource(host, dir / "backup");
    // Nothing of the program's kind is mounted for this share.
    DisconnectResource(host, "//kasaneru-no-such-server/share/backup");
    const std::string expected =
        "Network resource disconnect Error: " + platform::systemErrorText(ENOENT);
    // Both the local folder and the unknown share add the same error line to the pane, carrying
    // the system text for ENOENT.
    EXPECT_THAT(host.pane, ElementsAre(expected, expected));
}

}  // namespace
}  // namespace kasaneru
