// Installed fonts. For now only the face-presence test that the settings record and the setup
// launcher run at start.
#pragma once

#include <string>

namespace platform::font {

// Whether a font family of exactly this name is installed. The name is CP932; it is matched
// against every family name fontconfig knows for each installed font, localised names included
// ("ＭＳ ゴシック" as well as "MS Gothic"). Substitutes and aliases do not count: the answer is
// about the face itself. False for an empty name or one that is not valid CP932.
bool IsFaceInstalled(const std::string& cp932Family);

}  // namespace platform::font
