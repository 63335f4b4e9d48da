#pragma once

#include <string>

namespace kasaneru {

// Flags are held and stored as these texts; anything else counts as false.
inline const char* FlagText(bool on) { return on ? "True" : "False"; }
inline bool IsTrueText(const std::string& text) { return text == "True"; }

}  // namespace kasaneru
