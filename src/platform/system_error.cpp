#include "platform/system_error.h"

#include <locale.h>
#include <cstring>

namespace kasaneru::platform {

std::string systemErrorText(int error) {
    // The user's locale from the environment, whether or not the program has set its own.
    if (locale_t user = newlocale(LC_ALL_MASK, "", nullptr); user != nullptr) {
        std::string text = strerror_l(error, user);
        freelocale(user);
        return text;
    }
    char buffer[256];
    return strerror_r(error, buffer, sizeof buffer);
}

}  // namespace kasaneru::platform
