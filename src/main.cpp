// The game program's entry. Until the shell stands it reports the demo game it was built with.
#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/mbcs.h"

int main() {
    std::string program = platform::files::ProgramPath();
    std::size_t slash = program.rfind('/');
    std::string bin = program.substr(0, slash);
    std::string resource = bin.substr(0, bin.rfind('/')) + "/Resource";
    std::printf("HLC: built %s\n", program.c_str());
    for (const std::string& name : platform::files::ListBySuffix(resource, ".rpd")) {
        auto size = platform::files::FileSize(resource + "/" + name);
        std::printf("  archive %s/%s (%llu bytes)\n", resource.c_str(),
                    platform::mbcs::ToUtf8(name).value_or("?").c_str(),
                    static_cast<unsigned long long>(size.value_or(0)));
    }
    return 0;
}
