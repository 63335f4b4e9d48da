/*
 * Keeps a walk's copy pairs compactly. Each folder's source and target paths are appended once to
 * folderText_. Each entry holds only an offset into names_, its folder number and its name length,
 * whose high bit marks a folder entry. Full paths are rebuilt on demand by joining a folder path
 * and a name.
 */
#include "engine/copy_lists.h"

namespace kasaneru {

// The offset is taken before appending, so the source path starts there and the target follows it:
// "a/" then "bb/" on empty text give offset 0, source length 2, target length 3.
std::uint32_t CopyLists::addFolder(std::string_view sourceFolder, std::string_view targetFolder) {
    folders_.push_back(Folder{folderText_.size(), static_cast<std::uint32_t>(sourceFolder.size()),
                              static_cast<std::uint32_t>(targetFolder.size())});
    folderText_.append(sourceFolder);
    folderText_.append(targetFolder);
    return static_cast<std::uint32_t>(folders_.size() - 1);
}

void CopyLists::appendFile(std::uint32_t folder, std::string_view name,
                           std::string_view targetName) {
    entries_.push_back(Entry{names_.size(), folder, static_cast<std::uint32_t>(name.size())});
    names_.append(name);
    // A differing target name is stored right after the name: "File.TXT" to "file.txt" appends 16
    // characters with nameLength 8. An equal one stores nothing.
    if (targetName != name) {
        names_.append(targetName);
    }
}

// The separator is counted in the length, so the name already ends in it; no separate target name
// is ever stored for a folder.
void CopyLists::appendFolder(std::uint32_t folder, std::string_view name, char separator) {
    entries_.push_back(
        Entry{names_.size(), folder, static_cast<std::uint32_t>(name.size() + 1) | kFolderBit});
    names_.append(name);
    names_.push_back(separator);
}

void CopyLists::sourceAt(std::size_t i, std::string& out) const {
    out.assign(sourceFolder(entries_[i].folder));
    out.append(name(i));
}

void CopyLists::targetAt(std::size_t i, std::string& out) const {
    out.assign(targetFolder(entries_[i].folder));
    out.append(targetName(i));
}

std::string CopyLists::sourceAt(std::size_t i) const {
    std::string out;
    sourceAt(i, out);
    return out;
}

std::string CopyLists::targetAt(std::size_t i) const {
    std::string out;
    targetAt(i, out);
    return out;
}

std::string_view CopyLists::name(std::size_t i) const {
    // Masking kFolderBit recovers the plain length; for a folder entry the raw field exceeds 2^31.
    return std::string_view(names_).substr(entries_[i].offset,
                                           entries_[i].nameLength & ~kFolderBit);
}

std::string_view CopyLists::targetName(std::size_t i) const {
    const Entry& entry = entries_[i];
    const std::size_t nameEnd = entry.offset + (entry.nameLength & ~kFolderBit);
    // Any text between this name and the next entry's offset is the target name, and the last
    // entry's reaches the end of names_. Nothing else may be written into names_ between entries.
    const std::size_t end = i + 1 < entries_.size() ? entries_[i + 1].offset : names_.size();
    return end > nameEnd ? std::string_view(names_).substr(nameEnd, end - nameEnd) : name(i);
}

std::string_view CopyLists::sourceFolder(std::uint32_t folder) const {
    const Folder& f = folders_[folder];
    return std::string_view(folderText_).substr(f.offset, f.sourceLength);
}

std::string_view CopyLists::targetFolder(std::uint32_t folder) const {
    const Folder& f = folders_[folder];
    return std::string_view(folderText_).substr(f.offset + f.sourceLength, f.targetLength);
}

}  // namespace kasaneru
