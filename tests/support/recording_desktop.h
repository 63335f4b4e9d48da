/*
 * A DesktopServices that starts nothing and only appends one line to calls per call: the method
 * name, then its arguments separated by single spaces. A test compares the whole vector to see
 * which desktop actions were asked for and in what order.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/desktop_services.h"

namespace kasaneru::test {

// Records every desktop call as one line ("openFolder /a/b", "openHelp 10024", …) instead of
// starting a program.
class RecordingDesktop final : public platform::DesktopServices {
public:
    // Public and never cleared by this class, so it holds every call since construction.
    std::vector<std::string> calls;

    void openFolder(const std::string& folder) override { calls.push_back("openFolder " + folder); }
    void searchFolder(const std::string& folder) override {
        calls.push_back("searchFolder " + folder);
    }
    void showProperties(const std::string& path) override {
        calls.push_back("showProperties " + path);
    }
    void openInEditor(const std::string& editor, const std::string& file,
                      const std::string& workingFolder) override {
        // Arguments are joined by plain spaces in the order editor, file, working folder.
        calls.push_back("openInEditor " + editor + " " + file + " " + workingFolder);
    }
    // The help context appears as its decimal number, e.g. "openHelp 10024".
    void openHelp(int context) override { calls.push_back("openHelp " + std::to_string(context)); }
    void openWebAddress(const std::string& address) override {
        calls.push_back("openWebAddress " + address);
    }
};

}  // namespace kasaneru::test
