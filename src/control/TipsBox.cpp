/*
 * Runs the popup as a small state machine. Show fills the texts and leaves Closed; after that only
 * Update advances the state, by at most one step a call, and Draw picks what to paint from it.
 * Load has to come first, since it makes the panel and sets where the texts stand.
 */
#include "control/TipsBox.h"

#include "control/ControlInput.h"
#include "control/SystemSound.h"
#include "parts/BoardOps.h"
#include "parts/Resources.h"

namespace Parts {

const char* const TipsBox::SHEET = "Adv\\ADV_a00.png";
const char* const TipsBox::FONT = "メイリオ22";
const char* const TipsBox::CLOSE_SOUND = "Ｓ_se_004";

// Boards still held (the owner did not unload) go back to the board manager with their handles.
TipsBox::~TipsBox() = default;

void TipsBox::Load() {
    state = Closed;
    // If no board comes back the list stays empty, and the popup still opens, shows its texts and
    // closes.
    Drawing::TextureBoard* panel = BoardOps::Create(552, 336, Resources::TextureFolder() + SHEET);
    if (panel) {
        BoardOps::SetSource(panel, 312, 440);
        BoardOps::SetAlpha(panel, 255);
        BoardOps::SetPosition(panel, 250, 50);
        boards.emplace_back(panel);
    }
    title.x = 310;
    title.y = 68;
    body.x = 340;
    body.y = 104;
}

void TipsBox::Unload() {
    title.Clear();
    body.Clear();
    boards.clear();
}

void TipsBox::Show(const std::string& titleText, const std::string& bodyText) {
    // A Show while the popup is up is dropped, so the text being read is not replaced.
    if (state != Closed) return;
    title.Clear();
    body.Clear();
    title.SetText(titleText, FONT, 0xFFFFFF, true);
    body.SetText(bodyText, FONT, 0xFFFFFF, true);
    state = Opened;
}

void TipsBox::Update() {
    switch (state) {
        case Opened:
            // The click that opened the popup does not close it.
            state = Open;
            break;
        case Open: {
            namespace input = Control::ControlInput;
            Control::ControlInput::MouseState mouse = input::GetMouseState();
            const bool enter = input::IsTriggered(Control::ControlInput::KeyEnter) ||
                               input::IsTriggered(Control::ControlInput::KeyNumpadEnter);
            // All inputs are read before any is consumed below, so click, key and wheel close the
            // popup alike.
            if (mouse.leftClicked || mouse.rightClicked || enter || input::GetWheel() != 0) {
                state = Closing;
                input::Disable();
                input::ClearWheel();
                Control::SystemSound::Play(CLOSE_SOUND);
            }
            break;
        }
        // Closing lasts until the next Update, so a Show made right after the closing click is
        // still ignored.
        case Closing:
            title.Clear();
            body.Clear();
            state = Closed;
            break;
        default:
            break;
    }
}

void TipsBox::Draw() {
    if (state == Closed) return;
    for (const Drawing::BoardHandle& board : boards) BoardOps::DrawPlain(board.get());
    // In Opened and Closing the panel is painted without its texts.
    if (state == Open) {
        title.Draw(nullptr);
        body.Draw(nullptr);
    }
}

}  // namespace Parts
