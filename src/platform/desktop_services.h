#pragma once

#include <string>

namespace kasaneru::platform {

// The desktop's own programs that the window hands a folder, a file or an address to: the file
// manager, a search tool, the properties view, the log editor, the help pages and the browser.
// Every call is fire-and-forget: the desktop reports its own failures, the program reports none.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // The file manager on a folder; an empty folder opens it at its usual place.
    virtual void openFolder(const std::string& folder) = 0;
    // A desktop search tool on a folder (the file manager when none is installed).
    virtual void searchFolder(const std::string& folder) = 0;
    // The desktop's properties view of a file or folder.
    virtual void showProperties(const std::string& path) = 0;
    // `editor` started detached on `file` in `workingFolder`.
    virtual void openInEditor(const std::string& editor, const std::string& file,
                              const std::string& workingFolder) = 0;
    // The help page of a context number; 0 is the start page.
    virtual void openHelp(int context) = 0;
    // A web address in the default browser.
    virtual void openWebAddress(const std::string& address) = 0;
};

}  // namespace kasaneru::platform
