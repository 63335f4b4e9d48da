/*
 * Carries out, step by step, what follows the end of a run, using the run's settings and the exit
 * flags. A shutdown or logoff that the library carries out returns at once; one it cannot carry
 * out lets the later steps run. logOff asks first unless -l was given, and shutDown stores the
 * window settings unless they are already stored.
 */
#include "app/after_run_actions.h"

namespace kasaneru {
namespace {

// True when the session is ending.
bool logOff(const ExitFlags& flags, AfterRunHost& host, CompanionLibrary& library) {
    // The question is only worth asking when the library is there to act on the answer.
    if (!library.loaded()) {
        return false;
    }
    if (!flags.LogoffWithoutAsking) {
        host.beep();
        if (host.ask(MessageKind::Confirmation, kLogoffQuestion, true) != Answer::Yes) {
            return false;
        }
    }
    return library.exitSession(kLogoffMode);
}

void shutDown(const RunSettings& settings, const ExitFlags& flags, AfterRunHost& host,
              CompanionLibrary& library) {
    // endProgram in the close handler sets SkipWindowSave after storing the settings, so they are
    // not stored a second time here.
    if (!flags.SkipWindowSave) {
        host.saveWindowSettings();
    }
    library.exitSession(ShutdownMode(settings.HardOff));
}

}  // namespace

void AfterRunActions(const RunSettings& settings, ExitFlags& flags, AfterRunHost& host,
                     CompanionLibrary& library) {
    if (settings.Sound) {
        host.playSound(settings.WavFile);
    }
    if (settings.Progress) {
        host.resetProgress();
    }
    if (flags.ShutdownAfterRun) {
        host.saveWindowSettings();
        // exitSession's result decides: true ends the actions here, false falls through to the
        // logoff and exit steps.
        if (library.exitSession(ShutdownMode(settings.HardOff))) {
            return;
        }
    }
    if (settings.WinLogoff) {
        host.saveWindowSettings();
        if (logOff(flags, host, library)) {
            return;
        }
    }
    // Closing runs the close handler before returning, and that handler may end the program; this
    // function still goes on to the shutdown step afterwards.
    if (settings.PgEnd || flags.ExitAfterRun) {
        flags.ExitConfirmed = true;
        host.closeWindow();
    }
    if (!settings.WinEnd || flags.ShutdownDeclined) {
        return;
    }
    if (settings.BootBackup) {
        host.beep();
        if (host.ask(MessageKind::Confirmation, kShutdownQuestion, true) != Answer::Yes) {
            return;
        }
    }
    shutDown(settings, flags, host, library);
}

}  // namespace kasaneru
