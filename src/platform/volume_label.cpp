/*
 * Finds the label of the filesystem holding a path. The path is resolved to a real local path and
 * its mount entry is looked up; only a source under /dev that is a block device goes on. The label
 * is read from the superblock with blkid, and when probing cannot be done, the /dev/disk/by-label
 * link that resolves to the device is decoded instead.
 */
#include <blkid/blkid.h>
#include <sys/stat.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/hex_digit.h"
#include "platform/network_paths.h"
#include "platform/volumes.h"

namespace kasaneru::platform {
namespace {

// udev writes blanks, slashes and other unsafe bytes of a label as \xHH in the link name.
std::string decodedLinkName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Both hex digits must exist, so "My\x20Disk" becomes "My Disk"; a cut-off or non-hex
        // escape is copied unchanged.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const int high = hexDigitValue(name[i + 2]);
            const int low = hexDigitValue(name[i + 3]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 3;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

// Lets the unique_ptr free the probe on every return path.
struct ProbeDeleter {
    void operator()(blkid_struct_probe* probe) const { blkid_free_probe(probe); }
};

// Reads the label from the device's superblock; needs read access to the device.
std::optional<std::string> probedLabel(const std::string& device) {
    std::unique_ptr<blkid_struct_probe, ProbeDeleter> probe(
        blkid_new_probe_from_filename(device.c_str()));
    if (!probe) {
        return std::nullopt;
    }
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL);
    // Any nonzero result gives nullopt, so the caller falls back to the link folder.
    if (blkid_do_safeprobe(probe.get()) != 0) {
        return std::nullopt;
    }
    const char* label = nullptr;
    std::size_t length = 0;
    // A filesystem found without a label gives an empty string, not nullopt, so no link lookup
    // follows.
    if (blkid_probe_lookup_value(probe.get(), "LABEL", &label, &length) != 0 || label == nullptr) {
        return std::string();
    }
    // The length counts the terminating zero.
    return std::string(label, length > 0 && label[length - 1] == '\0' ? length - 1 : length);
}

}  // namespace

std::string labelFromLinkFolder(const std::string& folder, const std::string& device) {
    const std::optional<std::string> target = realPathOf(device);
    if (!target) {
        return {};
    }
    std::error_code error;
    // An unreadable folder or a failing step ends the loop quietly with an empty result.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // Resolved paths are compared, so a link to "../../sdb1" matches "/dev/sdb1".
        if (realPathOf(it->path().string()) == target) {
            return decodedLinkName(it->path().filename().string());
        }
    }
    return {};
}

std::string volumeLabel(const std::string& root) {
    if (root.empty()) {
        return {};
    }
    const std::optional<std::string> real = realPathOf(localPathOf(root));
    if (!real) {
        return {};
    }
    const MountTable mounts = readMountTable();
    const MountEntry* mount = mountHolding(mounts, *real);
    // rfind at 0 is a prefix test; network and virtual sources get no label.
    if (mount == nullptr || mount->source.rfind("/dev/", 0) != 0) {
        return {};
    }
    struct stat info {};
    if (::stat(mount->source.c_str(), &info) != 0 || !S_ISBLK(info.st_mode)) {
        return {};
    }
    // nullopt here means probing could not run, for example without read access to the device.
    if (std::optional<std::string> label = probedLabel(mount->source)) {
        return *label;
    }
    return labelFromLinkFolder("/dev/disk/by-label", mount->source);
}

}  // namespace kasaneru::platform
