#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/settings_table.h"

namespace kasaneru::platform {
class RegistryFile;
struct RegValue;
}  // namespace kasaneru::platform

namespace kasaneru {

// A settings value of the wrong stored type, or a text that is not an integer where one is needed.
// The message is the user-facing text ("'X' のデータ型が不正です", "'X' は整数ではありません").
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program-wide settings, stored in the settings file in the registry export format under
// HKEY_CURRENT_USER\Software\komorebi\KSLite\<Section>. Nothing is cached: every call reads the
// file afresh, and every write rewrites it at once (atomically, mode 0600). Value names and section
// names are compared without regard to letter case. Callers create a store, make their calls and
// drop it within one operation.
// A file that exists but cannot be read or written raises std::system_error, so that a write never
// replaces settings it could not read.
class SettingsStore {
public:
    // Creating a store leaves the (possibly empty) product key behind, as every access does.
    explicit SettingsStore(std::string filePath);
    // The user's settings file.
    SettingsStore();

    const std::string& filePath() const { return filePath_; }

    // Text values: the stored text up to its first NUL; `def` when missing. Throws SettingsError
    // when the value is stored with another type than a (possibly expandable) string.
    std::string readText(const std::string& section, const std::string& name,
                         const std::string& def) const;
    // Number-as-text: the whole text as a decimal 32-bit integer (an optional minus sign and
    // digits; no spaces, no plus sign); `def` when missing or not an integer.
    int readNumber(const std::string& section, const std::string& name, int def) const;
    // Flags: a number-as-text read with default 1 or 0; true when the number is not 0.
    bool readFlag(const std::string& section, const std::string& name, bool def) const;
    // Raw 32-bit numbers: nullopt when missing or stored with any other type.
    std::optional<std::uint32_t> readRaw(const std::string& section, const std::string& name) const;

    void writeText(const std::string& section, const std::string& name, const std::string& text);
    void writeNumber(const std::string& section, const std::string& name, int value);
    void writeFlag(const std::string& section, const std::string& name, bool value);
    void writeRaw(const std::string& section, const std::string& name, std::uint32_t value);

    // Deletes a section with everything in it.
    void deleteSection(const std::string& section);
    // Deletes the whole product key.
    void deleteAll();

    // The table-driven readers and writers: each entry carries its section, name and the default
    // its reader passes.
    std::string read(const TextSetting& setting) const;
    int read(const NumberSetting& setting) const;
    bool read(const FlagSetting& setting) const;
    void write(const TextSetting& setting, const std::string& text);
    void write(const NumberSetting& setting, int value);
    void write(const FlagSetting& setting, bool value);

    // Between these two, writes go to a copy held by this store (and its copies) and reads see
    // it; the commit rewrites the file once. A window's or a dialog's many values then cost one
    // atomic rewrite instead of one each. A batch never committed (an error ended the
    // operation) writes nothing.
    void beginBatch();
    void commitBatch();

private:
    platform::RegistryFile loadFile() const;
    void saveFile(platform::RegistryFile file);
    void modify(const std::function<void(platform::RegistryFile&)>& change);
    void setValue(const std::string& section, platform::RegValue value);

    std::string filePath_;
    std::shared_ptr<platform::RegistryFile> batch_;
};

// The default a text setting's reader passes (program-folder defaults resolved).
std::string defaultOf(const TextSetting& setting);

// A text read from the store and converted where it is used (TimeCnt, RegH, RegM, Buff_IDX):
// the whole text as a decimal integer, or SettingsError "'<name>' は整数ではありません".
int toInteger(const std::string& text, const char* name);

}  // namespace kasaneru
