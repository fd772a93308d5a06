// Unlock notices: when the script unlocks a sub-scenario of the extras menu, its banner slides in
// from the right edge of the scenario screen, holds, and fades out. Banners queue up and show one
// at a time, each stepped once per frame by the scenario screen. Never saved.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "utility/IncrementCalculator.h"
#include "utility/Singleton.h"

namespace Variable {

class AchievementManager : public Utility::Singleton<AchievementManager> {
public:
    // The picture a banner moves and fades: a board of the picture's own size.
    class BannerBoard {
    public:
        virtual ~BannerBoard() = default;
        virtual void SetPosition(float x, float y) = 0;
        virtual void SetAlpha(int alpha) = 0;
        virtual void Draw() = 0;
    };
    // Makes the board of a picture given by its path below the texture folder ("Adv\....png");
    // null when the picture is missing from the archives. Set by the composition root; while it
    // is unset no banner gets a board (and each is dropped unseen).
    using BoardFactory = std::unique_ptr<BannerBoard> (*)(const std::string& texturePath);
    static void SetBoardFactory(BoardFactory factory);

    class Achievement {
    public:
        static constexpr int StartX = 1024;
        static constexpr int Y = 64;
        static constexpr float SlideDistance = 296.0f;
        static constexpr int SlideFrames = 30;
        static constexpr int HoldFrames = 60;
        static constexpr int FadeStep = 20;

        explicit Achievement(const std::string& bannerName);
        virtual ~Achievement() = default;

        // One frame; false once the banner has finished (or has no board).
        bool Update();

        int phase = 0;  // 0 sliding in, 1 holding, 2 fading out
        std::unique_ptr<BannerBoard> board;
        Utility::IncrementCalculator easing;
        int counter = 0;
        int x = StartX;
        int y = Y;
        int alpha = 255;
    };

    AchievementManager() = default;
    ~AchievementManager() override { ClearBanners(); }

    // Asks for the banner of a flag about to be given newValue: queued when the flag is that of a
    // sub-scenario, is still 0 and newValue is not 0.
    void QueueUnlockBanner(const std::string& flagName, int newValue);
    void UpdateBanners();
    void DrawBanners();
    void ClearBanners() { queue_.clear(); }

    const std::deque<std::unique_ptr<Achievement>>& Queue() const { return queue_; }

private:
    std::deque<std::unique_ptr<Achievement>> queue_;
};

}  // namespace Variable
