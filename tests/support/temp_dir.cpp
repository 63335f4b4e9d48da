/*
 * Implements the test folder helpers. TempDir makes a unique folder with mkdtemp and joins paths
 * inside it by plain concatenation after a trailing slash. It creates files and folders there and
 * removes the whole tree on destruction. readFile and loggedLines read files back, and ScopedEnv
 * sets an environment variable and later puts back its earlier state.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace kasaneru::test {

TempDir::TempDir() {
    // mkdtemp replaces the XXXXXX in place, so pattern itself becomes the new folder's path.
    std::string pattern = (fs::temp_directory_path() / "kasaneru-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    // The trailing slash lets operator/ append a relative part with no separator.
    path_ = pattern + "/";
}

TempDir::~TempDir() {
    std::error_code ec;
    // Files made read-only by a test must not keep the folder alive.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        // Links are skipped so that permissions are not changed on whatever a link points to.
        if (!it->is_symlink()) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    // Errors go into ec and are ignored, so the destructor never throws.
    fs::remove_all(path_, ec);
}

std::string TempDir::operator/(std::string_view relative) const {
    // Plain concatenation: "sub/f" gives path() + "sub/f", while a leading "/" in relative doubles
    // the slash.
    return path_ + std::string(relative);
}

std::string TempDir::writeFile(std::string_view relative, std::string_view bytes) const {
    const std::string full = *this / relative;
    // Parents are created first so that a nested path such as "a/b/c.txt" can be written in one
    // call.
    fs::create_directories(fs::path(full).parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + full);
    }
    return full;
}

std::string TempDir::makeDir(std::string_view relative) const {
    std::string full = *this / relative;
    fs::create_directories(full);
    // The slash is added only when it is missing, so makeDir("mnt") and makeDir("mnt/") both give
    // ".../mnt/".
    if (full.back() != '/') {
        full += '/';
    }
    return full;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> loggedLines(const std::string& path) {
    std::vector<std::string> lines;
    // A missing file gives an empty list rather than an exception.
    if (!fs::exists(path)) {
        return lines;
    }
    const std::string text = readFile(path);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        // For "a\nb\n" this yields "a" then "b". After the last newline start equals the size, so
        // no empty trailing line is added.
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // Remembering whether the variable existed lets the destructor unset it rather than restore an
    // empty value.
    if (const char* old = std::getenv(name)) {
        hadOld_ = true;
        old_ = old;
    }
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (hadOld_) {
        setenv(name_.c_str(), old_.c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

}  // namespace kasaneru::test
