// Base of the message windows. It holds one page of the story: the message letters that the
// letter command fills, the ruby groups over base letters, the glossary word links, the voice that
// belongs to the page and the bookkeeping the page is logged and marked read with (scenario name
// and script line). It also owns the window's decoration (frame pieces, colour boards, buttons,
// plain boards and the click-wait ornament), updated and drawn with a whole-window slide offset.
//
// The scenario screen owns one box of each kind and names one the active box, which the script
// commands fill and the conductor's states query. A text box is a screen object that is not put
// on a layer: its owner updates and draws it.
//
// The box keeps its state: the script's commands set the page's bookkeeping and add its letters
// through calls, the windows' builders add their decoration through adders, and others read the
// rest through const queries. The windows themselves move the letters' origin, the window state,
// the slide and the ornament (protected).
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "drawing/BoardHandle.h"
#include "parts/Object.h"
#include "parts/Text.h"
#include "textbox/TextBoxOrnamental.h"

namespace Control {
class Button;
}
namespace Drawing {
class TextureBoard;
}
namespace Scenario {
class PlayFields;
}

namespace Parts {

class BoardImages;
class ColorBoard;
class TipsBox;

class TextBox : public Object, public Audio::SoundManager::IGainListener {
public:
    enum WindowState : std::int32_t { Shown = 0, ComingIn = 1, GoingOut = 2, Hidden = 3, Suspended = 4 };

    // A glossary link of one letter, in screen pixels.
    struct WordLink {
        std::string wordId;
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    };

    // A ruby group: small letters over base letters.
    class Ruby {
    public:
        virtual ~Ruby();
        // Closes the group once its base letters are in the message and rubyText is made:
        // rubyText is centred over the base (from the message's pen x before the base to its pen
        // x now, halves rounded toward zero), 8 pixels above the base line's top, and placed = 1.
        // Nothing without rubyText.
        void Place(const Text& message, int penXBeforeBase);
        // Letters in the message when the group began; it reveals once that many are revealed.
        std::int32_t baseIndex = 0;
        // The small letters, made when the group is closed.
        std::unique_ptr<Text> rubyText;
        std::vector<std::string> rubyChars;
        std::vector<std::string> baseChars;
        // 1 once closed and placed; only placed rubies are stepped and drawn.
        std::int32_t placed = 0;
    };

    TextBox();
    // Unload, then the members go.
    ~TextBox() override;

    // Points the box at another conductor (null: none). The box stops listening to voice levels
    // first, so a voice that ends afterwards never writes the wait clock of the conductor that
    // was replaced or freed.
    void SetConductor(Scenario::PlayFields* fields);

    // Resets the box for a new screen; the subclasses' Build runs it first.
    void Load() override;
    // Releases everything the box built. Twice in a row is harmless.
    void Unload() override;
    void Update() override;
    void Draw() override;

    // Empties the page: letters, rubies, links, voice (the box stops listening first). Colour,
    // ruby state, scenario name, script line and the window are untouched.
    virtual void ClearMessage();
    // The message windows log the finished page; nothing here.
    virtual void LogMessage() {}
    // The message windows start showing (1) or hiding (2) themselves; nothing here.
    virtual void SetWindowState(int state) { (void)state; }
    virtual void ShowNow() {}
    virtual void HideNow() {}

    // Takes ownership.
    void AddRuby(std::unique_ptr<Ruby> ruby);
    Ruby* GetLastRuby() const;
    // A link for one letter while wordId is set; the rectangle is relative to the message
    // origin. The first link of an index stays.
    void AddWordLink(int left, int top, int right, int bottom, int letterIndex);

    // Every letter of the page shown at once.
    void RevealAll();
    // Every letter revealed and at full alpha (a letter without a board counts as shown).
    bool IsRevealComplete() const;
    int LetterCount() const { return static_cast<int>(message.letters.size()); }

    // Voice level callback, on the sound timer thread: the end of the voice (position -1) marks
    // the page's voice finished and restarts the conductor's wait clock.
    void OnGain(unsigned short level, int positionMs) override;

    // The face pictures on layer 17 of the current object manager.
    static void FadeInFaces();
    static void FadeOutFaces();
    static void ShowFacesNow();
    static void HideFacesNow();

    // The conductor whose play mode, state and wait clock the box reads and writes (null: none).
    Scenario::PlayFields* GetConductor() const { return conductor; }
    // The scenario screen's glossary popup, which a clicked word opens; null outside the
    // scenario screen (a click on a word then only sounds). Not owned.
    TipsBox* GetTipsBox() const { return tipsBox; }
    void SetTipsBox(TipsBox* popup) { tipsBox = popup; }

    // The page's bookkeeping, which the script's commands keep: the font and colour of the next
    // letters, the open ruby group and glossary word, the page's voice, and the scenario name and
    // script line it is logged and marked read with.
    const std::string& GetFontKey() const { return fontKey; }
    void SetFontKey(const std::string& key) { fontKey = key; }
    std::uint32_t GetColor() const { return color; }
    void SetColor(std::uint32_t rgb) { color = rgb; }
    // 1 while a ruby group takes base letters (they wait in the group until it closes).
    std::int32_t GetRubyOpen() const { return rubyOpen; }
    void SetRubyOpen(std::int32_t open) { rubyOpen = open; }
    // The open glossary word; empty: none.
    const std::string& GetWordId() const { return wordId; }
    void SetWordId(const std::string& id) { wordId = id; }
    const std::string& GetScenarioName() const { return scenarioName; }
    void SetScenarioName(const std::string& scenario) { scenarioName = scenario; }
    std::int32_t GetScriptLine() const { return scriptLine; }
    void SetScriptLine(std::int32_t line) { scriptLine = line; }
    // Empty when the page has no voice.
    const std::string& GetVoiceName() const { return voiceName; }
    void SetVoiceName(const std::string& voice) { voiceName = voice; }
    // 1 once the page's voice has ended (or could not play).
    std::int32_t GetVoiceFinished() const { return voiceFinished.load(std::memory_order_relaxed); }
    void SetVoiceFinished(std::int32_t finished) { voiceFinished.store(finished); }

    // The page's letters. The letter command adds to them through AppendLetter and BreakLine.
    const Text& GetMessage() const { return message; }
    // One letter after the last in the box's font and colour (pale yellow while a glossary word
    // is open), linked to the open word.
    void AppendLetter(const std::string& character);
    // The pen to the start of the next line, and a line break in the page's text.
    void BreakLine();
    // The whole text at once after the letters already there (the backlog's viewer).
    void SetMessageText(const std::string& text, const std::string& font, std::uint32_t colour, bool shadow);
    // The letters' layout and reveal count, for a test that places or reveals them by hand.
    Text& GetMessageForTest() { return message; }
    const std::map<int, WordLink>& GetWordLinks() const { return wordLinks; }
    const std::list<std::unique_ptr<Ruby>>& GetRubies() const { return rubies; }

    // The window's state (WindowState); SetWindowState starts a slide or fade instead.
    std::int32_t GetWindowState() const { return windowState; }
    // Puts the window in a state without sliding, fading or moving anything: the script keeping
    // a suspended window suspended after hiding it, and tests.
    void ForceWindowState(std::int32_t state) { windowState = state; }
    // The scenario screen holds the window (Suspended: neither sliding nor updating its buttons)
    // while a transition runs, keeping the state it had; nothing when it is held already.
    void SuspendWindow();
    // Back to the state the window had when it was held; nothing unless it is held.
    void ResumeWindow();
    std::int32_t GetSavedWindowState() const { return savedWindowState; }
    // The whole window's offset while it slides, and the slide's step.
    std::int32_t GetSlideX() const { return slideX; }
    std::int32_t GetSlideY() const { return slideY; }
    std::int32_t GetSlideStep() const { return slideStep; }
    void SetSlideForTest(std::int32_t x, std::int32_t y) {
        slideX = x;
        slideY = y;
    }

    // The window's decoration, which its Build adds and Unload releases.
    void AddWindowPiece(std::unique_ptr<BoardImages> piece);
    // Takes ownership; returns the button.
    Control::Button* AddButton(std::unique_ptr<Control::Button> button);
    void AddColorBoard(std::unique_ptr<ColorBoard> board);
    // The box destroys the board at Unload.
    void AddBoard(Drawing::TextureBoard* board);
    const std::list<std::unique_ptr<BoardImages>>& GetWindowPieces() const { return windowPieces; }
    const std::list<std::unique_ptr<Control::Button>>& GetButtons() const { return buttons; }
    const std::list<std::unique_ptr<ColorBoard>>& GetColorBoards() const { return colorBoards; }
    const std::list<Drawing::BoardHandle>& GetBoards() const { return boards; }
    // The Skip and Auto buttons (on the button list) that the play mode lights; null when the
    // window has none.
    Control::Button* GetSkipButton() const { return skipButton; }
    Control::Button* GetAutoButton() const { return autoButton; }
    void SetModeButtons(Control::Button* skip, Control::Button* autoPlay) {
        skipButton = skip;
        autoButton = autoPlay;
    }
    const TextBoxOrnamental& GetOrnament() const { return ornament; }
    // The ornament of a bare box, for a test that sets it up as a window's Build would.
    TextBoxOrnamental& GetOrnamentForTest() { return ornament; }

protected:
    void UpdateRubies();
    void UpdateWordLinks();

    // What the windows themselves move: the page's letters, the window's state and slide, and
    // the ornament they place.
    Text message;
    std::int32_t windowState = Shown;
    std::int32_t slideX = 0;
    std::int32_t slideY = 0;
    std::int32_t slideStep = 0;
    TextBoxOrnamental ornament;

private:
    std::string fontKey;
    std::uint32_t color = 0xFFFFFF;
    std::int32_t rubyOpen = 0;
    std::string wordId;
    std::string scenarioName;
    std::int32_t scriptLine = 0;
    std::string voiceName;
    // Set from the sound timer thread when the page's voice ends.
    std::atomic<std::int32_t> voiceFinished{0};
    std::int32_t savedWindowState = Shown;
    // Play mode, state number and wait clock of the conductor that fills the box; not owned.
    // Set by the scenario screen; a conductor that goes detaches the boxes that point at it
    // (SetConductor(nullptr)) before it is freed.
    Scenario::PlayFields* conductor = nullptr;
    TipsBox* tipsBox = nullptr;
    Control::Button* skipButton = nullptr;
    Control::Button* autoButton = nullptr;
    std::list<std::unique_ptr<BoardImages>> windowPieces;
    std::list<std::unique_ptr<Control::Button>> buttons;
    std::list<std::unique_ptr<ColorBoard>> colorBoards;
    std::map<int, WordLink> wordLinks;
    std::list<Drawing::BoardHandle> boards;
    std::list<std::unique_ptr<Ruby>> rubies;
};

}  // namespace Parts
