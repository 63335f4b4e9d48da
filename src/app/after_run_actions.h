#pragma once

#include "app/after_run_host.h"
#include "app/exit_flags.h"
#include "run/companion_library.h"
#include "run/run_settings.h"

namespace kasaneru {

// What follows a run that reached its end (a cancelled one included), with the settings the run
// read at its start, in this order:
// 1. Sound: play WavFile. 2. Progress: reset the progress displays.
// 3. -e: store the window settings and shut down (mode 1 with HardOff, else 2); nothing else
//    follows unless the library cannot do it.
// 4. WinLogoff: store the window settings and log off, asking first (placed) unless -l; No goes on.
// 5.-6. PgEnd or -s/-sr: ExitConfirmed, and the window is closed (its close handler decides);
//    the steps below still run.
// 7.-8. WinEnd, unless the user declined a shutdown in this process: with BootBackup off shut
//    down at once, with it on only after a placed question.
// A library or export that is missing skips its step silently.
void AfterRunActions(const RunSettings& settings, ExitFlags& flags, AfterRunHost& host,
                     CompanionLibrary& library);

}  // namespace kasaneru
