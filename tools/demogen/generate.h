// Builds the demo game's resource tree from the list files, and probes what it made.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace demogen {

struct BuildOptions {
    std::string demoDir;  // holds lists/*.txt, scenario/ and the sources that from= names
    std::string outDir;   // receives texture/, object/, scenario/, sound/ (one archive each) and Movie/
    int jobs = 0;         // 0: as many as the machine has, up to 8
};

// Makes every resource the lists name. Throws ListError (a mistake in a list, with its place)
// or std::runtime_error. The output folder is emptied first; a folder that holds files but was
// not made by this tool is refused rather than emptied.
void Build(const BuildOptions& options);

// Describes a generated file on out (see demo/README.md): an image's size and the pixels at the
// given "X,Y" points, a sound's format and levels, a movie's streams as a player decodes them.
// Returns false (with a message on out) when the file cannot be read.
bool Probe(const std::string& file, const std::vector<std::string>& points, std::ostream& out);

}  // namespace demogen
