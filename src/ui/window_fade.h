#pragma once

namespace kasaneru::ui {

// Whether the window system makes a window translucent: only then do the program's fades run,
// as the others ignore the opacity and complain at every step.
bool WindowSystemFades();

}  // namespace kasaneru::ui
