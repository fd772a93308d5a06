// The sparkle burst: its states, how many sparkles a frame gives, where they are born, how fast
// they fly, how long they live and where they are drawn. Sparkles need boards of their sheet, so
// these tests run on the drawing path with the three sheets in a fixture archive.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "drawing/TextureBoard.h"
#include "effect/GlitterFlower.h"
#include "parts/ObjectsGlFixture.h"
#include "platform/clock.h"
#include "utility/Random.h"

using Effect::Glitter;
using Effect::GlitterFlower;

namespace {

constexpr std::uint32_t kFrameColour = 0xFF20C040;  // the first frame's cell of every sheet

class GlitterTest : public objectstest::ObjectsGlTest {
protected:
    void SetUp() override {
        ObjectsGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Each sheet opaque where the first frame is, half transparent grey elsewhere.
        const std::vector<objectstest::Paint> paints = {{0, 0, 448, 128, 0x80808080}, {0, 0, 64, 64, kFrameColour}};
        for (const char* file : {"mouse_00.png", "pink.png", "yellow.png"})
            AddEntry(std::string("Texture\\Effect\\キラキラ\\") + file, Sheet(448, 128, paints));
    }

    // Updates until the flower has sparkles (a seeded sequence gives some within a few frames).
    void UpdateUntilBorn(GlitterFlower& flower) {
        for (int i = 0; i < 50 && flower.GetSparkles().empty(); ++i) flower.Update();
        ASSERT_FALSE(flower.GetSparkles().empty());
    }

    platform::clock::ScopedManualClock clock{1000};
};

float Speed(const Glitter& g) {
    const float vx = g.GetVelocityX(), vy = g.GetVelocityY();
    return std::sqrt(vx * vx + vy * vy);
}

}  // namespace

TEST_F(GlitterTest, IdleUntilToldAndStartsWithTheGameDefaults) {
    GlitterFlower flower;
    EXPECT_EQ(flower.GetState(), GlitterFlower::Idle);
    EXPECT_EQ(flower.GetMaximumPerFrame(), 5);
    EXPECT_FLOAT_EQ(flower.GetSpeed(), 2.0f);
    EXPECT_EQ(flower.GetKind(), Effect::QuarnEffect::ManagerKind);
    EXPECT_FALSE(flower.IsFinished());
    for (int i = 0; i < 20; ++i) flower.Update();
    EXPECT_TRUE(flower.GetSparkles().empty());
}

TEST_F(GlitterTest, EmittingBearsFewerThanTheMaximumEachFrame) {
    struct Case {
        int maximum;
        bool bears;
    };
    for (Case c : {Case{5, true}, Case{8, true}, Case{1, false}, Case{0, false}, Case{-3, false}}) {
        GlitterFlower flower;
        Utility::Random::Seed(12345);
        flower.SetMaximumPerFrame(c.maximum);
        flower.SetState(GlitterFlower::Emitting);
        std::set<std::size_t> perFrame;
        std::size_t total = 0;
        for (int frame = 0; frame < 40; ++frame) {  // fewer frames than a sparkle lives
            const std::size_t before = flower.GetSparkles().size();
            flower.Update();
            const std::size_t born = flower.GetSparkles().size() - before;
            perFrame.insert(born);
            total += born;
        }
        if (!c.bears) {
            EXPECT_EQ(total, 0u) << c.maximum;
            continue;
        }
        // Over 40 frames both none and maximum - 1 turn up, and never more.
        EXPECT_EQ(*perFrame.rbegin(), static_cast<std::size_t>(c.maximum - 1)) << c.maximum;
        EXPECT_EQ(*perFrame.begin(), 0u) << c.maximum;
        EXPECT_EQ(flower.GetState(), GlitterFlower::Emitting);
    }
}

TEST_F(GlitterTest, SparklesAreBornAtTheCentreLessHalfTheSpriteAndMoveFromTheNextFrame) {
    GlitterFlower flower;
    Utility::Random::Seed(7);
    flower.SetOrigin(2, {100, 100});
    EXPECT_FLOAT_EQ(flower.GetOriginX(), 68.0f);
    EXPECT_FLOAT_EQ(flower.GetOriginY(), 68.0f);
    EXPECT_EQ(flower.GetState(), GlitterFlower::Idle);  // placing does not start it
    flower.SetState(GlitterFlower::Emitting);
    UpdateUntilBorn(flower);
    flower.SetState(GlitterFlower::Stopping);
    for (const auto& g : flower.GetSparkles()) {
        EXPECT_FLOAT_EQ(g->GetX(), 68.0f);
        EXPECT_FLOAT_EQ(g->GetY(), 68.0f);
        EXPECT_EQ(g->GetSheet(), 2);
        EXPECT_EQ(g->GetImage().GetAlpha(), 255);
        EXPECT_EQ(g->GetImage().FrameCount(), 12u);
    }
    const Glitter* first = flower.GetSparkles().front().get();
    const float vx = first->GetVelocityX(), vy = first->GetVelocityY();
    flower.Update();
    EXPECT_FLOAT_EQ(first->GetX(), 68.0f + vx);
    EXPECT_FLOAT_EQ(first->GetY(), 68.0f + vy);
    EXPECT_EQ(first->GetImage().GetAlpha(), 250);
}

TEST_F(GlitterTest, SparkleSpeedsSpreadAroundTheBaseSpeed) {
    struct Case {
        float speed;
        float low, high;
    };
    // Tenths of a pixel: l = trunc(speed x 10) (20 when that is 0), then l - l/2 to l + l/2 - 1.
    for (Case c : {Case{2.0f, 1.0f, 2.9f}, Case{0.05f, 1.0f, 2.9f}, Case{3.0f, 1.5f, 4.4f}}) {
        GlitterFlower flower;
        Utility::Random::Seed(99);
        flower.SetSpeed(c.speed);
        flower.SetMaximumPerFrame(15);
        flower.SetState(GlitterFlower::Emitting);
        for (int i = 0; i < 10; ++i) flower.Update();
        float low = 100.0f, high = 0.0f;
        bool left = false, right = false, up = false, down = false;
        for (const auto& g : flower.GetSparkles()) {
            low = std::min(low, Speed(*g));
            high = std::max(high, Speed(*g));
            left |= g->GetVelocityX() < -0.5f;
            right |= g->GetVelocityX() > 0.5f;
            up |= g->GetVelocityY() < -0.5f;
            down |= g->GetVelocityY() > 0.5f;
        }
        ASSERT_GT(flower.GetSparkles().size(), 30u);
        EXPECT_GE(low, c.low - 1e-4f) << c.speed;
        EXPECT_LE(high, c.high + 1e-4f) << c.speed;
        EXPECT_LT(low, c.low + 0.3f) << c.speed;  // the spread is used, not one speed
        EXPECT_GT(high, c.high - 0.3f) << c.speed;
        EXPECT_TRUE(left && right && up && down) << c.speed;  // every direction
    }
}

TEST_F(GlitterTest, StoppingTurnsIdleWhenTheLastSparkleHasFaded) {
    GlitterFlower flower;
    // Stopping with nothing alive: idle at the next update.
    flower.SetState(GlitterFlower::Stopping);
    flower.Update();
    EXPECT_EQ(flower.GetState(), GlitterFlower::Idle);

    Utility::Random::Seed(3);
    flower.SetState(GlitterFlower::Emitting);
    UpdateUntilBorn(flower);
    flower.SetState(GlitterFlower::Stopping);
    // A sparkle fades by 5 an update from 255: it goes in the 51st update after its birth, and
    // the flower turns idle in that same update.
    for (int i = 1; i < 51; ++i) {
        flower.Update();
        ASSERT_FALSE(flower.GetSparkles().empty()) << i;
        ASSERT_EQ(flower.GetState(), GlitterFlower::Stopping) << i;
    }
    EXPECT_EQ(flower.GetSparkles().front()->GetImage().GetAlpha(), 5);
    flower.Update();
    EXPECT_TRUE(flower.GetSparkles().empty());
    EXPECT_EQ(flower.GetState(), GlitterFlower::Idle);
}

TEST_F(GlitterTest, UnloadDeletesEverySparkleAtOnce) {
    GlitterFlower flower;
    Utility::Random::Seed(5);
    flower.SetState(GlitterFlower::Emitting);
    UpdateUntilBorn(flower);
    ASSERT_EQ(boards->GetBoards().size(), flower.GetSparkles().size());  // a board each
    flower.Unload();
    EXPECT_TRUE(flower.GetSparkles().empty());
    EXPECT_TRUE(boards->GetBoards().empty());  // their boards went with them
    EXPECT_EQ(flower.GetState(), GlitterFlower::Emitting);
}

TEST_F(GlitterTest, TheFramesOfEverySheetAndTheirAnimationPlay) {
    // The first sheet's rows lie 0, 1, 2, 3 and 6 pixels down; the others' fourth frame is 6 high.
    auto f = GlitterFlower::Frames(0, 0);
    ASSERT_EQ(f.size(), 13u);
    EXPECT_EQ(f[5].x, 320);
    EXPECT_EQ(f[6].y, 6);
    EXPECT_EQ(f[12].x, 384);
    EXPECT_EQ(GlitterFlower::Frames(0, 1).size(), 14u);
    EXPECT_EQ(GlitterFlower::Frames(0, 1)[13].y, 1);
    EXPECT_EQ(GlitterFlower::Frames(0, 2)[7].y, 3);
    auto pink = GlitterFlower::Frames(1, 0);
    ASSERT_EQ(pink.size(), 12u);
    EXPECT_EQ(pink[3].height, 6);
    EXPECT_EQ(pink[7].y, 64);
    EXPECT_TRUE(GlitterFlower::Frames(1, 1).empty());
    EXPECT_TRUE(GlitterFlower::Frames(3, 0).empty());

    // A sparkle changes frame every 200 ms and loops without end.
    GlitterFlower flower;
    Utility::Random::Seed(11);
    flower.SetState(GlitterFlower::Emitting);
    UpdateUntilBorn(flower);
    flower.SetState(GlitterFlower::Stopping);
    const Glitter* g = flower.GetSparkles().front().get();
    EXPECT_EQ(g->GetImage().GetFrame(), 0);
    clock.Advance(199);
    flower.Update();
    EXPECT_EQ(g->GetImage().GetFrame(), 0);
    clock.Advance(1);
    flower.Update();
    EXPECT_EQ(g->GetImage().GetFrame(), 1);
    for (int i = 0; i < 20; ++i) {
        clock.Advance(200);
        flower.Update();
    }
    EXPECT_EQ(g->GetImage().GetPlaying(), 1);
    EXPECT_EQ(g->GetImage().GetFrame(), 21 % static_cast<int>(g->GetImage().FrameCount()));
}

TEST_F(GlitterTest, ASparkleIsDrawnAtItsOwnPlace) {
    GlitterFlower flower;
    Utility::Random::Seed(1);
    flower.SetOrigin(1, {132, 132});  // top-left (100, 100)
    flower.SetMaximumPerFrame(2);     // one at most
    flower.SetState(GlitterFlower::Emitting);
    UpdateUntilBorn(flower);
    flower.SetState(GlitterFlower::Stopping);
    ASSERT_EQ(flower.GetSparkles().size(), 1u);
    Glitter* g = flower.GetSparkles().front().get();
    g->SetVelocityForTest(1.0f, 0.0f);
    flower.Update();
    g->SetAlphaForTest(255);
    BeginFrame(0x000000);
    flower.Draw();
    EndFrame();
    // The first frame (64 x 64, opaque green) at (101, 100).
    EXPECT_TRUE(PixelIs(101, 100, kFrameColour & 0xFFFFFF));
    EXPECT_TRUE(PixelIs(164, 163, kFrameColour & 0xFFFFFF));
    EXPECT_TRUE(PixelIs(100, 100, 0x000000));
    EXPECT_TRUE(PixelIs(165, 130, 0x000000));
    EXPECT_TRUE(PixelIs(130, 164, 0x000000));
}
