#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kasaneru {

inline constexpr std::size_t kContinuousListLimit = 150;

// The patterns a continuous run works through, from the list file "kasa.pat".
struct ContinuousList {
    std::vector<std::string> paths;  // at most kContinuousListLimit, in file order
    bool truncated = false;          // the file named more enabled patterns than the limit
};

// Line 1 ignored; then flag and path pairs (the path taken when the flag is exactly "True"),
// stopping at the end of the file or an empty line. CP932 text. nullopt when the file cannot be
// read.
std::optional<ContinuousList> ReadContinuousList(const std::string& path);

}  // namespace kasaneru
