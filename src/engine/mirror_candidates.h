#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace kasaneru {

// Destination files and folders (folders ending in the separator) that no source file has
// claimed yet, in listing order. Removal matches the whole path without regard to letter case
// and costs O(1), so a walk over 100,000 files stays linear.
class MirrorCandidates {
public:
    void append(std::string path);
    // Removes the entry equal to `path` ignoring case; false when there is none.
    bool remove(const std::string& path);
    bool empty() const { return live_ == 0; }
    std::size_t size() const { return live_; }
    // The remaining entries in listing order.
    std::vector<std::string> entries() const;

private:
    std::vector<std::string> paths_;
    std::vector<bool> removed_;
    std::unordered_multimap<std::string, std::size_t> index_;  // folded path -> position
    std::size_t live_ = 0;
};

// ASCII letters folded to lower case; the key for case-insensitive path comparison.
std::string FoldCase(const std::string& text);

}  // namespace kasaneru
