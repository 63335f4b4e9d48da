#include "run/destination_checks.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>

#include "core/destination_row.h"
#include "platform/network_mount.h"
#include "platform/network_paths.h"
#include "platform/path_style.h"
#include "platform/system_error.h"

namespace kasaneru {
namespace {

constexpr const char* kNoRoot = "ルートディレクトリが存在しません。";
constexpr const char* kMediumNotReady =
    "メディアの準備が出来てません！又は書き込み禁止です！処理をつづけますか？";
constexpr const char* kNoCdRom = "バックアップ先にＣＤ－ＲＯＭは選択できません。";

// The path itself when it is a network path, else its network form when it lies on a network
// mount; nullopt for a plain local path.
std::optional<std::string> networkFormOf(const std::string& path) {
    if (platform::nativePathStyle().isNetworkPath(path)) {
        return path;
    }
    return platform::universalNameOf(path);
}

// Creates (or empties) and closes "KSDUMMY.TMP" in the volume root, then deletes it. Only the
// creation and the closing decide; a file left behind does no harm.
bool writeTest(const std::string& volumeRoot) {
    if (volumeRoot.empty()) {
        return false;
    }
    const std::string path = volumeRoot + "KSDUMMY.TMP";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool closed = std::fclose(file) == 0;
    std::remove(path.c_str());
    return closed;
}

// Blanks and control characters at either end.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

bool IsNetworkDestination(const std::string& path) {
    const std::optional<std::string> network = networkFormOf(path);
    return network && platform::nativePathStyle().isNetworkPath(*network);
}

int ConnectResource(CompanionLibrary& library, const ResourceLogin& login) {
    if (!login.Login) {
        return 1;
    }
    return library.loginNetwork(login.Path, login.LoginName, login.Password);
}

void DisconnectResource(RunHost& host, const std::string& path) {
    int error = ENOENT;  // a plain local path has no connection to end
    if (const std::optional<std::string> network = networkFormOf(path)) {
        if (const auto parts = platform::splitNetworkPath(*network)) {
            error = platform::unmountNetworkShare("//" + parts->server + "/" + parts->share);
        }
    }
    if (error == 0) {
        host.appendPaneLine("Network resource disconnect: " + DrivePart(path));
    } else {
        host.appendPaneLine("Network resource disconnect Error: " +
                            platform::systemErrorText(error));
    }
}

bool CheckDestinationDrive(RunHost& host, const std::string& destinationPath) {
    const platform::DriveType type = platform::driveType(destinationPath);
    const std::string root = type == platform::DriveType::NoRootDir
                                 ? std::string()
                                 : platform::nativePathStyle().driveRoot(destinationPath);
    return CheckDriveOfType(host, type, root);
}

bool CheckDriveOfType(RunHost& host, platform::DriveType type, const std::string& volumeRoot) {
    switch (type) {
        case platform::DriveType::NoRootDir:
            host.beep();
            host.showMessage(MessageKind::Error, kNoRoot);
            return false;
        case platform::DriveType::Removable:
            if (!writeTest(volumeRoot)) {
                host.beep();
                return host.ask(MessageKind::Confirmation, kMediumNotReady, true) == Answer::Yes;
            }
            return true;
        case platform::DriveType::CdRom:
            if (!writeTest(volumeRoot)) {
                host.beep();
                host.showMessage(MessageKind::Error, kNoCdRom);
                return false;
            }
            return true;
        default:
            return true;
    }
}

bool VolumeLabelMismatch(const std::string& destinationPath, const OptionSet& options) {
    if (!options.CheckVolumeLabel) {
        return false;
    }
    const platform::PathStyle& style = platform::nativePathStyle();
    // The label of a share is never read: its destination always asks.
    if (style.isNetworkPath(destinationPath)) {
        return true;
    }
    const std::string label = VolumeInfoText(style.driveRoot(destinationPath), VolumeInfo::Label);
    return trimmed(label) != trimmed(options.VolumeLabel);
}

std::string DrivePart(const std::string& path) {
    return platform::nativePathStyle().drivePart(path);
}

}  // namespace kasaneru
