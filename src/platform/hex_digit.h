#pragma once

namespace kasaneru::platform {

// The value of a hexadecimal digit, or -1 for any other character (for the escapes that mount
// and link names carry).
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace kasaneru::platform
