#pragma once

#include <string>

namespace kasaneru::platform {

// What the desktop knows of a path: its type name ("テキスト文書") and icon. The GUI answers
// from the MIME database; the plain implementation knows nothing, so callers fall back to their
// own texts.
class ShellInfo {
public:
    virtual ~ShellInfo() = default;
    // "" when the desktop has no name for it.
    virtual std::string typeName(const std::string& path) const = 0;
    // An index into the icon list the GUI keeps; 0 when unknown.
    virtual int iconIndex(const std::string& path) const = 0;
};

class PlainShellInfo final : public ShellInfo {
public:
    std::string typeName(const std::string&) const override { return {}; }
    int iconIndex(const std::string&) const override { return 0; }
};

}  // namespace kasaneru::platform
