// The C entry points the program looks up by name.
#include <cerrno>
#include <new>
#include <string>

#include "kasa/network_login.h"
#include "kasa/session_exit.h"

#define KASA_EXPORT extern "C" __attribute__((visibility("default")))

// `flag` is always 1 from the program; credentials are never remembered, whatever it says.
KASA_EXPORT int Login_Network(const char* path, const char* loginName, const char* password,
                              int /*flag*/) {
    const auto text = [](const char* value) { return std::string(value != nullptr ? value : ""); };
    // No exception may cross into the caller's C world.
    try {
        return kasaneru::kasa::loginNetwork(text(path), text(loginName), text(password));
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return 2;
    }
}

KASA_EXPORT void Exit_Win32(int mode) {
    kasaneru::kasa::exitSession(mode);
}

KASA_EXPORT const char* Kasa_Version(void) {
    return KASA_VERSION;
}
