/*
 * Walks CP932 text one character at a time and converts it to and from Unicode with iconv. The
 * scans step by CharLength, so a trail byte that looks like a letter or a backslash is not taken
 * for one. Conversions go through Convert, which borrows the calling thread's descriptor from
 * Open, reset before each use. The strict ones pass no replacement and fail at the first bad
 * sequence, while FromUtf8Replacing substitutes and carries on.
 */
#include "platform/mbcs.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform::mbcs {

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Does not check that the second byte is a valid trail byte. Inside the text the result is at
// least 1, which keeps the scanning loops moving; 0 means pos is at or past the end.
std::size_t CharLength(std::string_view s, std::size_t pos) {
    if (pos >= s.size()) return 0;
    if (IsLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size()) return 2;
    return 1;
}

std::size_t CharCount(std::string_view s) {
    std::size_t n = 0;
    ForEachChar(s, [&](std::size_t, std::size_t) { ++n; });
    return n;
}

std::string ToLowerAscii(std::string_view s) {
    std::string out(s);
    ForEachChar(s, [&](std::size_t i, std::size_t n) {
        // Without n == 1 the pair 0x83 0x41 would have its trail byte, an 'A' in ASCII, changed to
        // 0x61 and become another character.
        if (n == 1 && out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
    });
    return out;
}

std::string BackslashToSlash(std::string_view s) {
    std::string out(s);
    ForEachChar(s, [&](std::size_t i, std::size_t n) {
        if (n == 1 && out[i] == '\\') out[i] = '/';
    });
    return out;
}

std::size_t Find(std::string_view s, std::string_view needle, std::size_t from) {
    if (needle.empty()) return from <= s.size() ? from : std::string_view::npos;
    // Starts at 0 even when from is larger, because only a walk from the beginning tells lead
    // bytes from trail bytes. In 0x83 0x5C 0x5C a search for a backslash from 1 steps over the
    // pair and returns 2.
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) {
        if (i >= from && s.compare(i, needle.size(), needle) == 0) return i;
    }
    return std::string_view::npos;
}

std::size_t FindChar(std::string_view s, char c, std::size_t from) {
    return Find(s, std::string_view(&c, 1), from);
}

std::size_t FindLastChar(std::string_view s, char c) {
    std::size_t found = std::string_view::npos;
    ForEachChar(s, [&](std::size_t i, std::size_t n) {
        if (n == 1 && s[i] == c) found = i;
    });
    return found;
}

namespace {

// One descriptor per direction and thread: opening iconv costs far more than a short conversion,
// and paths and letters are converted all the time.
struct Descriptor {
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    Descriptor(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Descriptor() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
};

enum class Direction { Cp932ToUtf8, Utf8ToCp932, Cp932ToUtf32 };

iconv_t Open(Direction direction) {
    // All three are opened on a thread's first call and closed when the thread ends, so callers
    // must not close what they get. A descriptor carries conversion state, hence one set per
    // thread.
    thread_local Descriptor toUtf8("UTF-8", "CP932");
    thread_local Descriptor fromUtf8("CP932", "UTF-8");
    thread_local Descriptor toUtf32("UTF-32LE", "CP932");
    iconv_t cd = direction == Direction::Cp932ToUtf8   ? toUtf8.cd
                 : direction == Direction::Utf8ToCp932 ? fromUtf8.cd
                                                       : toUtf32.cd;
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv(cd, nullptr, nullptr, nullptr, nullptr);  // initial state
    return cd;
}

// Converts with iconv; on an unmappable or invalid sequence either fails (replacement == nullptr)
// or emits the replacement and skips one input character.
bool Convert(Direction direction, std::string_view in, std::string& out,
             const std::string_view* replacement, std::size_t inputCharLength(std::string_view, std::size_t)) {
    iconv_t cd = Open(direction);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.clear();
    // Sized for the widest case, one input byte becoming four bytes of UTF-32: 10 bytes of input
    // get a 56-byte buffer.
    std::vector<char> buf(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = buf.data();
        std::size_t dstLeft = buf.size();
        std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), dst - buf.data());
        if (r != static_cast<std::size_t>(-1)) break;
        // The buffer was full. Its content is already in out and src has moved on, so the next
        // round continues from there.
        if (errno == E2BIG) continue;
        if (!replacement) { ok = false; break; }
        out.append(*replacement);
        // iconv leaves src at the sequence it rejected, so the length is measured there by the
        // rules of the source encoding. It never exceeds srcLeft, and the minimum of 1 below keeps
        // the loop from standing still.
        std::size_t skip = inputCharLength(std::string_view(src, srcLeft), 0);
        if (skip == 0) skip = 1;
        src += skip;
        srcLeft -= skip;
    }
    if (ok) {  // flush any shift state
        char* dst = buf.data();
        std::size_t dstLeft = buf.size();
        iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf.data(), dst - buf.data());
    }
    return ok;
}

std::size_t Utf8CharLength(std::string_view s, std::size_t pos) {
    if (pos >= s.size()) return 0;
    unsigned char b = static_cast<unsigned char>(s[pos]);
    // Length promised by the first byte; a stray continuation byte or an impossible first byte
    // counts as 1. For 0xE3 0x81 0x41 the promise is 3, but the loop stops at 0x41 and 2 is
    // returned.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    std::size_t i = 1;
    while (i < n && pos + i < s.size() && (static_cast<unsigned char>(s[pos + i]) & 0xC0) == 0x80) ++i;
    return i;  // a broken sequence is skipped up to its first non-continuation byte
}

}  // namespace

std::optional<std::string> ToUtf8(std::string_view cp932) {
    std::string out;
    if (!Convert(Direction::Cp932ToUtf8, cp932, out, nullptr, CharLength)) return std::nullopt;
    return out;
}

std::optional<std::string> FromUtf8(std::string_view utf8) {
    std::string out;
    if (!Convert(Direction::Utf8ToCp932, utf8, out, nullptr, Utf8CharLength)) return std::nullopt;
    return out;
}

std::optional<std::u32string> ToUtf32(std::string_view cp932) {
    std::string bytes;
    if (!Convert(Direction::Cp932ToUtf32, cp932, bytes, nullptr, CharLength)) return std::nullopt;
    std::u32string out(bytes.size() / 4, U'\0');
    // Copies the UTF-32LE bytes as they are, which relies on a little-endian machine: 41 00 00 00
    // becomes U+0041.
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

std::string FromUtf8Replacing(std::string_view utf8, std::string_view replacement) {
    std::string out;
    // With a replacement given, Convert fails only when the descriptor could not be opened, and
    // the result is then empty. The replacement is appended unconverted, so it must already be
    // CP932.
    Convert(Direction::Utf8ToCp932, utf8, out, &replacement, Utf8CharLength);
    return out;
}

}  // namespace platform::mbcs
