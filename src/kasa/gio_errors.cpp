#include "kasa/gio_errors.h"

#include <gio/gio.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace kasaneru::kasa {
namespace {

// The highest errno value Linux defines.
constexpr int kLastErrno = 133;

// GVfs reports a failed SMB connection as a plain failure whose message ends in the system
// message of the reason ("Failed to mount Windows share: Connection refused"); both sides
// word it with g_strerror, so the reason can be read back. 0 when the message names none.
int errnoNamedIn(const char* message) {
    const std::string_view text = message != nullptr ? message : "";
    for (int value = 1; value <= kLastErrno; ++value) {
        const std::string reason = std::string(": ") + g_strerror(value);
        if (text.size() > reason.size() && text.substr(text.size() - reason.size()) == reason) {
            return value;
        }
    }
    return 0;
}

}  // namespace

int errnoFromGioError(const GError* error) {
    if (error == nullptr || error->domain != G_IO_ERROR) {
        return EIO;
    }
    switch (error->code) {
        case G_IO_ERROR_PERMISSION_DENIED:
        case G_IO_ERROR_FAILED_HANDLED:  // the password was refused and not asked again
            return EACCES;
        case G_IO_ERROR_NOT_FOUND:
            return ENOENT;
        case G_IO_ERROR_HOST_NOT_FOUND:
        case G_IO_ERROR_HOST_UNREACHABLE:
        case G_IO_ERROR_NETWORK_UNREACHABLE:
            return EHOSTUNREACH;
        case G_IO_ERROR_CONNECTION_REFUSED:
            return ECONNREFUSED;
        case G_IO_ERROR_TIMED_OUT:
            return ETIMEDOUT;
        case G_IO_ERROR_CANCELLED:
            return ECANCELED;
        case G_IO_ERROR_BUSY:
            return EBUSY;
        case G_IO_ERROR_INVALID_ARGUMENT:
        case G_IO_ERROR_INVALID_FILENAME:
            return EINVAL;
        // Without GVfs there is no smb:// backend at all.
        case G_IO_ERROR_NOT_SUPPORTED:
        case G_IO_ERROR_NOT_MOUNTABLE_FILE:
            return ENOTSUP;
        case G_IO_ERROR_FAILED:
            if (const int named = errnoNamedIn(error->message); named != 0) {
                return named;
            }
            return EIO;
        default:
            return EIO;
    }
}

}  // namespace kasaneru::kasa
