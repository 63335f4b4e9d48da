/*
 * Turns a command-line argument into an absolute, tidied path that ends in "/" when it names an
 * existing folder. Arguments of the form "//host/…" keep their double separator, and whether a
 * folder exists is checked through platform::localPathOf.
 */
#include "app/long_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/network_paths.h"

namespace kasaneru {
namespace {

bool isNetwork(const std::string& path) {
    // A third slash does not count: "///a" is taken as a local absolute path.
    return path.size() > 2 && path.starts_with("//") && path[2] != '/';
}

// "/a/./b//../c/" → "/a/c"; the root stays "/".
std::string tidy(const std::string& absolute) {
    std::string text = std::filesystem::path(absolute).lexically_normal().generic_string();
    // lexically_normal keeps a trailing separator ("/a/b/" stays "/a/b/"), so it is stripped here,
    // but "/" itself is kept.
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

bool isExistingFolder(const std::string& path) {
    struct stat info {};
    return ::stat(platform::localPathOf(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string workingFolderOfProcess() {
    std::error_code error;
    const auto folder = std::filesystem::current_path(error);
    return error ? std::string("/") : folder.string();
}

}  // namespace

std::string NormaliseLongPath(const std::string& argument, const std::string& workingFolder) {
    std::string path;
    if (isNetwork(argument)) {
        // Text normalisation would merge the two leading separators: tidy the part after them.
        path = "/" + tidy(argument.substr(1));
        // An argument that tidies to the root gives "//" here; "//a/.." becomes "/".
        if (path == "//") {
            path = "/";
        }
    } else if (argument.starts_with('/')) {
        path = tidy(argument);
    } else {
        path = tidy(workingFolder + "/" + argument);
    }
    // The root is left out so that it never becomes "//".
    if (path != "/" && isExistingFolder(path)) {
        path += '/';
    }
    return path;
}

std::string NormaliseLongPath(const std::string& argument) {
    return NormaliseLongPath(argument, workingFolderOfProcess());
}

}  // namespace kasaneru
