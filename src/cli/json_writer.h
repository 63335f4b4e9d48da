#pragma once

#include <string>
#include <string_view>

namespace kasaneru::cli {

// A JSON string literal with the escapes JSON requires; the text is UTF-8 already.
std::string JsonString(std::string_view text);

}  // namespace kasaneru::cli
