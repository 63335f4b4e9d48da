#pragma once

#include "platform/desktop_services.h"

namespace kasaneru::ui {

// The desktop services the window's commands and dialogs use: the real desktop unless a test
// has put a recording one in its place.
platform::DesktopServices& Desktop();

// Tests only: route every desktop call to `services` until called again with nullptr.
void SetDesktopForTest(platform::DesktopServices* services);

}  // namespace kasaneru::ui
