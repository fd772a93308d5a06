// Base of the message windows. It holds one page of the story: the message letters that the
// letter command fills, the ruby groups over base letters, the glossary word links, the voice that
// belongs to the page and the bookkeeping the page is logged and marked read with (scenario name
// and script line). It also owns the window's decoration (frame pieces, colour boards, buttons,
// plain boards and the click-wait ornament), updated and drawn with a whole-window slide offset.
//
// The scenario screen owns one box of each kind and names one the active box, which the script
// commands fill and the conductor's states query. A text box is a screen object that is not put
// on a layer: its owner updates and draws it.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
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

    std::string fontKey;
    std::uint32_t color = 0xFFFFFF;
    std::int32_t rubyOpen = 0;
    std::string wordId;
    std::string scenarioName;
    std::int32_t scriptLine = 0;
    std::string voiceName;
    // Set from the sound timer thread when the page's voice ends.
    std::atomic<std::int32_t> voiceFinished{0};
    std::int32_t slideX = 0;
    std::int32_t slideY = 0;
    std::int32_t windowState = Shown;
    std::int32_t savedWindowState = Shown;
    std::int32_t slideStep = 0;
    // Play mode, state number and wait clock of the conductor that fills the box; not owned.
    // Set by the scenario screen; a conductor that goes detaches the boxes that point at it
    // (SetConductor(nullptr)) before it is freed.
    Scenario::PlayFields* conductor = nullptr;
    // The scenario screen's glossary popup, which a clicked word opens; null outside the
    // scenario screen (a click on a word then only sounds). Not owned.
    TipsBox* tipsBox = nullptr;
    Control::Button* skipButton = nullptr;
    Control::Button* autoButton = nullptr;
    std::list<std::unique_ptr<BoardImages>> windowPieces;
    std::list<std::unique_ptr<Control::Button>> buttons;
    std::list<std::unique_ptr<ColorBoard>> colorBoards;
    std::map<int, WordLink> wordLinks;
    std::list<Drawing::TextureBoard*> boards;
    std::list<std::unique_ptr<Ruby>> rubies;
    Text message;
    TextBoxOrnamental ornament;

protected:
    void UpdateRubies();
    void UpdateWordLinks();
};

}  // namespace Parts
