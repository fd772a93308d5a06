// The translation between SDL's scancodes and the engine's key codes (platform::input::key), for
// the platform modules that meet SDL's key events. Nothing above src/platform/ sees SDL numbers.
#pragma once

namespace platform::keymap {

// The key code of an SDL scancode; 0 for keys that have none.
int FromSdl(int sdlScancode);
// The SDL scancode of a key code (the first one, where two keys share a code); 0 for none.
int ToSdl(int code);

}  // namespace platform::keymap
