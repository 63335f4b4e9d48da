/*
 * Checks how paths are tied to volumes: parsing mount table text into MountTable entries, picking
 * the entry whose mount point holds a path, turning a path into its volume root, classifying drive
 * types, spotting removable block devices and reading volume labels. The pure functions get
 * hand-built tables, an injected existence test, or small temporary trees that imitate sysfs and
 * device link folders. Other tests run against the live system. They create a folder under /mnt,
 * mount a tmpfs on it or use a loop-mounted ext4 image, and skip when the process may not do so.
 */
#include "platform/volumes.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/mount_point.h"
#include "support/mounted_image_fixture.h"
#include "support/temp_dir.h"

namespace kasaneru::platform {
namespace {

namespace fs = std::filesystem;
using test::highestFolderOnSameDevice;
using test::TempDir;

TEST(ParseMountInfo, ReadsMountPointTypeAndSourceWithEscapes) {
    // A kept line takes its mount point from the fifth field and its type and source from after
    // the lone "-". The blank line, the line without a "-" and the line cut short after its mount
    // point yield no entry. Octal escapes such as \040 decode in both mount point and source,
    // optional fields like master:7 are passed over, the /sub root field does not replace the
    // mount point, and the last line counts without a newline.
    const std::string sample =
        "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
        "\n"
        "45 28 8:17 / /media/u/My\\040Disk rw,nosuid shared:2 master:7 - vfat /dev/sdb1 rw\n"
        "46 28 0:50 / /mnt/tab\\011new\\012back\\134slash rw - cifs //nas/My\\040Share rw\n"
        "47 28 0:51 /sub /srv/no-optional rw - nfs4 nas:/export rw\n"
        "48 28 0:52 / /broken rw no-separator-here\n"
        "49 28 0:53 / /short\n"
        "50 28 0:54 / /last\\040line rw - tmpfs tmpfs rw";
    const MountTable table = parseMountInfo(sample);
    struct Expected {
        std::string mountPoint;
        std::string fsType;
        std::string source;
    };
    const std::vector<Expected> expected = {
        {"/", "ext4", "/dev/vda"},
        {"/media/u/My Disk", "vfat", "/dev/sdb1"},
        {"/mnt/tab\tnew\nback\\slash", "cifs", "//nas/My Share"},
        {"/srv/no-optional", "nfs4", "nas:/export"},
        {"/last line", "tmpfs", "tmpfs"},
    };
    // Asserted first so the loop below cannot index past the end of expected.
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i].mountPoint, expected[i].mountPoint);
        EXPECT_EQ(table[i].fsType, expected[i].fsType);
        EXPECT_EQ(table[i].source, expected[i].source);
    }
}

// Whatever the host mounts, some entry must hold "/" and that entry's mount point must be "/"
// itself.
TEST(ParseMountInfo, TheRunningSystemHasARootMount) {
    const MountTable table = readMountTable();
    const MountEntry* root = mountHolding(table, "/");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->mountPoint, "/");
}

TEST(MountHolding, PicksTheLongestMountOnComponentBoundaries) {
    const MountTable mounts = {
        {"/", "ext4", "/dev/sda2"},       {"/mnt/a", "ext4", "/dev/sdb1"},
        {"/mnt/a", "vfat", "/dev/sdc1"},  {"/mnt/a/b", "xfs", "/dev/sdd1"},
        {"/home/", "btrfs", "/dev/sde1"},
    };
    struct Case {
        std::string path;
        std::string source;
    };
    // Prefixes match only at a "/" boundary, so /mnt/ab and /homes fall back to "/" while
    // /mnt/a/bc stays on /mnt/a. Of the two entries for /mnt/a the later one wins, and the entry
    // written as /home/ still holds /home/u.
    const std::vector<Case> cases = {
        {"/", "/dev/sda2"},          {"/etc/fstab", "/dev/sda2"},
        {"/mnt/a", "/dev/sdc1"},  // the later of two stacked mounts
        {"/mnt/a/x", "/dev/sdc1"},   {"/mnt/ab", "/dev/sda2"},
        {"/mnt/a/b/c", "/dev/sdd1"}, {"/mnt/a/bc", "/dev/sdc1"},
        {"/home/u", "/dev/sde1"},    {"/homes", "/dev/sda2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const MountEntry* mount = mountHolding(mounts, c.path);
        ASSERT_NE(mount, nullptr);
        EXPECT_EQ(mount->source, c.source);
    }
    // With no entry covering the path and no "/" entry to fall back on, the answer is null.
    EXPECT_EQ(mountHolding({{"/mnt/a", "ext4", "/dev/sdb1"}}, "/etc"), nullptr);
}

TEST(VolumeRootOf, FollowsMountsAndRefusesUnpluggedMedia) {
    const MountTable mounts = {
        {"/", "ext4", "/dev/sda2"},
        {"/home", "ext4", "/dev/sda3"},
        {"/media/u/STICK", "vfat", "/dev/sdb1"},
        {"/run/media/u/CARD", "exfat", "/dev/mmcblk0p1"},
        {"/mnt/nas", "cifs", "//nas/data"},
        {"/mnt/data/disk1", "ext4", "/dev/sdc1"},
    };
    const std::set<std::string> existing = {
        "/home",          "/home/u",  "/media",     "/media/u",     "/media/u/STICK",
        "/media/u/PLAIN", "/run",     "/run/media", "/run/media/u", "/run/media/u/CARD",
        "/mnt",           "/mnt/nas", "/mnt/empty", "/mnt/data",    "/mnt/data/disk1",
        "/mediax",        "/srv"};
    // Stands in for the file system, so the cases decide which folders exist without touching the
    // disk.
    const auto exists = [&](const std::string& path) { return existing.count(path) > 0; };
    struct Case {
        std::string path;
        std::optional<std::string> root;
    };
    // Roots end in "/" unless they are "/" itself. A path is refused when it lands in a media
    // folder (/media/<user>/<name> or /run/media/<user>/<name>) or in a folder under /mnt that is
    // missing or not itself mounted, as GONE, PLAIN, OTHER, empty and disk2 show; /media/u, /mnt
    // and /mediax stay on "/". Paths are normalized first, so the ".." case lands in GONE and is
    // refused, and relative or empty paths have no root.
    const std::vector<Case> cases = {
        {"/home/u/Backup", "/home/"},
        {"/home/u/new/deeper/", "/home/"},
        {"/srv/x", "/"},
        {"/", "/"},
        {"/media/u/STICK/Backup", "/media/u/STICK/"},
        {"/media/u/STICK", "/media/u/STICK/"},
        {"/media/u/GONE/Backup", std::nullopt},
        {"/media/u/PLAIN/Backup", std::nullopt},
        {"/media/u", "/"},
        {"/run/media/u/CARD/x", "/run/media/u/CARD/"},
        {"/run/media/u/OTHER/x", std::nullopt},
        {"/mnt/nas/x", "/mnt/nas/"},
        {"/mnt/empty/x", std::nullopt},
        {"/mnt/empty", std::nullopt},
        {"/mnt/data/disk1/x", "/mnt/data/disk1/"},
        {"/mnt/data/disk2/x", std::nullopt},
        {"/mnt", "/"},
        {"/mediax/u/N/x", "/"},
        {"/home/u/../../media/u/GONE/x", std::nullopt},
        {"/media/./u//STICK/x", "/media/u/STICK/"},
        {"relative/x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(volumeRootOf(c.path, mounts, exists), c.root);
    }
    // An empty mount table gives no root even for a folder that exists.
    EXPECT_EQ(volumeRootOf("/home/u", {}, exists), std::nullopt);
}

// A fresh folder name under /mnt, removed (with whatever was mounted on it) at the end.
class FreshMntFolder {
public:
    // The process id keeps separate test processes from sharing one folder.
    FreshMntFolder() : path_("/mnt/kasaneru-test-" + std::to_string(getpid())) {}
    // Detaches only a mount this object made, then removes the folder; the error_code overload
    // keeps the destructor from throwing when the folder was never created.
    ~FreshMntFolder() {
        if (mounted_) {
            umount2(path_.c_str(), MNT_DETACH);
        }
        std::error_code error;
        fs::remove_all(path_, error);
    }
    FreshMntFolder(const FreshMntFolder&) = delete;
    FreshMntFolder& operator=(const FreshMntFolder&) = delete;

    const std::string& path() const { return path_; }
    bool create() {
        std::error_code error;
        // False when the folder already exists, as well as on failure.
        return fs::create_directory(path_, error);
    }
    bool mountTmpfs() {
        // mounted_ records success so the destructor knows whether there is anything to detach.
        mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=1m") == 0;
        return mounted_;
    }

private:
    std::string path_;
    bool mounted_ = false;
};

TEST(VolumeRootOf, OnTheRunningSystem) {
    TempDir dir;
    const std::string expected = highestFolderOnSameDevice(dir.path());
    // The root carries a trailing slash unless it is "/", so /home would be expected as /home/.
    const std::string expectedRoot = expected == "/" ? expected : expected + "/";
    EXPECT_EQ(volumeRootOf(dir.path()), expectedRoot);
    EXPECT_EQ(volumeRootOf(dir.path() + "missing/deeper/file.txt"), expectedRoot);

    FreshMntFolder medium;
    // The folder under /mnt does not exist yet, so it counts as an unplugged medium with no root.
    EXPECT_EQ(volumeRootOf(medium.path() + "/Backup"), std::nullopt);
    EXPECT_EQ(driveType(medium.path() + "/Backup"), DriveType::NoRootDir);
    // A link to the unplugged medium leads there too, not to the disk the link lives on.
    fs::create_symlink(medium.path() + "/Backup", dir / "to-stick");
    EXPECT_EQ(volumeRootOf(dir / "to-stick/sub"), std::nullopt);

    if (!medium.create()) {
        GTEST_SKIP() << "cannot create a folder under /mnt";
    }
    // Existing but with nothing mounted on it is still refused.
    EXPECT_EQ(volumeRootOf(medium.path() + "/Backup"), std::nullopt);

    if (!medium.mountTmpfs()) {
        GTEST_SKIP() << "cannot mount a tmpfs";
    }
    // Once the tmpfs is mounted the folder becomes a root, and the link made earlier now resolves
    // onto it.
    EXPECT_EQ(volumeRootOf(medium.path() + "/Backup"), medium.path() + "/");
    EXPECT_EQ(volumeRootOf(dir / "to-stick/sub"), medium.path() + "/");
    EXPECT_EQ(driveType(medium.path() + "/Backup"), DriveType::RamDisk);
    EXPECT_EQ(fileSystemName(medium.path() + "/"), "tmpfs");
}

TEST(DriveType, ClassifiesByFileSystemAndDevice) {
    struct Case {
        std::string fsType;
        std::string source;
        bool removable;
        DriveType expected;
    };
    // Network file system types and the two fuse types listed are Remote. iso9660 and udf are
    // CdRom whatever the device, and an sr device is CdRom even with ext4. tmpfs and ramfs are
    // RamDisk. Otherwise the removable flag picks Removable or Fixed, and an unlisted fuse type
    // falls back to Fixed.
    const std::vector<Case> cases = {
        {"ext4", "/dev/sda2", false, DriveType::Fixed},
        {"ext4", "/dev/sdb1", true, DriveType::Removable},
        {"vfat", "/dev/sdc1", true, DriveType::Removable},
        {"btrfs", "/dev/nvme0n1p2", false, DriveType::Fixed},
        {"cifs", "//nas/data", false, DriveType::Remote},
        {"smb3", "//nas/data", false, DriveType::Remote},
        {"nfs", "nas:/export", false, DriveType::Remote},
        {"nfs4", "nas:/export", false, DriveType::Remote},
        {"sshfs", "u@host:", false, DriveType::Remote},
        {"fuse.sshfs", "u@host:", false, DriveType::Remote},
        {"fuse.gvfsd-fuse", "gvfsd-fuse", false, DriveType::Remote},
        {"iso9660", "/dev/sr0", true, DriveType::CdRom},
        {"udf", "/dev/sdd", true, DriveType::CdRom},
        {"iso9660", "/dev/loop3", false, DriveType::CdRom},
        {"ext4", "/dev/sr1", false, DriveType::CdRom},
        {"tmpfs", "tmpfs", false, DriveType::RamDisk},
        {"ramfs", "ramfs", false, DriveType::RamDisk},
        {"fuse.other", "thing", false, DriveType::Fixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fsType + " " + c.source);
        EXPECT_EQ(driveTypeOf({"/m", c.fsType, c.source}, c.removable), c.expected);
    }
    // A path in //server/share form classifies as Remote.
    EXPECT_EQ(driveType("//nas/data/Backup"), DriveType::Remote);
}

TEST(IsRemovableBlockDevice, ReadsFlagsBusAndUnderlyingDevices) {
    // A small sysfs look-alike: class/block entries link into the device tree.
    TempDir sys;
    const std::string usbDisk = "devices/pci0000:00/0000:00:14.0/usb2/2-1/host6/block/sdb";
    const std::string sataDisk = "devices/pci0000:00/ata1/host0/block/sda";
    const std::string readerDisk = "devices/pci0000:00/0000:00:1d.0/host7/block/sdc";
    const std::string usbNamedHost = "devices/platform/usbhost/block/sde";
    // Each fake disk gets a removable flag file, one partition folder named after the disk plus 1
    // and marked by a partition file, and relative links under class/block into the device tree.
    for (const auto& [disk, flag] : std::vector<std::pair<std::string, std::string>>{
             {usbDisk, "0\n"}, {sataDisk, "0\n"}, {readerDisk, "1\n"}, {usbNamedHost, "0\n"}}) {
        sys.writeFile(disk + "/removable", flag);
        const std::string name = fs::path(disk).filename().string();
        sys.writeFile(disk + "/" + name + "1/partition", "1\n");
        sys.makeDir("class/block");
        fs::create_symlink("../../" + disk, sys / ("class/block/" + name));
        fs::create_symlink("../../" + disk + "/" + name + "1", sys / ("class/block/" + name + "1"));
    }
    sys.writeFile("devices/virtual/block/dm-0/removable", "0\n");
    sys.makeDir("devices/virtual/block/dm-0/slaves");
    // dm-0 and dm-1 are mapper devices whose slaves links point at a USB partition and a SATA
    // partition, so their answer has to come from the device underneath.
    fs::create_symlink(sys / "class/block/sdb1", sys / "devices/virtual/block/dm-0/slaves/sdb1");
    fs::create_symlink("../../devices/virtual/block/dm-0", sys / "class/block/dm-0");
    sys.writeFile("devices/virtual/block/dm-1/removable", "0\n");
    sys.makeDir("devices/virtual/block/dm-1/slaves");
    fs::create_symlink(sys / "class/block/sda1", sys / "devices/virtual/block/dm-1/slaves/sda1");
    fs::create_symlink("../../devices/virtual/block/dm-1", sys / "class/block/dm-1");

    struct Case {
        std::string entry;
        bool removable;
    };
    // sdb counts through the USB part of its device path even though its flag is 0, and sdb1
    // counts through its parent disk. sdc counts by its flag. sde1 does not count, though usbhost
    // appears in its path. An entry with no link is false.
    const std::vector<Case> cases = {
        {"sdb", true},  {"sdb1", true},  {"sda", false}, {"sda1", false}, {"sdc", true},
        {"sdc1", true}, {"sde1", false}, {"dm-0", true}, {"dm-1", false}, {"missing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(isRemovableBlockDevice(sys / ("class/block/" + c.entry)), c.removable);
    }
}

TEST(VolumeLabel, DecodesByLabelLinks) {
    TempDir dir;
    dir.writeFile("dev/sdb1");
    dir.writeFile("dev/sdc1");
    dir.writeFile("dev/sdd1");
    dir.writeFile("dev/sdf1");
    dir.makeDir("dev/disk/by-label");
    dir.makeDir("dev/mapper");
    // Link names carry \xHH escapes: \x20 becomes a space, \x2f a slash, and the malformed \xZZ is
    // kept as written.
    fs::create_symlink("../../sdb1", dir / "dev/disk/by-label/MY\\x20DISK");
    fs::create_symlink("../../sdc1", dir / "dev/disk/by-label/A\\x2fB\\xZZ");
    fs::create_symlink("../../sdd1", dir / "dev/disk/by-label/バックアップ");
    fs::create_symlink("../sdb1", dir / "dev/mapper/stick");
    const std::string links = dir / "dev/disk/by-label";
    struct Case {
        std::string device;
        std::string label;
    };
    // Devices are resolved before matching, so the mapper link finds sdb1's label. A device with
    // no link, a missing device and a missing link folder all give an empty label.
    const std::vector<Case> cases = {
        {"dev/sdb1", "MY DISK"},  {"dev/mapper/stick", "MY DISK"},
        {"dev/sdc1", "A/B\\xZZ"}, {"dev/sdd1", "バックアップ"},
        {"dev/sdf1", ""},         {"dev/missing", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(labelFromLinkFolder(links, dir / c.device), c.label);
    }
    EXPECT_EQ(labelFromLinkFolder(dir / "no-such-folder", dir / "dev/sdb1"), "");
}

TEST(VolumeLabel, EmptyOrUnknownRoots) {
    EXPECT_EQ(volumeLabel(""), "");
    EXPECT_EQ(volumeLabel("/no/such/kasaneru/root/"), "");
    EXPECT_EQ(fileSystemName(""), "");
    EXPECT_EQ(fileSystemName("/no/such/kasaneru/root/"), "");
}

// A small ext4 image labelled "Kasa Test", loop-mounted on a folder of its own.
class LabelledImage : public test::MountedImageTest {
protected:
    LabelledImage() : MountedImageTest("Kasa Test") {}
};

TEST_F(LabelledImage, LabelFileSystemAndRootOfAMountedImage) {
    const std::string& mountPoint = image_.mountPoint();
    EXPECT_EQ(volumeLabel(mountPoint), "Kasa Test");
    EXPECT_EQ(fileSystemName(mountPoint), "ext4");
    // The mount point carries its trailing slash, so it is itself the expected root.
    EXPECT_EQ(volumeRootOf(mountPoint + "Backup/new"), mountPoint);
    EXPECT_EQ(driveType(mountPoint + "Backup"), DriveType::Fixed);
    // The folder holding the image is on another volume with another label.
    EXPECT_NE(volumeLabel(image_.folder().path()), "Kasa Test");
}

}  // namespace
}  // namespace kasaneru::platform
