#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "support/loop_mount.h"

namespace kasaneru::test {

// A test on a freshly mounted image with the given label. It skips where no image can be
// mounted, and fails when the image does not unmount cleanly afterwards.
class MountedImageTest : public ::testing::Test {
protected:
    explicit MountedImageTest(std::string label = "") : label_(std::move(label)) {}

    void SetUp() override {
        if (const std::optional<std::string> reason = image_.mount(label_)) {
            GTEST_SKIP() << *reason;
        }
    }
    void TearDown() override {
        if (image_.mounted()) {
            EXPECT_TRUE(image_.unmount()) << image_.mountPoint();
        }
    }

    LoopMount image_;

private:
    std::string label_;
};

}  // namespace kasaneru::test
