// What the game-state managers need of the rest of the engine, given to them by the composition
// root: unlock banners drawn as boards, scripts read as lines for the already-read record, and
// the settings' volumes set on the sound manager.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "variable/AchievementManager.h"

namespace Scenes::GameStateWiring {

// A board of the picture's own size for a path below the texture folder ("Adv\....png"); null
// when the picture is missing from the archives.
std::unique_ptr<Variable::AchievementManager::BannerBoard> MakeBannerBoard(const std::string& texturePath);

// The lines of a script of the scenario folder, as the scenario parser counts them; false when
// it cannot be opened.
bool ReadScriptLines(const std::string& scenario, std::vector<std::string>& lines);

// The music, effect and voice channel volumes of the sound manager, when it exists.
void SetChannelVolumes(double bgm, double se, double voice);

}  // namespace Scenes::GameStateWiring
