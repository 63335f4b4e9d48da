#pragma once

#include <string>

#include "engine/file_copy.h"
#include "support/file_checks.h"

namespace kasaneru::test {

// Whether a copy's temporary file was left behind in `folder`.
inline bool hasTemporaryFile(const std::string& folder) {
    for (const std::string& name : namesIn(folder)) {
        if (name.find(kTempCopySuffix) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace kasaneru::test
