/*
 * Passes the sound code's questions on to the manager singletons and the platform, with a fallback
 * answer when a singleton does not exist. The activation answer alone can be replaced, through one
 * global function that scoped objects install and put back.
 */
#include "audio/SoundEnvironment.h"

#include <utility>

#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "platform/input.h"
#include "variable/Preference.h"

namespace Audio::environment {

namespace {
// While empty, the platform's input focus decides.
std::function<bool()> g_activation;
}

bool ReadResource(const std::string& path, std::vector<std::uint8_t>& out) {
    IO::PackedFileManager* packs = IO::PackedFileManager::GetInstance();
    return packs && packs->ReadFile(path, out);
}

std::string SoundFolder() {
    IO::FileManager* files = IO::FileManager::GetInstance();
    return files ? files->GetPath(IO::FolderKind::Sound) : std::string();
}

int VoiceSwitch(int speakerIndex) {
    Variable::Preference* p = Variable::Preference::GetInstance();
    if (!p) return 1;
    const std::int32_t switches[10] = {p->Voice1, p->Voice2, p->Voice3, p->Voice4, p->Voice5,
                                       p->Voice6, p->Voice7, p->Voice8, p->Voice9, p->Voice10};
    // An index outside 0..9 counts as switched on.
    return speakerIndex >= 0 && speakerIndex < 10 ? switches[speakerIndex] : 1;
}

bool IsMainWindowActive() {
    if (g_activation) return g_activation();
    // The input devices follow the window's activation.
    return platform::input::HasFocus();
}

// Keeps the query it replaces, so nested overrides must end in reverse order of their creation.
ScopedActivationQuery::ScopedActivationQuery(std::function<bool()> query)
    : previous_(std::exchange(g_activation, std::move(query))) {}

ScopedActivationQuery::~ScopedActivationQuery() { g_activation = std::move(previous_); }

}  // namespace Audio::environment
