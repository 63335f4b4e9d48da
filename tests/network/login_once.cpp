// Calls Login_Network of the real library once and prints "<result> <errno>": a test runs it
// in an environment of its own (such as one without GVfs).
#include <cerrno>
#include <cstdio>

#include "run/companion_library.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PATH LOGIN PASSWORD\n", argv[0]);
        return 64;
    }
    kasaneru::CompanionLibrary library(KASANERU_KASA_DIR);
    errno = 0;
    const int result = library.loginNetwork(argv[1], argv[2], argv[3]);
    const int error = errno;
    std::printf("%d %d\n", result, error);
    return 0;
}
