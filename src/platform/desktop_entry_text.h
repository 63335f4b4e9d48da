#pragma once

#include <string>
#include <string_view>

namespace kasaneru::platform {

// The escapes of the XDG desktop-entry format, so that any path (spaces, quotes, "%", "$",
// backslashes, line breaks) reaches the launcher as the same bytes.

// A value of type string: backslash, line break, tab and carriage return escaped, and a leading
// space written as "\s" so that it is not taken for padding.
std::string DesktopEntryString(std::string_view value);

// One argument of an Exec key, before the string escapes: in double quotes, with '"', '`', '$'
// and '\' escaped by a backslash and '%' doubled, so that it can never turn into a field code.
std::string DesktopExecArgument(std::string_view argument);

// A word for a POSIX shell: in single quotes, each single quote written as '\''.
std::string ShellQuoted(std::string_view word);

}  // namespace kasaneru::platform
