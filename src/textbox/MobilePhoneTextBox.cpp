/*
 * Runs the phone window, which fades by one windowAlpha instead of sliding. SetWindowState starts
 * a fade, Update advances it through StepFade, and Draw hands the alpha to picture, ornament and
 * buttons. The title and sender stay invisible during the fade and appear at once when it ends.
 */
#include "textbox/MobilePhoneTextBox.h"

#include "parts/BoardImages.h"
#include "parts/ColorBoard.h"
#include "control/Button.h"
#include "drawing/TextureBoard.h"
#include "history/BackLogger.h"
#include "parts/BoardOps.h"
#include "parts/Resources.h"
#include "platform/clock.h"
#include "textbox/FadeWindow.h"
#include "textbox/SceneBack.h"
#include "textbox/WindowParts.h"

namespace Parts {

namespace {

// The phone's letters are grey on its screen.
constexpr std::uint32_t PHONE_TEXT_COLOUR = 0xCCCCCC;

}  // namespace

MobilePhoneTextBox::MobilePhoneTextBox() = default;

MobilePhoneTextBox::~MobilePhoneTextBox() { MobilePhoneTextBox::Unload(); }

void MobilePhoneTextBox::Build(Control::QuarnControl::IControlListener* listener, int specialMode) {
    TextBox::Load();
    windowAlpha = 0;
    titleText.ResetLayout(408, 142);
    fromText.ResetLayout(408, 190);
    message.x = 408;
    message.y = 230;
    // If no board is created, none is added and the window works on without its picture.
    if (Drawing::TextureBoard* phone =
            BoardOps::CreateCell(Resources::TextureFolder() + PhoneSheet, 368, 572, 0, 0, 350, 7))
        AddBoard(phone);
    ornament.SetIconPosition(652, 508);
    ornament.SetAnimate(0);
    if (specialMode == 0) WindowParts::AddSkipAndAuto(*this, listener);
}

void MobilePhoneTextBox::Load() { Build(nullptr, 0); }

void MobilePhoneTextBox::Unload() {
    titleText.Clear();
    fromText.Clear();
    TextBox::Unload();
    // Skip and Auto went with the base's button list, so the base must not keep pointing at them.
    SetModeButtons(nullptr, nullptr);
}

void MobilePhoneTextBox::Update() {
    TextBox::Update();
    // True only in the frame the fade in completes, which is when the header lines hidden by
    // SetWindowState become visible.
    if (StepFade(windowState, windowAlpha)) {
        titleText.SetAlpha(255);
        fromText.SetAlpha(255);
    }
    WindowParts::FollowSlide(*this);
}

// Does not call the base Draw: the alpha has to be set on each part before it is drawn.
void MobilePhoneTextBox::Draw() {
    // Drawn even at alpha 0: the letters carry their own alpha.
    for (const Drawing::BoardHandle& board : GetBoards()) {
        BoardOps::SetAlpha(board.get(), windowAlpha);
        BoardOps::DrawPlain(board.get());
    }
    ornament.SetAlpha(windowAlpha);
    ornament.Draw(nullptr);
    for (const std::unique_ptr<Control::Button>& button : GetButtons()) {
        button->SetAlpha(windowAlpha);
        button->Draw();
    }
    message.SetColor(PHONE_TEXT_COLOUR);
    message.Draw(nullptr);
    titleText.Draw(nullptr);
    fromText.Draw(nullptr);
    for (const std::unique_ptr<Ruby>& ruby : GetRubies()) {
        if (ruby->placed && ruby->rubyText) ruby->rubyText->Draw(nullptr);
    }
}

void MobilePhoneTextBox::LogMessage() {
    // The breaks are added even when the title or sender is empty, so the message is always the
    // third part.
    const std::string logged = titleText.text + Text::LINE_BREAK + fromText.text + Text::LINE_BREAK + message.text;
    if (History::BackLogger* log = History::BackLogger::GetInstance())
        log->AddLog(logged, std::string(), MONOLOGUE_SPEAKER, GetScenarioName(), GetScriptLine());
    SceneBack::Push(GetConductor());
}

// windowAlpha is not reset for a fade in, so one that interrupts a fade out goes on from there:
// 100 becomes 106 in the next frame.
void MobilePhoneTextBox::SetWindowState(int state) {
    if (state == Hidden) windowAlpha = 0;
    windowState = state;
    const bool skipping = IsSkipping(GetConductor());
    if (state == ComingIn) {
        if (skipping) {
            windowState = Shown;
            windowAlpha = 255;
            titleText.SetAlpha(255);
            fromText.SetAlpha(255);
            // While skipping, the faces go at once, as a fade would outlast the instant change of
            // window.
            HideFacesNow();
        } else {
            titleText.SetAlpha(0);
            fromText.SetAlpha(0);
            FadeOutFaces();
        }
    } else if (state == GoingOut) {
        if (skipping) {
            windowState = Hidden;
            windowAlpha = 0;
        }
        // Runs with or without skipping: the header vanishes at the start of the fade out, ahead
        // of the phone picture.
        titleText.SetAlpha(0);
        fromText.SetAlpha(0);
    }
}

}  // namespace Parts
