#pragma once

#include <string>
#include <vector>

#include "app/startup_actions.h"

namespace kasaneru::test {

// Lists written as the paths of their rows; a "" row is a row without a path.
inline BackupPattern PatternOf(const std::vector<std::string>& sources,
                               const std::vector<std::string>& destinations) {
    BackupPattern pattern;
    for (const auto& path : sources) {
        pattern.Sources.push_back(SourceItem{path});
    }
    for (const auto& path : destinations) {
        pattern.DestinationRows.push_back(DestinationItem{path});
    }
    return pattern;
}

// The window as the start-up and activation steps see it: loading puts the "file" into the
// window's pattern; every call is traced ("load", "interval on", "run single", "run continuous").
class RecordingStartupTarget : public StartupTarget {
public:
    BackupPattern& pattern() override { return window; }
    void loadCurrentPattern() override {
        trace.push_back("load");
        const std::string folder = window.PatternFolder;
        window = file;
        window.PatternFolder = folder;
    }
    void switchIntervalOn() override { trace.push_back("interval on"); }
    void runPattern(bool continuous) override {
        trace.push_back(continuous ? "run continuous" : "run single");
    }

    BackupPattern file;
    BackupPattern window;
    std::vector<std::string> trace;
};

}  // namespace kasaneru::test
