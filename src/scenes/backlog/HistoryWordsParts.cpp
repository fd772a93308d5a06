/*
 * Shows one logged page as a backlog row and carries out its clicks. SetEntry clears the row and
 * chooses by speaker: a monologue or a jump marker becomes one wide button, another page gets a
 * plate, name, text and small buttons. New parts are made at the place of slot 0, so PlaceAt has
 * to follow a refill to bring the buttons to the row's slot. OnControlEvent takes the action from
 * the prefix of the sender's name and its argument from the rest. JumpBack restores a saved state
 * and marks the owner for closing.
 */
#include "scenes/backlog/HistoryWordsParts.h"

#include <cstdlib>

#include "audio/SoundManager.h"
#include "constants/SystemSounds.h"
#include "control/Button.h"
#include "control/MessageBoxDialog.h"
#include "drawing/Matrix.h"
#include "parts/BoardOps.h"
#include "parts/Dialog.h"
#include "parts/ObjectManager.h"
#include "scenes/backlog/HistoryScene.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/story/ScenarioScene.h"
#include "textbox/HistoryMonologueTextBox.h"
#include "variable/Preference.h"
#include "scenes/SheetLayout.h"

namespace Scenes {

namespace {

constexpr int kPlateWidth = 392;
constexpr int kPlateHeight = 120;

// The main characters, as the scripts' speaker lines write them, in plate order from plate 2.
const char* const kSpeakers[] = {"ザルファ", "オルグ", "ミルネ", "ルペト", "ドゥラン",
                                 "ベルナ",   "ケスタ", "ヴォルコ", "ファリエ"};

using Piece = SheetPiece;

// The frame of a speaker's name, in drawing order.
constexpr Piece kNameFrame[] = {
    {280, 32, 72, 8, 125, 124},   {240, 32, 352, 8, 125, 124}, {192, 32, 592, 8, 125, 124},
    {136, 32, 688, 40, 125, 124}, {80, 32, 376, 80, 125, 124}, {40, 32, 784, 8, 125, 124},
    {24, 24, 120, 88, 121, 112},  {16, 16, 120, 112, 135, 115}, {24, 16, 664, 64, 143, 114},
    {16, 16, 648, 64, 157, 112},
};

// Searching backwards from position 0 can match only at the very start, so a long monologue is not
// scanned through.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Works on its own copy, so the logged text keeps its line feeds. A text of line feeds alone
// becomes empty.
std::string WithoutTrailingLineFeeds(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Adds no listener and no click sound; each caller adds what its kind of button needs.
std::unique_ptr<Control::Button> MakeButton(const std::string& name, int width, int height, int x, int y,
                                            platform::Point normal, platform::Point hover,
                                            platform::Point pressed) {
    const std::string sheet = HistoryScene::SheetPath();
    auto button = std::make_unique<Control::Button>();
    button->SetCommandName(name);
    button->SetX(x);
    button->SetY(y);
    button->SetWidth(width);
    button->SetHeight(height);
    Control::Button::SetNormalImage(button.get(), sheet, width, height, normal.x, normal.y);
    Control::Button::SetHoverImage(button.get(), sheet, width, height, hover.x, hover.y);
    Control::Button::SetPressedImage(button.get(), sheet, width, height, pressed.x, pressed.y);
    button->ShowNormalImage();
    return button;
}

void TellJumpFailed() {
    Parts::MessageBoxDialog::ShowMessageBox(HistoryScene::JumpFailedText, HistoryScene::JumpFailedId, nullptr);
}

}  // namespace

HistoryWordsParts::HistoryWordsParts(HistoryScene* ownerScreen) : owner(ownerScreen) {}

HistoryWordsParts::~HistoryWordsParts() { Clear(); }

// The order of the tests decides: the heroine's mark first, then the listed names, then the given
// name. A given name that equals a listed one, logged without the mark, therefore shows that
// character's plate. The third name has i = 2 and gets plate 4; the ninth gets plate 10.
int HistoryWordsParts::PlateFor(const std::string& speaker) {
    if (speaker.find(History::BackLogger::HEROINE_SUFFIX) != std::string::npos) return HeroinePlate;
    for (int i = 0; i < static_cast<int>(std::size(kSpeakers)); ++i)
        if (speaker == kSpeakers[i]) return i + 2;
    const std::string given = Variable::Preference::GetGivenName();
    // Without the empty test, a page with no speaker would get the heroine's plate while no given
    // name is set.
    if (!given.empty() && speaker == given) return HeroinePlate;
    return OtherPlate;
}

// The plate sheet has two columns of cells. Plates 2 to 9 run down the left one, so plate 5 starts
// at y = 120 x 3 = 360; the right one holds plate 10, the heroine's plate and the plate for
// others, from top to bottom.
void HistoryWordsParts::PlateCell(int index, int& cellX, int& cellY) {
    if (index == HeroinePlate) {
        cellX = kPlateWidth;
        cellY = kPlateHeight;
    } else if (index >= 2 && index <= 9) {
        cellX = 0;
        cellY = kPlateHeight * (index - 2);
    } else if (index == 10) {
        cellX = kPlateWidth;
        cellY = 0;
    } else {
        cellX = kPlateWidth;
        cellY = 2 * kPlateHeight;
    }
}

void HistoryWordsParts::Clear() {
    name.Clear();
    message.Clear();
    boards.clear();
    // A button unloads as it goes.
    buttons.clear();
    voiceButton.reset();
    jumpButton.reset();
    plate = 0;
}

void HistoryWordsParts::SetEntry(const History::BackLogger::LogEntry* entry, int index) {
    Clear();
    if (!entry) return;
    const std::string& speaker = entry->speaker;
    // This speaker and the next one mark a kind of page, not a character, so they are tested
    // before a plate is looked up.
    if (speaker == MonologueSpeaker) {
        SetMonologue(entry->message);
        return;
    }
    if (speaker == SceneBackSpeaker) {
        SetSceneBackMarker();
        return;
    }
    const int plateIndex = PlateFor(speaker);
    SetNamePlate(plateIndex);
    // The heroine is logged as her given name with a mark; the plate shows the name alone.
    const bool heroine = speaker.find(History::BackLogger::HEROINE_SUFFIX) != std::string::npos;
    SetSpeakerName(heroine ? Variable::Preference::GetGivenName() : speaker);
    SetMessage(entry->message);
    SetVoiceButton(entry->voice);
    SetJumpButton(index);
}

// Draw goes through boards in order, so the plate has to be added first to lie under the two sheet
// pieces and the name frame.
void HistoryWordsParts::SetNamePlate(int index) {
    int cellX = 0;
    int cellY = 0;
    PlateCell(index, cellX, cellY);
    Drawing::TextureBoard* board =
        Parts::BoardOps::CreateCell(HistoryScene::PlateSheetPath(), kPlateWidth, kPlateHeight, cellX, cellY, 132, 32);
    // Without its plate the row gets none of these pieces, and plate stays at the 0 that Clear has
    // set.
    if (!board) return;
    boards.emplace_back(board);
    const std::string sheet = HistoryScene::SheetPath();
    if (auto* b = Parts::BoardOps::CreateCell(sheet, 48, 112, 72, 264, 321, 51)) boards.emplace_back(b);
    if (auto* b = Parts::BoardOps::CreateCell(sheet, 40, 72, 72, 376, 333, 91)) boards.emplace_back(b);
    plate = index;
}

void HistoryWordsParts::SetSpeakerName(const std::string& text) {
    // A page without a speaker shows neither the name nor its frame.
    if (text.empty()) return;
    const std::string sheet = HistoryScene::SheetPath();
    for (const Piece& p : kNameFrame)
        if (auto* board = Parts::BoardOps::CreateCell(sheet, p.width, p.height, p.cellX, p.cellY, p.x, p.y))
            boards.emplace_back(board);
    // Relative to the row; Draw adds the row's offset through the matrix, so PlaceAt need not
    // touch the texts.
    name.x = 154;
    name.y = 122;
    name.SetText(text, FontKey, 0xFFFFFF, true);
}

void HistoryWordsParts::SetMessage(const std::string& text) {
    if (text.empty()) return;
    message.x = 370;
    message.y = 62;
    message.SetText(WithoutTrailingLineFeeds(text), FontKey, 0xFFFFFF, true);
}

void HistoryWordsParts::SetVoiceButton(const std::string& voice) {
    // A page logged without a voice leaves voiceButton null, which PlaceAt, Update and Draw test
    // for.
    if (voice.empty()) return;
    voiceButton = MakeButton(VoicePrefix + voice, 64, 24, VoiceButtonX, ButtonY, {184, 64}, {248, 64}, {312, 64});
    voiceButton->AddListener(this);
}

void HistoryWordsParts::SetJumpButton(int index) {
    entryIndex = index;
    // Index 7 gives the name SceneBack/7, the form from which OnControlEvent reads the number
    // back.
    jumpButton = MakeButton(SceneBackPrefix + std::to_string(index), 112, 24, JumpButtonX, ButtonY, {72, 64},
                            {256, 88}, {144, 88});
    jumpButton->SetClickSound(Constants::SE_003);
    jumpButton->AddListener(this);
}

void HistoryWordsParts::SetMonologue(const std::string& text) {
    // The whole text stands behind the prefix, so the viewer can be opened without asking the log
    // again.
    std::unique_ptr<Control::Button> button =
        MakeButton(MonologuePrefix + text, 824, 88, 117, 67, {120, 128}, {120, 216}, {120, 304});
    button->AddListener(this);
    buttons.push_back(std::move(button));
}

void HistoryWordsParts::SetSceneBackMarker() {
    // The three cells are the same, so the marker does not change its look under the pointer. No
    // listener is attached either, so its events do not reach the row.
    std::unique_ptr<Control::Button> button =
        MakeButton(MarkerName, 824, 88, 117, 67, {120, 392}, {120, 392}, {120, 392});
    button->SetPassive(1);
    buttons.push_back(std::move(button));
}

void HistoryWordsParts::PlaceAt(int slot) {
    if (slot < 0 || slot > 3) return;
    x = 0;
    // Slot 2 gives y = 260, and its small buttons stand at 260 + 37 = 297.
    y = RowPitch * slot;
    // The wide buttons are hit and drawn at the row's offset; Update sets it too, but a row
    // placed after this frame's update is drawn in its new slot at once.
    for (const std::unique_ptr<Control::Button>& button : buttons) {
        button->SetOffsetX(x);
        button->SetOffsetY(y);
    }
    // These two carry the row's offset in their own position, so Update does not have to set it
    // again as it does for the wide buttons.
    if (voiceButton) voiceButton->SetPosition({VoiceButtonX, y + ButtonY});
    if (jumpButton) jumpButton->SetPosition({JumpButtonX, y + ButtonY});
}

void HistoryWordsParts::Update() {
    for (const std::unique_ptr<Control::Button>& button : buttons) {
        button->SetOffsetX(x);
        button->SetOffsetY(y);
        button->Update();
    }
    if (voiceButton) voiceButton->Update();
    if (jumpButton) jumpButton->Update();
}

void HistoryWordsParts::Draw() {
    Drawing::Matrix parent;
    Drawing::MatrixTranslation(&parent, static_cast<float>(x), static_cast<float>(y), 0.0f);
    // The row's offset reaches the parts in three ways: boards get x and y here, buttons already
    // hold it, and the texts take it from the matrix. The texts come last, so no board or button
    // of the row covers them.
    for (const Drawing::BoardHandle& board : boards) Parts::BoardOps::DrawAt(board.get(), x, y, nullptr);
    for (const std::unique_ptr<Control::Button>& button : buttons) button->Draw();
    if (voiceButton) voiceButton->Draw();
    if (jumpButton) jumpButton->Draw();
    message.Draw(&parent);
    name.Draw(&parent);
}

void HistoryWordsParts::OnControlEvent(Control::QuarnControl* sender, int event) {
    // The type test also rejects a null sender, since dynamic_cast gives null for it, so sender
    // can be used below.
    if (event != Control::QuarnControl::Clicked || !dynamic_cast<Control::Button*>(sender)) return;
    // Matched by prefix: a monologue's text may hold any of the other names.
    const std::string label = sender->GetName();
    if (StartsWith(label, VoicePrefix)) {
        const std::string voice = label.substr(std::char_traits<char>::length(VoicePrefix));
        if (!voice.empty()) PlayVoice(voice);
    } else if (StartsWith(label, MonologuePrefix)) {
        const std::string text = label.substr(std::char_traits<char>::length(MonologuePrefix));
        if (!text.empty()) ShowMonologue(text);
    } else if (StartsWith(label, SceneBackPrefix)) {
        const std::string number = label.substr(std::char_traits<char>::length(SceneBackPrefix));
        char* end = nullptr;
        // strtol stops at the first character that is not part of the number, so end must stand on
        // the terminator: 12 is accepted, 12a is not. An empty text would pass that test with
        // index 0, which is why it is tested on its own.
        const long index = std::strtol(number.c_str(), &end, 10);
        // A name that holds no number jumps nowhere.
        if (number.empty() || *end != '\0' || index < 0) return;
        JumpBack(static_cast<int>(index));
    }
}

void HistoryWordsParts::PlayVoice(const std::string& voice) {
    Audio::SoundManager* sound = Audio::SoundManager::GetInstance();
    if (!sound) return;
    // Done before loading, so a voice that was playing stops even when the new one is refused.
    sound->ClearChannel(Audio::SoundManager::Voice);
    // Refused when the speaker's voice is switched off, or the file is missing.
    if (sound->LoadSound(Audio::SoundManager::Voice, voice, voice) != 1) return;
    // Stays in scope until the method returns, so it is held while PlaySound runs.
    auto lock = sound->Lock();
    sound->PlaySound(Audio::SoundManager::Voice, voice);
}

void HistoryWordsParts::ShowMonologue(const std::string& text) {
    auto viewer = std::make_unique<Parts::HistoryMonologueTextBox>();
    viewer->Load();
    viewer->SetMessageText(WithoutTrailingLineFeeds(text), FontKey, 0xFFFFFF, true);
    // The overlay slot owns the viewer from here on, until it closes.
    Parts::Dialog::SetModalOverlay(std::move(viewer));
}

void HistoryWordsParts::JumpBack(int index) {
    // Only a ScenarioScene can take the restored state. With no owner, or another scene behind the
    // backlog, the click does nothing and no message appears.
    auto* story = owner ? dynamic_cast<ScenarioScene*>(owner->GetPrevScene()) : nullptr;
    if (!story) return;
    // Checked before anything is logged or written: a state that cannot be read leaves the game,
    // the log and the states as they are.
    if (!IO::SaveManager::CanLoadBackScene(index)) {
        TellJumpFailed();
        return;
    }
    // The speaker decides how this line is shown later: SetEntry turns it into the passive marker.
    if (History::BackLogger* log = History::BackLogger::GetInstance())
        log->AddLog("no_data", "no_data", SceneBackSpeaker, "no_data", 0);
    // The marker line's own state: the game as it is now, before the jump.
    IO::SaveManager::PushBackScene(story);
    IO::SaveManager::Data header;
    // What the restore puts on screen goes onto the scenario screen's layers, not the backlog's.
    Parts::ObjectManager* const calling = Parts::ObjectManager::GetCurrent();
    Parts::ObjectManager::SetCurrent(&story->GetObjectManager());
    const bool restored = IO::SaveManager::LoadBackScene(index, header, story);
    // Put back before the result is looked at, so on both outcomes the caller's manager is current
    // again, also while the failure box is being opened.
    Parts::ObjectManager::SetCurrent(calling);
    // SetJumpedBack is not reached on this path, so the backlog stays open.
    if (!restored) {
        TellJumpFailed();
        return;
    }
    // Only a mark: HistoryScene::Update switches scenes after its loop over the rows, so the
    // screen is not closed while a row is still handling its click.
    owner->SetJumpedBack();
}

}  // namespace Scenes
