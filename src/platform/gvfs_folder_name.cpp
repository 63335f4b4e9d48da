/*
 * Splits the folder name of an SMB share's GVfs mount into server, share, user, domain and port,
 * percent-decoding each value. Pairs are separated by commas and split at their first '='. Pairs
 * without '=' and unknown keys are skipped, and a repeated key keeps its last value.
 */
#include "platform/gvfs_folder_name.h"

#include "platform/hex_digit.h"

namespace kasaneru::platform {

std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a '%' with two characters after it is tried: "a%2Cb" gives "a,b", while "%zz" or a
        // trailing "%4" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexDigitValue(text[i + 1]);
            const int low = hexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::optional<GvfsFolderName> parseGvfsFolderName(std::string_view name) {
    constexpr std::string_view kScheme = "smb-share:";
    if (name.substr(0, kScheme.size()) != kScheme) {
        return std::nullopt;
    }
    name.remove_prefix(kScheme.size());
    GvfsFolderName result;
    while (!name.empty()) {
        const std::size_t comma = name.find(',');
        const std::string_view pair = name.substr(0, comma);
        if (const std::size_t equals = pair.find('='); equals != std::string_view::npos) {
            const std::string_view key = pair.substr(0, equals);
            std::string value = percentDecoded(pair.substr(equals + 1));
            if (key == "server") {
                result.server = std::move(value);
            } else if (key == "share") {
                result.share = std::move(value);
            } else if (key == "user") {
                result.user = std::move(value);
            } else if (key == "domain") {
                result.domain = std::move(value);
            } else if (key == "port") {
                result.port = std::move(value);
            }
        }
        // A trailing comma leaves name empty, which also ends the loop.
        if (comma == std::string_view::npos) {
            break;
        }
        name.remove_prefix(comma + 1);
    }
    // Server and share must both be present and non-empty; the other keys may be missing.
    if (result.server.empty() || result.share.empty()) {
        return std::nullopt;
    }
    return result;
}

}  // namespace kasaneru::platform
