/*
 * Builds and runs the sliding story window on top of TextBox, adding the speaker name and the
 * button set. Build lays out the parts and leaves the window lowered. SetWindowState then picks a
 * state and prepares the easing, and Update moves slideY between 0 (up) and 200 (down) one step
 * per frame. Draw uses that offset for the name, which the base does not hold. While the conductor
 * skips, ShowNow and HideNow take the place of the slides.
 */
#include "textbox/DialogueTextBox.h"

#include "parts/BoardImages.h"
#include "parts/ColorBoard.h"
#include "control/Button.h"
#include "control/ControlInput.h"
#include "drawing/Matrix.h"
#include "history/BackLogger.h"
#include "platform/clock.h"
#include "scenario/PlayFields.h"
#include "textbox/SceneBack.h"
#include "textbox/WindowParts.h"

namespace Parts {

namespace {

// How far the window travels when it slides out of view, and the frames of a slide after its
// first (a slide shows steps 0 to 15).
constexpr int SLIDE_DISTANCE = 200;
constexpr int SLIDE_LAST_STEP = 15;

// Without a conductor this is false, so the window slides normally.
bool Skipping(const Scenario::PlayFields* conductor) {
    return conductor && (conductor->mode == Scenario::ModeSkipRead || conductor->mode == Scenario::ModeSkipAll);
}

// Screen position, position on the sheet, and one size for both. The text panel, for example,
// starts at (213, 437) and is 736 by 120, so it reaches x 949 and y 557 while the window is up.
struct PieceLayout {
    int x, y, sourceX, sourceY, width, height;
    // Left out of the replay mode.
    bool normalOnly;
};

// Drawn in this order: the name plate's six widths over one another, its corner ornaments, the
// text panel and its edges, the foot strip, the button-row backing (normal mode only) and the
// two side ornaments.
constexpr PieceLayout PIECES[] = {
    {229, 418, 928, 0, 40, 32, false},    {229, 418, 848, 0, 80, 32, false},
    {229, 418, 712, 0, 136, 32, false},   {229, 418, 520, 0, 192, 32, false},
    {229, 418, 280, 0, 240, 32, false},   {229, 418, 0, 0, 280, 32, false},
    {219, 407, 872, 80, 24, 24, false},   {233, 410, 768, 152, 16, 16, false},
    {241, 409, 1000, 32, 24, 16, false},  {255, 407, 1000, 48, 16, 16, false},
    {213, 437, 16, 32, 736, 120, false},  {205, 441, 16, 152, 752, 16, false},
    {205, 441, 0, 32, 16, 136, false},    {926, 433, 0, 32, 16, 136, false},
    {225, 543, 0, 168, 672, 32, false},   {253, 551, 752, 80, 120, 24, true},
    {203, 427, 800, 200, 64, 160, false}, {202, 499, 864, 200, 56, 88, false},
};

using Layout = WindowParts::ButtonLayout;
const char* const CLICK = "Ｓ_se_003";

// After name, position and size come three sheet positions. Save's lie 48 apart, its own width,
// but Config's third lies elsewhere, so each pair is written out. The fourth pair is -1, -1 except
// for Skip, Auto and Jump.
const Layout SAVE{"Save", 456, 550, 48, 16, 752, 32, 800, 32, 848, 32, -1, -1, CLICK};
const Layout LOAD{"Load", 516, 550, 48, 16, 752, 48, 800, 48, 848, 48, -1, -1, CLICK};
const Layout HISTORY{"History", 579, 550, 72, 16, 752, 64, 824, 64, 896, 64, -1, -1, CLICK};
const Layout CONFIG{"Config", 660, 550, 64, 16, 896, 32, 896, 48, 888, 304, -1, -1, CLICK};
const Layout WORDS{"Words", 797, 550, 64, 16, 888, 336, 952, 336, 888, 352, -1, -1, CLICK};
const Layout QSAVE{"QSave", 556, 415, 64, 24, 752, 104, 816, 104, 880, 104, -1, -1, "Ｓ_se_017"};
const Layout QLOAD{"QLoad", 627, 415, 64, 24, 752, 128, 816, 128, 880, 128, -1, -1, CLICK};
const Layout SKIP{"Skip", 698, 415, 64, 24, 960, 80, 960, 104, 960, 128, 168, 440, CLICK};
const Layout AUTO{"Auto", 769, 415, 64, 24, 784, 152, 848, 152, 912, 152, 168, 464, CLICK};
const Layout JUMP{"Jump", 840, 415, 64, 24, 784, 176, 848, 176, 912, 176, 896, 80, CLICK};
const Layout CLOSE{"Close", 909, 417, 24, 24, 968, 0, 992, 0, 968, 24, -1, -1, nullptr};
const Layout SKINSHIP{"Skinship", 960, 471, 56, 56, 168, 563, 168, 619, 168, 675, -1, -1, CLICK};
const Layout SPECIAL_EXIT{"SpecialExit", 960, 415, 56, 56, 312, 776, 368, 776, 424, 776, -1, -1, CLICK};

}  // namespace

DialogueTextBox::DialogueTextBox() = default;

DialogueTextBox::~DialogueTextBox() { DialogueTextBox::Unload(); }

// The base is loaded first because pieces, buttons and faces go into its lists. specialMode must
// be set before the loops that read it. The order of adding follows the PIECES table, whose order
// is the drawing order.
void DialogueTextBox::Build(Control::QuarnControl::IControlListener* listener, int mode) {
    TextBox::Load();
    specialMode = mode;
    windowState = Shown;
    slideStep = 0;
    hiddenByCommand = 0;
    nameIsPlaceholder = 0;
    message.x = 280;
    message.y = 456;
    speakerName.ResetLayout(250, 420);

    const std::string sheet = WindowParts::AdvSheet();
    for (const PieceLayout& piece : PIECES) {
        if (piece.normalOnly && specialMode != 0) continue;
        WindowParts::AddPiece(*this, sheet, piece.x, piece.y, piece.sourceX, piece.sourceY, piece.width,
                              piece.height);
    }

    auto add = [&](const Layout& layout) { return WindowParts::AddButton(*this, sheet, layout, true, listener); };
    if (specialMode == 0) {
        for (const Layout* layout : {&SAVE, &LOAD, &HISTORY, &CONFIG, &WORDS, &QSAVE, &QLOAD}) add(*layout);
        Control::Button* skip = add(SKIP);
        Control::Button* autoPlay = add(AUTO);
        // The base gets Skip and Auto here. The replay branch assigns no button pointers, so there
        // they keep the null of a new or unloaded box.
        SetModeButtons(skip, autoPlay);
        jumpButton = add(JUMP);
        add(CLOSE);
        skinshipButton = add(SKINSHIP);
        skinshipButton->SetActive(0);
    } else {
        add(CLOSE);
        add(SPECIAL_EXIT);
    }

    // Replaces the Shown state set above: the finished window starts at slideY 200 with its faces
    // hidden, until a state change brings it in.
    HideNow();
}

void DialogueTextBox::Load() { Build(nullptr, 0); }

// The box does not own the buttons it points to, so the pointers are nulled once the base has
// dropped its list; otherwise the getters would hand out dangling pointers.
void DialogueTextBox::Unload() {
    TextBox::Unload();
    speakerName.Clear();
    // The buttons went with the base's list.
    SetModeButtons(nullptr, nullptr);
    jumpButton = nullptr;
    skinshipButton = nullptr;
}

// The base runs first, then the name's own fade and reveal, then the slide, and last the click
// test, which therefore sees this frame's slideY.
void DialogueTextBox::Update() {
    TextBox::Update();
    speakerName.FadeStep();
    speakerName.RevealStep();

    if (windowState == ComingIn || windowState == GoingOut) {
        const float eased = slideEasing.GetValue(slideStep);
        if (windowState == ComingIn) {
            // The easing counts distance travelled, so coming in subtracts it from 200 and going
            // out uses it directly. The cast drops the fraction: an eased value of 37.5 gives 162
            // coming in and 37 going out.
            slideY = static_cast<std::int32_t>(static_cast<float>(SLIDE_DISTANCE - static_cast<double>(eased)));
        } else {
            slideY = static_cast<std::int32_t>(eased);
        }
        slideX = 0;
        // Step 14 moves on to 15. Step 15 is still shown this frame, then 16 > 15 ends the slide
        // and the counter returns to 0 for the next one.
        if (slideStep + 1 > SLIDE_LAST_STEP) {
            if (windowState == ComingIn) {
                windowState = Shown;
                // The script's hold ends only when the window is fully up, so clicks during a
                // slide in that follows a scripted hide are still ignored by the test below.
                hiddenByCommand = 0;
            } else {
                windowState = Hidden;
            }
            slideStep = 0;
        } else {
            ++slideStep;
        }
    }

    // A click on a lowered window brings it back and goes no further: the page does not advance.
    // Not while the conductor waits for a click of its own, nor when the script hid the window.
    const bool clickState = GetConductor() && GetConductor()->state == Scenario::StateClick;
    if (!clickState && !hiddenByCommand) {
        // slideY > 0 holds for a hidden window and for one in mid-slide, so a click can also turn
        // round a window that is still going down.
        if (Control::ControlInput::GetMouseState().leftClicked && slideY > 0) {
            Control::ControlInput::Disable();
            SetWindowState(ComingIn);
        }
    }
}

// The name is drawn after the base and needs the same offset passed to it, or it would stay in
// place while the window slides.
void DialogueTextBox::Draw() {
    TextBox::Draw();
    Drawing::Matrix slide;
    Drawing::MatrixTranslation(&slide, static_cast<float>(slideX), static_cast<float>(slideY), 0.0f);
    speakerName.Draw(&slide);
}

void DialogueTextBox::ClearMessage() {
    TextBox::ClearMessage();
    speakerName.Clear();
    nameIsPlaceholder = 0;
}

void DialogueTextBox::LogMessage() {
    // Only mode 1 stops here, before the scene-back push as well; another non-zero mode gets the
    // reduced buttons but still logs.
    if (specialMode == 1) return;
    const std::string& speaker = nameIsPlaceholder == 1 ? History::BackLogger::NAME_PLACEHOLDER : speakerName.text;
    if (History::BackLogger* log = History::BackLogger::GetInstance())
        log->AddLog(message.text, GetVoiceName(), speaker, GetScenarioName(), GetScriptLine());
    // Pushed even when there is no backlog instance. The placeholder flag is then cleared, so it
    // counts for one page and has to be set again for the next.
    SceneBack::Push(GetConductor());
    nameIsPlaceholder = 0;
}

// The state is stored first; while skipping, ShowNow or HideNow then overwrites it with the end
// state, so no slide is left for Update to run. Shown and Hidden place the window without touching
// the faces or hiddenByCommand.
void DialogueTextBox::SetWindowState(int state) {
    windowState = state;
    const bool skipping = Skipping(GetConductor());
    switch (state) {
    case Shown:
        slideX = 0;
        slideY = 0;
        break;
    case ComingIn:
        if (skipping) {
            ShowNow();
        } else {
            // slideStep stays: a slide cut short goes on from where it stood.
            slideEasing.Initialize(Utility::IncrementCalculator::Decelerate, static_cast<float>(SLIDE_DISTANCE),
                                   SLIDE_LAST_STEP);
            FadeInFaces();
        }
        break;
    case GoingOut:
        if (skipping) {
            HideNow();
        } else {
            slideEasing.Initialize(Utility::IncrementCalculator::Accelerate, static_cast<float>(SLIDE_DISTANCE),
                                   SLIDE_LAST_STEP);
            FadeOutFaces();
        }
        break;
    case Hidden:
        slideX = 0;
        slideY = SLIDE_DISTANCE;
        break;
    default:
        break;
    }
}

void DialogueTextBox::ShowNow() {
    windowState = Shown;
    hiddenByCommand = 0;
    slideX = 0;
    slideY = 0;
    ShowFacesNow();
}

// hiddenByCommand is left alone, unlike in ShowNow, so a window the script hid stays deaf to
// clicks.
void DialogueTextBox::HideNow() {
    windowState = Hidden;
    slideX = 0;
    slideY = SLIDE_DISTANCE;
    HideFacesNow();
}

}  // namespace Parts
