#include "kasa/network_login.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "kasa/gio_errors.h"
#include "platform/network_paths.h"

namespace kasaneru::kasa {
namespace {

// A server that does not answer must not hold the run up for long.
constexpr guint kMountTimeoutMs = 30000;
// GIO answers a cancelled mount promptly; should it not, the wait still ends.
constexpr guint kCancelGraceMs = 5000;
constexpr guint kFuseFolderWaitMs = 10000;
constexpr guint kFuseFolderPollMs = 50;

struct Login {
    std::string domain;
    std::string user;
    std::string password;
};

// "DOMAIN\user" is how Windows users write a domain account.
Login splitLogin(const std::string& loginName, const std::string& password) {
    const std::size_t separator = loginName.find('\\');
    if (separator == std::string::npos) {
        return {{}, loginName, password};
    }
    return {loginName.substr(0, separator), loginName.substr(separator + 1), password};
}

std::string uriEscaped(const std::string& text) {
    gchar* escaped = g_uri_escape_string(text.c_str(), nullptr, FALSE);
    std::string result = escaped;
    g_free(escaped);
    return result;
}

// The user name in the location lets several accounts mount the same share side by side.
std::string smbUri(const platform::NetworkPath& share, const Login& login) {
    std::string uri = "smb://";
    if (!login.user.empty()) {
        if (!login.domain.empty()) {
            uri += uriEscaped(login.domain) + ";";
        }
        uri += uriEscaped(login.user) + "@";
    }
    return uri + uriEscaped(share.server) + "/" + uriEscaped(share.share);
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isReachable(const std::string& shareRoot) {
    const std::optional<std::string> local = platform::resolveNetworkPath(shareRoot);
    return local && isDirectory(*local);
}

// GVfs's FUSE helper learns of a new mount a moment after the mount itself has finished. When
// it never shows the share (no FUSE helper running), the program cannot reach it at all.
bool waitUntilReachable(const std::string& shareRoot) {
    for (guint waited = 0; waited < kFuseFolderWaitMs; waited += kFuseFolderPollMs) {
        if (isReachable(shareRoot)) {
            return true;
        }
        g_usleep(static_cast<gulong>(kFuseFolderPollMs) * 1000);
    }
    return isReachable(shareRoot);
}

struct MountState {
    Login login;
    bool loginGiven = false;
    bool refused = false;
    bool finished = false;
    bool timedOut = false;
    bool abandoned = false;
    GError* error = nullptr;
    GCancellable* cancellable = nullptr;
};

void onAskPassword(GMountOperation* operation, const char* /*message*/, const char* /*defaultUser*/,
                   const char* defaultDomain, GAskPasswordFlags flags, gpointer data) {
    MountState& state = *static_cast<MountState*>(data);
    // Being asked again means the answer was refused; answering the same again would loop.
    if (state.loginGiven) {
        state.refused = true;
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    state.loginGiven = true;
    if (state.login.user.empty()) {
        if ((flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED) == 0) {
            state.refused = true;
            g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
            return;
        }
        g_mount_operation_set_anonymous(operation, TRUE);
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
        return;
    }
    g_mount_operation_set_username(operation, state.login.user.c_str());
    if (!state.login.domain.empty()) {
        g_mount_operation_set_domain(operation, state.login.domain.c_str());
    } else if (defaultDomain != nullptr) {
        g_mount_operation_set_domain(operation, defaultDomain);
    }
    g_mount_operation_set_password(operation, state.login.password.c_str());
    g_mount_operation_set_password_save(operation, G_PASSWORD_SAVE_NEVER);
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
}

// Nobody is there to answer a question (such as an unknown host key); declining is the safe side.
void onAskQuestion(GMountOperation* operation, const char* /*message*/, GStrv /*choices*/,
                   gpointer /*data*/) {
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
}

void onMounted(GObject* source, GAsyncResult* result, gpointer data) {
    MountState& state = *static_cast<MountState*>(data);
    g_file_mount_enclosing_volume_finish(reinterpret_cast<GFile*>(source), result, &state.error);
    state.finished = true;
}

gboolean onTimeout(gpointer data) {
    MountState& state = *static_cast<MountState*>(data);
    state.timedOut = true;
    g_cancellable_cancel(state.cancellable);
    return G_SOURCE_REMOVE;
}

gboolean onGiveUp(gpointer data) {
    static_cast<MountState*>(data)->abandoned = true;
    return G_SOURCE_REMOVE;
}

GSource* attachTimeout(GMainContext* context, guint milliseconds, GSourceFunc callback,
                       MountState* state) {
    GSource* source = g_timeout_source_new(milliseconds);
    g_source_set_callback(source, callback, state, nullptr);
    g_source_attach(source, context);
    return source;
}

void connectSignal(GMountOperation* operation, const char* signal, GCallback handler,
                   MountState* state) {
    g_signal_connect_data(operation, signal, handler, state, nullptr,
                          static_cast<GConnectFlags>(0));
}

// 0, 1 or 2 as loginNetwork; `error` receives the errno value for 2.
int mountShare(const std::string& uri, const Login& login, int& error) {
    // A private context keeps the caller's own main loop (if any) out of the mount.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);

    auto state = std::make_unique<MountState>();
    state->login = login;
    state->cancellable = g_cancellable_new();
    GMountOperation* operation = g_mount_operation_new();
    connectSignal(operation, "ask-password", reinterpret_cast<GCallback>(&onAskPassword),
                  state.get());
    connectSignal(operation, "ask-question", reinterpret_cast<GCallback>(&onAskQuestion),
                  state.get());
    GFile* file = g_file_new_for_uri(uri.c_str());
    g_file_mount_enclosing_volume(file, G_MOUNT_MOUNT_NONE, operation, state->cancellable,
                                  &onMounted, state.get());

    GSource* deadline = attachTimeout(context, kMountTimeoutMs, &onTimeout, state.get());
    GSource* giveUp =
        attachTimeout(context, kMountTimeoutMs + kCancelGraceMs, &onGiveUp, state.get());
    while (!state->finished && !state->abandoned) {
        g_main_context_iteration(context, TRUE);
    }
    for (GSource* source : {deadline, giveUp}) {
        g_source_destroy(source);
        g_source_unref(source);
    }

    int result = 2;
    if (!state->finished ||
        (state->timedOut && g_error_matches(state->error, G_IO_ERROR, G_IO_ERROR_CANCELLED))) {
        error = ETIMEDOUT;
    } else if (state->error == nullptr) {
        result = 0;
    } else if (g_error_matches(state->error, G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED)) {
        result = 1;
    } else if (state->refused) {
        error = EACCES;
    } else {
        error = errnoFromGioError(state->error);
    }

    g_object_unref(file);
    g_object_unref(operation);
    g_object_unref(state->cancellable);
    g_clear_error(&state->error);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    if (!state->finished) {
        // The unfinished mount still points at the state; its context is never run again, so
        // leaking the state is what keeps that pointer harmless.
        static_cast<void>(state.release());
    }
    return result;
}

}  // namespace

int loginNetwork(const std::string& path, const std::string& loginName,
                 const std::string& password) {
    const std::optional<platform::NetworkPath> parts = platform::splitNetworkPath(path);
    if (!parts) {
        errno = EINVAL;
        return 2;
    }
    const std::string shareRoot = "//" + parts->server + "/" + parts->share;
    if (isReachable(shareRoot)) {
        return 1;
    }
    const Login login = splitLogin(loginName, password);
    int error = 0;
    const int result = mountShare(smbUri(*parts, login), login, error);
    if (result == 2) {
        errno = error;
        return 2;
    }
    // The caller goes on to use the path at once: the mount must be in the FUSE folder first.
    if (!waitUntilReachable(shareRoot)) {
        errno = ENOTSUP;
        return 2;
    }
    return result;
}

}  // namespace kasaneru::kasa
