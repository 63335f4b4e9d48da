#pragma once

#include <memory>
#include <string>
#include <vector>

#include "network/child_process.h"

namespace kasaneru::test {

// A private Samba server on 127.0.0.1 port 445: its configuration, state, lock and share folders
// all lie under one folder, and it knows one throwaway account. Shares:
//   "share"  : needs the account's login
//   "public" : also open to anonymous (guest) users
// The account is the system's "nobody" user in the server's own password database, so that no
// user is added to the machine; the share folders belong to it.
class SambaServer {
public:
    static constexpr const char* kServer = "127.0.0.1";
    static constexpr const char* kAccount = "nobody";

    // Lays the folders out under `root` (an empty folder); nothing runs yet.
    explicit SambaServer(const std::string& root);
    // Stops the server by its process id and removes the account.
    ~SambaServer();
    SambaServer(const SambaServer&) = delete;
    SambaServer& operator=(const SambaServer&) = delete;

    enum class Start { Running, PortTaken, Failed };
    // Adds the account with `password` and starts smbd; Running once it answers on
    // 127.0.0.1:445. PortTaken: another program listens there. `reason` says what went wrong.
    Start start(const std::string& password, std::string& reason);
    void stop();
    // The server's process id (-1 when it is not running), to freeze it for a test.
    pid_t pid() const { return smbd_ ? smbd_->pid() : -1; }

    // The local folder behind a share, with a trailing "/": what the server really holds.
    std::string shareFolder(const std::string& share) const;

    // Puts a file into a share as the server's own files are: owned by the account.
    void seedFile(const std::string& share, const std::string& relative,
                  const std::string& bytes) const;

    // Why no server can be started on this machine at all ("" when one can).
    static std::string unavailableReason();

private:
    bool accountCommand(const std::vector<std::string>& arguments, const std::string& input,
                        std::string& output) const;
    void writeConfiguration() const;

    std::string root_;
    std::string config_;
    std::unique_ptr<ChildProcess> smbd_;
    bool accountAdded_ = false;
};

}  // namespace kasaneru::test
