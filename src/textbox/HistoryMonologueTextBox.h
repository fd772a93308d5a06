// The backlog's monologue viewer: the monologue panel without buttons, showing one monologue
// entry in full. The backlog screen constructs it, calls Load, sets the text at once and makes it
// the modal overlay; it closes itself on a left click, Enter or numpad Enter, taking itself out of
// the overlay slot when it is there and being retired (Dialog::Retire: deleted once its update is
// over).
#pragma once

#include "textbox/TextBox.h"

namespace Parts {

class HistoryMonologueTextBox : public TextBox {
public:
    HistoryMonologueTextBox();
    ~HistoryMonologueTextBox() override;

    void Load() override;
    // The base frame; then, on a left click or Enter, the viewer closes and is retired: the
    // caller must not touch it after an Update that closed it.
    void Update() override;
    // Viewer pages are never logged, and the window does not move.
    void LogMessage() override {}
    void SetWindowState(int state) override { (void)state; }
};

}  // namespace Parts
