#include "platform/font.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <thread>

#include "platform/mbcs.h"

namespace platform::font {

namespace {

// The process's font configuration, built at first use and released at exit. Building it is not
// safe to race, and neither is using one FcConfig from two threads, so every use holds the lock.
class Config {
public:
    FcConfig* Get() {
        if (!config_ && !finished_) config_ = FcInitLoadConfigAndFonts();
        return config_;
    }
    ~Config() {
        std::lock_guard<std::mutex> lock(mutex);
        if (config_) FcConfigDestroy(config_);
        config_ = nullptr;
        finished_ = true;
        // Every pattern, font set and object set made from it has been destroyed by its user, so
        // fontconfig's caches and defaults (languages, program name) can go as well; without
        // this they stay allocated to the end and the leak checker reports them.
        FcFini();
    }

    std::mutex mutex;

private:
    FcConfig* config_ = nullptr;
    bool finished_ = false;
};

Config& TheConfig() {
    // Made on first use, destroyed at exit; the glyph module keeps no fontconfig objects of its
    // own, so the order of the two modules' ends does not matter.
    static Config config;
    return config;
}

// The thread that loads the configuration ahead of its first use; joined by that use (or at
// exit). Made after the configuration, so it goes before it.
class Preloader {
public:
    ~Preloader() { Join(); }
    void Start() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (started_) return;
        started_ = true;
        thread_ = std::thread([] {
            Config& config = TheConfig();
            std::lock_guard<std::mutex> held(config.mutex);
            config.Get();
        });
    }
    void Join() {
        std::thread done;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id()) return;
            done = std::move(thread_);
        }
        done.join();
    }

private:
    std::mutex mutex_;
    std::thread thread_;
    bool started_ = false;
};

Preloader& ThePreloader() {
    TheConfig();
    static Preloader preloader;
    return preloader;
}

}  // namespace

void Preload() { ThePreloader().Start(); }

bool IsFaceInstalled(const std::string& cp932Family) {
    if (cp932Family.empty()) return false;
    std::optional<std::string> family = mbcs::ToUtf8(cp932Family);
    if (!family) return false;

    bool found = false;
    WithConfig([&](FcConfig* fc) {
        // Listing (unlike matching) applies no aliases or substitutions, so every family name
        // below belongs to a font that is really installed. Each font lists all its family names,
        // the localised ones among them.
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* fonts = fc && pattern && objects ? FcFontList(fc, pattern, objects) : nullptr;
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
    });
    return found;
}

void WithConfig(const std::function<void(FcConfig*)>& use) {
    ThePreloader().Join();
    Config& config = TheConfig();
    std::lock_guard<std::mutex> lock(config.mutex);
    use(config.Get());
}

}  // namespace platform::font
