#include "textbox/TextBox.h"

#include "control/Button.h"
#include "drawing/TextureBoard.h"
#include "parts/BoardImages.h"
#include "parts/ColorBoard.h"
#include "parts/Letter.h"

namespace Parts {

TextBox::Ruby::~Ruby() = default;

TextBox::TextBox() = default;

TextBox::~TextBox() = default;

void TextBox::Load() {}

void TextBox::Unload() {}

void TextBox::Update() {}

void TextBox::Draw() {}

void TextBox::ClearMessage() {
    message.Clear();
    rubies.clear();
    wordId.clear();
    wordLinks.clear();
    voiceName.clear();
    voiceFinished.store(0, std::memory_order_relaxed);
}

void TextBox::AddRuby(std::unique_ptr<Ruby> ruby) {
    if (ruby) rubies.push_back(std::move(ruby));
}

TextBox::Ruby* TextBox::GetLastRuby() const { return rubies.empty() ? nullptr : rubies.back().get(); }

void TextBox::AddWordLink(int, int, int, int, int) {}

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

void TextBox::OnGain(unsigned short, int) {}

void TextBox::FadeInFaces() {}
void TextBox::FadeOutFaces() {}
void TextBox::ShowFacesNow() {}
void TextBox::HideFacesNow() {}

void TextBox::UpdateRubies() {}

void TextBox::UpdateWordLinks() {}

}  // namespace Parts
