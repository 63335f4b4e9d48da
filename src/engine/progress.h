#pragma once

#include <string>

#include "engine/engine_context.h"

namespace kasaneru {

// One step of the overall progress bar and its "37.50%" text (when progress is shown).
void StepProgress(EngineContext& ctx);

// The percentage text of a position: "0.00%" style, single precision; "0.00%" when the total is 0.
std::string ProgressPercentText(int position, int total);

enum class Phase { Listing = 1, Walk = 2, Copy = 3 };

// Writes the phase line for a source path unless it names an existing file, then pumps events.
// Phase lines are neither counted nor logged, and are skipped once cancellation was asked.
void ReportStatus(EngineContext& ctx, const std::string& sourcePath, Phase phase);

// Before each counted pane line: counts it, clearing the pane when the count passes 150.
void CountPaneLine(EngineContext& ctx);

// After each copied file: counts it and every 500th writes the progress line.
void CountUpdatedFile(EngineContext& ctx);

// The current local time as 2008年3月5日 9時7分3秒.
std::string LogTimestamp();

// The number of files below a folder at all depths (dot-folders not entered), pumping events per
// entry and stopping early when cancellation was asked.
int CountFiles(EngineContext& ctx, const std::string& folder);

}  // namespace kasaneru
