// A radio group of buttons: clicking a member selects it and deselects the others, and the group
// reports event 1 (listeners read GetSelectedName). The group owns its members and updates and
// draws them itself. It is also a window-message listener that ignores every message (it never
// registers for any).
#pragma once

#include <string>
#include <memory>
#include <vector>

#include "control/Button.h"
#include "input/MessageHub.h"

namespace Control {

class MultiSelect : public QuarnControl, public QuarnControl::IControlListener, public App::IMessageListener {
public:
    MultiSelect() = default;
    // Unload.
    ~MultiSelect() override;

    void Load() override {}
    // Deletes every member, empties the list and forgets the selection.
    void Unload() override;
    void Update() override;
    void Draw() override;

    // The group listens to the button and owns it from now on; gives it back as a reference that
    // stays valid until Unload. Null does nothing.
    Button* AddButton(std::unique_ptr<Button> button);
    // Members of that command name get selected (the last of them becomes the selection), every
    // other member is deselected. No event. A name that matches nothing deselects every member
    // and keeps the previous selection.
    void Select(const std::string& commandName);
    // The selection's command name; empty without one.
    std::string GetSelectedName() const;

    // Event 1 of a member: it becomes the selection, then the group reports event 1.
    void OnControlEvent(QuarnControl* sender, int event) override;
    void OnMessage(CMainFrame*, App::MessageId, App::WParam, App::LParam) override {}

    const Button* GetSelection() const { return selection; }
    const std::vector<Button*>& GetMembers() const { return members; }

private:
    Button* selection = nullptr;
    // The members in order: a view of the buttons the group owns.
    std::vector<Button*> members;
    std::vector<std::unique_ptr<Button>> owned_;
};

}  // namespace Control
