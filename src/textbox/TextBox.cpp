#include "textbox/TextBox.h"

#include "parts/Letter.h"

namespace Parts {

void TextBox::ClearMessage() {
    message.Clear();
    wordId.clear();
    voiceName.clear();
    voiceFinished.store(0, std::memory_order_relaxed);
}

bool TextBox::IsRevealComplete() const {
    if (message.revealed < LetterCount()) return false;
    for (const Letter* letter : message.letters) {
        if (letter->GetAlpha() != 255) return false;
    }
    return true;
}

void TextBox::RevealAll() {
    if (IsRevealComplete()) return;
    message.SetAlpha(255);
    message.revealed = LetterCount();
}

}  // namespace Parts
