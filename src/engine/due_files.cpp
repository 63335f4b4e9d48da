#include "engine/due_files.h"

#include <cerrno>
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

bool isTempCopy(std::string_view name) {
    const std::string_view suffix = kTempCopySuffix;
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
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
            int error = 0;
            const auto entry = platform::findEntry(level.source, &error);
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
                int notDue = 0;
                visitFile(level.source, dir, *entry, level.source, notDue);
                return;
            }
        }
        folder(ctx_.style.withTrailingSeparator(level.source), level.base);
    }

private:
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
        // Stored attributes cost a call per file and matter only to the attribute comparison.
        const bool withAttributes = ctx_.live.CopyOnAttributeChange;
        int notDue = 0;
        const int error = platform::listDirectory(
            source,
            [&](const platform::DirEntry& entry) {
                switch (entry.kind) {
                    case platform::EntryKind::Directory:
                        if (entry.name.front() != '.' && snapshot_.CopySubfolders) {
                            subfolder(source, dir, keepName, entry.name);
                        }
                        break;
                    case platform::EntryKind::File:
                    case platform::EntryKind::Symlink:
                        visitFile(source, dir, entry, std::string_view(), notDue, withAttributes);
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

    void subfolder(const std::string& source, const std::string& dir, bool keepName,
                   const std::string& name) {
        const char separator = ctx_.style.separator();
        std::string subSource = source + name + separator;
        std::string subTarget = dir + name + separator;
        lists_.sources.push_back(subSource);
        lists_.targets.push_back(subTarget);
        folder(subSource, keepName ? root_ : subTarget);
    }

    // `sourceFile` is the path of a single-file source; empty inside a folder, where the path
    // is the folder and the name.
    void visitFile(const std::string& folderPath, const std::string& dir,
                   const platform::DirEntry& entry, std::string_view sourceFile, int& notDue,
                   bool withAttributes = true) {
        // Leftovers of an interrupted copy are not the user's files.
        if (isTempCopy(entry.name)) {
            return;
        }
        // The path the file goes to. Names differ from the source's at most in ASCII case, so
        // this is also the candidate the source name claims, compared without regard to case.
        target_.assign(dir);
        appendConverted(target_, snapshot_.NameCase, entry.name);
        if (!candidates_.empty()) {
            candidates_.remove(target_);
        }

        bool due = false;
        int error = 0;
        const auto destination = platform::findEntry(target_, &error);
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
                const std::string path = sourcePath(folderPath, entry.name, sourceFile);
                withWord.attributes = platform::readAttributes(path).value_or(entry.attributes);
                due = IsDue(withWord, found, snapshot_.CompareMode, ctx_.live);
            } else {
                due = IsDue(entry, found, snapshot_.CompareMode, ctx_.live);
            }
        }

        if (due) {
            lists_.sources.push_back(sourcePath(folderPath, entry.name, sourceFile));
            lists_.targets.push_back(target_);
            return;
        }
        StepProgress(ctx_);
        if (++notDue >= kNotDueFilesPerPump) {
            ctx_.host.pumpEvents();
            notDue = 0;
        }
    }

    static std::string sourcePath(const std::string& folderPath, const std::string& name,
                                  std::string_view sourceFile) {
        return sourceFile.empty() ? folderPath + name : std::string(sourceFile);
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
