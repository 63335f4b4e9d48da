#pragma once

#include <string>

namespace kasaneru {

// The form in which a command-line path is added to a pattern: absolute (a relative argument is
// taken from `workingFolder`), with "." and ".." resolved and repeated separators merged as text,
// and with a trailing "/" exactly when it names an existing folder. A network path keeps its
// leading "//" and is looked up through its local mount. A path that does not exist is kept as
// given, only made absolute and tidied.
std::string NormaliseLongPath(const std::string& argument, const std::string& workingFolder);

// The same from the process's working folder.
std::string NormaliseLongPath(const std::string& argument);

}  // namespace kasaneru
