// The choice display: conductor state 4. It shows the choices the "case" commands collected, lets
// the player pick one with the mouse and continues the script at the picked choice's block. The
// display runs in phases: a bell rings through 20 pictures, the choices slide in from the right
// while they fade in, the state waits for a click (the hovered choice lit), the choices fade out
// under a sparkle burst at the click point, and the script resumes at the chosen block. Every play
// mode waits for the click alike: auto, skip and jump use the normal update.
//
// The bell pictures and the choices' bars stand on layer 18 of the object manager that was current
// when they were made; the state owns them and takes them off that layer before deleting them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "conductor/IScenarioState.h"
#include "effect/GlitterFlower.h"
#include "platform/clock.h"
#include "platform/geometry.h"
#include "utility/IncrementCalculator.h"

namespace Parts {
class BoardImages;
class ObjectManager;
class Text;
}  // namespace Parts

namespace Scenario {

struct CaseItem;

class SelectState : public IScenarioState {
public:
    enum Phase : std::int32_t { Bell = 0, SlideIn = 1, WaitClick = 2, FadeOut = 3, Resolve = 4 };

    // At most this many choices are shown and clickable; later ones are ignored.
    static constexpr int kSlotCount = 4;
    static constexpr int kBellFrameCount = 20;
    // The sounds of the choices appearing and of a chosen one.
    static constexpr const char* kBellSound = "Ｓ_se_009";
    static constexpr const char* kClickSound = "Ｓ_se_010";
    // A bell picture stays at least this long (a change needs more than this).
    static constexpr platform::clock::Millis kBellFrameMs = 50;
    // The slide: the choices start this far right of their places and ease in over these steps.
    static constexpr int kSlideDistance = 500;
    static constexpr int kSlideFrames = 20;
    static constexpr int kLayer = 18;
    static constexpr std::uint32_t kDimColour = 0xFFA0A0A0;
    static constexpr std::uint32_t kLitColour = 0xFFFFFFFF;

    // Left and top inclusive, right and bottom exclusive.
    using Rect = platform::Rect;

    SelectState();
    ~SelectState() override;

    void Enter(ScenarioScreen* screen) override;
    void Leave(ScenarioScreen* screen) override;
    // 4 while the choices show, 1 once the script goes on.
    int Update(ScenarioScreen* screen) override;
    void DrawExtra(ScenarioScreen* screen) override;

    // The shared steps.
    // Only bell picture `index` (0 to 19) stands on the layer.
    void ShowBellFrame(int index);
    // The text, both bar pieces and the hit rectangle of a shown slot (0 to 3); other slots do
    // nothing.
    void BuildChoice(int slot, const CaseItem& choice);
    // Every choice grey, then the given slot white; -1 leaves them all grey.
    void Highlight(int slot);
    // Every text and bar piece moves right by the whole part of dx.
    void Shift(float dx);
    // The texts, the bar pieces and, while fading out, the last bell picture.
    void SetChoicesAlpha(int alpha);
    // Deletes the texts, the bar pieces and the bell pictures (off their layer first) and the
    // hit rectangles.
    void ClearChoices();

    // For tests and the save files.
    int GetPhase() const { return phase_; }
    int GetChosen() const { return chosen_; }
    int GetBellFrame() const { return bellFrame_; }
    int GetAlpha() const { return alpha_; }
    int GetSlideStep() const { return slideStep_; }
    const std::vector<std::unique_ptr<Parts::Text>>& GetTexts() const { return texts_; }
    const std::vector<std::unique_ptr<Parts::BoardImages>>& GetFrames() const { return frames_; }
    const std::vector<std::unique_ptr<Parts::BoardImages>>& GetBellImages() const { return bellImages_; }
    const std::vector<Rect>& GetHitRects() const { return hitRects_; }
    Effect::GlitterFlower& GetSparkles() { return sparkles_; }

    // The pictures, under the texture folder.
    static std::string BellImagePath(int index);
    static std::string SheetPath();

private:
    void LoadBellImages();
    void FinishBell(ScenarioScreen* screen);
    void UpdateSlide();
    void UpdateWait();
    void UpdateFadeOut();
    void ResolveChoice(ScenarioScreen* screen);
    // Puts the object on the choice layer of the manager the choice pictures stand on.
    void AddToLayer(Parts::BoardImages* image);
    void TakeOffLayer(Parts::BoardImages* image);
    // Takes the sparkle burst out of the effect manager and ends it.
    void RetireSparkles();

    std::int32_t phase_ = SlideIn;
    std::int32_t chosen_ = 0;
    std::int32_t bellFrame_ = -1;
    platform::clock::Millis lastStep_ = 0;
    float slideNow_ = 0.0f;
    float slideBefore_ = 0.0f;
    std::int32_t slideStep_ = 0;
    std::int32_t alpha_ = 0;
    std::vector<std::unique_ptr<Parts::Text>> texts_;
    std::vector<std::unique_ptr<Parts::BoardImages>> frames_;
    std::vector<std::unique_ptr<Parts::BoardImages>> bellImages_;
    std::vector<Rect> hitRects_;
    Utility::IncrementCalculator slide_;
    Effect::GlitterFlower sparkles_;
    // Where the pictures stand: the object manager current when they were made.
    Parts::ObjectManager* objects_ = nullptr;
};

}  // namespace Scenario
