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

// Checks that every text line of the scripts below DEMO_DIR/scenario fits the window that shows it
// and its backlog row, as the game lays its letters out (see script_width.h); throws ListError
// naming every line that does not. Its own command: the game's font lookup and the generator's
// own fontconfig state do not share one process.
void CheckScriptWidths(const std::string& demoDir);

// Describes a generated file on out (see demo/README.md): an image's size and the pixels at the
// given "X,Y" points, a sound's format and levels, a movie's streams as a player decodes them.
// Returns false (with a message on out) when the file cannot be read.
bool Probe(const std::string& file, const std::vector<std::string>& points, std::ostream& out);

}  // namespace demogen
