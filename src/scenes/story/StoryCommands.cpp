#include "scenes/story/StoryCommands.h"

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "conductor/RunTest.h"
#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioExecutor.h"
#include "conductor/ScenarioScreen.h"
#include "platform/mbcs.h"
#include "scenario/Element.h"
#include "scenario/PlayFields.h"
#include "scenes/story/AreaMapScene.h"
#include "scenes/story/AskSaveScene.h"
#include "scenes/story/CalendarScene.h"
#include "scenes/opening/EndingScene.h"
#include "scenes/opening/MovieScene.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"
#include "textbox/DialogueTextBox.h"
#include "utility/ExpressionParser.h"
#include "variable/VariableManager.h"

namespace Scenario {

namespace {

constexpr int kSoundFadeMs = 100;

// The scenario screen as a scene, when the command runs on one with a scene manager and its
// run test passes; null otherwise.
Scenes::Scene* Host(ScenarioScreen* screen, const Element* element, RunTest test) {
    if (!screen || !screen->GetConductor() || !element) return nullptr;
    auto* scene = dynamic_cast<Scenes::Scene*>(screen);
    if (!scene || !scene->GetSceneManager()) return nullptr;
    const ScenarioConductor& c = *screen->GetConductor();
    return Passes(test, c.GetMode(), c.GetItemBlock(), *element) ? scene : nullptr;
}

// A jump stops at this command. True when one was running.
bool EndJump(ScenarioScreen* screen) {
    ScenarioConductor& conductor = *screen->GetConductor();
    if (conductor.GetMode() != ModeJump) return false;
    screen->EndJump();
    conductor.SetMode(ModeNormal);
    return true;
}

// The sub-screen in front of the scenario screen, kept by the scene manager; the conductor waits
// for it.
int Open(Scenes::Scene* host, std::unique_ptr<Scenes::Scene> made, bool fadeSounds) {
    Scenes::Scene* screen = host->GetSceneManager()->RegisterScene(std::move(made));
    screen->SetPrevScene(host);
    Scenes::Scene::CapturePrevScene(screen);
    host->GetSceneManager()->SwitchTo(host, screen);
    if (fadeSounds) {
        if (auto* sounds = Audio::SoundManager::GetInstance()) {
            // Every sound of the three channels, under the channel lock for the whole walk.
            auto lock = sounds->Lock();
            sounds->FadeOutChannel(Audio::SoundManager::AllChannels, kSoundFadeMs);
        }
    }
    return StateSceneWait;
}

int ReadDecimal(const std::string& text) { return Utility::ExpressionParser::ReadInt(text); }

// Names separated by commas or spaces, empty pieces skipped. Neither byte is a trail byte of a
// double-byte character, so a byte scan keeps the names whole.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    std::string piece;
    for (char ch : text) {
        if (ch == ',' || ch == ' ') {
            if (!piece.empty()) names.push_back(piece);
            piece.clear();
        } else {
            piece += ch;
        }
    }
    if (!piece.empty()) names.push_back(piece);
    return names;
}

}  // namespace

int ScenarioEndStrategy::Execute(ScenarioScreen* screen, Element* element) {
    Scenes::Scene* host = Host(screen, element, RunTest::None);
    if (!host) return StatePlaying;
    Scenes::SceneManager* manager = host->GetSceneManager();
    Scenes::Scene* target = host->GetPrevScene();
    if (!target) target = Scenes::Scene::NewTitleScene(manager);
    // Without anywhere to go the screen stays rather than leaving the program without one.
    if (!target) return StatePlaying;
    Scenes::Scene::CapturePrevScene(target);
    manager->SwitchTo(host, target);
    manager->ScheduleDelete(host);
    // The screen goes at the end of the frame, its conductor with it: nothing after this command
    // may open a screen that would come back to it.
    screen->GetConductor()->Stop();
    return StatePlaying;
}

int AskSaveStrategy::Execute(ScenarioScreen* screen, Element* element) {
    Scenes::Scene* host = Host(screen, element, RunTest::None);
    if (!host) return StatePlaying;
    if (EndJump(screen) && screen->GetDialogueTextBox()) screen->GetDialogueTextBox()->HideNow();
    // A save made from the prompt resumes after this command.
    if (auto* variables = Variable::VariableManager::GetInstance()) variables->CurrentLine = element->line + 1;
    return Open(host, std::make_unique<Scenes::AskSaveScene>(host->GetSceneManager()), true);
}

int CalendarStrategy::Execute(ScenarioScreen* screen, Element* element) {
    Scenes::Scene* host = Host(screen, element, RunTest::None);
    if (!host) return StatePlaying;
    EndJump(screen);
    const int day = ReadDecimal(element->GetAttribute("day"));
    if (day < 1 || day > 7) return StatePlaying;
    auto calendar = std::make_unique<Scenes::CalendarScene>(host->GetSceneManager());
    calendar->SetDay(day);
    return Open(host, std::move(calendar), true);
}

const char* const MapStrategy::kPlaces[kPlaceCount + 1] = {
    "新宿駅前",     "六本木交差点前", "目黒駅前",   "品川駅・高輪口前",
    "池袋東口前",   "巣鴨駅前",       "上野駅・公園口前", "渋谷駅前",
    "秋葉原電気街", "ホロワドーム",   "ファミリーレストラン ＤＯＣＯＳ", "トマシエン",
    "原宿",         "浅草",           "恵比寿",     "自宅",
    "ギャラクシーランド", "ラウンジ１", "エンジェルフォート", "ミッドシティ",
    "",
};

int MapStrategy::PlaceIndex(const std::string& name) {
    for (int i = 0; kPlaces[i][0] != '\0'; ++i) {
        if (name == kPlaces[i]) return i;
    }
    return -1;
}

int MapStrategy::Execute(ScenarioScreen* screen, Element* element) {
    Scenes::Scene* host = Host(screen, element, RunTest::NotSkip);
    if (!host) return StatePlaying;
    for (const char* required : {"start", "end", "character", "target", "position"}) {
        if (element->GetAttribute(required).empty()) return StatePlaying;
    }
    const int start = ReadDecimal(element->GetAttribute("start"));
    const int end = ReadDecimal(element->GetAttribute("end"));
    if (start < 0 || start >= kPlaceCount || end < 0 || end >= kPlaceCount) return StatePlaying;
    const std::vector<std::string> names = SplitNames(element->GetAttribute("character"));
    if (names.empty() || names.size() > static_cast<std::size_t>(Scenes::AreaMapScene::kMaxWalkers)) return StatePlaying;
    const int target = PlaceIndex(element->GetAttribute("target"));
    if (target < 0) return StatePlaying;
    const int position = ReadDecimal(element->GetAttribute("position"));
    // Home shows no balloon, so its position is never placed.
    const bool balloon = target != kHome;
    if (balloon && (position < 0 || position >= Scenes::AreaMapScene::kBalloonPositions)) return StatePlaying;

    auto made = std::make_unique<Scenes::AreaMapScene>(host->GetSceneManager());
    Scenes::AreaMapScene* map = made.get();
    // The map keeps the music playing.
    const int result = Open(host, std::move(made), false);
    map->SetStartPlace(start);
    map->SetEndPlace(end);
    const int count = static_cast<int>(names.size());
    for (int k = 0; k < count; ++k) map->AddCharacter(names[static_cast<std::size_t>(k)], k, count);
    if (balloon) map->ShowDestination(target, position);
    return result;
}

bool MovieStrategy::IsPlainFileName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    bool plain = true;
    // "\\" is also the trail byte of some double-byte characters: only a single-byte one counts.
    platform::mbcs::ForEachChar(name, [&](std::size_t pos, std::size_t length) {
        if (length != 1) return;
        const char ch = name[pos];
        if (ch == '\\' || ch == '/' || ch == ':') plain = false;
    });
    return plain;
}

int MovieStrategy::Execute(ScenarioScreen* screen, Element* element) {
    Scenes::Scene* host = Host(screen, element, RunTest::NotJump);
    if (!host) return StatePlaying;
    const std::string file = element->GetAttribute("file");
    if (!IsPlainFileName(file)) return StatePlaying;
    return Open(host, std::make_unique<Scenes::MovieScene>(host->GetSceneManager(), file), true);
}

const char* const EndingStrategy::kEndings[kEndingCount] = {
    "ルペト通常", "オルグ通常", "ベルナ通常", "ルペト恋愛", "オルグ恋愛",
    "ベルナ恋愛", "ルペト真",   "オルグ真",   "ベルナ真",
};

int EndingStrategy::EndingIndex(const std::string& name) {
    for (int i = 0; i < kEndingCount; ++i) {
        if (name == kEndings[i]) return i;
    }
    return -1;
}

int EndingStrategy::Execute(ScenarioScreen* screen, Element* element) {
    Scenes::Scene* host = Host(screen, element, RunTest::None);
    if (!host) return StatePlaying;
    const int number = EndingIndex(element->GetAttribute("name"));
    if (number < 0) return StatePlaying;
    EndJump(screen);
    return Open(host, std::make_unique<Scenes::EndingScene>(host->GetSceneManager(), number), true);
}

}  // namespace Scenario

namespace Scenes {

void InstallStoryCommands(Scenario::ScenarioExecutor& executor) {
    executor.SetCommand("scenarioEnd", std::make_unique<Scenario::ScenarioEndStrategy>());
    executor.SetCommand("asksave", std::make_unique<Scenario::AskSaveStrategy>());
    executor.SetCommand("calendar", std::make_unique<Scenario::CalendarStrategy>());
    executor.SetCommand("map", std::make_unique<Scenario::MapStrategy>());
    executor.SetCommand("movie", std::make_unique<Scenario::MovieStrategy>());
    executor.SetCommand("ending", std::make_unique<Scenario::EndingStrategy>());
}

}  // namespace Scenes
