/*
 * Copies each setting a run needs out of the settings store into a RunSettings, one read per
 * field.
 */
#include "run/run_settings.h"

namespace kasaneru {

// Every field is overwritten by what the store returns, so the defaults in RunSettings apply only
// to a value-initialized struct.
RunSettings ReadRunSettings(const SettingsStore& store) {
    RunSettings run;
    run.Anim = store.read(settings::Anim);
    run.Sound = store.read(settings::Sound);
    run.PgEnd = store.read(settings::PgEnd);
    run.WinEnd = store.read(settings::WinEnd);
    run.WinLogoff = store.read(settings::WinLogoff);
    run.HardOff = store.read(settings::HardOff);
    run.BootBackup = store.read(settings::BootBackup);
    run.WavFile = store.read(settings::WavFile);
    run.LogFile = store.read(settings::LogFile);
    run.logdir = store.read(settings::logdir);
    run.logflg = store.read(settings::logflg);
    run.Progress = store.read(settings::Progress);
    run.BeforeDelChk = store.read(settings::BeforeDelChk);
    run.Easylog = store.read(settings::Easylog);
    run.logsizeflg = store.read(settings::logsizeflg);
    run.logsize = store.read(settings::logsize);
    return run;
}

}  // namespace kasaneru
