#include "kasa/session_exit.h"

#include <systemd/sd-bus.h>
#include <systemd/sd-login.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace kasaneru::kasa {
namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";

struct BusCloser {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, BusCloser>;

// The session the calling process belongs to; a process started outside one (cron, a service)
// may still carry the session of whoever started it in XDG_SESSION_ID.
std::string callerSession() {
    char* session = nullptr;
    if (sd_pid_get_session(0, &session) >= 0 && session != nullptr) {
        std::string id = session;
        std::free(session);
        return id;
    }
    const char* fromEnvironment = std::getenv("XDG_SESSION_ID");
    return fromEnvironment != nullptr ? fromEnvironment : "";
}

}  // namespace

void exitSession(int mode) {
    sd_bus* raw = nullptr;
    if (sd_bus_open_system(&raw) < 0) {
        return;
    }
    const Bus bus(raw);
    sd_bus_error error{};
    // interactive = false: the desktop's polkit rules decide, no authentication prompt blocks.
    const int interactive = 0;
    switch (mode) {
        case 1:
            sd_bus_call_method(bus.get(), kService, kPath, kManager, "PowerOff", &error, nullptr,
                               "b", interactive);
            break;
        case 2:
            sd_bus_call_method(bus.get(), kService, kPath, kManager, "Halt", &error, nullptr, "b",
                               interactive);
            break;
        case 3:
            if (const std::string session = callerSession(); !session.empty()) {
                sd_bus_call_method(bus.get(), kService, kPath, kManager, "TerminateSession", &error,
                                   nullptr, "s", session.c_str());
            }
            break;
        default:
            break;
    }
    sd_bus_error_free(&error);
}

}  // namespace kasaneru::kasa
