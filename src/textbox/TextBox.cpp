/*
 * Holds one page of story text with its rubies, glossary links, voice state and window decoration,
 * and steps and draws them together. Letters enter through AppendLetter and BreakLine; on each
 * Update the fades and the reveal advance first, and the reveal count then decides which rubies
 * start and which links react. Draw shifts the whole window by the slide, through a matrix for
 * most parts and through offsets set in Update for the buttons. OnGain runs on the sound timer
 * thread, so code that replaces or clears what it touches stops listening first.
 */
#include "textbox/TextBox.h"

#include <algorithm>
#include <vector>

#include "control/Button.h"
#include "control/SystemSound.h"
#include "control/TipsBox.h"
#include "drawing/Matrix.h"
#include "input/InputManager.h"
#include "input/MouseDecorater.h"
#include "parts/BoardImages.h"
#include "parts/BoardOps.h"
#include "parts/Boards.h"
#include "parts/Character.h"
#include "parts/ColorBoard.h"
#include "parts/Letter.h"
#include "parts/ObjectManager.h"
#include "scenario/PlayFields.h"
#include "tips/TipsManager.h"
#include "variable/SystemVariableManager.h"

namespace Parts {

namespace {

// The buttons of a window stand on the UI layer of the screen's object manager.
constexpr int kButtonLayer = 18;
// The face pictures beside the window.
constexpr int kFaceLayer = 17;
// The lowest pixels of a letter are not part of its glossary link: the line below is close.
constexpr int kLinkBottomMargin = 20;
// The click sound of a glossary word.
const char* const kLinkSound = "Ｓ_se_003";
// Letters written while a glossary word is open: pale yellow.
constexpr std::uint32_t kLinkColour = 0xFFFFFF80u;

void StopListening(TextBox* box) {
    if (auto* sound = Audio::SoundManager::GetInstance()) sound->RemoveGainListener(box);
}

// The face operations: every character of the face layer but one fading out to be deleted.
template <class Change>
void ForEachFace(Change change) {
    // Works on a copy of the layer, so the loop does not walk the manager's own list while faces
    // change. Objects that are not characters are passed over, and each face that is changed also
    // gets its eye frame set back to 0.
    ObjectManager* manager = ObjectManager::GetCurrent();
    if (!manager) return;
    std::vector<Object*> snapshot;
    manager->CopyLayer(kFaceLayer, snapshot);
    for (Object* object : snapshot) {
        auto* face = dynamic_cast<Character*>(object);
        if (!face || face->GetState() == Character::FadingOut) continue;
        change(*face);
        face->SetEyeFrame(0);
    }
}

}  // namespace

TextBox::Ruby::~Ruby() = default;

// With the pen at 100 before the base, 160 now and a ruby 30 wide, x is text.x + 100 + (60 - 30) /
// 2 = text.x + 115. A ruby wider than its base gives a negative share: at width 75 it starts 7
// pixels left of the base.
void TextBox::Ruby::Place(const Text& text, int penXBeforeBase) {
    if (!rubyText) return;
    rubyText->x = text.x + penXBeforeBase + (text.penX - penXBeforeBase - rubyText->penX) / 2;
    rubyText->y = text.y + text.penY - 8;
    placed = 1;
}

TextBox::TextBox() = default;

// The qualified name states that the base version runs: by now the subclass part is gone, and a
// virtual call would not reach its override.
TextBox::~TextBox() { TextBox::Unload(); }

void TextBox::SetConductor(Scenario::PlayFields* fields) {
    // The listener lock is the one OnGain runs under: once this returns, no callback of the old
    // voice is running or will run, so none writes through the pointer being replaced.
    StopListening(this);
    conductor = fields;
}

void TextBox::Load() {
    color = 0xFFFFFF;
    rubyOpen = 0;
    rubies.clear();
    message.ResetLayout();
    scenarioName.clear();
    scriptLine = 0;
    voiceName.clear();
    ornament.Build(this);
    wordId.clear();
    wordLinks.clear();
}

void TextBox::Unload() {
    StopListening(this);
    ornament.Release();
    message.Clear();
    rubies.clear();
    for (auto& piece : windowPieces) piece->Unload();
    windowPieces.clear();
    ObjectManager* manager = ObjectManager::GetCurrent();
    for (auto& button : buttons) {
        // The buttons go off the layer before the list destroys them, since the manager is handed
        // plain pointers and the box owns the objects.
        if (manager) manager->RemoveObject(button.get(), kButtonLayer);
    }
    buttons.clear();
    skipButton = nullptr;
    autoButton = nullptr;
    colorBoards.clear();
    wordId.clear();
    wordLinks.clear();
    boards.clear();
}

void TextBox::Update() {
    for (auto& piece : windowPieces) piece->Update();
    for (auto& board : colorBoards) board->Update();
    // Buttons are updated only in a fully shown window, but take the slide offset in every state
    // so that they move with the rest.
    if (windowState == Shown) {
        for (auto& button : buttons) button->Update();
    }
    for (auto& button : buttons) {
        button->SetOffsetX(slideX);
        button->SetOffsetY(slideY);
    }
    message.FadeStep();
    message.RevealStep();
    UpdateRubies();
    UpdateWordLinks();
    ornament.Update();
}

void TextBox::Draw() {
    Drawing::Matrix slide;
    Drawing::MatrixTranslation(&slide, static_cast<float>(slideX), static_cast<float>(slideY), 0.0f);
    for (auto& board : colorBoards) board->Draw(&slide);
    for (auto& piece : windowPieces) piece->DrawWithParent(&slide);
    ornament.Draw(&slide);
    for (auto& button : buttons) button->Draw();
    message.Draw(&slide);
    for (auto& ruby : rubies) {
        if (ruby->placed && ruby->rubyText) ruby->rubyText->Draw(&slide);
    }
}

void TextBox::ClearMessage() {
    message.Clear();
    rubies.clear();
    wordId.clear();
    wordLinks.clear();
    // Before the flag is reset: a callback of the old voice must not mark the next page.
    StopListening(this);
    voiceName.clear();
    voiceFinished.store(0, std::memory_order_relaxed);
}

void TextBox::AddRuby(std::unique_ptr<Ruby> ruby) {
    if (ruby) rubies.push_back(std::move(ruby));
}

TextBox::Ruby* TextBox::GetLastRuby() const { return rubies.empty() ? nullptr : rubies.back().get(); }

// The rectangle is stored in absolute coordinates at call time: with message.x at 100 a left of 24
// is kept as 124. Moving the message later does not move links already added.
void TextBox::AddWordLink(int left, int top, int right, int bottom, int letterIndex) {
    if (wordId.empty()) return;
    // emplace keeps the first link of an index.
    wordLinks.emplace(letterIndex,
                      WordLink{wordId, left + message.x, top + message.y, right + message.x, bottom + message.y});
}

void TextBox::AppendLetter(const std::string& character) {
    message.AppendLetter(character, fontKey, wordId.empty() ? color : kLinkColour);
    if (wordId.empty() || message.letters.empty()) return;
    // The link takes the index of the letter just appended. A letter without a board gets an empty
    // rectangle, which UpdateWordLinks can never hit.
    const Letter* letter = message.letters.back();
    const int width = letter->board ? Control::Boards::Width(letter->board.get()) : 0;
    const int height = letter->board ? Control::Boards::Height(letter->board.get()) : 0;
    AddWordLink(letter->x, letter->y, letter->x + width, letter->y + height, LetterCount() - 1);
}

void TextBox::BreakLine() {
    message.penX = 0;
    message.penY += message.lineHeight;
    message.text += Text::LINE_BREAK;
}

void TextBox::SetMessageText(const std::string& text, const std::string& font, std::uint32_t colour, bool shadow) {
    message.SetText(text, font, colour, shadow);
}

void TextBox::SuspendWindow() {
    // A second call would otherwise save Suspended itself as the state to return to.
    if (windowState == Suspended) return;
    savedWindowState = windowState;
    windowState = Suspended;
}

void TextBox::ResumeWindow() {
    if (windowState != Suspended) return;
    windowState = savedWindowState;
    savedWindowState = 0;
}

void TextBox::AddWindowPiece(std::unique_ptr<BoardImages> piece) {
    if (piece) windowPieces.push_back(std::move(piece));
}

Control::Button* TextBox::AddButton(std::unique_ptr<Control::Button> button) {
    Control::Button* raw = button.get();
    if (button) buttons.push_back(std::move(button));
    return raw;
}

void TextBox::AddColorBoard(std::unique_ptr<ColorBoard> board) {
    if (board) colorBoards.push_back(std::move(board));
}

void TextBox::AddBoard(Drawing::TextureBoard* board) {
    if (board) boards.emplace_back(board);
}

bool TextBox::IsRevealComplete() const {
    // The count alone is not enough: letters already counted may still be fading in, which the
    // alpha test below catches.
    if (message.revealed < LetterCount()) return false;
    for (const Letter* letter : message.letters) {
        // A letter without a picture has nothing left to fade in.
        if (letter->board && letter->GetAlpha() != 255) return false;
    }
    return true;
}

void TextBox::RevealAll() {
    if (IsRevealComplete()) return;
    message.SetAlpha(255);
    for (auto& ruby : rubies) {
        if (ruby->placed && ruby->rubyText) ruby->rubyText->SetAlpha(255);
    }
    message.revealed = LetterCount();
}

void TextBox::OnGain(unsigned short, int positionMs) {
    // Once 1, the flag stays until ClearMessage or SetVoiceFinished resets it, so further
    // callbacks return here and do not restart the wait clock again.
    if (voiceFinished.load(std::memory_order_relaxed) == 1) return;
    if (positionMs == -1) {
        voiceFinished.store(1, std::memory_order_relaxed);
        if (conductor) conductor->SetWaitStart(platform::clock::Now());
        return;
    }
    voiceFinished.store(0, std::memory_order_relaxed);
}

void TextBox::FadeInFaces() {
    ForEachFace([](Character& face) {
        face.SetState(Character::FadingIn);
        face.SetFadeStep(Character::FadeInStep);
    });
}

void TextBox::FadeOutFaces() {
    ForEachFace([](Character& face) {
        // Hiding rather than FadingOut: ForEachFace skips faces in FadingOut, so a later
        // FadeInFaces could not bring those back.
        face.SetState(Character::Hiding);
        face.SetFadeStep(Character::FadeOutStep);
    });
}

void TextBox::ShowFacesNow() {
    ForEachFace([](Character& face) {
        face.SetState(Character::Shown);
        face.SetAlpha(255);
    });
}

void TextBox::HideFacesNow() {
    ForEachFace([](Character& face) {
        face.SetState(Character::Hiding);
        face.SetAlpha(0);
    });
}

void TextBox::UpdateRubies() {
    for (auto& ruby : rubies) {
        // A group begun after 5 letters has baseIndex 5 and stays still while revealed is 4 or
        // less.
        if (!ruby->placed || !ruby->rubyText || ruby->baseIndex > message.revealed) continue;
        ruby->rubyText->FadeStep();
        ruby->rubyText->RevealStep();
    }
}

void TextBox::UpdateWordLinks() {
    if (windowState != Shown || wordLinks.empty()) return;
    Input::InputManager* input = Input::InputManager::GetInstance();
    if (!input) return;
    platform::Point pointer;
    bool clicked = false;
    input->GetMouseState(&pointer, &clicked, nullptr);

    bool over = false;
    const WordLink* taken = nullptr;
    for (const auto& [index, link] : wordLinks) {
        if (index > message.revealed) break;  // ascending: the rest are not revealed either
        if (pointer.x < link.left || pointer.x > link.right) continue;
        // A letter from top 400 to bottom 440 takes the pointer from y 400 to 420; one less than
        // 20 pixels high never matches.
        if (pointer.y < link.top || pointer.y > link.bottom - kLinkBottomMargin) continue;
        over = true;
        if (clicked) {
            taken = &link;
            break;
        }
    }
    if (over) {
        if (auto* cursor = Input::MouseDecorater::GetInstance()) cursor->SetCursorType(Input::MouseDecorater::Hand);
    }
    if (!taken) return;

    const std::string id = taken->wordId;
    Control::SystemSound::Play(kLinkSound);
    const Tips::TipsManager* tips = Tips::TipsManager::GetInstance();
    const Tips::TipsManager::Tip* tip = tips ? tips->FindTip(id) : nullptr;
    // Without a popup or a known tip the click has only sounded, and input is left as it was.
    if (!tipsBox || !tip) return;
    tipsBox->Show(tip->word, tip->description);
    if (auto* system = Variable::SystemVariableManager::GetInstance()) {
        // The system variable named by the word's id records that it has been opened; a value
        // other than 0 is kept.
        if (system->GetSystemInt(id) == 0) system->SetSystemInt(id, 1);
    }
    input->enabled = 0;
}

}  // namespace Parts
