#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kasaneru::platform {

// The settings file: the registry export format ("Windows Registry Editor Version 5.00",
// [HKEY_CURRENT_USER\...] key lines, "Name"="text", "Name"=dword:0000001f, "Name"=hex(2):...),
// kept as text in UTF-8. A text holding a line break is written as hex(1) (UTF-16LE), which reads
// back as String; hex(2) reads as ExpandString; other hex types are kept verbatim as Other.
enum class RegType { String, ExpandString, Dword, Other };

struct RegValue {
    std::string name;
    RegType type = RegType::String;
    std::string text;  // String and ExpandString, without the NUL that ends the stored data
    std::uint32_t dword = 0;
    std::string rawData;  // Other: the data as written after "=" (kept verbatim)
};

struct RegKey {
    std::string path;  // full key path as written between the brackets
    std::vector<RegValue> values;
};

class RegistryFile {
public:
    // Reads what it can: a broken line is skipped and every readable value is kept.
    static RegistryFile parse(std::string_view text);
    std::string serialize() const;

    // Key paths and value names are compared without regard to ASCII letter case.
    RegKey* findKey(std::string_view path);
    const RegKey* findKey(std::string_view path) const;
    RegKey& ensureKey(std::string_view path);
    // Removes the key and every key below it.
    void removeKeyTree(std::string_view path);

    static RegValue* findValue(RegKey& key, std::string_view name);
    static const RegValue* findValue(const RegKey& key, std::string_view name);
    // Replaces a value of the same name (keeping the stored spelling of the name) or appends it.
    static void setValue(RegKey& key, RegValue value);

    std::vector<RegKey>& keys() { return keys_; }
    const std::vector<RegKey>& keys() const { return keys_; }

private:
    std::vector<RegKey> keys_;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace kasaneru::platform
