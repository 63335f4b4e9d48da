#include "kasa/gio_errors.h"

#include <gio/gio.h>

#include <cerrno>

namespace kasaneru::kasa {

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
        default:
            return EIO;
    }
}

}  // namespace kasaneru::kasa
