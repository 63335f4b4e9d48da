// Records every call in the file named by KASANERU_STANDIN_LOG and answers Login_Network from
// KASANERU_STANDIN_LOGIN_RESULT (default 1) and KASANERU_STANDIN_ERRNO.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The log is opened in append mode and closed again for each line, so lines from separate calls
// and processes pile up in order. Nothing is recorded when the variable is unset or empty.
void record(const std::string& line) {
    const char* logPath = std::getenv("KASANERU_STANDIN_LOG");
    if (logPath == nullptr || *logPath == '\0') {
        return;
    }
    if (std::FILE* log = std::fopen(logPath, "a")) {
        std::fputs((line + "\n").c_str(), log);
        std::fclose(log);
    }
}

int numberFromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    // An unset or empty variable gives the fallback. Text that is not a number becomes 0 through
    // atoi.
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

// A null argument shows as "(null)", so building a record line never reads a null pointer.
std::string text(const char* value) {
    return value != nullptr ? value : "(null)";
}

}  // namespace

// C linkage and default visibility export these functions under their plain names.
#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

STANDIN_EXPORT int Login_Network(const char* path, const char* loginName, const char* password,
                                 int flag) {
    record("Login_Network " + text(path) + " " + text(loginName) + " " + text(password) + " " +
           std::to_string(flag));
    const int result = numberFromEnvironment("KASANERU_STANDIN_LOGIN_RESULT", 1);
    // errno is set only for result 2, and is 0 when KASANERU_STANDIN_ERRNO is unset.
    if (result == 2) {
        errno = numberFromEnvironment("KASANERU_STANDIN_ERRNO", 0);
    }
    return result;
}

STANDIN_EXPORT void Exit_Win32(int mode) {
    record("Exit_Win32 " + std::to_string(mode));
}

STANDIN_EXPORT const char* Kasa_Version(void) {
    return "stand-in";
}
