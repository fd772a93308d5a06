/*
 * Drives the unlock banners frame by frame with fake boards in place of pictures. Queueing a
 * banner asks the factory for a board; updates then move and fade it, draws append its path to a
 * shared list, and the tests read both back. The variable stores must exist first, because whether
 * a banner queues depends on the flag's old value in the system store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "variable/AchievementManager.h"
#include "variable/StateFixture.h"

using Variable::AchievementManager;

namespace {

struct Frame {
    float x, y;
    int alpha;
};

// Boards that remember what was asked of them.
std::vector<std::string> made;
std::vector<std::string> drawn;

class FakeBoard : public AchievementManager::BannerBoard {
public:
    explicit FakeBoard(std::string path) : path_(std::move(path)) {}
    void SetPosition(float x, float y) override { x_ = x, y_ = y; }
    void SetAlpha(int alpha) override { alpha_ = alpha; }
    void Draw() override { drawn.push_back(path_); }
    Frame Now() const { return {x_, y_, alpha_}; }

private:
    std::string path_;
    float x_ = 0, y_ = 0;
    // Outside the range of real alphas, so the 255 seen right after queueing proves that SetAlpha
    // was called.
    int alpha_ = -1;
};

std::unique_ptr<AchievementManager::BannerBoard> MakeBoard(const std::string& path) {
    made.push_back(path);
    // One picture is missing from the archives.
    if (path.find("ADV_a_c_sub_11") != std::string::npos) return nullptr;
    return std::make_unique<FakeBoard>(path);
}

class AchievementTest : public state_test::StoresTest {
protected:
    void SetUp() override {
        StoresTest::SetUp();
        made.clear();
        drawn.clear();
        AchievementManager::SetBoardFactory(MakeBoard);
        banners = std::make_unique<AchievementManager>();
    }
    // Undoes SetUp backwards: the manager goes first, then the factory, which is static and would
    // otherwise carry over to later tests, then the stores.
    void TearDown() override {
        banners.reset();
        AchievementManager::SetBoardFactory(nullptr);
        StoresTest::TearDown();
    }
    // Needs a non-empty queue whose front has a board. The cast holds because MakeBoard creates
    // nothing but FakeBoards, and the copy returned outlives the banner.
    Frame Board() const {
        return static_cast<FakeBoard*>(banners->Queue().front()->board.get())->Now();
    }
    std::unique_ptr<AchievementManager> banners;
};

}  // namespace

TEST_F(AchievementTest, OnlyFirstUnlockOfASubScenarioQueues) {
    banners->QueueUnlockBanner("SMサブシナリオA01", 0);  // 0 -> 0
    banners->QueueUnlockBanner("SMシーン回想A01", 1);    // a recollection
    banners->QueueUnlockBanner("D辞書001", 1);           // not in the catalogue
    sys->SetSystemInt("SMサブシナリオA02", 1);
    banners->QueueUnlockBanner("SMサブシナリオA02", 2);  // 1 -> 2
    EXPECT_TRUE(banners->Queue().empty());
    banners->QueueUnlockBanner("SMサブシナリオA01", 1);
    ASSERT_EQ(banners->Queue().size(), 1u);
    EXPECT_EQ(made, (std::vector<std::string>{"Adv\\ADV_a_a_sub_01.png"}));
}

TEST_F(AchievementTest, SlideHoldFadeTimeline) {
    banners->QueueUnlockBanner("SMサブシナリオB18", 1);
    ASSERT_EQ(banners->Queue().size(), 1u);
    EXPECT_EQ(Board().x, 1024);
    EXPECT_EQ(Board().y, 64);
    EXPECT_EQ(Board().alpha, 255);

    std::vector<Frame> frames;
    int updates = 0;
    while (!banners->Queue().empty()) {
        banners->DrawBanners();
        Frame f = Board();
        banners->UpdateBanners();
        ++updates;
        // The last update removes the banner, so its final frame keeps the state read before that
        // update.
        if (!banners->Queue().empty()) f = Board();
        frames.push_back(f);
        ASSERT_LT(updates, 1000);
    }
    EXPECT_EQ(updates, 106);  // 32 slide, 61 hold, 13 fade
    EXPECT_EQ(drawn.size(), 106u);
    // The positions fit a square-root curve of 296 over 30 steps with the fraction cut: step 0
    // gives 1024, step 1 moves by 54.04, so 1024 - 54 = 970, and step 30 gives 728.
    EXPECT_EQ(frames[0].x, 1024);
    EXPECT_EQ(frames[1].x, 970);
    EXPECT_EQ(frames[29].x, 733);
    EXPECT_EQ(frames[30].x, 728);
    EXPECT_EQ(frames[31].x, 724);  // one step past the curve: it rests at 724, not 728
    for (int i = 32; i < 93; ++i) {
        EXPECT_EQ(frames[i].x, 724) << i;
        EXPECT_EQ(frames[i].alpha, 255) << i;
    }
    // Alpha falls by 20 per update: 235 after the first, 15 after the twelfth, and the thirteenth
    // removes the banner.
    EXPECT_EQ(frames[93].alpha, 235);
    EXPECT_EQ(frames[104].alpha, 15);
}

TEST_F(AchievementTest, BannersShowOneAfterAnother) {
    banners->QueueUnlockBanner("SMサブシナリオA01", 1);
    banners->QueueUnlockBanner("SMサブシナリオB01", 1);
    ASSERT_EQ(banners->Queue().size(), 2u);
    // The queue holds the banners by pointer, so this address stays good when the front one is
    // removed.
    auto* second = banners->Queue()[1].get();
    for (int i = 0; i < 106; ++i) banners->UpdateBanners();
    ASSERT_EQ(banners->Queue().size(), 1u);
    EXPECT_EQ(banners->Queue().front().get(), second);
    EXPECT_EQ(second->counter, 0);  // it starts in the following frame
    banners->UpdateBanners();
    EXPECT_EQ(second->counter, 1);
}

TEST_F(AchievementTest, MissingPictureIsDroppedUnseenAndClearEmpties) {
    banners->QueueUnlockBanner("SMサブシナリオC11", 1);
    banners->QueueUnlockBanner("SMサブシナリオC10", 1);
    ASSERT_EQ(banners->Queue().size(), 2u);
    banners->DrawBanners();  // the first has no board: nothing drawn
    EXPECT_TRUE(drawn.empty());
    banners->UpdateBanners();
    ASSERT_EQ(banners->Queue().size(), 1u);
    banners->ClearBanners();
    EXPECT_TRUE(banners->Queue().empty());
    banners->UpdateBanners();
    banners->DrawBanners();
    EXPECT_TRUE(drawn.empty());
}
