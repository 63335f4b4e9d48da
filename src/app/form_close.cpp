/*
 * Decides whether the main window closes and with which animation. FormClose saves a modified
 * pattern and reads the close settings. It then either confirms a close the user asked for or
 * handles one asked for by a run. endProgram marks the settings as stored, stores them and ends
 * the application.
 */
#include "app/form_close.h"

#include <exception>

namespace kasaneru {
namespace {

bool confirmed(AfterRunHost& host, const char* question) {
    host.beep();
    return host.ask(MessageKind::Confirmation, question, true) == Answer::Yes;
}

// A decision that closes: Fade with BootAnim_ALPHA on, Zoom with it off, and no animation with
// BootAnim off.
CloseDecision goesAhead(const CloseSettings& settings) {
    CloseDecision decision;
    decision.closes = true;
    if (settings.BootAnim) {
        decision.animation = settings.BootAnim_ALPHA ? CloseAnimation::Fade : CloseAnimation::Zoom;
    }
    return decision;
}

void endProgram(ExitFlags& flags, AfterRunHost& host) {
    flags.SkipWindowSave = true;
    host.saveWindowSettings();
    host.endApplication();
}

}  // namespace

CloseSettings ReadCloseSettings(const SettingsStore& store) {
    CloseSettings read;
    read.BootBackup = store.read(settings::BootBackup);
    read.WinEnd = store.read(settings::WinEnd);
    read.HardOff = store.read(settings::HardOff);
    read.DigChk = store.read(settings::DigChk);
    read.BootAnim = store.read(settings::BootAnimShow);
    read.BootAnim_ALPHA = store.read(settings::BootAnim_ALPHA);
    return read;
}

CloseDecision FormClose(const SettingsStore& store, ExitFlags& flags, AfterRunHost& host,
                        CompanionLibrary& library) {
    host.savePatternIfModified();
    CloseSettings settings;
    try {
        settings = ReadCloseSettings(store);
    } catch (const std::exception& error) {
        host.showUnexpectedError(error.what());
        // The flags are left as they are, so nothing is asked or stored, and BootAnim off means no
        // animation.
        return goesAhead(CloseSettings{.BootAnim = false});
    }

    // With SettingsDeleted set, both the question and the store are skipped.
    if (!flags.SettingsDeleted && !flags.ExitConfirmed) {
        if (!settings.DigChk && !confirmed(host, kExitQuestion)) {
            // An empty decision cancels the close and keeps the window.
            return {};
        }
        host.saveWindowSettings();
    }

    if (flags.ExitConfirmed) {
        // Under -s/-sr no question is asked, even with BootBackup on.
        if (!settings.BootBackup || flags.ExitAfterRun) {
            endProgram(flags, host);
        } else if (confirmed(host, kExitQuestion)) {
            endProgram(flags, host);
        } else if (!settings.WinEnd) {
            return {};
        } else if (confirmed(host, kShutdownQuestion)) {
            host.saveWindowSettings();
            // The decision below still closes, whatever exitSession returns.
            library.exitSession(ShutdownMode(settings.HardOff));
        } else {
            flags.ShutdownDeclined = true;
            return {};
        }
    }
    return goesAhead(settings);
}

}  // namespace kasaneru
