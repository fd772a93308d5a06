#include "textbox/TextBoxOrnamental.h"

#include "parts/Animator.h"

namespace Parts {

TextBoxOrnamental::TextBoxOrnamental() = default;

TextBoxOrnamental::~TextBoxOrnamental() = default;

void TextBoxOrnamental::Build(TextBox* box) { owner = box; }

void TextBoxOrnamental::Release() { animations.clear(); }

void TextBoxOrnamental::Update() {}

void TextBoxOrnamental::Draw(const Drawing::Matrix*) {}

}  // namespace Parts
