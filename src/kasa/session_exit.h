#pragma once

namespace kasaneru::kasa {

// Asks systemd-logind to end the machine's or the user's session: 1 power off, 2 halt, 3 end the
// caller's session. Other modes do nothing. Returns without waiting for the session to end.
void exitSession(int mode);

}  // namespace kasaneru::kasa
