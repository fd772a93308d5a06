// The keyless byte inversion of the resource archives and the save files: every byte b becomes
// 255 - b. Scrambling and unscrambling are the same operation.
#pragma once

#include <cstddef>
#include <string>

// Inverts every byte of the block, and no byte outside it.
void InvertBytes(void* data, std::size_t length);

// Inverts every byte of a file in place. The result goes to a temporary file in the same folder
// that is flushed and renamed over the original, so a failure or a crash leaves either the old
// file or the new one, never a half-written one. False when the file cannot be read (nothing
// happens) or the new contents cannot be written (the file is left as it was).
bool InvertFile(const std::string& path);
