#pragma once

#include <string>

namespace kasaneru {

// The state one run shares between the run sequence and the engine. It lives as long as the
// program (the application owns one); the run resets its parts at the points noted.
struct RunState {
    bool RunInProgress = false;
    bool CancelRequested = false;  // false at run start; set by the cancel command

    int ErrorCount = 0;         // per pattern
    int UpdatedFileCount = 0;   // per pattern
    int UpdateLineCounter = 0;  // per pattern; back to 0 at 500
    int PaneLineCount = 0;      // back to 0 above 150
    int TotalFileCount = 0;     // per pattern: the progress maximum
    int ProgressPosition = 0;   // position of the overall progress bar

    int LastCopyError = 0;  // errno of the last failed copy; 0 after a good or cancelled one

    // Per pattern: the synchronisation pass's listing, question and abort.
    bool MirrorListPending = false;
    bool AskBeforeDelete = true;
    bool DeletionAborted = false;
    std::string SourceDrivePrefix;

    // For the whole program.
    std::string LastMetadataFolder;
    bool FixedBufferEnabled = false;
    int FixedBufferSize = 8192;

    // Settings read at the run's start.
    bool ProgressEnabled = true;  // Progress
    bool LogFileEnabled = false;  // logflg
};

}  // namespace kasaneru
