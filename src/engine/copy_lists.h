#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kasaneru {

// The pairs a walk found due, in walk order: entry i's source goes to entry i's target. Folder
// entries end in the separator. The entries of one folder share its source and target paths, so
// an entry holds little more than its name: a list of 100,000 files stays a few megabytes.
class CopyLists {
public:
    // The source and target folder paths (each with its separator) that the entries appended
    // with the returned number lie in.
    std::uint32_t addFolder(std::string_view sourceFolder, std::string_view targetFolder);
    // A file: source folder + name goes to target folder + targetName (never empty).
    void appendFile(std::uint32_t folder, std::string_view name, std::string_view targetName);
    // A subfolder: source folder + name + separator goes to target folder + name + separator.
    void appendFolder(std::uint32_t folder, std::string_view name, char separator);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool isFolderEntry(std::size_t i) const { return (entries_[i].nameLength & kFolderBit) != 0; }
    // Entry i's paths into a buffer the caller reuses, or as new strings.
    void sourceAt(std::size_t i, std::string& out) const;
    void targetAt(std::size_t i, std::string& out) const;
    std::string sourceAt(std::size_t i) const;
    std::string targetAt(std::size_t i) const;

private:
    static constexpr std::uint32_t kFolderBit = 0x80000000u;

    struct Folder {
        std::size_t offset;  // of the source path in folderText_, the target path following it
        std::uint32_t sourceLength;
        std::uint32_t targetLength;
    };
    // The name sits at `offset` in names_; a target name of its own follows it (files whose name
    // the case conversion changed), reaching up to the next entry's name.
    struct Entry {
        std::size_t offset;
        std::uint32_t folder;
        std::uint32_t nameLength;  // with kFolderBit for a folder entry
    };

    std::string_view name(std::size_t i) const;
    std::string_view targetName(std::size_t i) const;
    std::string_view sourceFolder(std::uint32_t folder) const;
    std::string_view targetFolder(std::uint32_t folder) const;

    std::string folderText_;
    std::vector<Folder> folders_;
    std::string names_;
    std::vector<Entry> entries_;
};

}  // namespace kasaneru
