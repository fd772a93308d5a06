// One row of the backlog screen: a logged page with its speaker's name plate and name, the page
// text, a button that replays the page's voice and a button that jumps back to the state saved
// when the page was logged. Two kinds of page show only one wide button: a monologue (a click
// opens the monologue viewer with the whole text) and the marker a jump back leaves (passive: it
// only shows where the jump happened).
//
// No part of a row stands on a layer: the screen updates and draws its rows itself. The row owns
// its boards and buttons; SetEntry (or Clear) frees them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/Button.h"
#include "control/QuarnControl.h"
#include "drawing/BoardHandle.h"
#include "history/BackLogger.h"
#include "parts/Text.h"

namespace Control {
class Button;
}
namespace Drawing {
class TextureBoard;
}

namespace Scenes {

class HistoryScene;

class HistoryWordsParts : public Control::QuarnControl::IControlListener {
public:
    static constexpr int RowPitch = 130;
    static constexpr int VoiceButtonX = 744;
    static constexpr int JumpButtonX = 827;
    static constexpr int ButtonY = 37;
    // Button names: a prefix, then what the click acts on.
    static constexpr const char* VoicePrefix = "Voice/";
    static constexpr const char* MonologuePrefix = "Monologue/";
    static constexpr const char* SceneBackPrefix = "SceneBack/";
    static constexpr const char* MarkerName = "_sceneback_";
    // The speakers a row tells apart.
    static constexpr const char* MonologueSpeaker = "monologue";
    static constexpr const char* SceneBackSpeaker = "sceneback";
    static constexpr const char* FontKey = "メイリオ22";
    // The name plates: the heroine's, any other speaker's.
    static constexpr int HeroinePlate = 1;
    static constexpr int OtherPlate = 11;

    explicit HistoryWordsParts(HistoryScene* owner);
    HistoryWordsParts(const HistoryWordsParts&) = delete;
    HistoryWordsParts& operator=(const HistoryWordsParts&) = delete;
    ~HistoryWordsParts() override;

    // Only a clicked button (event 1): the voice, monologue or jump-back action its name names.
    void OnControlEvent(Control::QuarnControl* sender, int event) override;

    // Shows the entry (log line index); null leaves the row empty.
    void SetEntry(const History::BackLogger::LogEntry* entry, int index);
    // Texts emptied, boards and buttons freed.
    void Clear();
    // Slot 0..3: the row's offset (0, 130 x slot) and its voice and jump buttons placed there.
    // Other slots: nothing.
    void PlaceAt(int slot);
    void Update();
    void Draw();

    // Replays a voice on the voice channel (any voice there stops first).
    void PlayVoice(const std::string& voice);
    // Opens the monologue viewer with the text as the modal overlay.
    void ShowMonologue(const std::string& text);
    // Restores the state saved with log line index into the scenario screen behind the backlog,
    // leaving a marker line (with a state of its own) in the log; the screen then closes. A state
    // that cannot be read changes nothing and is said in the in-game box.
    void JumpBack(int index);

    // The plate a speaker's page shows (1..11).
    static int PlateFor(const std::string& speaker);
    // The 392 x 120 cell of a plate in the plate sheet.
    static void PlateCell(int plate, int& x, int& y);

    // What the row holds, read-only (tests look inside through these).
    const std::vector<Drawing::BoardHandle>& GetBoards() const { return boards; }
    const std::vector<std::unique_ptr<Control::Button>>& GetButtons() const { return buttons; }
    std::int32_t GetEntryIndex() const { return entryIndex; }
    Control::Button* GetJumpButton() const { return jumpButton.get(); }
    const Parts::Text& GetMessage() const { return message; }
    const Parts::Text& GetSpeakerName() const { return name; }
    std::int32_t GetPlate() const { return plate; }
    Control::Button* GetVoiceButton() const { return voiceButton.get(); }
    std::int32_t GetY() const { return y; }

private:
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t entryIndex = -1;
    std::int32_t plate = 0;  // 0: none shown
    HistoryScene* owner;
    Parts::Text name;
    Parts::Text message;
    std::vector<Drawing::BoardHandle> boards;
    std::vector<std::unique_ptr<Control::Button>> buttons;
    std::unique_ptr<Control::Button> voiceButton;
    std::unique_ptr<Control::Button> jumpButton;

    void SetNamePlate(int index);
    void SetSpeakerName(const std::string& text);
    void SetMessage(const std::string& text);
    void SetVoiceButton(const std::string& voice);
    void SetJumpButton(int index);
    void SetMonologue(const std::string& text);
    void SetSceneBackMarker();
};

}  // namespace Scenes
