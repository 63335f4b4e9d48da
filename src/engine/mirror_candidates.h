#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kasaneru {

// Destination files and folders (folders ending in the separator) that no source file has
// claimed yet, in listing order. Removal matches the whole path without regard to letter case
// and costs O(1), so a walk over 100,000 files stays linear.
class MirrorCandidates {
public:
    void append(std::string path);
    // Removes the entry equal to `path` ignoring case; false when there is none. Among several
    // such entries (names differing only in case, which Linux allows) the one spelt exactly
    // like `path` goes first, else the earliest listed.
    bool remove(const std::string& path);
    bool empty() const { return live_ == 0; }
    std::size_t size() const { return live_; }
    // The remaining entries in listing order.
    std::vector<std::string> entries() const;

private:
    // Hash and equality over ASCII-folded text, so a look-up needs no folded copy of the path.
    struct FoldedHash {
        std::size_t operator()(std::string_view text) const noexcept;
    };
    struct FoldedEqual {
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };

    // A deque never moves its elements, so the index may view into them.
    std::deque<std::string> paths_;
    std::vector<bool> removed_;
    std::unordered_multimap<std::string_view, std::size_t, FoldedHash, FoldedEqual> index_;
    std::size_t live_ = 0;
};

// ASCII letters folded to lower case; the key for case-insensitive path comparison.
std::string FoldCase(const std::string& text);

}  // namespace kasaneru
