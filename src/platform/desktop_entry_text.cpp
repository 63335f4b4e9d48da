/*
 * Escapes text for desktop-entry values, Exec arguments and POSIX shell words. Each function walks
 * its input one byte at a time, adds an escape where one is needed and copies every other byte
 * unchanged.
 */
#include "platform/desktop_entry_text.h"

namespace kasaneru::platform {

std::string DesktopEntryString(std::string_view value) {
    std::string text;
    text.reserve(value.size() + 2);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
            case '\\':
                text += "\\\\";
                break;
            case '\n':
                text += "\\n";
                break;
            case '\t':
                text += "\\t";
                break;
            case '\r':
                text += "\\r";
                break;
            case ' ':
                // Only a leading space is escaped, so " a b" becomes "\sa b".
                text += i == 0 ? "\\s" : " ";
                break;
            default:
                text += c;
        }
    }
    return text;
}

std::string DesktopExecArgument(std::string_view argument) {
    std::string text = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            text += '\\';
        } else if (c == '%') {
            // The '%' is written twice, so "50%" becomes "50%%".
            text += '%';
        }
        text += c;
    }
    return text + "\"";
}

std::string ShellQuoted(std::string_view word) {
    std::string text = "'";
    for (const char c : word) {
        if (c == '\'') {
            // This closes the quote, adds an escaped quote and reopens it, so it's becomes
            // 'it'\''s'.
            text += "'\\''";
        } else {
            text += c;
        }
    }
    return text + "'";
}

}  // namespace kasaneru::platform
