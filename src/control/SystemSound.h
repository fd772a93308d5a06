// System sound effects on the sound-effect channel (channel 1), the key also being the file name.
#pragma once

#include <string>

namespace Control::SystemSound {

// From its start: stopped and rewound when loaded, loaded when not, then played.
void Play(const std::string& key);
// From its start even while it plays: stopped, unloaded, loaded again and played.
void Restart(const std::string& key);

}  // namespace Control::SystemSound
