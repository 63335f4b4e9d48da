#pragma once

#include <string>

#include "core/pattern_host.h"
#include "run/run_host.h"

namespace kasaneru {

// The texts of the after-run and closing questions.
inline constexpr const char* kLogoffQuestion = "ログオフしますか?";
inline constexpr const char* kShutdownQuestion = "システムを終了しますか?";
inline constexpr const char* kExitQuestion = "Kasaneru Liteを終了しますか?";

// What the after-run actions and the close handler need of the main window. beep, ask and
// showUnexpectedError have the run host's signatures, so the window's methods serve both.
class AfterRunHost {
public:
    virtual ~AfterRunHost() = default;

    // Plays a sound file without waiting for it; a file that cannot be played gives the
    // desktop's default sound.
    virtual void playSound(const std::string& wavFile) = 0;
    // Pumps pending events; ProgressBar1 to the total file count and then 0, PBar_fsize to 0,
    // status panel 2 to "100.00%".
    virtual void resetProgress() = 0;
    // SaveWindowSettings.
    virtual void saveWindowSettings() = 0;
    // Closes the main window; the window's close handler (FormClose) runs before this returns.
    virtual void closeWindow() = 0;
    // Ends the application once control returns to the event loop.
    virtual void endApplication() = 0;
    // SavePatternIfModified for the loaded pattern.
    virtual void savePatternIfModified() = 0;

    virtual void beep() = 0;
    virtual Answer ask(MessageKind kind, const std::string& text, bool placed) = 0;
    virtual void showUnexpectedError(const std::string& text) = 0;
};

// Exit_Win32's mode for a shutdown: 1 with the power switched off, 2 without.
inline int ShutdownMode(bool hardOff) {
    return hardOff ? 1 : 2;
}
inline constexpr int kLogoffMode = 3;

}  // namespace kasaneru
