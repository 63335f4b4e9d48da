/*
 * Runs a private smbd on loopback port 445 for the tests. The constructor lays out the state and
 * share folders under the root and writes smb.conf; start() checks the machine, probes the port,
 * adds the account to the server's own password database with smbpasswd, then launches smbd and
 * polls the port until it answers. stop() ends the process, and the destructor also deletes the
 * account when start() added it. Every smbpasswd call goes through accountCommand with the same
 * configuration, so it acts on the database under the root.
 */
#include "network/samba_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace kasaneru::test {
namespace {

namespace fs = std::filesystem;

// Bounds the wait for smbd's first answer; the next bounds each smbpasswd run.
constexpr auto kStartLimit = std::chrono::seconds(20);
constexpr auto kCommandLimit = std::chrono::seconds(20);
// Has to match the share sections writeConfiguration writes.
const std::vector<std::string> kShares = {"share", "public"};

bool portAnswers() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(445);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

// Owner of the share folders: the account the server works as for its login.
void giveToAccount(const std::string& path) {
    // Nothing is changed when the user is missing, and a failing chown is ignored, so setup goes
    // on either way.
    if (const passwd* account = ::getpwnam(SambaServer::kAccount)) {
        [[maybe_unused]] const int ignored =
            ::chown(path.c_str(), account->pw_uid, account->pw_gid);
    }
}

}  // namespace

// The root is joined by plain concatenation, so it must end with a separator; e.g. "/tmp/x/" gives
// "/tmp/x/smb.conf".
SambaServer::SambaServer(const std::string& root) : root_(root), config_(root + "smb.conf") {
    for (const char* folder : {"private", "state", "lock", "cache", "pid", "ncalrpc", "log"}) {
        fs::create_directories(root_ + folder);
    }
    for (const std::string& share : kShares) {
        fs::create_directories(shareFolder(share));
        giveToAccount(shareFolder(share));
    }
    // The server works as the account: it must be able to walk down to the shares.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    writeConfiguration();
}

SambaServer::~SambaServer() {
    stop();
    // Only when start() added the account; "-x" deletes it from the private database again.
    if (accountAdded_) {
        std::string ignored;
        accountCommand({"-x", kAccount}, "", ignored);
    }
}

void SambaServer::writeConfiguration() const {
    // "map to guest = bad user" turns a login with an unknown name into guest access, which
    // "public" accepts; the guest account is the same account, so guest writes are owned by it
    // too.
    std::ofstream out(config_);
    out << "[global]\n"
           "  interfaces = 127.0.0.1\n"
           "  bind interfaces only = yes\n"
           "  smb ports = 445\n"
           "  disable netbios = yes\n"
           "  server role = standalone server\n"
           "  workgroup = WORKGROUP\n"
           "  map to guest = bad user\n"
           "  guest account = "
        << kAccount << "\n"
        << "  passdb backend = tdbsam:" << root_ << "private/passdb.tdb\n"
        << "  private dir = " << root_ << "private\n"
        << "  state directory = " << root_ << "state\n"
        << "  lock directory = " << root_ << "lock\n"
        << "  cache directory = " << root_ << "cache\n"
        << "  pid directory = " << root_ << "pid\n"
        << "  ncalrpc dir = " << root_ << "ncalrpc\n"
        << "  log file = " << root_ << "log/smbd.log\n"
        << "  usershare max shares = 0\n"
           "  load printers = no\n"
           "  printing = bsd\n"
           "  printcap name = /dev/null\n"
           "  disable spoolss = yes\n"
           "[share]\n"
           "  path = "
        << shareFolder("share") << "\n"
        << "  read only = no\n"
           "[public]\n"
           "  path = "
        << shareFolder("public") << "\n"
        << "  read only = no\n"
           "  guest ok = yes\n";
}

std::string SambaServer::unavailableReason() {
    // The checks run in this order, and the first one that fails gives the reason.
    if (findProgram("smbd").empty() || findProgram("smbpasswd").empty()) {
        return "Samba (smbd, smbpasswd) is not installed";
    }
    if (::getuid() != 0) {
        return "a Samba server on port 445 needs root";
    }
    if (::getpwnam(kAccount) == nullptr) {
        return std::string("the system has no user \"") + kAccount + "\" for the test account";
    }
    return {};
}

bool SambaServer::accountCommand(const std::vector<std::string>& arguments,
                                 const std::string& input, std::string& output) const {
    // "-c" points smbpasswd at this configuration, so it uses the passdb under the root.
    std::vector<std::string> argv = {findProgram("smbpasswd"), "-c", config_};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const auto finished = runBounded(argv, input, kCommandLimit);
    // When the run did not finish, output holds a fixed message instead; true only on exit status
    // 0.
    output = finished ? finished->output : "smbpasswd did not finish";
    return finished && finished->exitStatus == 0;
}

SambaServer::Start SambaServer::start(const std::string& password, std::string& reason) {
    reason = unavailableReason();
    if (!reason.empty()) {
        return Start::Failed;
    }
    // Probed before the account is added, so a taken port gives PortTaken, which the fixture turns
    // into a skip.
    if (portAnswers()) {
        reason = "another program already listens on 127.0.0.1:445";
        return Start::PortTaken;
    }
    std::string output;
    // "-s" reads the password from stdin, given twice: new and confirmation.
    if (!accountCommand({"-s", "-a", kAccount}, password + "\n" + password + "\n", output)) {
        reason = "smbpasswd could not add the test account: " + output;
        return Start::Failed;
    }
    // Set before smbd launches, so the destructor removes the account even when smbd fails.
    accountAdded_ = true;

    smbd_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{findProgram("smbd"), "--foreground", "--no-process-group",
                                 "--debug-stdout", "-s", config_},
        root_ + "log/smbd.out");
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    // Every 50 ms: a dead child fails at once, an answering port succeeds; 20 seconds give about
    // 400 polls.
    while (std::chrono::steady_clock::now() < deadline) {
        if (!smbd_->running()) {
            reason = "smbd ended at start; see " + root_ + "log/smbd.out";
            return Start::Failed;
        }
        if (portAnswers()) {
            return Start::Running;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // On a timeout the process is stopped, but the account stays until the destructor.
    stop();
    reason = "smbd did not answer on 127.0.0.1:445";
    return Start::Failed;
}

void SambaServer::stop() {
    if (smbd_) {
        smbd_->stop();
        // Reset, so pid() gives -1 and a second stop() does nothing.
        smbd_.reset();
    }
}

std::string SambaServer::shareFolder(const std::string& share) const {
    return root_ + "shares/" + share + "/";
}

void SambaServer::seedFile(const std::string& share, const std::string& relative,
                           const std::string& bytes) const {
    const std::string base = shareFolder(share);
    const fs::path full = fs::path(base) / relative;
    fs::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
    // Walks up from the file to just below the share folder; e.g. base "/r/shares/share/" and
    // "dir/a.txt" chown the file and "/r/shares/share/dir", then "/r/shares/share" is shorter than
    // base and the loop stops.
    for (fs::path part = full; part.string().size() > base.size(); part = part.parent_path()) {
        giveToAccount(part.string());
    }
}

}  // namespace kasaneru::test
