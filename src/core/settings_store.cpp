/*
 * Keeps the program's settings in a file in registry export format, each setting under a section
 * key below one product key. Every read loads and parses the file. Every write goes through
 * modify, which reloads the file, ensures the product key, applies one change and saves it
 * atomically. Between beginBatch and commitBatch, loads and saves act on a shared in-memory copy
 * instead, so many writes end in one rewrite. Texts, numbers and flags are all stored as strings;
 * only the raw accessors use 32-bit DWORD values.
 */
#include "core/settings_store.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/registry_file.h"

namespace kasaneru {
namespace {

using platform::RegistryFile;
using platform::RegType;
using platform::RegValue;

// sectionPath appends a backslash and the section name, so section "Opt" becomes this key followed
// by "\Opt".
constexpr const char* kProductKey = "HKEY_CURRENT_USER\\Software\\komorebi\\KSLite";

std::string sectionPath(const std::string& section) {
    return std::string(kProductKey) + "\\" + section;
}

// Wraps an errno value as a std::system_error whose message names the action and the file.
[[noreturn]] void throwFileError(int error, const std::string& what, const std::string& path) {
    throw std::system_error(error, std::generic_category(), what + " " + path);
}

// A missing file reads as empty; any other failure is raised, so that a write never replaces
// a file it could not read.
RegistryFile load(const std::string& path) {
    std::string bytes;
    const int error = platform::readWholeFile(path, bytes);
    if (error == ENOENT) {
        return {};
    }
    if (error != 0) {
        throwFileError(error, "cannot read", path);
    }
    return RegistryFile::parse(bytes);
}

void save(const std::string& path, const RegistryFile& file) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent. Creation errors stay in ec and are not raised; if the folder
    // is still missing, the write below fails and throws.
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
    }
    const int error = platform::writeFileAtomically(path, file.serialize(), 0600);
    if (error != 0) {
        throwFileError(error, "cannot write", path);
    }
}

const RegValue* findValue(const RegistryFile& file, const std::string& section,
                          const std::string& name) {
    // Gives null both when the section key is absent and when the value is, so callers treat both
    // as missing.
    const platform::RegKey* key = file.findKey(sectionPath(section));
    return key == nullptr ? nullptr : RegistryFile::findValue(*key, name);
}

// Text, number-as-text and flag values must be stored as a (possibly expandable) string.
std::optional<std::string> readString(const RegistryFile& file, const std::string& section,
                                      const std::string& name) {
    const RegValue* value = findValue(file, section, name);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->type != RegType::String && value->type != RegType::ExpandString) {
        throw SettingsError("'" + name + "' のデータ型が不正です");
    }
    // Keeps only the text before the first NUL, so "abc\0def" reads as "abc"; with no NUL, npos
    // keeps the whole text.
    return value->text.substr(0, value->text.find('\0'));
}

// The whole text as a decimal 32-bit integer: an optional minus sign and digits, nothing else.
std::optional<int> parseInteger(const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, ec] = std::from_chars(first, last, value, 10);
    // Rejects partial parses and overflow: "12x" stops at x so end != last, "3000000000" gives
    // result_out_of_range, and an empty text, " 12" or "+5" gives invalid_argument.
    if (ec != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

RegValue stringValue(const std::string& name, std::string text) {
    RegValue value;
    value.name = name;
    value.type = RegType::String;
    value.text = std::move(text);
    return value;
}

}  // namespace

SettingsStore::SettingsStore(std::string filePath) : filePath_(std::move(filePath)) {
    const RegistryFile file = load(filePath_);
    // A missing file or one without the product key is written at once with an empty change, so
    // the key exists on disk from construction on. A file that already has the key is left
    // untouched.
    if (file.findKey(kProductKey) == nullptr) {
        modify([](RegistryFile&) {});
    }
}

// During a batch, reads see a copy of the held file, not the disk.
RegistryFile SettingsStore::loadFile() const { return batch_ ? *batch_ : load(filePath_); }

void SettingsStore::saveFile(RegistryFile file) {
    // In a batch only the held copy changes; the disk changes at commit.
    if (batch_) {
        *batch_ = std::move(file);
    } else {
        save(filePath_, file);
    }
}

// Reads, changes and rewrites the file; every access leaves the product key behind.
void SettingsStore::modify(const std::function<void(RegistryFile&)>& change) {
    RegistryFile file = loadFile();
    // The key is ensured before the change, so even deleting a section leaves the product key.
    file.ensureKey(kProductKey);
    change(file);
    saveFile(std::move(file));
}

void SettingsStore::setValue(const std::string& section, RegValue value) {
    modify([&](RegistryFile& file) {
        RegistryFile::setValue(file.ensureKey(sectionPath(section)), std::move(value));
    });
}

void SettingsStore::beginBatch() {
    // A second begin keeps the open batch and its pending writes; a new batch starts from the file
    // as it is now.
    if (!batch_) {
        batch_ = std::make_shared<RegistryFile>(load(filePath_));
    }
}

void SettingsStore::commitBatch() {
    if (batch_) {
        const std::shared_ptr<RegistryFile> held = std::move(batch_);
        // Clearing batch_ before saving ends the batch even when save throws, so later calls go to
        // the file directly.
        batch_.reset();
        save(filePath_, *held);
    }
}

SettingsStore::SettingsStore() : SettingsStore(platform::settingsFilePath()) {}

std::string SettingsStore::readText(const std::string& section, const std::string& name,
                                    const std::string& def) const {
    return readString(loadFile(), section, name).value_or(def);
}

int SettingsStore::readNumber(const std::string& section, const std::string& name, int def) const {
    const auto text = readString(loadFile(), section, name);
    if (!text) {
        return def;
    }
    return parseInteger(*text).value_or(def);
}

bool SettingsStore::readFlag(const std::string& section, const std::string& name, bool def) const {
    // With def true, a missing value reads as 1 and gives true; stored "2" or "-1" also gives
    // true, and a non-number gives def.
    return readNumber(section, name, def ? 1 : 0) != 0;
}

std::optional<std::uint32_t> SettingsStore::readRaw(const std::string& section,
                                                    const std::string& name) const {
    const RegistryFile file = loadFile();
    const RegValue* value = findValue(file, section, name);
    // A string-typed value yields nullopt here, whereas readText throws on a wrong type.
    if (value == nullptr || value->type != RegType::Dword) {
        return std::nullopt;
    }
    return value->dword;
}

void SettingsStore::writeText(const std::string& section, const std::string& name,
                              const std::string& text) {
    setValue(section, stringValue(name, text));
}

void SettingsStore::writeNumber(const std::string& section, const std::string& name, int value) {
    setValue(section, stringValue(name, std::to_string(value)));
}

void SettingsStore::writeFlag(const std::string& section, const std::string& name, bool value) {
    setValue(section, stringValue(name, value ? "1" : "0"));
}

void SettingsStore::writeRaw(const std::string& section, const std::string& name,
                             std::uint32_t value) {
    RegValue raw;
    raw.name = name;
    raw.type = RegType::Dword;
    raw.dword = value;
    setValue(section, std::move(raw));
}

void SettingsStore::deleteSection(const std::string& section) {
    modify([&](RegistryFile& file) { file.removeKeyTree(sectionPath(section)); });
}

void SettingsStore::deleteAll() {
    // Unlike modify, this does not ensure the product key, so the key is gone afterwards until a
    // later store re-creates it.
    RegistryFile file = loadFile();
    file.removeKeyTree(kProductKey);
    saveFile(std::move(file));
}

std::string SettingsStore::read(const TextSetting& setting) const {
    // The program folder is only looked up (and created) when the default is needed.
    auto text = readString(loadFile(), setting.section, setting.name);
    return text ? std::move(*text) : defaultOf(setting);
}

int SettingsStore::read(const NumberSetting& setting) const {
    return readNumber(setting.section, setting.name, setting.def);
}

bool SettingsStore::read(const FlagSetting& setting) const {
    return readFlag(setting.section, setting.name, setting.def);
}

void SettingsStore::write(const TextSetting& setting, const std::string& text) {
    writeText(setting.section, setting.name, text);
}

void SettingsStore::write(const NumberSetting& setting, int value) {
    writeNumber(setting.section, setting.name, value);
}

void SettingsStore::write(const FlagSetting& setting, bool value) {
    writeFlag(setting.section, setting.name, value);
}

std::string defaultOf(const TextSetting& setting) {
    if (setting.defaultInProgramFolder) {
        // The folder text and def are joined with no separator added.
        return platform::programFolder() + setting.def;
    }
    return setting.def;
}

// Same whole-text rule as readNumber, but a failure throws with the name in the message instead of
// falling back to a default.
int toInteger(const std::string& text, const char* name) {
    if (const auto value = parseInteger(text)) {
        return *value;
    }
    throw SettingsError("'" + std::string(name) + "' は整数ではありません");
}

}  // namespace kasaneru
