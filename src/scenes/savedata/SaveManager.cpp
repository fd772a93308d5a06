#include "scenes/savedata/SaveManager.h"

#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

#include "audio/SoundManager.h"
#include "conductor/IScenarioState.h"
#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioScreen.h"
#include "conductor/StageCommands.h"
#include "effect/EffectManager.h"
#include "history/BackLogger.h"
#include "io/Diagnostics.h"
#include "io/FileManager.h"
#include "io/Invert.h"
#include "io/MemStdioFile.h"
#include "platform/archive.h"
#include "platform/files.h"
#include "scenes/savedata/SaveRecord.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"
#include "textbox/DialogueTextBox.h"
#include "textbox/SceneBack.h"
#include "textbox/TextBox.h"
#include "variable/VariableManager.h"

namespace IO {

SaveProgress SaveManager::progress;

const SaveProgress& SaveManager::Progress() { return progress; }

void SaveProgress::SlotSaved(int slot) {
    if (slot < SaveManager::SlotCount) {
        lastSavedSlot = slot;
    } else {
        nextQuickSlot = slot + 1 >= SaveManager::QuickSlotEnd ? SaveManager::FirstQuickSlot : slot + 1;
    }
}

namespace {

SaveManager::LocalTimeSource g_localTime = nullptr;
Scenes::SceneManager* g_sceneBackManager = nullptr;

const char* const DayVariable = "D日数";
const char* const RouteVariable = "SMルート選択";

// The screen whose state a save holds: the scene when it is the scenario screen, else the scene
// it was opened over.
Scenes::Scene* StoryScene(Scenes::Scene* scene) {
    if (!scene) return nullptr;
    if (dynamic_cast<Scenario::ScenarioScreen*>(scene)) return scene;
    return scene->GetPrevScene();
}

std::string SceneBackPath() { return FileManager::GetUserFolder() + SaveManager::SceneBackFolder + "\\"; }

// The whole file, inverted back; false when it cannot be read. A file that is there but cannot be
// read (not a file, too large, a failed read) is said once.
bool ReadPlain(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::string why;
    if (!platform::files::ReadFile(path, bytes, SaveManager::SaveFileLimit, &why)) {
        if (platform::files::Exists(path)) Diagnostics::Report(path, "save not read (" + why + ")");
        return false;
    }
    InvertBytes(bytes.data(), bytes.size());
    return true;
}

// Whether the script a save resumes in is there: without it the game would resume into an empty
// text box that nothing can move on.
bool ScriptFound(const std::string& scenario) {
    FileManager* files = FileManager::GetInstance();
    if (!files || scenario.empty()) return false;
    MemStdioFile reader;
    const bool found = reader.Open(files->GetPath(FolderKind::Scenario) + scenario + ".quarn");
    reader.Close();
    return found;
}

// The file read whole and parsed, its script there; a file that cannot be used is said once.
bool ReadRecord(const std::string& path, SaveRecord& record) {
    std::vector<std::uint8_t> bytes;
    if (!ReadPlain(path, bytes)) return false;
    std::string why;
    if (!SaveRecord::Parse(bytes.data(), bytes.size(), record, &why)) {
        Diagnostics::Report(path, "damaged save, not loaded (" + why + ")");
        return false;
    }
    if (!ScriptFound(record.scenario)) {
        Diagnostics::Report(path, "damaged save, not loaded (its script \"" + record.scenario + "\" is missing)");
        return false;
    }
    return true;
}

// A line that begins a voice command: the six bytes "<voice" at its very start.
bool BeginsWithVoice(const std::string& line) { return line.compare(0, 6, "<voice") == 0; }

// The line to resume at: one earlier when the line before the saved page starts a voice, so that
// the voice of the page plays again.
std::int32_t VoiceBackup(const std::string& scenario, std::int32_t line) {
    if (line <= 0) return line;
    FileManager* files = FileManager::GetInstance();
    if (!files) return line;
    MemStdioFile reader;
    std::string last;
    if (reader.Open(files->GetPath(FolderKind::Scenario) + scenario + ".quarn")) {
        std::string text;
        for (std::int32_t i = 0; i < line && reader.ReadString(text); ++i) last = text;
        reader.Close();
    }
    return BeginsWithVoice(last) ? line - 1 : line;
}

void Apply(const SaveRecord& record, Scenes::Scene* story, bool clearBackLog) {
    auto* screen = dynamic_cast<Scenario::ScenarioScreen*>(story);
    Scenario::ScenarioConductor* conductor = screen ? screen->GetConductor() : nullptr;
    if (conductor) {
        if (conductor->GetStateId() != Scenario::StateStopped) {
            if (Scenario::IScenarioState* current = conductor->GetState(conductor->GetStateId())) current->Leave(screen);
        }
        // The parse-ahead worker reads the variable store: it ends before the store is replaced.
        conductor->Stop();
    }
    // The notice's sparkles go first, so the screen keeps no pointer to them.
    if (screen) screen->DeleteSkinshipGlitter();
    Effect::EffectManager* effects = Effect::EffectManager::GetInstance();
    if (effects) effects->ClearEffects();
    if (Audio::SoundManager* sound = Audio::SoundManager::GetInstance()) sound->RestoreMusic(record.music);
    {
        Scenario::SetStrategy loader;
        record.screen.Apply(story->GetObjectManager(), loader);
    }
    Variable::VariableManager* variables = Variable::VariableManager::GetInstance();
    if (variables) {
        variables->CurrentScenario = record.scenario;
        variables->CurrentLine = record.line;
        variables->Ints.Replace(record.ints);
        variables->Strings.Replace(record.strings);
    }
    if (effects) effects->StartSavedEffects(record.effects);
    if (clearBackLog) {
        SaveManager::ClearBackScenes();
        if (History::BackLogger* backlog = History::BackLogger::GetInstance()) backlog->Clear();
    }
    if (screen) {
        if (screen->GetDialogueTextBox()) screen->GetDialogueTextBox()->ClearMessage();
        if (screen->GetMonologueTextBox()) screen->GetMonologueTextBox()->ClearMessage();
    }
    if (conductor) conductor->SetPagePending(0);
    if (variables) {
        variables->CurrentLine = VoiceBackup(variables->CurrentScenario, variables->CurrentLine);
        if (conductor) conductor->Resume(variables->CurrentScenario, variables->CurrentLine);
    }
}

void PushSceneBack(Scenario::PlayFields* playing) {
    Scenes::Scene* scene = g_sceneBackManager ? g_sceneBackManager->GetCurrentScene() : nullptr;
    if (!scene) {
        // No manager: the scene of the conductor that logged the page.
        if (auto* conductor = dynamic_cast<Scenario::ScenarioConductor*>(playing)) {
            scene = dynamic_cast<Scenes::Scene*>(conductor->GetScreen());
        }
    }
    if (scene) SaveManager::PushBackScene(scene);
}

// Whether the file reads whole and parses as a save whose script is there.
bool CanLoadFile(const std::string& path) {
    SaveRecord record;
    return ReadRecord(path, record);
}

}  // namespace

std::string SaveManager::SlotFileName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "%02x.hlc", static_cast<unsigned>(slot));
    return name;
}

std::string SaveManager::GetThumbnailPath(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "%02x.hlci", static_cast<unsigned>(slot));
    return FileManager::GetUserFolder() + name;
}

std::int32_t SaveManager::IconFor(std::int32_t day, std::int32_t route) {
    if (day <= 3) return 1;
    switch (route) {
        case 0: return 1;
        case 1: return 5;
        case 2: return 3;
        case 3: return 7;
        default: return 11;
    }
}

void SaveManager::SetLocalTimeSource(LocalTimeSource source) { g_localTime = source; }

std::tm SaveManager::LocalTime() {
    if (g_localTime) return g_localTime();
    std::tm now{};
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &now);
    return now;
}

namespace {

// The save format of the running game, inverted; false when there is no screen to save.
bool BuildSaveBytes(Scenes::Scene* scene, std::vector<std::uint8_t>& bytes) {
    Scenes::Scene* story = StoryScene(scene);
    if (!story) return false;
    try {
        Variable::VariableManager* variables = Variable::VariableManager::GetInstance();
        SaveManager::Data header;
        if (variables) {
            header.day = variables->GetVariable(DayVariable);
            header.scenario = variables->CurrentScenario;
            header.line = variables->CurrentLine;
            header.icon = SaveManager::IconFor(header.day, variables->GetVariable(RouteVariable));
        } else {
            header.icon = SaveManager::IconFor(0, 0);
        }
        const std::tm now = SaveManager::LocalTime();
        header.date = (now.tm_year + 1900) * 10000 + (now.tm_mon + 1) * 100 + now.tm_mday;
        header.time = now.tm_hour * 100 + now.tm_min;

        platform::Archive archive;
        header.Serialize(archive);
        if (Audio::SoundManager* sound = Audio::SoundManager::GetInstance()) {
            sound->Serialize(archive);
        } else {
            archive << std::int32_t{0};
        }
        Parts::ScreenState::Capture(story->GetObjectManager()).Write(archive);
        if (variables) {
            variables->Serialize(archive);
        } else {
            archive << std::string() << std::int32_t{0} << std::uint32_t{0} << std::uint32_t{0};
        }
        if (Effect::EffectManager* effects = Effect::EffectManager::GetInstance()) {
            effects->Serialize(archive);
        } else {
            archive << std::int32_t{0};
        }
        bytes = archive.TakeBytes();
        InvertBytes(bytes.data(), bytes.size());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool SaveManager::WriteSaveFile(const std::string& folder, const std::string& fileName, Scenes::Scene* scene,
                                bool durable) {
    std::vector<std::uint8_t> bytes;
    if (!BuildSaveBytes(scene, bytes)) return false;
    return platform::files::WriteFile(folder + fileName, bytes.data(), bytes.size(),
                                      durable ? platform::files::Durability::Flushed
                                              : platform::files::Durability::ReplaceOnly,
                                      platform::files::Access::OwnerOnly);
}

bool SaveManager::RestoreState(Data& header, const std::string& fileName, const std::string& folder,
                               Scenes::Scene* scene, bool clearBackLog) {
    Scenes::Scene* story = StoryScene(scene);
    if (!story) return false;
    SaveRecord record;
    if (!ReadRecord(folder + fileName, record)) return false;
    header = record.header;
    Apply(record, story, clearBackLog);
    return true;
}

bool SaveManager::SlotExists(int slot) {
    const std::string folder = FileManager::GetUserFolder();
    const std::string slotPath = folder + SlotFileName(slot);
    bool exists = platform::files::Exists(slotPath);
    if (slot < SlotCount) {
        const std::string thumbnail = GetThumbnailPath(slot);
        if (!platform::files::Exists(thumbnail)) exists = false;
        if (!exists) {
            // A slot file without its picture, or a picture without its slot, is removed.
            platform::files::DeleteFile(slotPath);
            platform::files::DeleteFile(thumbnail);
        }
    }
    return exists;
}

bool SaveManager::SaveToSlot(int slot, Scenes::Scene* scene) {
    const std::string folder = FileManager::GetUserFolder();
    const std::string pending = folder + PendingThumbnailName;
    // A numbered slot without its picture counts as no save and is removed when probed: without
    // a pending picture the save fails and the slot keeps what it held.
    std::vector<std::uint8_t> picture;
    const bool pictured = platform::files::ReadFile(pending, picture, ThumbnailLimit);
    if (slot < SlotCount && !pictured) return false;
    std::vector<std::uint8_t> bytes;
    if (!BuildSaveBytes(scene, bytes)) return false;
    // The save goes first: a name it cannot take stops the picture too. A quick slot keeps its
    // old picture when there is no new one.
    std::vector<platform::files::Content> contents = {{folder + SlotFileName(slot), bytes.data(), bytes.size()}};
    if (pictured) contents.push_back({GetThumbnailPath(slot), picture.data(), picture.size()});
    if (!platform::files::WriteFiles(contents, platform::files::Durability::Flushed,
                                     platform::files::Access::OwnerOnly)) {
        return false;
    }
    progress.SlotSaved(slot);
    return true;
}

bool SaveManager::LoadSlotHeader(int slot, Data& header) {
    if (!SlotExists(slot)) return false;
    return ReadSlotHeader(slot, header);
}

bool SaveManager::ReadSlotHeader(int slot, Data& header) {
    if (slot < 0 || slot >= QuickSlotEnd) return false;
    std::vector<std::uint8_t> bytes;
    if (!ReadPlain(FileManager::GetUserFolder() + SlotFileName(slot), bytes)) return false;
    try {
        platform::Archive archive(std::move(bytes));
        Data read;
        read.Serialize(archive);
        header = std::move(read);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::int32_t SaveManager::VerifiedLastSavedSlot() {
    Data header;
    if (progress.LastSavedSlot() >= 0 && !ReadSlotHeader(progress.LastSavedSlot(), header)) progress.ForgetLastSaved();
    return progress.LastSavedSlot();
}

bool SaveManager::LoadSlot(int slot, Data& header, Scenes::Scene* scene) {
    return RestoreState(header, SlotFileName(slot), FileManager::GetUserFolder(), scene, true);
}

bool SaveManager::CanLoadSlot(int slot) { return CanLoadFile(FileManager::GetUserFolder() + SlotFileName(slot)); }

bool SaveManager::CanLoadBackScene(int index) {
    return index >= 0 && CanLoadFile(SceneBackPath() + SlotFileName(index));
}

bool SaveManager::PushBackScene(Scenes::Scene* scene) {
    // The number is taken first: backlog entry i and state i stay together whatever happens.
    const std::int32_t number = progress.TakeBackSceneNumber();
    const std::string folder = SceneBackPath();
    if (!platform::files::CreateDirectory(folder, 0700)) return false;
    return WriteSaveFile(folder, SlotFileName(number), scene, false);
}

bool SaveManager::LoadBackScene(int index, Data& header, Scenes::Scene* scene) {
    return RestoreState(header, SlotFileName(index), SceneBackPath(), scene, false);
}

void SaveManager::ClearBackScenes() {
    const std::string folder = SceneBackPath();
    if (platform::files::IsDirectory(folder)) {
        for (const std::string& name : platform::files::ListBySuffix(folder, "")) {
            platform::files::DeleteFile(folder + name);
        }
    }
    progress.RestartBackScenes();
}

void SaveManager::InstallSceneBackHook(Scenes::SceneManager* manager) {
    g_sceneBackManager = manager;
    Parts::SceneBack::SetPushHook(manager ? &PushSceneBack : nullptr);
}

}  // namespace IO
