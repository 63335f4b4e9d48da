/*
 * Keeps every folder path and entry name in one shared text buffer and finds entries through an
 * open-addressing table of 32-bit hashes. An entry's hash is the FNV-1a hash of its folder's
 * folded path, continued over its folded name, so it equals the hash `remove` computes from a
 * whole path in one pass. Removal only flags an entry; the flagged entry stays in the table until
 * `rebuildIndex` drops it. The table is rebuilt whenever the next insertion would fill more than
 * half of it.
 */
#include "engine/mirror_candidates.h"

#include <algorithm>
#include <bit>

namespace kasaneru {

namespace {

// Only ASCII letters fold. Other bytes, including those of multi-byte UTF-8 characters, compare as
// they are.
constexpr char foldChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// FNV-1a over the folded bytes, continued from `hash`, so that a folder's state serves all of
// its entries.
std::uint64_t foldedHash(std::uint64_t hash, std::string_view text) {
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(foldChar(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

// Folds the 64-bit hash into the 32 bits a slot keeps. The low bits of the result, masked by the
// table size, pick the first slot to probe.
std::uint32_t slotHash(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

constexpr std::uint32_t kNone = UINT32_MAX;

}  // namespace

std::uint32_t MirrorCandidates::addFolder(std::string_view folderPath) {
    // The folder's folded hash is stored here, so each append only hashes the name on top of it.
    folders_.push_back(Folder{text_.size(), static_cast<std::uint32_t>(folderPath.size()),
                              foldedHash(kHashStart, folderPath)});
    text_.append(folderPath);
    return static_cast<std::uint32_t>(folders_.size() - 1);
}

void MirrorCandidates::append(std::uint32_t folder, std::string_view name,
                              std::string_view suffix) {
    const Entry entry{text_.size(), static_cast<std::uint32_t>(name.size() + suffix.size()),
                      folder};
    text_.append(name);
    text_.append(suffix);
    const auto number = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(entry);
    removed_.push_back(false);
    ++live_;
    // The removed entries still in the table count toward the half. With 16 slots, indexed_ 8
    // gives (8+1)*2 = 18 > 16, so the table is rebuilt before the 9th insertion. An empty table
    // (size 0) is built on the first append.
    if ((indexed_ + 1) * 2 > slots_.size()) {
        rebuildIndex();
    }
    index(number, slotHash(foldedHash(folders_[folder].hash, nameText(entry))));
}

bool MirrorCandidates::remove(std::string_view path) {
    if (slots_.empty()) {
        return false;
    }
    const std::uint32_t hash = slotHash(foldedHash(kHashStart, path));
    const std::size_t mask = slots_.size() - 1;
    std::uint32_t chosen = kNone;
    bool chosenExact = false;
    // The load stays at most half, so a free slot always ends the probe. Removed entries and
    // colliding hashes are passed over.
    for (std::size_t i = hash & mask; slots_[i].entry != 0; i = (i + 1) & mask) {
        if (slots_[i].hash != hash) {
            continue;
        }
        const std::uint32_t number = slots_[i].entry - 1;
        if (removed_[number] || !matches(entries_[number], path, false)) {
            continue;
        }
        const bool exact = matches(entries_[number], path, true);
        // An exact spelling beats a case-only match; between equals, the lower entry number, that
        // is the earlier listed, wins.
        if (chosen == kNone || (exact && !chosenExact) ||
            (exact == chosenExact && number < chosen)) {
            chosen = number;
            chosenExact = exact;
        }
    }
    if (chosen == kNone) {
        return false;
    }
    removed_[chosen] = true;
    --live_;
    return true;
}

std::vector<std::string> MirrorCandidates::entries() const {
    std::vector<std::string> result;
    result.reserve(live_);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!removed_[i]) {
            std::string& path = result.emplace_back(folderText(entries_[i]));
            path += nameText(entries_[i]);
        }
    }
    return result;
}

std::string_view MirrorCandidates::folderText(const Entry& entry) const {
    const Folder& folder = folders_[entry.folder];
    return std::string_view(text_).substr(folder.offset, folder.length);
}

std::string_view MirrorCandidates::nameText(const Entry& entry) const {
    return std::string_view(text_).substr(entry.offset, entry.length);
}

bool MirrorCandidates::matches(const Entry& entry, std::string_view path, bool exactly) const {
    const std::string_view folder = folderText(entry);
    const std::string_view name = nameText(entry);
    // The folder part is taken from the front of the path by the folder's length. A path of a
    // different total length can never match.
    if (path.size() != folder.size() + name.size()) {
        return false;
    }
    const std::string_view pathFolder = path.substr(0, folder.size());
    const std::string_view pathName = path.substr(folder.size());
    if (exactly) {
        return pathFolder == folder && pathName == name;
    }
    return EqualIgnoringCase(pathName, name) && EqualIgnoringCase(pathFolder, folder);
}

void MirrorCandidates::index(std::uint32_t entry, std::uint32_t hash) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].entry != 0) {
        i = (i + 1) & mask;
    }
    // The entry is stored plus one, so that 0 can mark a free slot.
    slots_[i] = Slot{entry + 1, hash};
    ++indexed_;
}

// Grows the index to a quarter full with the entries still live, dropping removed ones.
void MirrorCandidates::rebuildIndex() {
    std::vector<Slot> old = std::move(slots_);
    // For example, 10 live entries give 4*10 = 40, rounded up to 64. The power of two lets `&
    // mask` stand for a modulo.
    slots_.assign(std::bit_ceil(std::max<std::size_t>(16, 4 * live_)), Slot{0, 0});
    indexed_ = 0;
    for (const Slot& slot : old) {
        if (slot.entry != 0 && !removed_[slot.entry - 1]) {
            index(slot.entry - 1, slot.hash);
        }
    }
}

std::string FoldCase(const std::string& text) {
    std::string folded = text;
    std::transform(folded.begin(), folded.end(), folded.begin(), foldChar);
    return folded;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return foldChar(x) == foldChar(y);
           });
}

}  // namespace kasaneru
