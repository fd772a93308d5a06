// Writes small movie files for the movie tests.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

struct MovieParams {
    int width = 64;
    int height = 48;
    int frames = 10;
    int fps = 25;
    bool audio = true;
    // "mpeg": MPEG-1 video and MPEG audio layer II in a program stream;
    // "avi": MPEG-4 part 2 video and 16-bit PCM; "mkv": MPEG-4 part 2 video and MPEG audio layer
    // II in Matroska, as the demo's movies are written.
    std::string container = "mpeg";
};

// Each frame is the top half red and the bottom half blue, with a green level of 20 x the frame
// number across the whole picture, so a test can tell frames and orientation apart. Returns
// false when the file could not be written. The path is a disk path.
bool EncodeMovie(const std::string& path, const MovieParams& params);

}  // namespace testsupport
