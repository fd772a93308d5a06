/*
 * Keeps a queue of banners and works only on the front one: each update advances it and removes it
 * once it reports that it is done, which lets the next one start. A banner gets its board when it
 * is queued, not when it is shown, so the board factory has to be set before that.
 */
#include "variable/AchievementManager.h"

#include "variable/SubScenarioTable.h"
#include "variable/SystemVariableManager.h"

namespace Variable {

namespace {
AchievementManager::BoardFactory boardFactory = nullptr;
}

void AchievementManager::SetBoardFactory(BoardFactory factory) { boardFactory = factory; }

AchievementManager::Achievement::Achievement(const std::string& bannerName) {
    if (boardFactory) board = boardFactory("Adv\\" + bannerName + ".png");
    if (!board) return;
    board->SetPosition(static_cast<float>(x), static_cast<float>(y));
    board->SetAlpha(alpha);
    easing.Initialize(Utility::IncrementCalculator::Decelerate, SlideDistance, SlideFrames);
}

bool AchievementManager::Achievement::Update() {
    if (!board) return false;
    switch (phase) {
    case 0:
        // The frame after the curve's end still steps it (it is not clamped), so the banner comes
        // to rest 4 pixels past the curve's distance.
        x = StartX - static_cast<int>(easing.GetValue(counter));
        y = Y;
        board->SetPosition(static_cast<float>(x), static_cast<float>(y));
        // Counter values 0 to 31 all move the banner, 32 updates in total. The last puts x at 1024
        // - 300 = 724, and the increment below starts the hold at 1.
        if (counter > SlideFrames) {
            phase = 1;
            counter = 0;
        }
        ++counter;
        return true;
    case 1:
        if (counter > HoldFrames) {
            counter = 1;
            phase = 2;
            return true;
        }
        ++counter;
        return true;
    default:
        // From 255 in steps of 20, alpha reaches 15 after 12 updates and is held at 0 on the 13th,
        // which ends the banner.
        alpha = alpha - FadeStep <= 0 ? 0 : alpha - FadeStep;
        board->SetAlpha(alpha);
        ++counter;
        return alpha != 0;
    }
}

void AchievementManager::QueueUnlockBanner(const std::string& flagName, int newValue) {
    const SubScenario* row = nullptr;
    for (const SubScenario& r : SubScenarioTable()) {
        if (r.kind == 1 && flagName == r.flag) {
            row = &r;
            break;
        }
    }
    if (!row) return;
    SystemVariableManager* sys = SystemVariableManager::GetInstance();
    // The stored flag is compared with the coming value, so this must run before the new value is
    // written; afterwards current would be nonzero and no banner would be queued. Without a system
    // store the flag counts as 0.
    int current = sys ? sys->GetSystemInt(flagName) : 0;
    if (current == 0 && newValue != 0) queue_.push_back(std::make_unique<Achievement>(row->banner));
}

void AchievementManager::UpdateBanners() {
    if (queue_.empty()) return;
    if (!queue_.front()->Update()) queue_.pop_front();
}

void AchievementManager::DrawBanners() {
    if (!queue_.empty() && queue_.front()->board) queue_.front()->board->Draw();
}

}  // namespace Variable
