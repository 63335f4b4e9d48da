/*
 * Reads and writes registry export files: a header line, then "[key]" sections with name=data
 * value lines. parse splits the text into lines and remembers, by index, the key that value lines
 * go to. It joins hex data that runs over several lines and hands each value to parseData. Quoted
 * strings and dwords become typed values. hex(1) and hex(2) are decoded from UTF-16LE into UTF-8
 * text, and any other hex data is kept as its raw text so it is written back unchanged. serialize
 * writes the header, then every key and its values in stored order, and re-encodes expand strings
 * and multi-line strings as wrapped UTF-16LE hex. Keys and value names are matched ignoring ASCII
 * case, and subkeys are separate entries related only by path prefix.
 */
#include "platform/registry_file.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "platform/text_encoding.h"

namespace kasaneru::platform {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
// parse drops these bytes when they lead the text.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Hex data lines are wrapped like the registry editor does, so the file stays readable.
constexpr std::size_t kHexLineWidth = 77;

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isSpace(char c) {
    // '\r' counts as space, so lines ending in CR LF are trimmed clean.
    return c == ' ' || c == '\t' || c == '\r';
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Callers check isHexDigit first; anything that is not a decimal digit is read as a letter, e.g.
// 'B' gives 11.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return lowerAscii(c) - 'a' + 10;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool startsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsIgnoringCase(s.substr(0, prefix.size()), prefix);
}

// "A\B\" and "A\B" name the same key.
std::string_view withoutTrailingSeparators(std::string_view path) {
    // Every trailing backslash goes, not just one.
    while (!path.empty() && path.back() == '\\') {
        path.remove_suffix(1);
    }
    return path;
}

bool samePath(std::string_view a, std::string_view b) {
    return equalsIgnoringCase(withoutTrailingSeparators(a), withoutTrailingSeparators(b));
}

// Needs a backslash right after the parent and at least one character after that: "A\B\C" is below
// "a\b", but "A\BC" and "A\B\" are not.
bool isBelow(std::string_view path, std::string_view parent) {
    parent = withoutTrailingSeparators(parent);
    return path.size() > parent.size() + 1 && path[parent.size()] == '\\' &&
           equalsIgnoringCase(path.substr(0, parent.size()), parent);
}

// Reads a quoted string at the start of `s` (which starts with '"'), undoing the \\ and \"
// escapes; a backslash before anything else stands for itself. Leaves `s` after the closing quote.
std::optional<std::string> readQuoted(std::string_view& s) {
    std::string out;
    // The loop starts at 1 to skip the opening quote. On input with no closing quote it returns
    // nullopt and leaves `s` untouched.
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
            out += s[++i];
        } else if (c == '"') {
            s.remove_prefix(i + 1);
            return out;
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        // Only backslash and quote are escaped, exactly the two escapes readQuoted undoes, so
        // reading back gives the same text.
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
    return out;
}

// "41,00,42,00": byte values of one or two hex digits separated by commas.
std::optional<std::string> parseHexBytes(std::string_view list) {
    std::string bytes;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view token = trim(list.substr(0, comma));
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
        // Empty tokens from ",," or a trailing comma are skipped: "41, 0,42," gives the three
        // bytes 0x41, 0x00, 0x42.
        if (token.empty()) {
            continue;
        }
        // One bad token fails the whole list, so no partial byte string is returned.
        if (token.size() > 2 || !std::all_of(token.begin(), token.end(), isHexDigit)) {
            return std::nullopt;
        }
        int value = 0;
        for (const char c : token) {
            value = value * 16 + hexValue(c);
        }
        bytes += static_cast<char>(value);
    }
    return bytes;
}

// Splits "hex(2):41,00" into its type number and byte list; "hex:" is type 3 (binary).
struct HexData {
    unsigned type = 3;
    std::string bytes;
};

std::optional<HexData> parseHexData(std::string_view data) {
    HexData result;
    // Callers have already checked the "hex" prefix, in any case.
    data.remove_prefix(3);  // "hex"
    if (!data.empty() && data.front() == '(') {
        const std::size_t close = data.find(')');
        // The type must have one to eight digits: close == 1 is "()", and close > 9 would mean
        // more than eight digits, which could overflow `unsigned`.
        if (close == std::string_view::npos || close == 1 || close > 9) {
            return std::nullopt;
        }
        // The default of 3 is replaced only when a parenthesised type is present: "hex(2):" gives
        // type 2, and "hex(abc):" gives 0xabc.
        result.type = 0;
        for (const char c : data.substr(1, close - 1)) {
            if (!isHexDigit(c)) {
                return std::nullopt;
            }
            result.type = result.type * 16 + static_cast<unsigned>(hexValue(c));
        }
        data.remove_prefix(close + 1);
    }
    if (data.empty() || data.front() != ':') {
        return std::nullopt;
    }
    auto bytes = parseHexBytes(data.substr(1));
    if (!bytes) {
        return std::nullopt;
    }
    result.bytes = std::move(*bytes);
    return result;
}

std::optional<std::uint32_t> parseDword(std::string_view digits) {
    // At most eight hex digits, so the value always fits 32 bits: "0000002a" gives 42.
    if (digits.empty() || digits.size() > 8 ||
        !std::all_of(digits.begin(), digits.end(), isHexDigit)) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : digits) {
        value = value * 16 + static_cast<std::uint32_t>(hexValue(c));
    }
    return value;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    // Standard UTF-8 encoding by code-point range; e.g. U+00E9 gives the bytes C3 A9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The stored string data: UTF-16LE ending in one NUL, which is not part of the text. A lone
// surrogate becomes U+FFFD and an odd last byte is dropped.
std::string utf16leToUtf8(std::string_view bytes) {
    std::vector<std::uint32_t> units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units.push_back(
            static_cast<unsigned char>(bytes[i]) |
            (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8));
    }
    // Only one trailing NUL is removed; any other zero unit stays in the text as a zero byte.
    if (!units.empty() && units.back() == 0) {
        units.pop_back();
    }
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t u = units[i];
        // A high and a low surrogate combine: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

void appendUtf16le(std::string& out, std::uint32_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

std::string utf8ToUtf16le(std::string_view text) {
    // The loop below takes each sequence's length from its lead byte and reads that many bytes of
    // the sanitized text.
    const std::string valid = sanitizeUtf8(text);
    std::string out;
    out.reserve(valid.size() * 2 + 2);
    for (std::size_t i = 0; i < valid.size();) {
        const auto c0 = static_cast<unsigned char>(valid[i]);
        const std::size_t length = c0 < 0x80 ? 1 : c0 < 0xE0 ? 2 : c0 < 0xF0 ? 3 : 4;
        std::uint32_t cp = length == 1   ? c0
                           : length == 2 ? c0 & 0x1Fu
                           : length == 3 ? c0 & 0x0Fu
                                         : c0 & 0x07u;
        for (std::size_t k = 1; k < length; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(valid[i + k]) & 0x3Fu);
        }
        i += length;
        // Code points above the BMP go out as a surrogate pair: 0x1F600 gives D83D then DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            appendUtf16le(out, 0xD800 + (cp >> 10));
            appendUtf16le(out, 0xDC00 + (cp & 0x3FF));
        } else {
            appendUtf16le(out, cp);
        }
    }
    // The terminating NUL is the single one that utf16leToUtf8 strips again, so text survives a
    // write and a read.
    appendUtf16le(out, 0);
    return out;
}

void appendHexLines(std::string& out, std::string line, std::string_view bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::string token{kDigits[b >> 4], kDigits[b & 0x0F]};
        if (i + 1 < bytes.size()) {
            token += ',';
        }
        // A break comes before a token that would push the line past the width; a fresh
        // continuation line that holds only its two-space indent always takes its token, so no
        // line is left empty.
        if (line.size() + token.size() > kHexLineWidth && line != "  ") {
            out += line;
            out += "\\\n";
            line = "  ";
        }
        line += token;
    }
    // With no bytes, only the head is written, e.g. "@=hex(2):".
    out += line;
    out += '\n';
}

std::string nameText(std::string_view name) {
    // The default (unnamed) value is written as "@".
    return name.empty() ? "@" : quoted(name);
}

std::string serializeValue(const RegValue& value) {
    std::string out;
    const std::string head = nameText(value.name) + "=";
    switch (value.type) {
        case RegType::String:
            // A line break cannot stand inside a quoted text; such a text goes as hex(1).
            if (value.text.find('\n') == std::string::npos) {
                out = head + quoted(value.text) + "\n";
            } else {
                appendHexLines(out, head + "hex(1):", utf8ToUtf16le(value.text));
            }
            break;
        case RegType::ExpandString:
            appendHexLines(out, head + "hex(2):", utf8ToUtf16le(value.text));
            break;
        case RegType::Dword: {
            constexpr char kDigits[] = "0123456789abcdef";
            std::string digits(8, '0');
            // i walks from the last digit to the first while v counts nibbles from the low end, so
            // 42 gives "0000002a".
            for (int i = 7, v = 0; i >= 0; --i, ++v) {
                digits[static_cast<std::size_t>(i)] = kDigits[(value.dword >> (4 * v)) & 0x0F];
            }
            out = head + "dword:" + digits + "\n";
            break;
        }
        case RegType::Other:
            // The raw hex text goes back on a single line whatever its length, since any
            // continuation lines were joined when it was read.
            out = head + value.rawData + "\n";
            break;
    }
    return out;
}

// Reads the data after "=" of one value line; nullopt for a broken or deleting line.
std::optional<RegValue> parseData(std::string name, std::string_view data) {
    RegValue value;
    value.name = std::move(name);
    if (!data.empty() && data.front() == '"') {
        auto text = readQuoted(data);
        // Only spaces may follow the closing quote; anything else makes the line unreadable.
        if (!text || !trim(data).empty()) {
            return std::nullopt;
        }
        value.type = RegType::String;
        value.text = std::move(*text);
        return value;
    }
    if (startsWithIgnoringCase(data, "dword:")) {
        const auto dword = parseDword(data.substr(6));
        if (!dword) {
            return std::nullopt;
        }
        value.type = RegType::Dword;
        value.dword = *dword;
        return value;
    }
    if (startsWithIgnoringCase(data, "hex")) {
        const auto hex = parseHexData(data);
        if (!hex) {
            return std::nullopt;
        }
        // Types 1 and 2 become editable text; every other hex type keeps its raw "hex..." text so
        // that serialize can reproduce it.
        if (hex->type == 1 || hex->type == 2) {
            value.type = hex->type == 1 ? RegType::String : RegType::ExpandString;
            value.text = utf16leToUtf8(hex->bytes);
        } else {
            value.type = RegType::Other;
            value.rawData = std::string(data);
        }
        return value;
    }
    return std::nullopt;  // "-" deletes a value on import; anything else is unreadable
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Only ASCII letters fold; other bytes, including those of multi-byte UTF-8 characters, must
    // match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

RegistryFile RegistryFile::parse(std::string_view text) {
    if (text.substr(0, kBom.size()) == kBom) {
        text.remove_prefix(kBom.size());
    }
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // Splits on '\n' alone; a trailing '\r' is removed later by trim.
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }

    RegistryFile file;
    // Index of the key that value lines belong to; none before the first key, after a deleting
    // key line or after an unreadable one, so values never land in the wrong key.
    constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);
    std::size_t current = kNoKey;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = trim(lines[i]);
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            // Reset at every bracket line, so values after a broken or deleting key line never
            // fall into the previous key.
            current = kNoKey;
            if (line.back() != ']') {
                continue;
            }
            const std::string_view path = trim(line.substr(1, line.size() - 2));
            // "[-path]" deletes a key on import; such lines only end the previous key.
            if (path.empty() || path.front() == '-') {
                continue;
            }
            RegKey& key = file.ensureKey(path);
            // An index is kept and not a reference, because a later ensureKey may push_back and
            // reallocate keys_.
            current = static_cast<std::size_t>(&key - file.keys_.data());
            continue;
        }
        // Only lines starting with a quote or '@' can be value lines.
        if (line.front() != '"' && line.front() != '@') {
            continue;  // header, comment or an unreadable line
        }

        std::string_view rest = line;
        std::string name;
        if (rest.front() == '@') {
            rest.remove_prefix(1);
        } else {
            auto quotedName = readQuoted(rest);
            if (!quotedName) {
                continue;
            }
            name = std::move(*quotedName);
        }
        rest = trim(rest);
        if (rest.empty() || rest.front() != '=') {
            continue;
        }
        std::string data(trim(rest.substr(1)));
        if (startsWithIgnoringCase(data, "hex")) {
            // Long hex data goes on over lines ending in a backslash.
            while (!data.empty() && data.back() == '\\') {
                data.pop_back();
                data = std::string(trim(data));
                if (i + 1 < lines.size()) {
                    const std::string_view next = trim(lines[i + 1]);
                    if (!next.empty() && isHexDigit(next.front())) {
                        data += next;
                        ++i;
                        continue;
                    }
                }
                // When the next line is not hex data, joining stops, and that line is read on its
                // own in the next iteration.
                break;
            }
        }
        // Checked only after joining, so continuation lines are consumed even when there is no key
        // to store into.
        if (current == kNoKey) {
            continue;
        }
        if (auto value = parseData(std::move(name), data)) {
            // A repeated name (ignoring case) replaces the earlier value, so the last line wins.
            setValue(file.keys_[current], std::move(*value));
        }
    }
    return file;
}

std::string RegistryFile::serialize() const {
    std::string out(kHeader);
    // The header is followed by a blank line, and every key section ends with one.
    out += "\n\n";
    for (const RegKey& key : keys_) {
        // A line break cannot be written inside a key or value name; such entries are left out.
        if (key.path.find('\n') != std::string::npos) {
            continue;
        }
        out += '[';
        out += key.path;
        out += "]\n";
        for (const RegValue& value : key.values) {
            if (value.name.find('\n') == std::string::npos) {
                out += serializeValue(value);
            }
        }
        out += '\n';
    }
    return out;
}

RegKey* RegistryFile::findKey(std::string_view path) {
    // The first key whose path matches, ignoring ASCII case and trailing backslashes.
    const auto it = std::find_if(keys_.begin(), keys_.end(),
                                 [&](const RegKey& key) { return samePath(key.path, path); });
    return it == keys_.end() ? nullptr : &*it;
}

const RegKey* RegistryFile::findKey(std::string_view path) const {
    // Delegates to the non-const overload, which does not modify the object.
    return const_cast<RegistryFile*>(this)->findKey(path);
}

RegKey& RegistryFile::ensureKey(std::string_view path) {
    if (RegKey* key = findKey(path)) {
        return *key;
    }
    // A new key is appended with its path as given, trailing backslash included; the push may
    // invalidate earlier references into keys_.
    keys_.push_back(RegKey{std::string(path), {}});
    return keys_.back();
}

void RegistryFile::removeKeyTree(std::string_view path) {
    // Removes the key and all its descendants, whose paths start with its path and a backslash.
    std::erase_if(keys_, [&](const RegKey& key) {
        return samePath(key.path, path) || isBelow(key.path, path);
    });
}

RegValue* RegistryFile::findValue(RegKey& key, std::string_view name) {
    const auto it = std::find_if(key.values.begin(), key.values.end(), [&](const RegValue& value) {
        // Names match ignoring ASCII case; the empty name is the default value.
        return equalsIgnoringCase(value.name, name);
    });
    return it == key.values.end() ? nullptr : &*it;
}

const RegValue* RegistryFile::findValue(const RegKey& key, std::string_view name) {
    return findValue(const_cast<RegKey&>(key), name);
}

void RegistryFile::setValue(RegKey& key, RegValue value) {
    if (RegValue* existing = findValue(key, value.name)) {
        // The existing entry keeps its spelling and place in the list, and only its data is
        // replaced.
        value.name = existing->name;
        *existing = std::move(value);
    } else {
        key.values.push_back(std::move(value));
    }
}

}  // namespace kasaneru::platform
