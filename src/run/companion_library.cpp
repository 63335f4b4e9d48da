/*
 * Loads the companion shared library with dlopen and calls its exports through pointers looked up
 * by name on every call. The handle lives as long as the object; calls on an unloaded instance
 * return their failure value, and CheckCompanionLibrary loads and unloads the library once to
 * produce a start-up message.
 */
#include "run/companion_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/app_paths.h"

namespace kasaneru {
namespace {

using LoginNetworkFn = int (*)(const char*, const char*, const char*, int);
using ExitWin32Fn = void (*)(int);
using VersionFn = const char* (*)();

// Adds a missing '/' so both folder spellings give the same file path.
std::string libraryPath(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder + CompanionLibrary::kFileName;
}

// dlsym hands out object pointers; the exports are functions of the stated types.
template <typename Fn>
Fn lookUp(void* handle, const char* name) {
    if (handle == nullptr) {
        return nullptr;
    }
    void* symbol = dlsym(handle, name);
    Fn function = nullptr;
    static_assert(sizeof(function) == sizeof(symbol));
    // memcpy moves the bits from the object pointer into the function pointer, a conversion a
    // plain cast does not allow in standard C++.
    std::memcpy(&function, &symbol, sizeof(function));
    return function;
}

void* openLibrary(const std::string& folder) {
    // An unknown folder must not turn into a search of the system's library path.
    if (folder.empty()) {
        return nullptr;
    }
    // RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here instead of at
    // the first call.
    return dlopen(libraryPath(folder).c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

CompanionLibrary::CompanionLibrary(const std::string& folder) : handle_(openLibrary(folder)) {}

CompanionLibrary::CompanionLibrary() : CompanionLibrary(platform::executableFolder()) {}

CompanionLibrary::~CompanionLibrary() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

int CompanionLibrary::loginNetwork(const std::string& path, const std::string& loginName,
                                   const std::string& password) {
    const auto login = lookUp<LoginNetworkFn>(handle_, "Login_Network");
    if (login == nullptr) {
        errno = ENOENT;
        return 2;
    }
    return login(path.c_str(), loginName.c_str(), password.c_str(), 1);
}

bool CompanionLibrary::exitSession(int mode) {
    const auto exitWin32 = lookUp<ExitWin32Fn>(handle_, "Exit_Win32");
    if (exitWin32 == nullptr) {
        return false;
    }
    exitWin32(mode);
    return true;
}

std::string CompanionLibrary::version() {
    const auto version = lookUp<VersionFn>(handle_, "Kasa_Version");
    if (version == nullptr) {
        return {};
    }
    const char* text = version();
    return text != nullptr ? text : "";
}

std::string CheckCompanionLibrary(const std::string& folder) {
    struct stat info {};
    // A missing file gets its own message before dlopen runs, so the second message means the file
    // exists but would not load.
    if (folder.empty() || ::stat(libraryPath(folder).c_str(), &info) != 0) {
        return "libkasa.soが見つかりません。Kasaneru Liteの再インストールが必要です。";
    }
    void* handle = openLibrary(folder);
    if (handle == nullptr) {
        return "libkasa.so内で呼び出し不正がありました。Code = 1";
    }
    dlclose(handle);
    return {};
}

}  // namespace kasaneru
