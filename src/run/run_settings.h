/*
 * Holds the settings a run reads, as plain values copied once so that the run does not see later
 * changes.
 */
#pragma once

#include <string>

#include "core/settings_store.h"

namespace kasaneru {

// The settings a run reads once at its start.
struct RunSettings {
    bool Anim = false;
    bool Sound = false;
    bool PgEnd = false;
    bool WinEnd = false;
    bool WinLogoff = false;
    bool HardOff = false;
    bool BootBackup = false;
    std::string WavFile;
    std::string LogFile = "KSLite";
    std::string logdir;
    bool logflg = false;
    bool Progress = true;
    bool BeforeDelChk = true;
    bool Easylog = false;
    bool logsizeflg = false;
    // Kept as text. OpenRunLog turns it into an integer and compares it with the log file's size
    // in whole KB.
    std::string logsize = "1024";
};

RunSettings ReadRunSettings(const SettingsStore& settings);

}  // namespace kasaneru
