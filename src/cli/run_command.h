#pragma once

#include <string>

#include "cli/terminal_run_host.h"

namespace kasaneru::cli {

// `kasaneru-cli run FILE.kpt [--continuous]`: 0 when the run ended without errors, 1 with errors
// or cancelled, 2 when it was refused or could not start.
int RunRunCommand(const std::string& patternPath, bool continuous, const TerminalAnswers& answers);

}  // namespace kasaneru::cli
