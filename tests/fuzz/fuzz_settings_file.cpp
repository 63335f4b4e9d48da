// Reads arbitrary bytes as a settings file, writes what it read and reads that again: the
// second reading must give exactly the values of the first, and writing it again the same text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry_file.h"

namespace {

using kasaneru::platform::RegistryFile;
using kasaneru::platform::RegType;
using kasaneru::platform::RegValue;

// Compares only the field that the value's type uses: two Dword values with different `text` still
// match. The final return is reached only for a type outside the four cases.
bool sameValue(const RegValue& a, const RegValue& b) {
    if (a.name != b.name || a.type != b.type) {
        return false;
    }
    switch (a.type) {
        case RegType::String:
        case RegType::ExpandString:
            return a.text == b.text;
        case RegType::Dword:
            return a.dword == b.dword;
        case RegType::Other:
            return a.rawData == b.rawData;
    }
    return false;
}

// Keys and values are compared by position, so reading the same entries back in another order
// counts as a change.
bool sameFile(const RegistryFile& a, const RegistryFile& b) {
    if (a.keys().size() != b.keys().size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.keys().size(); ++k) {
        const auto& ka = a.keys()[k];
        const auto& kb = b.keys()[k];
        if (ka.path != kb.path || ka.values.size() != kb.values.size()) {
            return false;
        }
        for (std::size_t v = 0; v < ka.values.size(); ++v) {
            if (!sameValue(ka.values[v], kb.values[v])) {
                return false;
            }
        }
    }
    return true;
}

// Prints the serialized text with the message, so the crash report shows what the first reading
// was written as.
[[noreturn]] void fail(const char* what, const std::string& written) {
    std::fprintf(stderr, "%s\n--- written ---\n%s\n", what, written.c_str());
    std::abort();
}

}  // namespace

// The first serialization may differ from the input. What must hold is that one write and read
// keeps every value, and that writing the reread file gives the same text again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const RegistryFile first = RegistryFile::parse(input);
    const std::string written = first.serialize();
    const RegistryFile second = RegistryFile::parse(written);
    if (!sameFile(first, second)) {
        fail("values changed by writing and reading again", written);
    }
    if (second.serialize() != written) {
        fail("writing the file again gave another text", written);
    }
    return 0;
}
