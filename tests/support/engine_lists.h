#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/copy_lists.h"
#include "engine/mirror_candidates.h"

namespace kasaneru::test {

// Source and target of each entry of a copy list, in order.
using Pairs = std::vector<std::pair<std::string, std::string>>;

inline Pairs pairsOf(const CopyLists& lists) {
    Pairs pairs;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        pairs.emplace_back(lists.sourceAt(i), lists.targetAt(i));
    }
    return pairs;
}

// A mirror list holding `paths` in this order.
inline MirrorCandidates candidatesOf(const std::vector<std::string>& paths) {
    MirrorCandidates candidates;
    for (const std::string& path : paths) {
        candidates.append(path);
    }
    return candidates;
}

}  // namespace kasaneru::test
