/*
 * Starts helper programs for the tests with fork and execve. findProgram looks a program up in
 * PATH plus a few system folders. ChildProcess keeps a long-running program alive: its stdin is
 * /dev/null and its output is appended to a file. It checks the program with non-blocking waitpid
 * and ends it with SIGTERM, then SIGKILL. runBounded runs a program to its end, writing `input`
 * into a pipe and collecting stdout and stderr until a deadline. Both go through execChild, and
 * Argv keeps each string array and its pointer array together so the pointers stay valid across
 * fork.
 */
#include "network/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <thread>

// The test's own environment, handed to execve when no other is given.
extern char** environ;

namespace kasaneru::test {
namespace {

using Clock = std::chrono::steady_clock;

// True only for a regular file this process may execute, so a folder with its execute bit set
// gives false.
bool isExecutable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The texts and the pointer array exec wants; the pointers lead into the texts, so it stays put.
struct Argv {
    // The pointers are taken once `texts` is complete, and `texts` never grows afterwards; copying
    // is deleted so no copy can point into another object's strings.
    explicit Argv(const std::vector<std::string>& args) : texts(args) {
        for (std::string& text : texts) {
            pointers.push_back(text.data());
        }
        pointers.push_back(nullptr);
    }
    Argv(const Argv&) = delete;
    Argv& operator=(const Argv&) = delete;
    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

// In the forked child: only system calls until exec, as other threads' locks are not ours.
[[noreturn]] void execChild(const Argv& argv, char* const* environment, int in, int out,
                            pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // PR_SET_PDEATHSIG only covers a parent that dies after the call; if the parent died between
    // fork and prctl, the child now has another parent and exits with 127 instead of running on
    // unwatched.
    if (::getppid() != parent) {
        ::_exit(127);
    }
    // A group of its own: a server that signals its whole group on exit (smbd does) must not
    // reach the test.
    ::setpgid(0, 0);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::close_range(3, ~0U, 0);
    ::execve(argv.pointers[0], argv.pointers.data(), environment);
    ::_exit(127);
}

// Waits for `pid` until `deadline`; true when it ended.
bool waitUntil(pid_t pid, Clock::time_point deadline, int& status) {
    // Checks every 20 ms without blocking. A waitpid error other than EINTR (such as ECHILD once
    // the process was reaped) also counts as ended, leaving `status` untouched.
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// SIGKILL cannot be caught, so the blocking wait, retried only on EINTR, returns once the process
// is gone and leaves no zombie.
void killAndReap(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

// A name containing '/' is checked as it is. Otherwise the PATH folders come first, then
// /usr/sbin, /sbin and /usr/libexec, and the first match wins. For "gio" with PATH=/usr/bin,
// /usr/bin/gio is tried before /usr/sbin/gio. Empty entries such as the one in "a::b" are skipped.
std::string findProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return isExecutable(name) ? name : std::string();
    }
    std::string folders = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    folders += ":/usr/sbin:/sbin:/usr/libexec";
    std::istringstream list(folders);
    for (std::string folder; std::getline(list, folder, ':');) {
        if (!folder.empty() && isExecutable(folder + "/" + name)) {
            return folder + "/" + name;
        }
    }
    return {};
}

// Both files are opened before fork with O_CLOEXEC; dup2 in the child gives fresh descriptors 0–2
// without that flag. If either open fails there is no fork and pid_ stays -1, so running() is
// false. O_APPEND keeps earlier output in a reused file.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile) {
    const Argv args(argv);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = ::open(outputFile.empty() ? "/dev/null" : outputFile.c_str(),
                           O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const pid_t parent = ::getpid();
    if (in >= 0 && out >= 0) {
        pid_ = ::fork();
        if (pid_ == 0) {
            // execChild never returns, so the child never runs the closing code below.
            execChild(args, environ, in, out, parent);
        }
    }
    if (in >= 0) {
        ::close(in);
    }
    if (out >= 0) {
        ::close(out);
    }
}

ChildProcess::~ChildProcess() {
    stop();
}

// A process found ended is reaped here and pid_ becomes -1, so later calls and stop() do nothing;
// its exit status is not kept.
bool ChildProcess::running() {
    if (pid_ <= 0) {
        return false;
    }
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno != EINTR)) {
        pid_ = -1;
        return false;
    }
    return true;
}

// The first SIGTERM goes out only while the process still runs; after `grace` it is killed and
// reaped, and pid_ is -1 either way.
void ChildProcess::stop(std::chrono::milliseconds grace) {
    if (!running()) {
        return;
    }
    ::kill(pid_, SIGTERM);
    int status = 0;
    if (!waitUntil(pid_, Clock::now() + grace, status)) {
        killAndReap(pid_);
    }
    pid_ = -1;
}

// An empty argv or program path returns nullopt before any pipe or fork.
std::optional<Finished> runBounded(const std::vector<std::string>& argv, const std::string& input,
                                   std::chrono::milliseconds limit,
                                   const std::optional<std::vector<std::string>>& environment) {
    if (argv.empty() || argv[0].empty()) {
        return std::nullopt;
    }
    const Argv args(argv);
    std::optional<Argv> ownEnvironment;
    if (environment) {
        ownEnvironment.emplace(*environment);
    }
    // ownEnvironment lives until the function returns, so envp stays valid through fork and exec.
    char* const* envp = ownEnvironment ? ownEnvironment->pointers.data() : environ;
    int inPipe[2];
    int outPipe[2];
    // Both pipes are close-on-exec, so the child keeps only its dup2 copies. The parent closes the
    // ends it does not use; end of file on outPipe[0] therefore means every writer has closed.
    if (::pipe2(inPipe, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        ::close(inPipe[0]);
        ::close(inPipe[1]);
        return std::nullopt;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        execChild(args, envp, inPipe[0], outPipe[1], parent);
    }
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    // Fork failed: the parent closes its two remaining ends and reports that the program could not
    // start.
    if (pid < 0) {
        ::close(inPipe[1]);
        ::close(outPipe[0]);
        return std::nullopt;
    }
    // The inputs are a few short lines: the pipe holds them without blocking.
    [[maybe_unused]] const ssize_t written = ::write(inPipe[1], input.data(), input.size());
    ::close(inPipe[1]);

    Finished finished;
    const auto deadline = Clock::now() + limit;
    bool open = true;
    // Reads in 50 ms poll slices so the deadline is checked at least that often. Reading ends on
    // end of file (read gives 0, also after POLLHUP) or on a read error other than EINTR.
    while (open && Clock::now() < deadline) {
        pollfd wanted{outPipe[0], POLLIN, 0};
        if (::poll(&wanted, 1, 50) > 0) {
            char buffer[4096];
            const ssize_t got = ::read(outPipe[0], buffer, sizeof buffer);
            if (got > 0) {
                finished.output.append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                open = false;
            }
        }
    }
    ::close(outPipe[0]);
    int status = 0;
    // Uses the same deadline as the reading loop. waitUntil still calls waitpid once before
    // looking at the clock, so a child that has already exited is reaped even when the deadline
    // has passed.
    if (!waitUntil(pid, deadline, status)) {
        killAndReap(pid);
        return std::nullopt;
    }
    // A child ended by a signal reports -1.
    finished.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return finished;
}

}  // namespace kasaneru::test
