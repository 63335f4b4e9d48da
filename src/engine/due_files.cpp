#include "engine/due_files.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/destination_paths.h"
#include "engine/engine_lines.h"
#include "engine/file_copy.h"
#include "engine/progress.h"
#include "platform/file_attributes.h"

namespace kasaneru {

namespace {

// Not-due files between two event pumps of the walk.
constexpr int kNotDueFilesPerPump = 6;

// The up-down control's position for the tolerance text: 3 for anything not a number, 1 to 9.
std::int32_t tolerancePosition(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) {
        return 3;
    }
    return static_cast<std::int32_t>(value < 1 ? 1 : value > 9 ? 9 : value);
}

std::int32_t signedStamp(std::uint32_t packed) {
    return static_cast<std::int32_t>(packed);
}

constexpr char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Appends the name in the chosen case without a temporary string.
void appendConverted(std::string& out, Case nameCase, std::string_view name) {
    switch (nameCase) {
        case Case::Lower:
            for (const char c : name)
                out.push_back(lower(c));
            return;
        case Case::Upper:
            for (const char c : name)
                out.push_back(upper(c));
            return;
        case Case::None:
        case Case::Keep:
            out.append(name);
            return;
    }
}

// One walk of one source item. Holds what every level shares, and a destination path buffer
// reused for every file so the per-file work allocates only for the files that are due.
class Walk {
public:
    Walk(EngineContext& ctx, const OptionSnapshot& snapshot, const std::string& destinationRoot,
         CopyLists& lists, MirrorCandidates& candidates, bool& sourceUnreadable)
        : ctx_(ctx),
          snapshot_(snapshot),
          root_(destinationRoot),
          lists_(lists),
          candidates_(candidates),
          unreadable_(sourceUnreadable) {}

    void top(const WalkLevel& level) {
        if (ctx_.state.CancelRequested) {
            return;
        }
        // A path ending in the separator is a folder (listed even when it is a link the user
        // chose); any other path may name a single file, which is then the level's only entry.
        if (!ctx_.style.endsWithSeparator(level.source)) {
            const bool withAttributes = ctx_.live.CopyOnAttributeChange;
            int error = 0;
            const auto entry = platform::findEntry(level.source, &error, withAttributes);
            if (!entry) {
                reportUnreadable(error, level.source);
                return;
            }
            if (entry->kind == platform::EntryKind::Special) {
                return;
            }
            if (entry->kind != platform::EntryKind::Directory) {
                const std::string dir = DestinationDir(ctx_.style, ctx_.live.KeepSourceFolderName,
                                                       root_, level.source, level.base);
                // The file's own path is its source: the folder part before its name, then
                // the name.
                const std::string_view path = level.source;
                const bool named = path.ends_with(entry->name);
                const std::string_view name = named ? std::string_view(entry->name) : "";
                Level single{path.substr(0, path.size() - name.size()), dir};
                int notDue = 0;
                visitFile(single, *entry, name, notDue, withAttributes);
                return;
            }
        }
        folder(ctx_.style.withTrailingSeparator(level.source), level.base);
    }

private:
    static constexpr std::uint32_t kNotListed = UINT32_MAX;

    // One level: its source folder, its destination folder (held open for the look-ups of a
    // folder's files; nullptr for a single file), and its folder in the copy lists once an
    // entry needed one.
    struct Level {
        std::string_view source;
        const std::string& dir;
        platform::FolderLookup* destination = nullptr;
        std::uint32_t listed = kNotListed;
    };

    std::uint32_t listedFolder(Level& level) {
        if (level.listed == kNotListed) {
            level.listed = lists_.addFolder(level.source, level.dir);
        }
        return level.listed;
    }

    void reportUnreadable(int error, const std::string& source) {
        // Whatever this folder holds is unknown: mirroring now could delete good backups.
        unreadable_ = true;
        LineSourceUnreadable(ctx_, error, source);
    }

    void folder(const std::string& source, const std::string& base) {
        if (ctx_.state.CancelRequested) {
            return;
        }
        const bool keepName = ctx_.live.KeepSourceFolderName;
        const std::string dir = DestinationDir(ctx_.style, keepName, root_, source, base);
        platform::FolderLookup destination(dir);
        Level level{source, dir, &destination};
        // Stored attributes cost a call per file and matter only to the attribute comparison.
        const bool withAttributes = ctx_.live.CopyOnAttributeChange;
        int notDue = 0;
        const int error = platform::listDirectory(
            source,
            [&](const platform::DirEntry& entry) {
                switch (entry.kind) {
                    case platform::EntryKind::Directory:
                        if (entry.name.front() != '.' && snapshot_.CopySubfolders) {
                            subfolder(level, keepName, entry.name);
                        }
                        break;
                    case platform::EntryKind::File:
                    case platform::EntryKind::Symlink:
                        visitFile(level, entry, entry.name, notDue, withAttributes);
                        break;
                    case platform::EntryKind::Special:
                        // FIFOs, sockets and devices are never opened.
                        break;
                }
                return true;
            },
            withAttributes);
        if (error != 0) {
            reportUnreadable(error, source);
        }
    }

    void subfolder(Level& level, bool keepName, const std::string& name) {
        const char separator = ctx_.style.separator();
        lists_.appendFolder(listedFolder(level), name, separator);
        // The deeper levels hold folders of their own open meanwhile.
        level.destination->close();
        std::string subSource(level.source);
        subSource += name;
        subSource += separator;
        folder(subSource, keepName ? root_ : level.dir + name + separator);
    }

    // The source path is the level's source + `sourceName`: the entry's name inside a folder,
    // the file's own path for a single-file source.
    void visitFile(Level& level, const platform::DirEntry& entry, std::string_view sourceName,
                   int& notDue, bool withAttributes) {
        // Leftovers of an interrupted copy are not the user's files.
        if (IsTempCopyName(entry.name)) {
            return;
        }
        // The path the file goes to. Names differ from the source's at most in ASCII case, so
        // this is also the candidate the source name claims, compared without regard to case.
        target_.assign(level.dir);
        appendConverted(target_, snapshot_.NameCase, entry.name);
        if (!candidates_.empty()) {
            candidates_.remove(target_);
        }

        bool due = false;
        int error = 0;
        // The stored word of the copy matters only to the attribute comparison.
        const bool words = ctx_.live.CopyOnAttributeChange;
        const auto destination =
            level.destination != nullptr
                ? level.destination->find(std::string_view(target_).substr(level.dir.size()),
                                          &error, words)
                : platform::findEntry(target_, &error, words);
        if (!destination && (error == ENOENT || error == ENOTDIR)) {
            due = !snapshot_.SkipNewFiles;
        } else {
            // A folder (or anything that cannot be read) in the file's place is no comparable
            // entry: only Always copies over it.
            const platform::DirEntry* found =
                destination && destination->kind != platform::EntryKind::Directory ? &*destination
                                                                                   : nullptr;
            if (found != nullptr && !withAttributes && ctx_.live.CopyOnAttributeChange) {
                // The option was ticked after this folder was listed: read the stored word now.
                platform::DirEntry withWord = entry;
                std::string path(level.source);
                path += sourceName;
                withWord.attributes = platform::readAttributes(path).value_or(entry.attributes);
                due = IsDue(withWord, found, snapshot_.CompareMode, ctx_.live);
            } else {
                due = IsDue(entry, found, snapshot_.CompareMode, ctx_.live);
            }
        }

        if (due) {
            lists_.appendFile(listedFolder(level), sourceName,
                              std::string_view(target_).substr(level.dir.size()));
            return;
        }
        StepProgress(ctx_);
        if (++notDue >= kNotDueFilesPerPump) {
            ctx_.host.pumpEvents();
            notDue = 0;
        }
    }

    EngineContext& ctx_;
    const OptionSnapshot& snapshot_;
    const std::string& root_;
    CopyLists& lists_;
    MirrorCandidates& candidates_;
    bool& unreadable_;
    std::string target_;
};

}  // namespace

bool IsDue(const platform::DirEntry& source, const platform::DirEntry* destination, Compare mode,
           const OptionSet& live) {
    if (mode == Compare::Always) {
        return true;
    }
    if (mode == Compare::None) {
        mode = Compare::ByTime;  // what a run supplies for an unticked group
    }
    const std::int32_t sourceTime = signedStamp(source.packedLocalTime);
    bool due = false;
    switch (mode) {
        case Compare::ByTime:
            if (destination != nullptr) {
                std::uint32_t limit = destination->packedLocalTime;
                if (live.NtfsFatCorrection) {
                    // The tolerance is added to the packed word itself: one unit is one
                    // two-second step, carrying into the minutes.
                    limit += static_cast<std::uint32_t>(tolerancePosition(live.TimeTolerance));
                }
                due = sourceTime > signedStamp(limit);
            }
            break;
        case Compare::BySize:
            due = destination != nullptr && source.size != destination->size;
            break;
        case Compare::ByTimeAndSize: {
            const std::int32_t destinationTime =
                destination != nullptr ? signedStamp(destination->packedLocalTime) : -1;
            due = destinationTime < sourceTime && destination != nullptr &&
                  source.size != destination->size;
            break;
        }
        case Compare::None:
        case Compare::Always:
            break;
    }
    if (live.CopyOnAttributeChange && destination != nullptr &&
        source.attributes != destination->attributes) {
        due = true;
    }
    return due;
}

std::string ConvertNameCase(Case nameCase, const std::string& name) {
    std::string converted;
    converted.reserve(name.size());
    appendConverted(converted, nameCase, name);
    return converted;
}

void CollectDueFiles(EngineContext& ctx, const OptionSnapshot& snapshot,
                     const std::string& destinationRoot, const WalkLevel& level, CopyLists& lists,
                     MirrorCandidates& candidates, bool& sourceUnreadable) {
    Walk walk(ctx, snapshot, destinationRoot, lists, candidates, sourceUnreadable);
    walk.top(level);
}

}  // namespace kasaneru
