#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kasaneru::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder path with a trailing "/".
    const std::string& path() const { return path_; }
    // path() + relative.
    std::string operator/(std::string_view relative) const;

    // Creates a file (and its parent folders) with the given bytes; returns its full path.
    std::string writeFile(std::string_view relative, std::string_view bytes = {}) const;
    // Creates a folder (and its parents); returns its full path with a trailing "/".
    std::string makeDir(std::string_view relative) const;

private:
    std::string path_;
};

// Reads a whole file; throws when it cannot.
std::string readFile(const std::string& path);

// The lines a stand-in or fake program appended to its log, without their line ends; none when
// it never wrote one.
std::vector<std::string> loggedLines(const std::string& path);

// Sets an environment variable for the life of the object and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool hadOld_ = false;
};

}  // namespace kasaneru::test
