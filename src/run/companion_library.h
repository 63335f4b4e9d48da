#pragma once

#include <string>

namespace kasaneru {

// The program's companion library, libkasa.so beside the executable: it connects network
// resources (Login_Network) and ends the session (Exit_Win32).
class CompanionLibrary {
public:
    // Loads the library from `folder` (ending in "/"); the executable's folder by default.
    explicit CompanionLibrary(const std::string& folder);
    CompanionLibrary();
    ~CompanionLibrary();
    CompanionLibrary(const CompanionLibrary&) = delete;
    CompanionLibrary& operator=(const CompanionLibrary&) = delete;

    static constexpr const char* kFileName = "libkasa.so";

    bool loaded() const { return handle_ != nullptr; }

    // 0: connected by this call; 1: usable without a connection by this call; 2: failed, the
    // reason in errno. A missing library or export counts as 2 (errno ENOENT).
    int loginNetwork(const std::string& path, const std::string& loginName,
                     const std::string& password);

    // 1 power off, 2 halt, 3 end the session. False when the export is missing.
    bool exitSession(int mode);

    // The version the library reports ("" when it has none).
    std::string version();

private:
    void* handle_ = nullptr;
};

// The start-up check: "" when the library loads, else the message to show before ending.
std::string CheckCompanionLibrary(const std::string& folder);

}  // namespace kasaneru
