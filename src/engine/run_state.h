#pragma once

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kasaneru {

// What the copy of one source item has learnt about its destination folders, so that each is
// looked at and given its metadata once instead of once per file. Folders may be made or removed
// between source items (the synchronisation pass, the user), so it lives for one source item.
struct DestinationFolderMemo {
    std::string root;  // the destination root the folders below belong to
    // Folders found or made, without a trailing separator.
    std::unordered_set<std::string> existing;
    // Folders whose metadata was applied, as mapped below the root, without a trailing separator.
    std::unordered_set<std::string> metadataApplied;
    // Source and mapped destination folder of every metadata application, in order.
    std::vector<std::pair<std::string, std::string>> applications;
};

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

    // Per source item.
    DestinationFolderMemo DestinationFolders;

    // For the whole program.
    std::string LastMetadataFolder;
    bool FixedBufferEnabled = false;
    int FixedBufferSize = 8192;

    // Settings read at the run's start.
    bool ProgressEnabled = true;  // Progress
    bool LogFileEnabled = false;  // logflg
};

}  // namespace kasaneru
