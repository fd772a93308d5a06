#include "textbox/TextBoxOrnamental.h"

#include <iterator>
#include <string>

#include "parts/Animator.h"
#include "parts/BoardOps.h"
#include "parts/Resources.h"
#include "platform/clock.h"
#include "scenario/PlayFields.h"
#include "textbox/TextBox.h"

namespace Parts {

namespace {

// The mode animations, in the order they are built.
const auto& kAnimationNames = TextBoxOrnamental::AnimationNames;
// Which animation a play mode shows: normal the fourth, auto the second, skipping and jumping the
// first. The third is built but never chosen.
constexpr std::int32_t kModeAnimation[] = {3, 1, 0, 0, 0, 0};

// The click-wait icon: ten cells of the text-box sheet, a tenth of a second each.
const char* const kIconSheet = TextBoxOrnamental::IconSheet;
constexpr int kIconWidth = 36;
constexpr int kIconHeight = 48;
constexpr int kIconFrameMs = 100;
constexpr int kIconCells[][2] = {{888, 368}, {924, 368}, {960, 368}, {888, 416}, {924, 416},
                                 {960, 416}, {888, 464}, {924, 464}, {960, 464}, {888, 512}};

// The story waits for the player on this page.
bool Waiting(const TextBox* owner) {
    if (!owner || !owner->GetConductor()) return false;
    const std::int32_t state = owner->GetConductor()->GetStateId();
    return (state == Scenario::StateTextWait || state == Scenario::StateKeyWait) && owner->IsRevealComplete();
}

}  // namespace

const char* const TextBoxOrnamental::AnimationNames[AnimationCount] = {"sam_00", "sam_02", "sam_03", "sam_04"};

TextBoxOrnamental::TextBoxOrnamental() = default;

TextBoxOrnamental::~TextBoxOrnamental() { Release(); }

void TextBoxOrnamental::Build(TextBox* box) {
    owner = box;
    // A second Build replaces what the first made.
    Release();
    const platform::clock::Millis now = platform::clock::Now();
    for (const char* name : kAnimationNames) {
        auto animation = std::make_unique<Animator>();
        if (!animation->LoadAnimation(name)) continue;  // the later ones move down an index
        animation->Start(Animator::Looping, now);
        animation->SetPosition(825, std::string(name) == "sam_00" ? 416 : 408);
        animations.push_back(std::move(animation));
    }
    currentIndex = 0;
    animate = 1;

    icon.SetBoard(BoardOps::Create(kIconWidth, kIconHeight, Resources::TextureFolder() + kIconSheet));
    icon.ClearFrames();
    for (const auto& cell : kIconCells) icon.AddFrame(cell[0], cell[1], kIconWidth, kIconHeight, kIconFrameMs);
    icon.SetPosition(909, 500);
    icon.SetFrame(0);
    icon.Play(-1, now);
}

void TextBoxOrnamental::Release() {
    for (auto& animation : animations) animation->Unload();
    animations.clear();
    icon.Unload();
}

void TextBoxOrnamental::Update() {
    if (!owner || !owner->GetConductor()) return;
    const std::int32_t mode = owner->GetConductor()->GetMode();
    currentIndex = mode >= 0 && mode < static_cast<std::int32_t>(std::size(kModeAnimation)) ? kModeAnimation[mode] : 0;
    if (animate == 1 && currentIndex < static_cast<std::int32_t>(animations.size()))
        animations[static_cast<std::size_t>(currentIndex)]->Update();
    // The icon's frames advance only while it shows.
    if (Waiting(owner)) icon.Update();
}

void TextBoxOrnamental::Draw(const Drawing::Matrix* parent) {
    if (animate == 1 && currentIndex >= 0 && currentIndex < static_cast<std::int32_t>(animations.size()))
        animations[static_cast<std::size_t>(currentIndex)]->Draw(parent);
    if (Waiting(owner)) icon.DrawWithParent(parent);
}

void TextBoxOrnamental::SetAlpha(std::uint8_t alpha) {
    for (auto& animation : animations) animation->SetBoardAlpha(alpha);
    icon.SetAlpha(alpha);
}

void TextBoxOrnamental::SetIconPosition(int x, int y) {
    icon.SetPosition(x, y);
}

void TextBoxOrnamental::SetPosition(int x, int y) {
    for (auto& animation : animations) animation->SetPosition(x, y);
}

}  // namespace Parts
