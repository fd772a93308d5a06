// The in-game yes/no box: every question the game asks the player. ShowMessageBox opens it as
// the modal overlay object with a question, an id and a listener; a click on Yes or No reports
// the id and the answer (1 yes, 0 no) to the listener and closes the box, which is then retired
// (Dialog::Retire): deleted after the update pass of the object manager current when it closes.
//
// A question asked while another box is open (and not yet answered) is ignored, so the open one
// is never orphaned; a listener may ask a new question from its answer handler, and the new box
// becomes the overlay.
#pragma once

#include <string>

#include "control/Button.h"
#include "parts/Dialog.h"
#include "parts/MessageBoxListener.h"
#include "parts/Text.h"

namespace Parts {

class MessageBoxDialog : public Dialog, public Control::QuarnControl::IControlListener {
public:
    using IMessageBoxListener = Parts::IMessageBoxListener;

    static const char* const SHEET;  // under the texture folder
    static const char* const FONT;
    static const char* const OPEN_SOUND;
    static const char* const YES_SOUND;
    static const char* const NO_SOUND;
    static const char* const YES_NAME;
    static const char* const NO_NAME;

    // Puts the system pointer on a picture point (the window's pointer warp). Until one is set
    // the cursor setting's move onto the yes button does nothing.
    using PointerMover = void (*)(int x, int y);
    static void SetPointerMover(PointerMover mover);

    // Makes a new box for the question and makes it the modal overlay. Null (nothing opened) when
    // another box or overlay is open, or without an overlay slot (no engine scene manager).
    static MessageBoxDialog* ShowMessageBox(const std::string& text, const std::string& id,
                                            IMessageBoxListener* listener);

    // Builds the boards and the two buttons; with the cursor setting on, puts the pointer on the
    // yes button.
    MessageBoxDialog();
    ~MessageBoxDialog() override;

    void Load() override {}
    void Unload() override {}
    // The yes button's update, then the no button's; nothing once answered.
    void Update() override;
    void Draw() override;

    // Plays the opening sound and lays out the question; an empty text does nothing.
    void SetMessage(const std::string& text);

    void OnControlEvent(Control::QuarnControl* sender, int event) override;

    bool IsAnswered() const { return answered; }

    const std::string& GetId() const { return id; }
    void SetId(const std::string& value) { id = value; }
    IMessageBoxListener* GetListener() const { return listener; }
    void SetListener(IMessageBoxListener* value) { listener = value; }
    const Drawing::BoardHandle& GetTitleBoard() const { return titleBoard; }
    const Text& GetMessage() const { return message; }
    const Control::Button& GetYesButton() const { return yesButton; }
    const Control::Button& GetNoButton() const { return noButton; }
    // The answer buttons themselves, for a caller that answers as a click would (their sender
    // identity is what OnControlEvent reads).
    Control::Button& GetYesButton() { return yesButton; }
    Control::Button& GetNoButton() { return noButton; }

private:
    std::string id;
    IMessageBoxListener* listener = nullptr;
    Drawing::BoardHandle titleBoard;
    Text message;
    Control::Button yesButton;
    Control::Button noButton;

    void Answer(int answer);

    bool answered = false;
};

}  // namespace Parts
