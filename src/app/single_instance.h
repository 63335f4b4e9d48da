#pragma once

namespace kasaneru {

// Shown (after the question beep) by a second copy of the program, which then ends without
// touching anything; platform::InstanceLock decides it.
inline constexpr const char* kAlreadyRunningText = "Kasaneru Liteは既に起動しています。";

// The application title, and the window's title while no pattern is current.
inline constexpr const char* kApplicationTitle = "Kasaneru Lite";

}  // namespace kasaneru
