// Letters, text objects and controls on the real drawing path, with the real input manager fed
// by platform input events, a cursor decorator, a manual clock, sound-effect files and the
// screens' sheets in a texture archive.
//
// A frame of a test is Frame(update): the input that arrived since the previous frame becomes
// this frame's snapshot (and a poll runs, as the input ticker does between frames), the pointer
// shape falls back to the arrow, update runs, and the clock moves on by one 16 ms tick.
//
//     PointAt(420, 310);
//     Click();
//     Frame([&] { button.Update(); });   // the click is seen in this frame
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "input/InputManager.h"
#include "input/MouseDecorater.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "parts/Resources.h"
#include "platform/clock.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/timer.h"
#include "support/gl_fixture.h"

namespace controltest {

// Sheet texel at (x, y): every 8 x 8 block has its own colour, so a cut cell can be told by its
// colour. Opaque.
inline std::uint32_t SheetTexel(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>((x / 8) & 0xFF) << 16 |
           static_cast<std::uint32_t>((y / 8) & 0xFF) << 8 | 0x40u;
}

// A PNG of the given size filled with SheetTexel, for a sheet of a test's own archive.
std::vector<std::uint8_t> SheetPng(int width, int height);

// The sheets the objects cut, in the texture archive.
struct Sheet {
    const char* entry;
    int width;
    int height;
};
inline const Sheet kSheets[] = {
    {"texture/ui/dialog_a.png", 640, 360},
    {"texture/config/config_a00.png", 1024, 176},
    {"texture/inputname/name_00a.png", 512, 352},
    {"texture/adv/adv_a00.png", 960, 784},
    {"texture/test/sheet.png", 256, 256},
    {"texture/saveload/save_load_a00.png", 512, 512},
};

// The system sound effects in the sound archive.
inline const char* const kSoundEffects[] = {"Ｓ_se_003", "Ｓ_se_004", "Ｓ_se_016"};

// The program path of a game tree whose resource folder holds the two archives, written once
// per test program.
const std::string& ProgramPath();

// A fresh game tree of a test's own in the temporary folder ("bin" and "Resource", the folder
// name beginning with prefix), whose named archives are links to those of ProgramPath's tree.
// Replace a linked archive by a new file, never by writing through it: the others share it.
// Empty when the folder cannot be made.
std::filesystem::path MakeGameTree(const std::string& prefix, std::initializer_list<const char*> sharedArchives);

class ControlTest : public gltest::GlFixture {
protected:
    static constexpr platform::clock::Millis kTick = 16;
    // The archive path of the 256 x 256 test sheet.
    std::string testSheet;

    void SetUp() override;
    void TearDown() override;

    void PointAt(int x, int y) { platform::input::PointerEvent(x, y); }
    // A left click (press and release) before the next frame.
    void Click();
    void RightClick();
    void Hold() { platform::input::ButtonEvent(platform::input::Button::Left, true); }
    void Release() { platform::input::ButtonEvent(platform::input::Button::Left, false); }
    // Wheel movement seen by the next frame (it turns between that frame's snapshot and update).
    void Wheel(int notches) { pendingWheel += notches; }
    void Frame(const std::function<void()>& update);
    int Cursor() const { return cursor->GetRequestedType(); }

    // Whether a sound effect is loaded and playing, and its play position.
    bool SoundPlaying(const std::string& key);
    std::uint32_t SoundPosition(const std::string& key);

    platform::clock::ScopedManualClock clock{1000};
    int pendingWheel = 0;
    Input::InputManager* input = nullptr;
    Input::MouseDecorater* cursor = nullptr;
    std::unique_ptr<IO::FileManager> files;
    std::unique_ptr<IO::PackedFileManager> archives;

    // Sound: an output device rendered by hand and a timer ticked by hand.
    std::unique_ptr<platform::audio::ScopedManualDevice> soundDevice;
    std::unique_ptr<platform::ScopedManualTimers> soundTimers;
    std::unique_ptr<Audio::SoundManager> soundManager;
};

}  // namespace controltest
