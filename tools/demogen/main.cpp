// demogen: makes the demo game's placeholder resources from the list files in demo/.
//
//   demogen build DEMO_DIR OUT_DIR [--jobs N]   every resource the lists name, into OUT_DIR
//   demogen probe FILE [X,Y ...]                what a generated image, sound or movie holds
//   demogen widths DEMO_DIR                     that every script line fits its window
//
// Failures print one line to standard error and exit with 1; a wrong command line exits with 2.
#include "demogen/generate.h"
#include "demogen/list.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fputs("usage: demogen build DEMO_DIR OUT_DIR [--jobs N]\n"
               "       demogen probe FILE [X,Y ...]\n"
               "       demogen widths DEMO_DIR\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 3 && args[0] == "build") {
            demogen::BuildOptions options;
            options.demoDir = args[1];
            options.outDir = args[2];
            if (args.size() == 5 && args[3] == "--jobs") {
                options.jobs = std::atoi(args[4].c_str());
                if (options.jobs < 1) return Usage();
            } else if (args.size() != 3) {
                return Usage();
            }
            demogen::Build(options);
            return 0;
        }
        if (args.size() == 2 && args[0] == "widths") {
            demogen::CheckScriptWidths(args[1]);
            return 0;
        }
        if (args.size() >= 2 && args[0] == "probe") {
            std::vector<std::string> points(args.begin() + 2, args.end());
            return demogen::Probe(args[1], points, std::cout) ? 0 : 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return Usage();
}
