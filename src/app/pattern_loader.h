#pragma once

#include "core/backup_pattern.h"

namespace kasaneru {

// The window's loaded pattern and the way it reloads it from the current pattern file
// (ReadPatternFile for PatternFolder + PatternName + ".kpt", then the lists are redrawn).
class PatternLoader {
public:
    virtual ~PatternLoader() = default;
    virtual BackupPattern& pattern() = 0;
    virtual void loadCurrentPattern() = 0;
};

}  // namespace kasaneru
