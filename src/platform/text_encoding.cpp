#include "platform/text_encoding.h"

#include <iconv.h>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace kasaneru::platform {
namespace {

constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";  // U+FFFD

// One conversion descriptor per call: no shared state between callers.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            // Without the converter every file would come out garbled; say so instead.
            throw std::system_error(errno, std::generic_category(),
                                    std::string("iconv_open ") + from + " -> " + to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in` and appends the result to `out` as far as it can. Returns 0 when everything
    // was converted, or EILSEQ / EINVAL with `in` left at the offending byte.
    int convert(std::string_view& in, std::string& out) {
        // A fixed buffer keeps each call cheap, however many bad bytes the input holds.
        std::array<char, 16384> buffer;
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char* dst = buffer.data();
            std::size_t dstLeft = buffer.size();
            const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            const int error = errno;
            out.append(buffer.data(), buffer.size() - dstLeft);
            in.remove_prefix(in.size() - srcLeft);
            if (rc != static_cast<std::size_t>(-1)) {
                return 0;
            }
            if (error != E2BIG) {
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
                return error;
            }
        }
        return 0;
    }

private:
    iconv_t cd_;
};

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Checks the sequence at the start of `s` (not empty). Returns its length when it is valid UTF-8,
// or 0 and sets `broken` to the number of bytes one replacement character stands for: the lead
// byte and the continuation bytes that could still have belonged to it. Overlong forms,
// surrogates and code points above U+10FFFF are invalid.
std::size_t checkSequence(std::string_view s, std::size_t& broken) {
    const auto c0 = static_cast<unsigned char>(s[0]);
    broken = 1;
    if (c0 < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c0 >= 0xC2 && c0 <= 0xDF) {
        length = 2;
    } else if (c0 >= 0xE0 && c0 <= 0xEF) {
        length = 3;
        low = c0 == 0xE0 ? 0xA0 : 0x80;
        high = c0 == 0xED ? 0x9F : 0xBF;
    } else if (c0 >= 0xF0 && c0 <= 0xF4) {
        length = 4;
        low = c0 == 0xF0 ? 0x90 : 0x80;
        high = c0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (s.size() < 2) {
        return 0;
    }
    const auto c1 = static_cast<unsigned char>(s[1]);
    if (c1 < low || c1 > high) {
        return 0;
    }
    std::size_t n = 2;
    while (n < length && n < s.size() && isContinuation(static_cast<unsigned char>(s[n]))) {
        ++n;
    }
    if (n == length) {
        return length;
    }
    broken = n;
    return 0;
}

}  // namespace

std::string cp932ToUtf8(std::string_view bytes) {
    Converter converter("UTF-8", "CP932");
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    while (converter.convert(bytes, out) != 0) {
        // An undecodable byte, or a lead byte cut off at the end: mark it and go on with the
        // next byte, which may well start a valid character.
        out += kReplacementChar;
        bytes.remove_prefix(1);
    }
    return out;
}

std::string utf8ToCp932(std::string_view text) {
    Converter converter("CP932", "UTF-8");
    std::string out;
    out.reserve(text.size());
    while (converter.convert(text, out) != 0) {
        // Either a character CP932 lacks or broken UTF-8: one "?" for the whole sequence.
        std::size_t broken = 0;
        const std::size_t valid = checkSequence(text, broken);
        out += '?';
        text.remove_prefix(valid != 0 ? valid : broken);
    }
    return out;
}

std::string sanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t runStart = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t broken = 0;
        const std::size_t valid = checkSequence(text.substr(pos), broken);
        if (valid != 0) {
            pos += valid;
            continue;
        }
        out.append(text.substr(runStart, pos - runStart));
        out += kReplacementChar;
        pos += broken;
        runStart = pos;
    }
    out.append(text.substr(runStart));
    return out;
}

}  // namespace kasaneru::platform
