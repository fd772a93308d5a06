// Scripts for the tests of the script engine: a scenario archive built in a scratch folder from
// lines written in the test, loaded by an archive manager the fixture owns.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "io/PackedFileManager.h"
#include "io/io_test_support.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"

namespace script_test {

struct Script {
    std::string name;                // without folder or extension
    std::vector<std::string> lines;  // each ends with "\r\n" in the archive
};

class ScriptArchive {
public:
    explicit ScriptArchive(const std::vector<Script>& scripts) {
        std::vector<rpdpack::Entry> entries;
        for (const Script& script : scripts) {
            std::string text;
            for (const std::string& line : script.lines) text += line + "\r\n";
            entries.push_back({"scenario/" + platform::mbcs::ToLowerAscii(script.name) + ".quarn", iotest::Bytes(text)});
        }
        tmp_.Write("scenario.rpd", rpdpack::Build(entries));
        archives_.Load(tmp_.Engine() + "\\");
    }

private:
    iotest::TempDir tmp_;
    IO::PackedFileManager archives_;
};

}  // namespace script_test
