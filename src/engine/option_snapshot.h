#pragma once

#include <string>

#include "core/option_set.h"

namespace kasaneru {

// The options a run captures once and hands to the engine for every source item. Every other
// option is read from the live option set at the moment it is needed.
struct OptionSnapshot {
    bool CopySubfolders = true;
    bool SkipNewFiles = false;
    bool OverwriteIgnoringAttributes = false;
    int CopyDelay = 0;                        // milliseconds
    Compare CompareMode = Compare::ByTime;    // never None: the run supplies ByTime
    Case NameCase = Case::Keep;               // never None: the run supplies Keep
    bool Easylog = false;
};

// The snapshot of an option set, with the run's substitutes for unticked radio groups.
OptionSnapshot TakeOptionSnapshot(const OptionSet& options, bool easylog);

// The encryption values of a source item: handed through, never used by the engine.
struct EncryptSettings {
    bool Encrypt = false;
    int EncryptMode = 1;
    std::string EncryptKey;
};

}  // namespace kasaneru
