#pragma once

#include <sys/types.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kasaneru::platform {

// The attribute word, bit for bit as the pattern, the engine and the display texts use it.
inline constexpr std::uint32_t kAttrReadOnly = 0x1;
inline constexpr std::uint32_t kAttrHidden = 0x2;
inline constexpr std::uint32_t kAttrSystem = 0x4;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;
inline constexpr std::uint32_t kAttrNormal = 0x80;
inline constexpr std::uint32_t kAttrCompressed = 0x800;

// Read-only comes from the owner's write permission; hidden, system and archive from the
// extended attribute user.DOSATTRIB ("0x" + hex of the word); without it a regular file has
// archive on and the others off. Directory and compressed come from the inode. A word with no
// other bit set reads as normal (0x80). A symbolic link is not followed and has the defaults.
std::optional<std::uint32_t> readAttributes(const std::string& path, int* error = nullptr);

// The extended attribute text of a word: "0x" + lowercase hex of its read-only, hidden, system
// and archive bits ("0x22").
std::string formatStoredAttributes(std::uint32_t attributes);
// The word of such a text: "0x"/"0X" and up to 8 hex digits of either case, optionally followed
// by a NUL; nullopt for anything else (another program's format counts as no stored word).
std::optional<std::uint32_t> parseStoredAttributes(std::string_view text);
// The stored word of a path as the system calls take it, without following a final link; nullopt
// when none is stored or the file system keeps none.
std::optional<std::uint32_t> readStoredAttributes(const std::string& systemPath);
// The same for an open file or folder.
std::optional<std::uint32_t> readStoredAttributes(int fd);
// The attribute word of an inode from its mode, its compressed flag and its stored word.
std::uint32_t composeAttributes(mode_t mode, bool compressed, std::optional<std::uint32_t> stored);

// Writes read-only (clearing every write bit, or adding the owner's) and hidden, system, archive
// (the xattr only when the word differs from the default, removed otherwise; a file system
// without xattrs ignores it). Directory and compressed bits are ignored. Returns 0 or errno.
int writeAttributes(const std::string& path, std::uint32_t attributes);

// The permission bits `mode` becomes when given `attributes`, as writeAttributes sets them.
mode_t modeWithAttributes(mode_t mode, std::uint32_t attributes);
// The hidden, system and archive bits of `attributes` for an open regular file this program has
// just created (nothing stored yet, writable by its owner): stored only when they differ from a
// new file's default, so that most copies need no call at all. Returns 0 or errno.
int storeNewFileAttributes(int fd, std::uint32_t attributes);

// Sets or clears FS_COMPR_FL. Returns 0 or errno; callers treat a failure as silent.
int setCompressed(const std::string& path, bool compressed);
// The same for an open regular file or folder; the flags are written only when they change.
int setCompressed(int fd, bool compressed);

// A protected file (read-only, hidden or system) cannot be replaced.
bool isProtected(std::uint32_t attributes);

// Renames `from` over `to`. Fails with EACCES when `to` exists and is protected, enforced from the
// attributes because root ignores permissions. Returns 0 or errno.
int replaceFile(const std::string& from, const std::string& to);

// Deletes a file or link. Fails with EACCES when it is read-only. Returns 0 or errno.
int deleteFile(const std::string& path);

}  // namespace kasaneru::platform
