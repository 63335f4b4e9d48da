#include "engine/option_snapshot.h"

#include <algorithm>

namespace kasaneru {

OptionSnapshot TakeOptionSnapshot(const OptionSet& options, bool easylog) {
    OptionSnapshot snapshot;
    snapshot.CopySubfolders = options.CopySubfolders;
    snapshot.SkipNewFiles = options.SkipNewFiles;
    snapshot.OverwriteIgnoringAttributes = options.OverwriteIgnoringAttributes;
    // The track bar cannot hold anything outside its range.
    snapshot.CopyDelay = std::clamp(options.CopyDelay, 0, 1000);
    // A pattern may leave a radio group unticked; the run then compares by time and keeps names.
    snapshot.CompareMode =
        options.CompareMode == Compare::None ? Compare::ByTime : options.CompareMode;
    snapshot.NameCase = options.NameCase == Case::None ? Case::Keep : options.NameCase;
    snapshot.Easylog = easylog;
    return snapshot;
}

}  // namespace kasaneru
