// Installed fonts: the face-presence test that the settings record and the setup launcher run at
// start, and the program's one fontconfig configuration, which the glyph module's face lookup
// shares.
#pragma once

#include <functional>
#include <string>

// fontconfig's configuration type, opaque here (FcConfig).
struct _FcConfig;

namespace platform::font {

// Whether a font family of exactly this name is installed. The name is CP932; it is matched
// against every family name fontconfig knows for each installed font, localised names included
// ("ＭＳ ゴシック" as well as "MS Gothic"). Substitutes and aliases do not count: the answer is
// about the face itself. False for an empty name or one that is not valid CP932.
bool IsFaceInstalled(const std::string& cp932Family);

// Starts loading the configuration on a thread of its own (tens of milliseconds of reading
// fontconfig's files), so that the first font question at start-up finds it ready; that first
// use waits for the thread. Harmless to call twice.
void Preload();

// For the platform layer: runs `use` with the program's fontconfig configuration, under the lock
// that guards it (one configuration may not be used from two threads at once). The configuration
// is loaded at first use and destroyed when the program ends, and fontconfig's own state with it;
// nothing uses fontconfig's implicit default configuration. `use` gets null when fontconfig
// cannot load one.
void WithConfig(const std::function<void(_FcConfig*)>& use);

}  // namespace platform::font
