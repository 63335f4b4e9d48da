#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kasaneru::platform {

enum class EntryKind { File, Directory, Symlink, Special };

// One entry of a directory search, as the backup compares and shows it.
struct DirEntry {
    std::string name;
    EntryKind kind = EntryKind::File;
    std::uint32_t attributes = 0;       // attribute word (file_attributes.h)
    std::uint64_t size = 0;             // bytes; 0 for folders
    std::uint32_t packedLocalTime = 0;  // DOS date/time word of the local last-write time
    std::int64_t lastWriteTime = 0;     // 100 ns units since 1601-01-01 UTC
};

// Packs a time into the 32-bit DOS date/time word of its local time (date in the high half:
// year-1980 << 9 | month << 5 | day; time in the low half: hour << 11 | minute << 5 | second / 2).
// Years before 1980 clamp to 1980-01-01 00:00:00, years after 2107 to the largest word.
std::uint32_t packLocalDateTime(std::time_t t);

// Lists every entry of `folder` (with or without a trailing separator; "." and ".." are not
// reported), in the order the file system returns them. Symbolic links are reported as links,
// never followed; FIFOs, sockets and devices as Special, never opened. `visit` returns false to
// stop early. When `readDosAttributes` is false, the hidden, system and archive bits are the
// defaults instead of the stored ones (saves one call per entry). Returns 0, or the errno of
// opening or reading the folder; an entry that cannot be examined (other than one removed
// meanwhile) is left out, the listing goes on, and its errno is returned at the end, so a caller
// can tell a complete listing from a partial one. Network paths are resolved.
int listDirectory(const std::string& folder, const std::function<bool(const DirEntry&)>& visit,
                  bool readDosAttributes = true);

// One name of a folder and the kind of what it names; the name is valid during the visit only.
struct NameEntry {
    std::string_view name;
    EntryKind kind = EntryKind::File;
};

// Lists the names and kinds of `folder` as the directory itself reports them, for listings that
// need nothing else: an entry is examined (without following a link) only on a file system that
// leaves its kind open. Order, early stop, errors and network paths as in listDirectory.
int listNames(const std::string& folder, const std::function<bool(const NameEntry&)>& visit);

// The entry of one path (a trailing separator is ignored), without following a final link.
// nullopt when it does not exist or cannot be read; `error` then receives the errno. When
// `readDosAttributes` is false, the hidden, system and archive bits are the defaults.
std::optional<DirEntry> findEntry(const std::string& path, int* error = nullptr,
                                  bool readDosAttributes = true);

// A folder (ending in its separator) held open for looking up its entries by name, as
// findEntry(folder + name) would find them, without resolving the whole path for every name. The
// folder is opened at the first look-up; close() lets go of it (e.g. while deeper levels hold
// folders open) until the next.
class FolderLookup {
public:
    explicit FolderLookup(const std::string& folder);
    ~FolderLookup() { close(); }
    FolderLookup(const FolderLookup&) = delete;
    FolderLookup& operator=(const FolderLookup&) = delete;

    // `name` is one name of the folder.
    std::optional<DirEntry> find(std::string_view name, int* error = nullptr,
                                 bool readDosAttributes = true);
    void close();

private:
    std::string path_;  // the folder's system path with its separator, then the name looked up
    std::size_t base_;  // where the name starts in path_
    bool wholePaths_;   // every look-up takes the whole path
    int fd_ = -1;
    int openError_ = -1;  // errno of opening the folder; -1 while not tried
};

// The path the system calls take for one entry: a network path resolved and trailing separators
// dropped, so that "link/" does not follow a final link; the root stays "/".
std::string entrySystemPath(const std::string& path);

}  // namespace kasaneru::platform
