// Hooks that let the end-to-end tests drive the real program. The game reads no options; only
// these hooks look at the environment, once, at start-up:
//
//   HLC_TEST_QUIT_AFTER_FRAMES=N   after the N-th completed frame the program answers yes to the
//                                  quit question itself, so it closes through the normal path.
//   HLC_TEST_REPORT=1              prints "HLC: running (presenting: MODE)" after the first
//                                  completed frame (MODE: gfx::Device::WindowKeepMode),
//                                  "HLC: screen NAME" after the first frame of each new current
//                                  screen (NAME its class, "Scenes::TitleScene"), and
//                                  "HLC: N frames" when the engine has shut down, on stdout.
//   HLC_TEST_FIRST_FRAME_PNG=PATH  saves the picture of the first completed frame (the back
//                                  buffer as it was presented) as a PNG file at PATH.
//
// Without them set the hooks do nothing.
#pragma once

#include <cstdint>

namespace Scenes {
class Scene;
}

namespace App::TestHooks {

// Reads the environment (called once by the application at start-up).
void Configure();
// Called by the view after each completed frame with the screen then current (may be null);
// returns true when the program should quit now.
bool FrameCompleted(std::uint64_t framesCompleted, const Scenes::Scene* current = nullptr);
// Called by the application once the engine has shut down.
void ProgramEnded(std::uint64_t framesCompleted);

}  // namespace App::TestHooks
