#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kasaneru::test {

// The full path of a program in PATH or in the system folders that PATH often lacks
// (/usr/sbin, /usr/libexec); "" when there is none.
std::string findProgram(const std::string& name);

// A process the test starts and stops by its id. It is killed when the test process dies, so an
// aborted test never leaves a server behind.
class ChildProcess {
public:
    // `argv[0]` is a full path; output goes to `outputFile` ("" discards it).
    ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // SIGTERM, then SIGKILL after `grace`; waits for the process either way.
    void stop(std::chrono::milliseconds grace = std::chrono::seconds(10));

private:
    pid_t pid_ = -1;
};

struct Finished {
    int exitStatus = -1;  // -1 when killed by a signal
    std::string output;   // stdout and stderr together
};

// Runs a program to its end with `input` on its stdin; nullopt when it could not start or had
// to be killed after `limit`. `environment` ("NAME=value" entries) replaces the test's own when
// given.
std::optional<Finished> runBounded(const std::vector<std::string>& argv, const std::string& input,
                                   std::chrono::milliseconds limit,
                                   const std::optional<std::vector<std::string>>& environment = {});

}  // namespace kasaneru::test
