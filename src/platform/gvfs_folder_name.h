#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kasaneru::platform {

// The keys of the folder GVfs shows a share in: "smb-share:server=nas,share=data[,user=…,
// domain=…,port=…]", with reserved characters written as %XX.
struct GvfsFolderName {
    std::string server;
    std::string share;
    std::string user;
    std::string domain;
    std::string port;
};

// nullopt for a name that is not an SMB share's folder (or lacks its server or share).
std::optional<GvfsFolderName> parseGvfsFolderName(std::string_view name);

// %XX sequences decoded; anything else kept.
std::string percentDecoded(std::string_view text);

}  // namespace kasaneru::platform
