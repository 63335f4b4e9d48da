#include "run/continuous_list.h"

#include <cstdio>
#include <string_view>

#include "platform/text_encoding.h"

namespace kasaneru {
namespace {

// Hands out the lines of a text with CR LF or LF ends; a last line without an end counts.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    std::optional<std::string_view> next() {
        if (pos_ >= text_.size()) {
            return std::nullopt;
        }
        const std::size_t end = text_.find('\n', pos_);
        std::string_view line =
            end == std::string_view::npos ? text_.substr(pos_) : text_.substr(pos_, end - pos_);
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return line;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// nullopt when the file cannot be opened or read (a folder of that name among them).
std::optional<std::string> readWholeFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[8192];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<ContinuousList> ReadContinuousList(const std::string& path) {
    const std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) {
        return std::nullopt;
    }

    ContinuousList list;
    LineReader lines(*bytes);
    lines.next();  // a header line of the tool that prepared the list
    for (;;) {
        const auto flag = lines.next();
        if (!flag || flag->empty()) {
            break;
        }
        const auto pathLine = lines.next();
        if (!pathLine) {
            break;
        }
        if (*flag != "True") {
            continue;
        }
        // Past the limit the rest of the file is only looked at to tell the user.
        if (list.paths.size() == kContinuousListLimit) {
            list.truncated = true;
            break;
        }
        list.paths.push_back(platform::cp932ToUtf8(*pathLine));
    }
    return list;
}

}  // namespace kasaneru
