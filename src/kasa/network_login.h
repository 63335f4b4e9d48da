#pragma once

#include <string>

namespace kasaneru::kasa {

// Makes the share of a //server/share[/rest] path reachable, mounting smb://[user@]server/share
// through GVfs with the given login (anonymous when the name is empty; "DOMAIN\user" names a
// domain account). The password goes to the mount operation only and is never stored.
// 0: mounted by this call; 1: already reachable or already mounted; 0 and 1 only once the share
// is reachable as a local folder. 2: failed, errno says why: EINVAL not a network path, EACCES
// the login was refused, ENOENT/EHOSTUNREACH/ECONNREFUSED no such share or server, ETIMEDOUT no
// answer in time, ENOTSUP no GVfs to mount with or no GVfs FUSE folder showing the share, EIO
// otherwise.
int loginNetwork(const std::string& path, const std::string& loginName,
                 const std::string& password);

}  // namespace kasaneru::kasa
