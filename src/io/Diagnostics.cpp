#include "io/Diagnostics.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "platform/mbcs.h"

namespace IO::Diagnostics {

namespace {

struct State {
    std::mutex mutex;
    std::set<std::pair<std::string, std::string>> said;
    std::map<std::string, int> lines;
    std::function<void(const std::string&)> sink;
};

State& Get() {
    static State state;
    return state;
}

void PutHex(std::string& out, unsigned char c) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += hex;
}

// Bytes that do not convert (a damaged name) and control characters (an escape sequence must not
// reach the terminal) are shown as \xNN rather than passed on.
std::string Printable(const std::string& cp932) {
    std::optional<std::string> utf8 = platform::mbcs::ToUtf8(cp932);
    std::string out;
    for (unsigned char c : utf8 ? *utf8 : cp932) {
        bool control = c < 0x20 || c == 0x7F;
        if (control || (!utf8 && c >= 0x80)) {
            PutHex(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A source that is a path is shown as the disk path: "/" for the engine's "\\" (lead-byte aware)
// and one separator where a folder and a name both brought one.
std::string DiskForm(const std::string& source) {
    if (source.find_first_of("\\/") == std::string::npos) return source;
    const std::string slashed = platform::mbcs::BackslashToSlash(source);
    std::string out;
    out.reserve(slashed.size());
    for (char c : slashed) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    return out;
}

}  // namespace

void Report(const std::string& source, const std::string& message) {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.mutex);
    int& used = s.lines[source];
    if (used > kLinesPerSource) return;
    if (!s.said.emplace(source, message).second) return;
    std::string line = "HLC: " + Printable(DiskForm(source)) + ": ";
    line += ++used > kLinesPerSource ? std::string("further problems are not shown") : Printable(message);
    if (s.sink) {
        s.sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void SetSink(std::function<void(const std::string&)> sink) {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
    s.said.clear();
    s.lines.clear();
}

}  // namespace IO::Diagnostics
