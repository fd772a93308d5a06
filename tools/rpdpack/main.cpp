// rpdpack: packs a folder into a resource archive, lists an archive, prints one entry.
//
//   rpdpack pack OUT.rpd DIR     every file below DIR becomes the entry <key>/<relative path>
//   rpdpack list X.rpd           one line per record: name (UTF-8), a tab, the size in bytes
//   rpdpack cat X.rpd NAME       the entry's bytes, inverted back, to standard output
//
// Failures print one line to standard error and exit with 1; a wrong command line exits with 2.
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fputs("usage: rpdpack pack OUT.rpd DIR\n"
               "       rpdpack list X.rpd\n"
               "       rpdpack cat X.rpd NAME\n",
               stderr);
    return 2;
}

std::string Hex(const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        out += hex;
    }
    return out;
}

// Names are stored in CP932; a character that does not convert (a foreign archive) and a
// control character (a tab or line feed would break the listing's lines, an escape sequence
// would reach the terminal) are shown as \xNN, so the listing stays readable and unambiguous.
std::string NameForDisplay(const std::string& cp932) {
    std::string out;
    platform::mbcs::ForEachChar(cp932, [&](std::size_t i, std::size_t n) {
        std::string ch = cp932.substr(i, n);
        unsigned char first = static_cast<unsigned char>(ch[0]);
        if (n == 1 && (first < 0x20 || first == 0x7F)) {
            out += Hex(ch);
        } else if (auto u = platform::mbcs::ToUtf8(ch)) {
            out += *u;
        } else {
            out += Hex(ch);
        }
    });
    return out;
}

struct OpenArchive {
    std::ifstream in;
    std::vector<rpdpack::Record> records;
};

void Open(const std::string& path, OpenArchive& a) {
    // Only a regular file: opening a FIFO or a device would block or read for ever.
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (ec) throw std::runtime_error("rpdpack: cannot open " + path + ": " + ec.message());
    if (!fs::is_regular_file(status)) throw std::runtime_error("rpdpack: not a regular file: " + path);
    std::uintmax_t size = fs::file_size(path, ec);
    a.in.open(path, std::ios::binary);
    if (ec || !a.in) throw std::runtime_error("rpdpack: cannot open " + path);
    a.records = rpdpack::ReadIndex(a.in, size);
}

int Pack(const std::string& out, const std::string& dir) {
    std::string key = rpdpack::ArchiveKey(out);
    std::error_code ec;
    fs::path outAbs = fs::weakly_canonical(fs::absolute(out), ec);
    fs::path dirAbs = fs::weakly_canonical(fs::absolute(dir), ec);
    auto rel = outAbs.lexically_relative(dirAbs);
    if (!rel.empty() && *rel.begin() != "..")
        throw std::invalid_argument("rpdpack: the archive cannot be written inside the folder it packs");
    rpdpack::WriteArchive(out, rpdpack::CollectFolder(dir, key));
    return 0;
}

int List(const std::string& path) {
    OpenArchive a;
    Open(path, a);
    for (const rpdpack::Record& r : a.records) std::cout << NameForDisplay(r.name) << '\t' << r.size << '\n';
    std::cout.flush();
    return std::cout ? 0 : 1;
}

int Cat(const std::string& path, const std::string& nameUtf8) {
    std::optional<std::string> name = platform::mbcs::FromUtf8(nameUtf8);
    if (!name) throw std::invalid_argument("rpdpack: the name cannot be held in code page 932: " + nameUtf8);
    OpenArchive a;
    Open(path, a);
    // The stored name first; otherwise the form the game's lookup would search for. The first
    // record of a name wins, as it does in the game.
    const rpdpack::Record* found = nullptr;
    for (const std::string& wanted : {*name, rpdpack::LookupName(*name)}) {
        for (const rpdpack::Record& r : a.records) {
            if (r.name == wanted) {
                found = &r;
                break;
            }
        }
        if (found) break;
    }
    if (!found) throw std::runtime_error("rpdpack: no entry " + nameUtf8 + " in " + path);
    if (found->size == 0) return 0;
    std::vector<char> data(found->size);
    a.in.clear();
    a.in.seekg(static_cast<std::streamoff>(found->offset));
    if (!a.in.read(data.data(), static_cast<std::streamsize>(data.size())))
        throw std::runtime_error("rpdpack: cannot read the entry " + nameUtf8);
    for (char& c : data) c = static_cast<char>(~c);
    if (std::fwrite(data.data(), 1, data.size(), stdout) != data.size() || std::fflush(stdout) != 0)
        throw std::runtime_error("rpdpack: cannot write to standard output");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "pack") return Pack(args[1], args[2]);
        if (args.size() == 2 && args[0] == "list") return List(args[1]);
        if (args.size() == 3 && args[0] == "cat") return Cat(args[1], args[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return Usage();
}
