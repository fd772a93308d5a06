/*
 * Keeps a radio group consistent from one click to the next. owned_ decides how long the buttons
 * live, members lists the same buttons as raw pointers in order, and selection points at one of
 * them or at nothing. A member's click comes back through OnControlEvent from inside the group's
 * own Update, moves the selection and goes on to the group's listeners.
 */
#include "control/MultiSelect.h"

namespace Control {

MultiSelect::~MultiSelect() { MultiSelect::Unload(); }

void MultiSelect::Unload() {
    members.clear();
    owned_.clear();
    selection = nullptr;
}

void MultiSelect::Update() {
    // Indexed because a member's update can run listeners; one that adds a button may reallocate
    // the vector, which would break an iterator.
    for (std::size_t i = 0; i < members.size(); ++i) members[i]->Update();
}

void MultiSelect::Draw() {
    for (Button* member : members) member->Draw();
}

Button* MultiSelect::AddButton(std::unique_ptr<Button> button) {
    if (!button) return nullptr;
    button->AddListener(this);
    // The raw pointer is taken first, since the move below leaves button null.
    members.push_back(button.get());
    owned_.push_back(std::move(button));
    return members.back();
}

void MultiSelect::Select(const std::string& wanted) {
    for (Button* member : members) {
        if (member->GetCommandName() == wanted) {
            member->SetSelected(1);
            selection = member;
        } else {
            member->SetSelected(0);
        }
    }
}

std::string MultiSelect::GetSelectedName() const { return selection ? selection->GetCommandName() : std::string(); }

void MultiSelect::OnControlEvent(QuarnControl* sender, int event) {
    if (event != Clicked) return;
    for (Button* member : members) {
        if (member == sender) {
            member->SetSelected(1);
            selection = member;
        } else {
            member->SetSelected(0);
        }
    }
    // Sent after the loop, so a listener that asks for the selected name gets the new one.
    NotifyListeners(Clicked);
}

}  // namespace Control
