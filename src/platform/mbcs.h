// Code page 932 (Shift-JIS) text handling. Every narrow string in the engine holds CP932 bytes;
// trail bytes of double-byte characters can be 0x5C ('\\') or letters, so every scan here is
// lead-byte aware. Conversion to and from Unicode happens only at the edges of the program.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::mbcs {

// 0x81-0x9F and 0xE0-0xFC.
bool IsLeadByte(unsigned char byte);

// Bytes taken by the character that starts at s[pos]: 2 for a lead byte followed by a trail
// byte, else 1 (a lone lead byte at the end counts as one byte, so no scan runs past the end).
std::size_t CharLength(std::string_view s, std::size_t pos);

// Calls f(pos, length) for each character in order.
template <class F>
void ForEachChar(std::string_view s, F&& f) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = CharLength(s, i);
        f(i, n);
        i += n;
    }
}

// Number of characters (double-byte characters count once).
std::size_t CharCount(std::string_view s);

// Lower-cases single-byte A-Z only; double-byte characters are copied unchanged.
std::string ToLowerAscii(std::string_view s);

// Replaces every single-byte '\\' by '/', leaving trail bytes alone.
std::string BackslashToSlash(std::string_view s);

// Lead-byte-aware searches; npos when absent. A match never starts on a trail byte.
std::size_t Find(std::string_view s, std::string_view needle, std::size_t from = 0);
std::size_t FindChar(std::string_view s, char c, std::size_t from = 0);
std::size_t FindLastChar(std::string_view s, char c);

// Conversions through iconv. nullopt when the input holds bytes or characters that the target
// cannot represent: unmappable text is reported, never passed on as broken bytes.
std::optional<std::string> ToUtf8(std::string_view cp932);
std::optional<std::string> FromUtf8(std::string_view utf8);
std::optional<std::u32string> ToUtf32(std::string_view cp932);

// Typed text and outside names: characters CP932 cannot hold are replaced by `replacement`
// (or dropped when it is empty); invalid UTF-8 sequences are treated the same way.
std::string FromUtf8Replacing(std::string_view utf8, std::string_view replacement);

}  // namespace platform::mbcs
