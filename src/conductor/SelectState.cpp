/*
 * Plays one choice as a small state machine: Enter loads the bell pictures, and each Update does
 * one step of the current phase and moves phase_ on when that phase is done. The bell is timed by
 * the clock, while the slide and the fade count updates, so their length follows the frame rate.
 * FinishBell turns the screen's case items into texts_, frames_ and hitRects_, which the later
 * phases move, tint, fade and test against the mouse. The index of the clicked rectangle is kept
 * in chosen_ and later picks the case item whose block the script resumes at. ResolveChoice calls
 * Leave itself before it resumes the conductor, and the cleanup steps can be run again without
 * harm to the lists.
 */
#include "conductor/SelectState.h"

#include <algorithm>
#include <cstdio>

#include "audio/SoundManager.h"
#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioScreen.h"
#include "conductor/WaitStates.h"
#include "control/Button.h"
#include "control/ControlInput.h"
#include "effect/EffectManager.h"
#include "parts/BoardImages.h"
#include "parts/BoardOps.h"
#include "parts/ObjectManager.h"
#include "parts/Resources.h"
#include "parts/Text.h"
#include "scenario/BlockSearcher.h"
#include "scenario/PlayFields.h"
#include "textbox/DialogueTextBox.h"
#include "variable/VariableManager.h"

namespace Scenario {

namespace {

constexpr const char* kFont = "メイリオ22";
constexpr const char* kSheet = "ADV\\ADV_a00.png";
constexpr const char* kJumpDisableVariable = "CWJumpButtonDisable";

// The bell: each picture whole, placed at one spot.
constexpr int kBellX = 120;
constexpr int kBellY = 120;
constexpr int kBellWidth = 216;
constexpr int kBellHeight = 456;

// A choice's bar and its right cap, cut from the text-box sheet.
constexpr int kBarSourceX = 440;
constexpr int kBarSourceY = 360;
constexpr int kBarWidth = 448;
constexpr int kBarHeight = 42;
constexpr int kCapWidth = 24;
constexpr int kCapHeight = 48;

// The four slots, each a step lower and further left than the one above it.
struct Slot {
    // All positions are the resting places after the slide. The hit rectangle spans bar and cap at
    // the bar's height: for the first slot the bar starts at 357 and the cap ends at 803 + 24 =
    // 827, and 163 + 42 = 205 is the bottom. Changing a bar or cap position means changing its
    // rectangle too.
    int textX, textY;
    int barX, barY;
    int capX, capY;
    int capSourceX, capSourceY;
    SelectState::Rect hit;
};
constexpr Slot kSlots[SelectState::kSlotCount] = {
    {360, 167, 357, 163, 803, 163, 168, 856, {357, 163, 827, 205}},
    {340, 215, 337, 211, 783, 211, 88, 960, {337, 211, 807, 253}},
    {320, 262, 317, 258, 763, 258, 168, 808, {317, 258, 787, 300}},
    {300, 310, 297, 306, 743, 306, 192, 808, {297, 306, 767, 348}},
};

// The click's sparkles: born around the pointer from sheet 2, 15 at most a frame, at speed 3.
constexpr int kSparkleSheet = 2;
constexpr int kSparklesPerFrame = 15;
constexpr float kSparkleSpeed = 3.0f;
// The fade-out ends the emission once the choices are this faint.
constexpr int kSparkleStopAlpha = 180;

// The sound is loaded on each call before it is played; without a sound manager the display simply
// runs silently.
void PlayEffectSound(const char* key) {
    if (auto* sound = Audio::SoundManager::GetInstance()) {
        sound->LoadSound(1, key, key);
        sound->PlaySound(1, key);
    }
}

// The number a bar piece's name reads as ("%d"); -1 for none.
int SlotOfName(const std::string& name) {
    int slot = -1;
    if (std::sscanf(name.c_str(), "%d", &slot) != 1) return -1;
    return slot;
}

// The slot number stored as the name is the only link from a piece back to its choice; Highlight
// reads it to find both the bar and the cap.
std::unique_ptr<Parts::BoardImages> MakePiece(const std::string& sheet, int sourceX, int sourceY, int width, int height,
                                              int x, int y, int slot) {
    auto piece = std::make_unique<Parts::BoardImages>();
    piece->LoadImage(sheet);
    piece->AddFrame(sourceX, sourceY, width, height, 0);
    piece->SetPosition(x, y);
    piece->SetName(std::to_string(slot));
    return piece;
}

}  // namespace

SelectState::SelectState() = default;

// The sparkles are a member, so they must leave the effect manager's list before this object goes,
// or the manager would keep a pointer to dead memory.
SelectState::~SelectState() {
    ClearChoices();
    RetireSparkles();
}

// The index is padded to two digits, so 7 gives suzu0_07.png.
std::string SelectState::BellImagePath(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "Adv\\suzu0_%02d.png", index);
    return Parts::Resources::TextureFolder() + name;
}

std::string SelectState::SheetPath() { return Parts::Resources::TextureFolder() + kSheet; }

void SelectState::Enter(ScenarioScreen* screen) {
    if (!screen) return;
    // This must come before objects_ changes: pictures left from an earlier choice can only be
    // taken off the layer of the manager they were put on.
    ClearChoices();
    objects_ = Parts::ObjectManager::GetCurrent();
    chosen_ = 0;
    LoadBellImages();
    bellFrame_ = 0;
    ShowBellFrame(0);
    lastStep_ = platform::clock::Now();
    phase_ = Bell;
    PlayEffectSound(kBellSound);

    // The play-mode buttons would leave the choice behind; they come back when it is made.
    Parts::DialogueTextBox* box = screen->GetDialogueTextBox();
    if (box && box->GetSkipButton()) {
        box->GetSkipButton()->SetEnabled(0);
        if (box->GetAutoButton()) box->GetAutoButton()->SetEnabled(0);
        if (box->GetJumpButton()) box->GetJumpButton()->SetEnabled(0);
        if (auto* variables = Variable::VariableManager::GetInstance()) variables->SetVariable(kJumpDisableVariable, 1);
    }
    screen->SetActiveTextBoxKind(ScenarioScreen::DialogueBox);
    // A box already shown or on its way in is left alone, so its entrance does not start over.
    if (box && box->GetWindowState() != Parts::TextBox::Shown && box->GetWindowState() != Parts::TextBox::ComingIn) {
        box->SetWindowState(Parts::TextBox::ComingIn);
    }
}

void SelectState::Leave(ScenarioScreen* screen) {
    // Pictures and sparkles are given up even without a screen; only the buttons need one.
    ClearChoices();
    RetireSparkles();
    if (screen && screen->GetDialogueTextBox() && screen->GetDialogueTextBox()->GetSkinshipButton()) {
        Parts::DialogueTextBox* box = screen->GetDialogueTextBox();
        if (box->GetSkipButton()) box->GetSkipButton()->SetEnabled(1);
        if (box->GetAutoButton()) box->GetAutoButton()->SetEnabled(1);
    }
    RestoreJumpButton(screen);
}

int SelectState::Update(ScenarioScreen* screen) {
    if (!screen) return StateSelect;
    switch (phase_) {
        case Bell: {
            const platform::clock::Millis now = platform::clock::Now();
            // At most one picture changes per update, so a slow frame delays the bell but skips no
            // picture. With updates every 16 ms the change comes at 64 ms, since 48 is not more
            // than 50, and the wait then restarts from that moment.
            if (platform::clock::Elapsed(now, lastStep_) > static_cast<std::int32_t>(kBellFrameMs)) {
                ++bellFrame_;
                if (bellFrame_ >= kBellFrameCount) {
                    FinishBell(screen);
                    phase_ = SlideIn;
                } else {
                    ShowBellFrame(bellFrame_);
                    lastStep_ = now;
                }
            }
            return StateSelect;
        }
        case SlideIn:
            UpdateSlide();
            return StateSelect;
        case WaitClick:
            UpdateWait();
            return StateSelect;
        case FadeOut:
            UpdateFadeOut();
            return StateSelect;
        default:
            ResolveChoice(screen);
            return StatePlaying;
    }
}

// The choices are built at their resting places first, because Shift and SetChoicesAlpha reach
// only pieces that already exist. They are then pushed 500 to the right and made invisible: the
// first bar goes from x 357 to 857.
void SelectState::FinishBell(ScenarioScreen* screen) {
    // The last bell picture stays on the layer until the choices go.
    bellFrame_ = -1;
    for (std::size_t i = 0; i < screen->GetCaseItems().size(); ++i) {
        if (screen->GetCaseItems()[i]) BuildChoice(static_cast<int>(i), *screen->GetCaseItems()[i]);
    }
    Highlight(-1);
    slideNow_ = slideBefore_ = 0.0f;
    slide_.Initialize(Utility::IncrementCalculator::Decelerate, static_cast<float>(kSlideDistance), kSlideFrames);
    slideStep_ = 0;
    Shift(static_cast<float>(kSlideDistance));
    SetChoicesAlpha(0);
    alpha_ = 0;
}

void SelectState::UpdateSlide() {
    slideBefore_ = slideNow_;
    slideNow_ = slide_.GetValue(slideStep_);
    // Shift is relative, so only the growth of the curve since the last step is applied: a value
    // going from 100 to 140 moves the choices 40 to the left.
    Shift(-(slideNow_ - slideBefore_));
    // 12.75 a step, kept whole: 12 a frame, 252 after the 21 steps.
    alpha_ = std::min(255, static_cast<int>(static_cast<float>(alpha_) + 12.75f));
    SetChoicesAlpha(alpha_);
    ++slideStep_;
    // Steps 0 to 20 are all played, which makes 21 updates before clicks are looked at.
    if (slideStep_ > kSlideFrames) phase_ = WaitClick;
}

void SelectState::UpdateWait() {
    // The first frame repeats the last slide step; later ones move by nothing.
    Shift(-(slideNow_ - slideBefore_));
    slideBefore_ = slideNow_;

    const Control::ControlInput::MouseState mouse = Control::ControlInput::GetMouseState();
    Control::ControlInput::SetCursorType(Control::ControlInput::CursorArrow);
    int hovered = -1;
    bool clicked = false;
    for (std::size_t i = 0; i < hitRects_.size(); ++i) {
        // The slots are 5 or 6 pixels apart vertically, so the pointer is in one rectangle at
        // most, and in none between two bars.
        if (!hitRects_[i].Contains(mouse.x, mouse.y)) continue;
        Control::ControlInput::SetCursorType(Control::ControlInput::CursorHand);
        if (hovered < 0) hovered = static_cast<int>(i);
        if (mouse.leftClicked) {
            hovered = static_cast<int>(i);
            clicked = true;
            break;
        }
    }
    if (!clicked) {
        // With the pointer over no choice, hovered is still -1 and all of them turn grey.
        Highlight(hovered);
        return;
    }

    chosen_ = hovered;
    // The slide stops at 252, so the fade is given a full starting value here.
    alpha_ = 255;
    sparkles_.SetOrigin(kSparkleSheet, platform::Point{mouse.x, mouse.y});
    sparkles_.SetMaximumPerFrame(kSparklesPerFrame);
    sparkles_.SetSpeed(kSparkleSpeed);
    sparkles_.SetState(Effect::GlitterFlower::Emitting);
    // The manager runs the burst but never deletes it: it is a member of this state.
    if (auto* effects = Effect::EffectManager::GetInstance()) {
        effects->AddBorrowedEffect(sparkles_);
    }
    PlayEffectSound(kClickSound);
    // The click chose; nothing updated after this state sees it.
    Control::ControlInput::Disable();
    Highlight(hovered);
    phase_ = FadeOut;
}

void SelectState::UpdateFadeOut() {
    // Without an effect manager nobody else moves the sparkles on.
    auto* effects = Effect::EffectManager::GetInstance();
    // A listed burst is moved on by the manager; updating it here as well would advance it twice a
    // frame.
    if (!effects || !effects->IsListed(&sparkles_)) sparkles_.Update();
    if (alpha_ > 0) {
        alpha_ -= 10;
        // From 255 in steps of 10, the eighth update reaches 175 and stops the emission; the
        // choices are gone at the 26th.
        if (alpha_ < kSparkleStopAlpha) sparkles_.SetState(Effect::GlitterFlower::Stopping);
        alpha_ = std::max(alpha_, 0);
        SetChoicesAlpha(alpha_);
    }
    // The script waits for the sparkles as well as the fade: the phase ends only once the burst is
    // idle.
    if (sparkles_.GetState() == Effect::GlitterFlower::Idle) phase_ = Resolve;
}

void SelectState::ResolveChoice(ScenarioScreen* screen) {
    if (chosen_ < 0 || static_cast<std::size_t>(chosen_) >= screen->GetCaseItems().size()) return;
    ScenarioConductor* conductor = screen->GetConductor();
    const std::string scenario = conductor ? conductor->GetScenarioName() : std::string();
    const CaseItem* item = screen->GetCaseItems()[static_cast<std::size_t>(chosen_)].get();
    // The block name is copied because the case item it comes from is deleted by ClearCaseItems
    // below, before the script resumes.
    const std::string block = item ? item->block : std::string();
    // No block: the script starts again; a missing label: it goes on at its end.
    int line = 0;
    if (!block.empty()) BlockSearcher().Search(scenario, block, "block", 0, line);
    screen->ClearCaseItems();
    Leave(screen);
    // The conductor is in the playing state after this, so it does not leave this state again.
    if (conductor) conductor->Resume(scenario, line);
}

void SelectState::DrawExtra(ScenarioScreen* screen) {
    if (!screen) return;
    // Only the texts are drawn here; the bars and the bell stand on the object manager's layer.
    for (const auto& text : texts_) text->Draw(nullptr);
}

// Pictures are appended, and ShowBellFrame uses their position as the index, so the list must be
// empty on entry; Enter sees to that with ClearChoices.
void SelectState::LoadBellImages() {
    for (int i = 0; i < kBellFrameCount; ++i) {
        auto bell = std::make_unique<Parts::BoardImages>();
        bell->LoadImage(BellImagePath(i));
        bell->SetAlpha(255);
        bell->AddFrame(0, 0, kBellWidth, kBellHeight, 0);
        bell->SetPosition(kBellX, kBellY);
        bellImages_.push_back(std::move(bell));
    }
}

void SelectState::ShowBellFrame(int index) {
    // Every picture is taken off, whichever was showing, so an index out of range leaves the layer
    // without a bell.
    for (const auto& bell : bellImages_) TakeOffLayer(bell.get());
    if (index >= 0 && static_cast<std::size_t>(index) < bellImages_.size()) {
        AddToLayer(bellImages_[static_cast<std::size_t>(index)].get());
    }
}

// Texts and hit rectangles are later looked up by position and bar pieces by name, so slots have
// to be built in order from 0 for the three to agree. Each slot adds one text, two pieces and one
// rectangle.
void SelectState::BuildChoice(int slot, const CaseItem& choice) {
    if (slot < 0 || slot >= kSlotCount) return;
    const Slot& s = kSlots[slot];
    auto text = std::make_unique<Parts::Text>();
    text->SetText(choice.value, kFont, kLitColour, true);
    text->x = s.textX;
    text->y = s.textY;
    texts_.push_back(std::move(text));

    const std::string sheet = SheetPath();
    frames_.push_back(MakePiece(sheet, kBarSourceX, kBarSourceY, kBarWidth, kBarHeight, s.barX, s.barY, slot));
    AddToLayer(frames_.back().get());
    frames_.push_back(MakePiece(sheet, s.capSourceX, s.capSourceY, kCapWidth, kCapHeight, s.capX, s.capY, slot));
    AddToLayer(frames_.back().get());
    hitRects_.push_back(s.hit);
}

void SelectState::Highlight(int slot) {
    auto tint = [this](int which, std::uint32_t colour) {
        for (const auto& piece : frames_) {
            if (SlotOfName(piece->GetName()) == which) Parts::BoardOps::SetColour(piece->GetBoard(), colour);
        }
        if (which >= 0 && static_cast<std::size_t>(which) < texts_.size()) {
            texts_[static_cast<std::size_t>(which)]->SetColor(colour);
        }
    };
    // All slots are dimmed first, so the previously lit choice needs no remembering. Slots without
    // a choice match no piece and fail the text bounds check.
    for (int i = 0; i < kSlotCount; ++i) tint(i, kDimColour);
    if (slot >= 0) tint(slot, kLitColour);
}

void SelectState::Shift(float dx) {
    // The fraction is cut towards zero, so -12.7 moves everything 12 to the left. The hit
    // rectangles do not move; they are already at the resting places.
    const int step = static_cast<int>(dx);
    for (const auto& text : texts_) text->x += step;
    for (const auto& piece : frames_) piece->SetPosition(piece->GetX() + step, piece->GetY());
}

void SelectState::SetChoicesAlpha(int alpha) {
    const auto a = static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
    for (const auto& text : texts_) text->SetAlpha(a);
    for (const auto& piece : frames_) piece->SetAlpha(a);
    // The last bell picture fades out with the choices but must not follow their fade-in, where an
    // alpha of 0 would make it vanish at once.
    if (phase_ == FadeOut && !bellImages_.empty()) bellImages_.back()->SetAlpha(a);
}

void SelectState::ClearChoices() {
    texts_.clear();
    for (const auto& piece : frames_) TakeOffLayer(piece.get());
    frames_.clear();
    for (const auto& bell : bellImages_) TakeOffLayer(bell.get());
    bellImages_.clear();
    hitRects_.clear();
}

void SelectState::AddToLayer(Parts::BoardImages* image) {
    // The manager remembered by Enter is used, not the one current now, so a picture is removed
    // from the same place it was added to.
    if (objects_ && image) objects_->Show(kLayer, *image);
}

void SelectState::TakeOffLayer(Parts::BoardImages* image) {
    if (objects_ && image) objects_->RemoveObject(image, kLayer);
}

void SelectState::RetireSparkles() {
    // The burst leaves the manager before it is unloaded, so the manager no longer lists it by
    // then. This also runs when no choice was clicked, and again from the destructor after Leave.
    if (auto* effects = Effect::EffectManager::GetInstance()) effects->RemoveEffect(&sparkles_);
    sparkles_.Unload();
    sparkles_.SetState(Effect::GlitterFlower::Idle);
}

}  // namespace Scenario
