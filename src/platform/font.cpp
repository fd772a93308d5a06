#include "platform/font.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

#include "platform/mbcs.h"

namespace platform::font {

namespace {

// The process's font configuration, built at first use and released at exit. Building it is not
// safe to race, and neither is using one FcConfig from two threads, so every use holds the lock.
std::mutex fontconfigMutex;

class Config {
public:
    FcConfig* Get() {
        if (!config_) config_ = FcInitLoadConfigAndFonts();
        return config_;
    }
    ~Config() {
        if (config_) FcConfigDestroy(config_);
    }

private:
    FcConfig* config_ = nullptr;
};
Config config;

}  // namespace

bool IsFaceInstalled(const std::string& cp932Family) {
    if (cp932Family.empty()) return false;
    std::optional<std::string> family = mbcs::ToUtf8(cp932Family);
    if (!family) return false;

    std::lock_guard<std::mutex> lock(fontconfigMutex);
    // Listing (unlike matching) applies no aliases or substitutions, so every family name below
    // belongs to a font that is really installed. Each font lists all its family names, the
    // localised ones among them.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcConfig* fc = config.Get();
    FcFontSet* fonts = fc && pattern && objects ? FcFontList(fc, pattern, objects) : nullptr;
    bool found = false;
    if (fonts) {
        for (int i = 0; i < fonts->nfont && !found; ++i) {
            FcChar8* name = nullptr;
            for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k) {
                if (*family == reinterpret_cast<const char*>(name)) {
                    found = true;
                    break;
                }
            }
        }
        FcFontSetDestroy(fonts);
    }
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    return found;
}

}  // namespace platform::font
