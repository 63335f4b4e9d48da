#pragma once

#include <glib.h>

namespace kasaneru::kasa {

// The errno value that tells the caller why a GIO call failed; EIO when GIO gives no reason.
int errnoFromGioError(const GError* error);

}  // namespace kasaneru::kasa
