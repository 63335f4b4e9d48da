#pragma once

#include <string>
#include <string_view>

namespace kasaneru::platform {

// CP932 (Shift-JIS as Windows writes it) to UTF-8. Bytes that do not decode become U+FFFD;
// never fails.
std::string cp932ToUtf8(std::string_view bytes);

// UTF-8 to CP932. Characters CP932 cannot hold, and invalid UTF-8, become "?"; never fails.
std::string utf8ToCp932(std::string_view text);

// Replaces invalid UTF-8 sequences by U+FFFD.
std::string sanitizeUtf8(std::string_view text);

}  // namespace kasaneru::platform
