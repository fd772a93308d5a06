/*
 * Runs the monologue window, a translucent panel with its frame that fades in and out.
 * SetWindowState starts the fade or, while skipping, jumps to its end; Update steps windowAlpha,
 * and Draw applies it part by part at the slide offset.
 */
#include "textbox/MonologueTextBox.h"

#include <algorithm>

#include "control/Button.h"
#include "drawing/Matrix.h"
#include "history/BackLogger.h"
#include "parts/BoardImages.h"
#include "parts/BoardOps.h"
#include "parts/ColorBoard.h"
#include "scenario/PlayFields.h"
#include "textbox/FadeWindow.h"
#include "textbox/SceneBack.h"
#include "textbox/WindowParts.h"

namespace Parts {

MonologueTextBox::MonologueTextBox() = default;

MonologueTextBox::~MonologueTextBox() = default;

// The alpha starts at 0, so nothing is drawn until the window is told to come in. Replay modes get
// no Skip and Auto buttons.
void MonologueTextBox::Build(Control::QuarnControl::IControlListener* listener, int specialMode) {
    TextBox::Load();
    windowAlpha = 0;
    message.x = 200;
    message.y = 70;
    WindowParts::AddPanel(*this);
    AddMonologueFrame(*this, false);
    ornament.SetPosition(825, 408);
    if (specialMode == 0) WindowParts::AddSkipAndAuto(*this, listener);
}

void MonologueTextBox::Load() { Build(nullptr, 0); }

void MonologueTextBox::Update() {
    TextBox::Update();
    // The result is ignored, as there are no header lines here to reveal when the fade in ends.
    StepFade(windowState, windowAlpha);
    WindowParts::FollowSlide(*this);
}

void MonologueTextBox::Draw() {
    if (windowAlpha == 0) return;
    Drawing::Matrix slide;
    Drawing::MatrixTranslation(&slide, static_cast<float>(slideX), static_cast<float>(slideY), 0.0f);
    // The panel stops at 128 so the scene shows through, while the frame goes on to 255. Fading in
    // from 0, it follows the alpha up to 126 and is capped from the 22nd step, 132. The template
    // argument is needed because 128 is an int.
    const std::uint8_t panelAlpha = std::min<std::uint8_t>(windowAlpha, 128);
    for (const std::unique_ptr<ColorBoard>& panel : GetColorBoards()) {
        panel->SetAlpha(panelAlpha);
        panel->Draw(&slide);
    }
    for (const std::unique_ptr<BoardImages>& piece : GetWindowPieces()) {
        piece->SetAlpha(windowAlpha);
        piece->DrawWithParent(&slide);
    }
    ornament.SetAlpha(windowAlpha);
    ornament.Draw(&slide);
    for (const std::unique_ptr<Control::Button>& button : GetButtons()) {
        button->SetAlpha(windowAlpha);
        button->Draw();
    }
    // The text is not given windowAlpha; the early return at alpha 0 is what keeps it off the
    // screen once the window has faded out.
    message.Draw(&slide);
    for (const std::unique_ptr<Ruby>& ruby : GetRubies()) {
        if (ruby->placed && ruby->rubyText) ruby->rubyText->Draw(&slide);
    }
}

void MonologueTextBox::LogMessage() {
    // No voice: a monologue is logged as text only, whatever played with it.
    if (History::BackLogger* log = History::BackLogger::GetInstance())
        log->AddLog(message.text, std::string(), MONOLOGUE_SPEAKER, GetScenarioName(), GetScriptLine());
    SceneBack::Push(GetConductor());
}

// Hidden clears the alpha at once, while GoingOut lets Update lower it. When skipping, ShowNow and
// HideNow replace the state just stored with Shown or Hidden.
void MonologueTextBox::SetWindowState(int state) {
    if (state == Hidden) windowAlpha = 0;
    windowState = state;
    if (IsSkipping(GetConductor())) {
        if (state == ComingIn) ShowNow();
        if (state == GoingOut) HideNow();
    } else if (state == ComingIn) {
        // The face picture fades away while the monologue comes in.
        FadeOutFaces();
    }
}

void MonologueTextBox::ShowNow() {
    windowAlpha = 255;
    windowState = Shown;
    HideFacesNow();
}

void MonologueTextBox::HideNow() {
    windowAlpha = 0;
    windowState = Hidden;
}

}  // namespace Parts
