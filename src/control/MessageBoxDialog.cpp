#include "control/MessageBoxDialog.h"

#include "control/ControlInput.h"
#include "control/SystemSound.h"
#include "parts/BoardOps.h"
#include "parts/ObjectManager.h"
#include "parts/Resources.h"
#include "variable/Preference.h"

namespace Parts {

const char* const MessageBoxDialog::SHEET = "UI\\dialog_a.png";
const char* const MessageBoxDialog::FONT = "メイリオ22";
const char* const MessageBoxDialog::OPEN_SOUND = "Ｓ_se_016";
const char* const MessageBoxDialog::YES_SOUND = "Ｓ_se_003";
const char* const MessageBoxDialog::NO_SOUND = "Ｓ_se_004";
const char* const MessageBoxDialog::YES_NAME = "ButtonYes";
const char* const MessageBoxDialog::NO_NAME = "ButtonNo";

namespace {

void BuildButton(Control::Button& button, const std::string& sheet, int x, int y, int width, int cellX,
                 const char* sound, const char* name, Control::QuarnControl::IControlListener* listener) {
    button.SetPosition({x, y});
    button.SetWidth(width);
    button.SetHeight(40);
    Control::Button::SetPressedImage(&button, sheet, width, 40, cellX, 32);
    Control::Button::SetHoverImage(&button, sheet, width, 40, cellX, 72);
    Control::Button::SetNormalImage(&button, sheet, width, 40, cellX, 112);
    button.SetClickSound(sound);
    button.SetCommandName(name);
    button.AddListener(listener);
}

MessageBoxDialog::PointerMover& Mover() {
    static MessageBoxDialog::PointerMover mover = nullptr;
    return mover;
}

}  // namespace

void MessageBoxDialog::SetPointerMover(PointerMover mover) { Mover() = mover; }

MessageBoxDialog* MessageBoxDialog::ShowMessageBox(const std::string& text, const std::string& id,
                                                   IMessageBoxListener* listener) {
    // Without the engine there is nowhere to show it.
    if (!HasOverlaySlot()) return nullptr;
    // An open question keeps the overlay; only a box that has been answered (its listener is
    // asking the next question) gives way.
    if (Object* open = GetModalOverlay()) {
        auto* box = dynamic_cast<MessageBoxDialog*>(open);
        if (!box || !box->IsAnswered()) return nullptr;
    }
    // A box answered while no object manager was current goes now, never while its own button
    // was notifying.
    DeleteRetired();
    auto box = std::make_unique<MessageBoxDialog>();
    box->id = id;
    box->listener = listener;
    box->SetMessage(text);
    // The overlay slot owns it until it is answered.
    MessageBoxDialog* opened = box.get();
    SetModalOverlay(std::move(box));
    return opened;
}

MessageBoxDialog::MessageBoxDialog() {
    const std::string sheet = Resources::TextureFolder() + SHEET;
    backBoard.reset(BoardOps::CreateCell(sheet, 456, 352, 0, 0, 289, 84));
    titleBoard.reset(BoardOps::CreateCell(sheet, 224, 32, 456, 0, 370, 140));
    BuildButton(yesButton, sheet, 413, 301, 96, 456, YES_SOUND, YES_NAME, this);
    auto* preference = Variable::Preference::GetInstance();
    if (preference && preference->CursorAutoMode == 1) {
        if (PointerMover mover = Mover()) mover(yesButton.GetX() + yesButton.GetWidth() / 2, yesButton.GetY() + yesButton.GetHeight() / 2);
    }
    BuildButton(noButton, sheet, 533, 301, 80, 552, NO_SOUND, NO_NAME, this);
}

MessageBoxDialog::~MessageBoxDialog() = default;

void MessageBoxDialog::SetMessage(const std::string& text) {
    if (text.empty()) return;
    Control::SystemSound::Play(OPEN_SOUND);
    message.Clear();
    message.SetText(text, FONT, 0xFFFFFF, true);
    message.x = 360;
    message.y = 190;
}

void MessageBoxDialog::Update() {
    if (answered) return;
    yesButton.Update();
    if (answered) return;
    noButton.Update();
}

void MessageBoxDialog::Draw() {
    if (answered) return;
    if (backBoard) BoardOps::DrawPlain(backBoard.get());
    if (titleBoard) BoardOps::DrawPlain(titleBoard.get());
    message.Draw(nullptr);
    yesButton.Draw();
    noButton.Draw();
}

void MessageBoxDialog::OnControlEvent(Control::QuarnControl* sender, int event) {
    auto* button = dynamic_cast<Control::Button*>(sender);
    if (!button || answered) return;
    if (event != Control::QuarnControl::Clicked) return;
    if (button->GetCommandName() == YES_NAME) {
        Answer(1);
    } else if (button->GetCommandName() == NO_NAME) {
        Answer(0);
    }
}

void MessageBoxDialog::Answer(int answer) {
    answered = true;
    result = answer;
    // The listener hears the answer while the box is still the overlay, so a question it asks
    // from here becomes the new overlay (and the slot retires this box).
    if (listener) listener->OnMessageBoxResult(id, answer);
    // The box is inside its button's update: it is deleted after the current object manager's
    // update pass, or with that manager when the answer switched scenes before that pass ran.
    Retire(ClearModalOverlay(this));
}

}  // namespace Parts
