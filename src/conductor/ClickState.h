// The touch scene: conductor state 9, started by the "skinship" command. Spots of the picture are
// marked with pulsing click markers; the player clicks one (or declines with the "NoThankYou"
// button), a variable of the playthrough records the answer, and after a click a sparkle burst
// plays for a second and dies out before the script goes on. A decline goes on at once.
//
// The command chooses the row of the touch table (which spots, which variable) and whether the
// decline button shows before it returns 9. The markers and the sparkles are the state's own: it
// updates and draws them itself. The decline button stands on layer 18 of the current object
// manager, which owns it; the state finds it there by name when it ends.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "conductor/IScenarioState.h"
#include "control/QuarnControl.h"
#include "effect/GlitterFlower.h"
#include "platform/clock.h"
#include "platform/geometry.h"

namespace Effect {
class ClickSystemEffect;
}

namespace Scenario {

class ClickState : public IScenarioState, public Control::QuarnControl::IControlListener {
public:
    static constexpr int kRowCount = 9;
    static constexpr int kMaxHotspots = 10;
    // Sparkles emit this long after a click before they are told to stop.
    static constexpr platform::clock::Millis kSparkleMs = 1000;
    static constexpr const char* kDeclineName = "NoThankYou";
    // The sounds of a touched spot and of the decline button, and the sheet its looks are cut
    // from (below the texture folder).
    static constexpr const char* kTouchSound = "Ｓ_se_014";
    static constexpr const char* kDeclineSound = "Ｓ_se_003";
    static constexpr const char* kSheet = "Adv\\ADV_a00.png";
    static constexpr int kLayer = 18;

    struct Hotspot {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        // The answer a click on the spot records; -1 ends a row's list.
        int value = -1;
    };
    struct Row {
        const char* variable;
        Hotspot hotspots[kMaxHotspots];
    };
    // The touch table: for each row the variable that receives the answer and its spots.
    static const Row kTouchTable[kRowCount];

    // Left and top inclusive, right and bottom exclusive.
    using Rect = platform::Rect;

    ClickState();
    ~ClickState() override;

    void Enter(ScenarioScreen* screen) override;
    void Leave(ScenarioScreen* screen) override;
    // 9 while the scene waits or the sparkles play, 1 once it is answered and they are gone.
    int Update(ScenarioScreen* screen) override;
    void DrawExtra(ScenarioScreen* screen) override;
    // The decline button's confirmed click records 0.
    void OnControlEvent(Control::QuarnControl* sender, int event) override;

    // The shared steps.
    // A clickable area and its marker centred on it.
    void AddHotspot(int x, int y, int width, int height);
    // The pointer over the spots: the hand over one, a click on one answers.
    void HitTest();

    // Set by the command before it returns 9.
    void SetDeclineAllowed(bool allowed) { declineAllowed = allowed ? 1 : 0; }
    void SetTouchRow(int row) { touchRow = row; }
    std::int32_t GetTouchRow() const { return touchRow; }
    // 1: the decline button shows (the default); set before Load.
    void SetDeclineAllowed(std::int32_t allowed) { declineAllowed = allowed; }
    std::int32_t GetDeclineAllowed() const { return declineAllowed; }

    // For tests.
    const std::vector<Rect>& GetHotspots() const { return hotspots_; }
    const std::list<std::unique_ptr<Effect::ClickSystemEffect>>& GetMarkers() const { return markers_; }
    Effect::GlitterFlower& GetSparkles() { return sparkles_; }
    bool IsAnswered() const { return answered_ != 0; }
    platform::clock::Millis GetClickTime() const { return clickTime_; }
    // The row's variable; empty outside the table.
    static std::string RowVariable(int row);

private:
    // 1: the decline button shows (the default).
    std::int32_t declineAllowed = 1;
    // Row of the touch table, 0 to 8; another value has no spots.
    std::int32_t touchRow = 0;

    void BuildDeclineButton();
    void RemoveDeclineButton();
    void ClearHotspots();

    std::vector<Rect> hotspots_;
    // The values recorded for the spots, in their order.
    std::vector<int> values_;
    platform::clock::Millis clickTime_ = 0;
    std::int32_t answered_ = 0;
    std::list<std::unique_ptr<Effect::ClickSystemEffect>> markers_;
    Effect::GlitterFlower sparkles_;
};

}  // namespace Scenario
