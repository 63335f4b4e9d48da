#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kasaneru {

// Destination files and folders (folders ending in the separator) that no source file has
// claimed yet, in listing order. Removal matches the whole path without regard to letter case
// and costs O(1), so a walk over 100,000 files stays linear. The entries of one folder share its
// path, so each holds little more than its name.
class MirrorCandidates {
public:
    // A folder whose entries follow; returns the number `append` takes.
    std::uint32_t addFolder(std::string_view folderPath);
    // The entry folder path + name + suffix (the separator for a folder entry).
    void append(std::uint32_t folder, std::string_view name, std::string_view suffix = {});
    // A whole path as one entry.
    void append(std::string_view path) { append(kWholePaths, path); }
    // Removes the entry equal to `path` ignoring case; false when there is none. Among several
    // such entries (names differing only in case, which Linux allows) the one spelt exactly
    // like `path` goes first, else the earliest listed.
    bool remove(std::string_view path);
    bool empty() const { return live_ == 0; }
    std::size_t size() const { return live_; }
    // The remaining entries in listing order.
    std::vector<std::string> entries() const;

private:
    static constexpr std::uint32_t kWholePaths = 0;  // the folder with an empty path
    static constexpr std::uint64_t kHashStart = 14695981039346656037ull;

    struct Folder {
        std::size_t offset;  // of its path in text_
        std::uint32_t length;
        std::uint64_t hash;  // of the folded path, continued by each entry's name
    };
    struct Entry {
        std::size_t offset;  // of its name (and suffix) in text_
        std::uint32_t length;
        std::uint32_t folder;
    };
    // A slot of the open-addressing index: entry number + 1 (0 when free) and its hash.
    struct Slot {
        std::uint32_t entry;
        std::uint32_t hash;
    };

    std::string_view folderText(const Entry& entry) const;
    std::string_view nameText(const Entry& entry) const;
    bool matches(const Entry& entry, std::string_view path, bool exactly) const;
    void index(std::uint32_t entry, std::uint32_t hash);
    void rebuildIndex();

    std::string text_;
    std::vector<Folder> folders_{Folder{0, 0, kHashStart}};
    std::vector<Entry> entries_;
    std::vector<bool> removed_;
    // Removed entries stay in the index until it is rebuilt; look-ups pass over them.
    std::vector<Slot> slots_;
    std::size_t indexed_ = 0;
    std::size_t live_ = 0;
};

// ASCII letters folded to lower case; the key for case-insensitive path comparison.
std::string FoldCase(const std::string& text);
// Whether two texts are equal once ASCII letters are folded, without making folded copies.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace kasaneru
