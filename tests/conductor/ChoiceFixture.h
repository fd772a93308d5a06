// The conductor's host with what the choice and touch states use beyond it: an effect manager
// that runs its effects after the screen as the engine does, and the bell, choice, touch and click
// sounds in the sound archive. A screen frame updates the screen's objects (the decline button
// among them), then the conductor, then the effects.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundFixture.h"
#include "conductor/ConductorFixture.h"
#include "drawing/TextureBoard.h"
#include "effect/EffectManager.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"

namespace conductortest {

class ChoiceTest : public ConductorTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::vector<rpdpack::Entry> sounds;
        for (const char* key : {"Ｓ_se_003", "Ｓ_se_009", "Ｓ_se_010", "Ｓ_se_014"}) {
            sounds.push_back({std::string("sound/se/") + platform::mbcs::ToLowerAscii(key) + ".ogg",
                              soundtest::CachedOgg(1, 8000, 400)});
        }
        const std::filesystem::path archive = folder / "Resource" / "sound.rpd";
        std::filesystem::remove(archive);
        const std::vector<std::uint8_t> image = rpdpack::Build(sounds);
        {
            std::ofstream out(archive, std::ios::binary);
            out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        }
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
        conductor->state = id;
        conductor->GetState(id)->Enter(&screen);
    }
    static std::int32_t Colour(const Drawing::TextureBoard* board) {
        return board && board->vertex ? board->vertex->colour : 0;
    }

    std::unique_ptr<Effect::EffectManager> effects;
};

}  // namespace conductortest
