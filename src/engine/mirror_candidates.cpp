#include "engine/mirror_candidates.h"

#include <algorithm>

namespace kasaneru {

namespace {

constexpr char foldChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::size_t MirrorCandidates::FoldedHash::operator()(std::string_view text) const noexcept {
    // FNV-1a over the folded bytes.
    std::size_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(foldChar(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

bool MirrorCandidates::FoldedEqual::operator()(std::string_view a,
                                               std::string_view b) const noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return foldChar(x) == foldChar(y);
           });
}

void MirrorCandidates::append(std::string path) {
    const std::size_t position = paths_.size();
    paths_.push_back(std::move(path));
    removed_.push_back(false);
    index_.emplace(std::string_view(paths_.back()), position);
    ++live_;
}

bool MirrorCandidates::remove(const std::string& path) {
    auto [first, last] = index_.equal_range(std::string_view(path));
    if (first == last) {
        return false;
    }
    auto chosen = first;
    for (auto it = first; it != last; ++it) {
        if (it->first == path) {
            chosen = it;
            break;
        }
        if (it->second < chosen->second) {
            chosen = it;
        }
    }
    removed_[chosen->second] = true;
    index_.erase(chosen);
    --live_;
    return true;
}

std::vector<std::string> MirrorCandidates::entries() const {
    std::vector<std::string> result;
    result.reserve(live_);
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        if (!removed_[i]) {
            result.push_back(paths_[i]);
        }
    }
    return result;
}

std::string FoldCase(const std::string& text) {
    std::string folded = text;
    std::transform(folded.begin(), folded.end(), folded.begin(), foldChar);
    return folded;
}

}  // namespace kasaneru
