// What the game-state managers need of the rest of the engine, given to them by the composition
// root: unlock banners drawn as boards, and scripts read as lines for the already-read record.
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

}  // namespace Scenes::GameStateWiring
