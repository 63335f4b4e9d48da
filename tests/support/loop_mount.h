#pragma once

#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace kasaneru::test {

// A small ext4 image made in a fresh temporary folder and loop-mounted on a folder beside it,
// so that a test meets a volume of its own with a known file system and label. Mounting needs
// root and a free loop device; without them mount() gives the reason and nothing is mounted.
class LoopMount {
public:
    LoopMount() = default;
    // A test that ends early must not leave the image mounted under a folder that is removed.
    ~LoopMount();
    LoopMount(const LoopMount&) = delete;
    LoopMount& operator=(const LoopMount&) = delete;

    // Makes the image, labelled `label` unless it is empty, and mounts it. Nothing when mounted,
    // otherwise why not.
    std::optional<std::string> mount(const std::string& label = "");
    // False when the image cannot be unmounted.
    bool unmount();

    bool mounted() const { return mounted_; }
    // The folder holding the image: it lies on the temporary folder's volume, not on the image.
    const TempDir& folder() const { return dir_; }
    // Where the image is mounted, with a trailing "/".
    const std::string& mountPoint() const { return mountPoint_; }

private:
    TempDir dir_;
    std::string mountPoint_;
    bool mounted_ = false;
};

}  // namespace kasaneru::test
