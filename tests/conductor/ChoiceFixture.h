// The conductor's host with what the choice and touch states use beyond it: an effect manager
// that runs its effects after the screen as the engine does; the text-box sheet at its full size,
// the bell's pictures and the sparkle sheets in the texture archive; the bell, choice, touch and
// click sounds in the sound archive. A screen frame updates the screen's objects (the decline
// button among them), then the conductor, then the effects.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundFixture.h"
#include "conductor/ConductorFixture.h"
#include "drawing/TextureBoard.h"
#include "effect/EffectManager.h"
#include "control/ControlFixture.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"

namespace conductortest {

class ChoiceTest : public ConductorTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::vector<rpdpack::Entry> textures = {{"texture/adv/adv_a00.png", Png(1024, 1024)}};
        for (int i = 0; i < 20; ++i) {
            char entry[40];
            std::snprintf(entry, sizeof entry, "texture/adv/suzu0_%02d.png", i);
            textures.push_back({entry, Png(216, 456)});
        }
        for (const char* sheet : {"mouse_00.png", "pink.png", "yellow.png"}) {
            textures.push_back({std::string("texture/effect/キラキラ/") + sheet, Png(448, 128)});
        }
        WriteArchive("texture.rpd", textures);
        std::vector<rpdpack::Entry> sounds;
        for (const char* key : {"Ｓ_se_003", "Ｓ_se_009", "Ｓ_se_010", "Ｓ_se_014"}) {
            sounds.push_back({std::string("sound/se/") + platform::mbcs::ToLowerAscii(key) + ".ogg",
                              soundtest::CachedOgg(1, 8000, 400)});
        }
        WriteArchive("sound.rpd", sounds);
        Scripts({});  // reloads the archives
        effects = std::make_unique<Effect::EffectManager>();
    }
    void TearDown() override {
        // The states take their sparkles out of the manager when the conductor goes.
        conductor.reset();
        effects.reset();
        ConductorTest::TearDown();
    }

    void ScreenFrame() {
        Frame([&] {
            objects->UpdateAll();
            conductor->Update();
            effects->UpdateEffects();
        });
    }
    // What the conductor does when a command returns the state's number.
    void EnterState(int id) {
        conductor->SetStateId(id);
        conductor->GetState(id)->Enter(&screen);
    }
    static std::int32_t Colour(const Drawing::TextureBoard* board) {
        return board && board->vertex ? board->vertex->colour : 0;
    }

    std::unique_ptr<Effect::EffectManager> effects;

private:
    // A picture in the controls' sheet pattern (every 8 x 8 block its own colour), made once.
    static const std::vector<std::uint8_t>& Png(int width, int height) {
        static std::map<std::pair<int, int>, std::vector<std::uint8_t>> cache;
        std::vector<std::uint8_t>& png = cache[{width, height}];
        if (png.empty()) {
            std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height * 4);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t argb = controltest::SheetTexel(x, y);
                    std::uint8_t* p = &texels[(static_cast<std::size_t>(y) * width + x) * 4];
                    p[0] = argb & 0xFF;
                    p[1] = (argb >> 8) & 0xFF;
                    p[2] = (argb >> 16) & 0xFF;
                    p[3] = argb >> 24;
                }
            png = *platform::image::EncodePng(texels.data(), width, height, width * 4);
        }
        return png;
    }
    // Replaces the shared archive of that name with one of this test's own.
    void WriteArchive(const char* name, const std::vector<rpdpack::Entry>& entries) {
        const std::filesystem::path archive = folder / "Resource" / name;
        std::filesystem::remove(archive);
        const std::vector<std::uint8_t> image = rpdpack::Build(entries);
        std::ofstream out(archive, std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
};

}  // namespace conductortest
