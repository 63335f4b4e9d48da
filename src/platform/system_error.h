#pragma once

#include <string>

namespace kasaneru::platform {

// The system's text for an errno value, in the user's locale.
std::string systemErrorText(int error);

}  // namespace kasaneru::platform
