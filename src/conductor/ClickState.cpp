/*
 * Lets the player answer a scene by clicking a marked spot of the picture or a decline button.
 * Enter builds the spots of the chosen row, and Update polls the pointer through HitTest until
 * answered_ is set there or by the button's event. clickTime_ then steers the wait: it is non-zero
 * while sparkles are emitted, and zero after a decline or while they die out. Enter reads the row
 * and the decline flag, so both must be set before it runs.
 */
#include "conductor/ClickState.h"

#include "audio/SoundManager.h"
#include "conductor/ScenarioScreen.h"
#include "conductor/WaitStates.h"
#include "control/Button.h"
#include "control/ControlInput.h"
#include "effect/ClickSystemEffect.h"
#include "parts/ObjectManager.h"
#include "scenario/PlayFields.h"
#include "parts/Resources.h"
#include "textbox/TextBox.h"
#include "variable/VariableManager.h"

namespace Scenario {

namespace {


// The decline button: top right, its three looks side by side on the text-box sheet.
constexpr int kDeclineX = 900;
constexpr int kDeclineY = 50;
constexpr int kDeclineWidth = 104;
constexpr int kDeclineHeight = 68;
constexpr int kDeclineSourceY = 496;
constexpr int kDeclineNormalX = 0;
// Each look starts one button width after the one before it: 0, 104, 208.
constexpr int kDeclineHoverX = 104;
constexpr int kDeclinePressedX = 208;

// The touch's sparkles: born around the pointer from sheet 1, 15 at most a frame, at speed 3.
constexpr int kSparkleSheet = 1;
constexpr int kSparklesPerFrame = 15;
constexpr float kSparkleSpeed = 3.0f;

}  // namespace

// Each row fills one of its ten entries; the others keep the default value -1, which ends the loop
// in Enter. The name serves twice: SkinshipStrategy::TouchRowOf matches the script's name against
// it, and RowVariable uses it as the variable to write.
const ClickState::Row ClickState::kTouchTable[kRowCount] = {
    {"Dスキンシップ01", {{338, 268, 65, 65, 1}}},
    {"Dスキンシップ02", {{385, 254, 65, 65, 1}}},
    {"Dスキンシップ03", {{574, 297, 65, 65, 1}}},
    {"Dスキンシップ04", {{632, 229, 94, 101, 1}}},
    {"Dスキンシップ05", {{331, 311, 79, 68, 1}}},
    {"Dスキンシップ06", {{647, 345, 98, 98, 1}}},
    {"Dスキンシップ07", {{618, 286, 80, 94, 1}}},
    {"Dスキンシップ08", {{336, 262, 80, 80, 1}}},
    {"Dスキンシップ09", {{297, 268, 80, 80, 1}}},
};

// Constructor and destructor are defined here because the header only forward-declares
// ClickSystemEffect, and destroying the unique_ptr markers needs the complete type.
ClickState::ClickState() = default;

ClickState::~ClickState() {
    ClearHotspots();
    sparkles_.Unload();
    // A decline button still standing belongs to its object manager; it only forgets this state.
    if (Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent()) {
        // The button was given a plain pointer to this state as its listener. Left registered, it
        // would call a destroyed object on its next event.
        if (auto* button = dynamic_cast<Control::Button*>(objects->FindObject(kLayer, kDeclineName))) {
            button->RemoveListener(this);
        }
    }
}

std::string ClickState::RowVariable(int row) {
    if (row < 0 || row >= kRowCount) return std::string();
    return kTouchTable[row].variable;
}

void ClickState::Enter(ScenarioScreen* screen) {
    if (!screen) return;
    clickTime_ = 0;
    answered_ = 0;
    // Leave clears the lists as well; doing it here too keeps a second Enter without a Leave from
    // stacking new spots on old ones.
    ClearHotspots();
    if (touchRow >= 0 && touchRow < kRowCount) {
        for (const Hotspot& spot : kTouchTable[touchRow].hotspots) {
            if (spot.value == -1) break;
            AddHotspot(spot.x, spot.y, spot.width, spot.height);
            // AddHotspot does not touch values_, so the value is added here in step with it.
            // HitTest reads values_ with the index of the spot that was hit.
            values_.push_back(spot.value);
        }
    }
    // The picture is touched, not read: the message window makes way.
    if (Parts::TextBox* box = screen->GetActiveTextBox()) box->SetWindowState(Parts::TextBox::GoingOut);
    if (declineAllowed) BuildDeclineButton();
}

// Turns a size into exclusive right and bottom edges. For 338, 268, 65, 65 the area runs from 338
// to 403 and from 268 to 333, and the marker's centre is 370, 300, because half of 65 is cut to
// 32.
void ClickState::AddHotspot(int x, int y, int width, int height) {
    hotspots_.push_back(Rect{x, y, x + width, y + height});
    auto marker = std::make_unique<Effect::ClickSystemEffect>();
    marker->SetCentre(x + width / 2, y + height / 2);
    marker->Load();
    markers_.push_back(std::move(marker));
}

int ClickState::Update(ScenarioScreen* screen) {
    if (!screen) return StateClick;
    // Runs before the answer is tested, so markers and sparkles keep advancing while the state
    // waits after a click.
    for (const auto& marker : markers_) marker->Update();
    sparkles_.Update();
    if (!answered_) {
        HitTest();
        return StateClick;
    }
    if (clickTime_ != 0) {
        // With a click at 5000, frames up to 5999 stay in this wait, and the first at 6000 or
        // later stops the emission.
        if (platform::clock::Elapsed(platform::clock::Now(), clickTime_) < static_cast<std::int32_t>(kSparkleMs)) {
            return StateClick;
        }
        sparkles_.SetState(Effect::GlitterFlower::Stopping);
        // Marks the emission as over, so the next Update goes on to the Idle test instead of
        // sending Stopping again.
        clickTime_ = 0;
        return StateClick;
    }
    // A decline leaves clickTime_ at 0 and so comes straight here on the next Update.
    return sparkles_.GetState() == Effect::GlitterFlower::Idle ? StatePlaying : StateClick;
}

void ClickState::HitTest() {
    const Control::ControlInput::MouseState mouse = Control::ControlInput::GetMouseState();
    int chosen = -1;
    bool hovered = false;
    for (std::size_t i = 0; i < hotspots_.size(); ++i) {
        if (!hotspots_[i].Contains(mouse.x, mouse.y)) continue;
        // Where spots overlap, the one earlier in the row takes the click. Hovering only sets a
        // flag, so the search goes on.
        if (mouse.leftClicked) {
            chosen = static_cast<int>(i);
            break;
        }
        hovered = true;
    }
    // Elsewhere the pointer is left to whatever else asks for it.
    if (chosen < 0 && !hovered) return;
    Control::ControlInput::SetCursorType(Control::ControlInput::CursorHand);
    if (chosen < 0) return;

    for (const auto& marker : markers_) marker->Close();
    sparkles_.SetOrigin(kSparkleSheet, platform::Point{mouse.x, mouse.y});
    sparkles_.SetSpeed(kSparkleSpeed);
    sparkles_.SetMaximumPerFrame(kSparklesPerFrame);
    sparkles_.SetState(Effect::GlitterFlower::Emitting);
    if (auto* variables = Variable::VariableManager::GetInstance()) {
        // The table holds the value 1 for each of its spots, so a touch records 1 where a decline
        // records 0.
        variables->SetVariable(RowVariable(touchRow), values_[static_cast<std::size_t>(chosen)]);
    }
    // 0 means "no click"; a click at the clock's very first millisecond counts from 1.
    const platform::clock::Millis now = platform::clock::Now();
    clickTime_ = now != 0 ? now : 1;
    if (auto* sound = Audio::SoundManager::GetInstance()) {
        sound->LoadSound(1, kTouchSound, kTouchSound);
        sound->PlaySound(1, kTouchSound);
    }
    // Locks the answer: Update stops calling HitTest, and OnControlEvent returns early if the
    // decline button is clicked during the sparkles.
    answered_ = 1;
}

void ClickState::OnControlEvent(Control::QuarnControl* sender, int event) {
    if (answered_) return;
    auto* button = dynamic_cast<Control::Button*>(sender);
    if (!button || button->GetCommandName() != kDeclineName || event != Control::QuarnControl::Clicked) return;
    // Neither clickTime_ nor the sparkles are touched on this path, so no one-second wait follows.
    if (auto* variables = Variable::VariableManager::GetInstance()) variables->SetVariable(RowVariable(touchRow), 0);
    answered_ = 1;
}

void ClickState::DrawExtra(ScenarioScreen* screen) {
    if (!screen) return;
    for (const auto& marker : markers_) marker->Draw();
    sparkles_.Draw();
}

// Undoes Enter. A null screen only skips the message window's return; the spots and the decline
// button are still cleared away. touchRow and declineAllowed keep their values, and the command
// sets both anew on each run.
void ClickState::Leave(ScenarioScreen* screen) {
    clickTime_ = 0;
    answered_ = 0;
    ClearHotspots();
    RestoreJumpButton(screen);
    if (screen) {
        if (Parts::TextBox* box = screen->GetActiveTextBox()) box->SetWindowState(Parts::TextBox::ComingIn);
    }
    RemoveDeclineButton();
}

void ClickState::ClearHotspots() {
    hotspots_.clear();
    values_.clear();
    for (const auto& marker : markers_) marker->Unload();
    markers_.clear();
}

void ClickState::BuildDeclineButton() {
    Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent();
    // Nowhere to stand: the button would only leak.
    if (!objects) return;
    auto button = std::make_unique<Control::Button>();
    button->SetName(kDeclineName);
    // The same text serves two lookups: FindObject searches by the name, while OnControlEvent
    // compares the command name.
    button->SetCommandName(kDeclineName);
    button->SetX(kDeclineX);
    button->SetY(kDeclineY);
    button->SetWidth(kDeclineWidth);
    button->SetHeight(kDeclineHeight);
    button->SetFlashOnClick(1);
    button->SetClickSound(kDeclineSound);
    const std::string sheet = Parts::Resources::TextureFolder() + kSheet;
    Control::Button::SetNormalImage(button.get(), sheet, kDeclineWidth, kDeclineHeight, kDeclineNormalX, kDeclineSourceY);
    Control::Button::SetHoverImage(button.get(), sheet, kDeclineWidth, kDeclineHeight, kDeclineHoverX, kDeclineSourceY);
    Control::Button::SetPressedImage(button.get(), sheet, kDeclineWidth, kDeclineHeight, kDeclinePressedX, kDeclineSourceY);
    button->AddListener(this);
    // Ownership passes to the manager here, so the button must be fully set up and listening
    // before this call.
    objects->AddObject(kLayer, std::move(button));
}

void ClickState::RemoveDeclineButton() {
    Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent();
    if (!objects) return;
    Parts::Object* object = objects->FindObject(kLayer, kDeclineName);
    if (!object) return;
    // Back in our hands off its last layer, and deleted here; one that still stands elsewhere
    // stays the manager's.
    std::unique_ptr<Parts::Object> taken = objects->TakeObject(object, kLayer);
    // The object is still alive here in both cases: either taken holds it until the function
    // returns, or the manager kept it.
    if (auto* button = dynamic_cast<Control::Button*>(object)) {
        button->RemoveListener(this);
        button->Unload();
    }
}

}  // namespace Scenario
