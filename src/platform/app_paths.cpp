#include "platform/app_paths.h"

#include <pwd.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace kasaneru::platform {

namespace {

constexpr const char* kVendorFolder = "komorebi/KSLite";

std::string withOneTrailingSlash(std::string folder) {
    while (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    return folder + '/';
}

// An XDG base folder; a relative value is invalid and ignored, as the base-directory rules say.
std::string baseFolder(const char* variable, const char* belowHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
        return withOneTrailingSlash(value);
    }
    return withOneTrailingSlash(homeFolder()) + belowHome;
}

void createFolders(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
}

}  // namespace

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    // Started without HOME (a service, a bare cron line): the password database knows it.
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return found->pw_dir;
    }
    return "/";
}

std::string xdgDataHome() {
    return baseFolder("XDG_DATA_HOME", ".local/share/");
}

std::string xdgConfigHome() {
    return baseFolder("XDG_CONFIG_HOME", ".config/");
}

std::string programFolder() {
    std::string folder = xdgDataHome() + kVendorFolder;
    createFolders(folder);
    return folder + "/";
}

std::string settingsFilePath() {
    // The folder is made here so that the first write of the file can succeed.
    const std::string folder = xdgConfigHome() + kVendorFolder;
    createFolders(folder);
    return folder + "/settings.reg";
}

std::string executableFolder() {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            const std::string path(buffer.data(), static_cast<std::size_t>(length));
            return path.substr(0, path.rfind('/') + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace kasaneru::platform
