#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/engine_host.h"
#include "run/run_host.h"
#include "run/run_settings.h"

namespace kasaneru {

// The log file of one run: CP932 text, each line ended by CR LF and flushed at once. A failed
// write throws std::system_error, which ends the run as an escaping error.
class RunLog : public LogFileSink {
public:
    explicit RunLog(std::FILE* file) : file_(file) {}
    ~RunLog() override;
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    void writeLine(const std::string& line) override;
    // Flushes and closes; throws on a failed flush.
    void close();

private:
    std::FILE* file_;
};

// logdir + LogFile + ".log", nothing inserted between them.
std::string LogPath(const RunSettings& settings);

// Opens the log file for appending, after the size-limit question when the limit is on and the
// file is over it. nullptr when it cannot be opened (the user was told; the run does not start).
// Throws SettingsError when logsize is not an integer.
std::unique_ptr<RunLog> OpenRunLog(const RunSettings& settings, RunHost& host);

// The run-level lines. Each writes to the pane and, when `log` is not null, to the file, in the
// order the log shows them.
void WriteContinuousModeLine(RunHost& host, RunLog* log, const std::string& patternFileName);
void WriteFileCountLines(RunHost& host, RunLog* log, const std::string& startStamp,
                         const std::string& endStamp);
void WriteRunStartLine(RunHost& host, RunLog* log, const std::string& patternName);
void WriteUpdatedFilesLine(RunHost& host, RunLog* log, int updatedFileCount);
void WriteRunEndLine(RunHost& host, RunLog* log, const std::string& patternName, int errorCount,
                     bool cancelled);

// The pane lines of the file count: the start line when the count begins, the end line when it
// ends (the file gets both afterwards through WriteFileCountLines).
std::string FileCountStartLine(const std::string& stamp);
std::string FileCountEndLine(const std::string& stamp);

}  // namespace kasaneru
