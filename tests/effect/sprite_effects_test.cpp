// The hit animations, the falling particles and the crows, on the drawing path with their
// animations in a fixture archive, the manual clock and a seeded generator: where their boards
// stand, how they move, fade and wrap frame by frame, and when the effect manager takes them away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "effect/CrowEffects.h"
#include "effect/EffectManager.h"
#include "effect/EffectSprites.h"
#include "effect/FallingEffects.h"
#include "effect/HitEffects.h"
#include "objfiles/objfiles.h"
#include "parts/BoardOps.h"
#include "parts/ObjectManager.h"
#include "parts/ObjectsGlFixture.h"
#include "platform/archive.h"
#include "platform/clock.h"
#include "utility/Random.h"

using Effect::EffectSprite;
using Parts::Animator;

namespace {

constexpr std::uint32_t kCellColour = 0xFF2040C0;
constexpr int kFrameMs = 50;

// The scenario screen as the effect manager sees it.
class ScenarioHost : public Parts::ObjectManager, public Effect::IScenarioScene {
public:
    Parts::ObjectManager* GetEffectObjects() override { return this; }
    void OnEffectDeleting(Effect::QuarnEffect*) override {}
};

class SpriteEffects : public objectstest::ObjectsGlTest {
protected:
    void SetUp() override {
        ObjectsGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        manager = std::make_unique<Effect::EffectManager>();
        manager->SetScenarioScene(&scenario);
        Utility::Random::Seed(20261227);
    }
    void TearDown() override {
        if (manager) manager->ClearEffects();
        manager.reset();
        ObjectsGlTest::TearDown();
    }

    // An animation of frames cells of w x h, in one row, each shown for kFrameMs; the sheet is
    // opaque kCellColour. Without the sheet the .frm names a picture that is not there.
    void AddAnimation(const std::string& name, int w, int h, int frames, bool withSheet = true) {
        objfiles::FrmFile f;
        f.image = "sheet" + std::to_string(++sheets) + ".png";  // ASCII: the writer takes UTF-8
        f.sheetWidth = w * frames;
        f.sheetHeight = h;
        f.cellWidth = w;
        f.cellHeight = h;
        for (int i = 0; i < frames; ++i) f.frames.push_back({kFrameMs, 0});
        AddEntry("Texture\\Animation\\" + name + ".frm", objfiles::WriteFrm(f));
        if (withSheet)
            AddEntry("Texture\\Animation\\" + f.image, Sheet(w * frames, h, {{0, 0, w * frames, h, kCellColour}}));
    }

        // One frame of the scenario screen as the engine runs it, ms after the last: the screen's
    // layers, then the effect manager.
    void Frame(platform::clock::Millis ms = 16) {
        clock.Advance(ms);
        scenario.UpdateAll();
        manager->UpdateEffects();
    }
    bool Listed(const Effect::QuarnEffect* e) const { return manager->IsListed(e); }
    bool OnEffectLayer(const Effect::QuarnEffect* e) const {
        const auto& layer = scenario.GetLayer(Effect::QuarnEffect::DefaultLayer);
        return std::find(layer.begin(), layer.end(), e) != layer.end();
    }

    platform::clock::ScopedManualClock clock{1000};
    int sheets = 0;
    ScenarioHost scenario;
    std::unique_ptr<Effect::EffectManager> manager;
};

// The drawn middle of a sprite's current cell: board position plus half the cell, plus the
// animator's position scaled by the board.
float MiddleX(const EffectSprite& s) {
    return static_cast<float>(s.GetBoard()->x) + s.GetCellWidth() / 2.0f + s.GetBoard()->scale * static_cast<float>(s.GetX());
}
float MiddleY(const EffectSprite& s) {
    return static_cast<float>(s.GetBoard()->y) + s.GetCellHeight() / 2.0f + s.GetBoard()->scale * static_cast<float>(s.GetY());
}

}  // namespace

// ---- Hit animations ----

TEST_F(SpriteEffects, HitAnimationsStandOverTheirStandingPicture) {
    AddAnimation("attack_w", 128, 128, 8);
    AddAnimation("cut", 256, 256, 6);
    AddAnimation("bomb", 128, 256, 4);
    struct Case {
        const char* cls;
        const char* position;
        int x, y;
        float scale;
        int alpha;
        float middleX, middleY;  // where the cell's middle is drawn
    } cases[] = {
        {"AttackEffect", "立ち絵中", 448, 192, 2.0f, 200, 512, 256},
        {"CutEffect", "立ち絵左", 224 - 128, 128, 2.0f, 200, 224, 256},
        {"BernaBombEffect", "立ち絵右", 736, 0, 1.0f, 255, 800, 128},
        // A layer without a standing x, and a name that is no layer, stand in the middle.
        {"AttackEffect", "背景", 448, 192, 2.0f, 200, 512, 256},
        {"BernaBombEffect", "どこでもない", 448, 0, 1.0f, 255, 512, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.position);
        auto* fx = dynamic_cast<Effect::HitEffect*>(manager->CreateEffect(c.cls, c.position, "ignored"));
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->GetKind(), Effect::QuarnEffect::LayerKind);
        EXPECT_TRUE(OnEffectLayer(fx));
        ASSERT_EQ(fx->GetSprites().size(), 1u);
        const EffectSprite& s = *fx->GetSprites().front();
        ASSERT_NE(s.GetBoard(), nullptr);
        EXPECT_EQ(s.GetBoard()->x, c.x);
        EXPECT_EQ(s.GetBoard()->y, c.y);
        EXPECT_FLOAT_EQ(s.GetBoard()->scale, c.scale);
        EXPECT_EQ(Parts::BoardOps::Alpha(s.GetBoard()), c.alpha);
        EXPECT_EQ(s.GetPlayMode(), Animator::Once);
        EXPECT_FLOAT_EQ(MiddleX(s), c.middleX);
        EXPECT_FLOAT_EQ(MiddleY(s), c.middleY);
    }
}

TEST_F(SpriteEffects, TheBlowIsDrawnAtTwiceItsSizeCentredOnItsPoint) {
    AddAnimation("attack_w", 128, 128, 8);
    auto* fx = manager->CreateEffect("AttackEffect", "立ち絵中", "");
    ASSERT_NE(fx, nullptr);
    BeginFrame(0xFFFFFF);
    scenario.DrawAll();
    EndFrame();
    // 256 x 256 around (512, 256): inside is tinted, a pixel outside each edge is not.
    for (auto [x, y] : {std::pair{386, 130}, std::pair{637, 130}, std::pair{386, 381}, std::pair{637, 381}})
        EXPECT_FALSE(PixelIs(x, y, 0xFFFFFF)) << x << "," << y;
    for (auto [x, y] : {std::pair{382, 256}, std::pair{642, 256}, std::pair{512, 126}, std::pair{512, 386}})
        EXPECT_TRUE(PixelIs(x, y, 0xFFFFFF)) << x << "," << y;
}

TEST_F(SpriteEffects, AHitPlaysEveryFrameOnceAndGoesInTheFrameItEnds) {
    AddAnimation("attack_w", 128, 128, 8);
    auto* fx = dynamic_cast<Effect::HitEffect*>(manager->CreateEffect("AttackEffect", "立ち絵中", ""));
    ASSERT_NE(fx, nullptr);
    const EffectSprite& s = *fx->GetSprites().front();
    // Each frame of the screen takes one frame time: the animation shows frames 0 to 7 in turn.
    std::vector<int> shown;
    for (int frame = 0; frame < 20 && Listed(fx); ++frame) {
        shown.push_back(s.GetFrame());
        EXPECT_EQ(Parts::BoardOps::Alpha(s.GetBoard()), 200);
        EXPECT_FALSE(fx->IsFinished());
        Frame(kFrameMs);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Gone in the pass of the frame whose update stepped past the last frame: off its layer too.
    EXPECT_FALSE(Listed(fx));
    EXPECT_EQ(scenario.CountOnLayer(Effect::QuarnEffect::DefaultLayer), 0u);
}

TEST_F(SpriteEffects, AHitWaitsForEachFramesTime) {
    AddAnimation("cut", 256, 256, 3);
    auto* fx = dynamic_cast<Effect::HitEffect*>(manager->CreateEffect("CutEffect", "立ち絵中", ""));
    ASSERT_NE(fx, nullptr);
    const EffectSprite& s = *fx->GetSprites().front();
    Frame(kFrameMs - 1);
    EXPECT_EQ(s.GetFrame(), 0);
    Frame(1);
    EXPECT_EQ(s.GetFrame(), 1);
    // A frame's time counts from the change, not from the screen frame before.
    Frame(kFrameMs - 1);
    EXPECT_EQ(s.GetFrame(), 1);
    Frame(1);
    EXPECT_EQ(s.GetFrame(), 2);
    EXPECT_TRUE(Listed(fx));
    Frame(kFrameMs - 1);
    EXPECT_TRUE(Listed(fx));
    Frame(1);
    EXPECT_FALSE(Listed(fx));
}

TEST_F(SpriteEffects, AHitWithoutPositionOrPictureIsGoneInItsFirstPass) {
    AddAnimation("cut", 256, 256, 3, /*withSheet=*/false);
    struct Case {
        const char* what;
        const char* cls;
        const char* position;
        std::size_t sprites;
    } cases[] = {
        {"empty position", "AttackEffect", "", 0},
        {"no animation file", "BernaBombEffect", "立ち絵中", 1},
        {"no sheet picture", "CutEffect", "立ち絵中", 1},
    };
    AddAnimation("attack_w", 128, 128, 8);  // there, but the empty position makes nothing
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* fx = dynamic_cast<Effect::HitEffect*>(manager->CreateEffect(c.cls, c.position, ""));
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->GetSprites().size(), c.sprites);
        EXPECT_TRUE(fx->IsFinished());
        BeginFrame();
        scenario.DrawAll();  // draws nothing and reaches no missing board
        EndFrame();
        EXPECT_TRUE(PixelIs(512, 256, 0xFFFFFF));
        manager->UpdateEffects();
        EXPECT_FALSE(Listed(fx));
    }
}

// ---- Falling particles ----

TEST_F(SpriteEffects, ConfettiPiecesStartAboveTheScreenAtTheirDepth) {
    AddAnimation("kami01", 32, 32, 4);
    AddAnimation("kami02", 32, 32, 4);
    auto* fx = dynamic_cast<Effect::PaperEffect*>(manager->CreateEffect("PaperEffect", "", ""));
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetKind(), Effect::QuarnEffect::LayerKind);
    ASSERT_EQ(fx->GetSprites().size(), 150u);
    const std::set<std::uint32_t> colours(std::begin(Effect::PaperEffect::kColours),
                                          std::end(Effect::PaperEffect::kColours));
    std::set<int> depths, coloursSeen;
    for (std::size_t i = 0; i < 150; ++i) {
        SCOPED_TRACE(i);
        const EffectSprite& s = *fx->GetSprites()[i];
        ASSERT_NE(s.GetBoard(), nullptr);
        const int depth = static_cast<int>(std::lround(1.0f / s.GetBoard()->scale));
        depths.insert(depth);
        EXPECT_FLOAT_EQ(s.GetBoard()->scale, 1.0f / static_cast<float>(depth));
        EXPECT_GE(s.GetRefX(), 0);
        EXPECT_LT(s.GetRefX(), depth * 1024);
        EXPECT_GE(s.GetRefY(), -199);
        EXPECT_LE(s.GetRefY(), -50);
        EXPECT_GE(s.GetVy(), 8.0f);
        EXPECT_LE(s.GetVy(), 19.0f);
        // Even pieces drift right, odd ones left.
        EXPECT_GE(s.GetVx() * (i % 2 ? -1.0f : 1.0f), 0.0f);
        EXPECT_LE(std::fabs(s.GetVx()), 4.0f);
        const std::uint32_t rgb = static_cast<std::uint32_t>(s.GetBoard()->vertex->colour) & 0xFFFFFFu;
        EXPECT_EQ(colours.count(0xFF000000u | rgb), 1u);
        coloursSeen.insert(static_cast<int>(rgb));
        EXPECT_EQ(s.GetPlayMode(), Animator::Looping);
    }
    EXPECT_EQ(depths, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(coloursSeen.size(), 6u);
}

TEST_F(SpriteEffects, ConfettiEndsWhenTheLastPieceIsBelowItsScaledBottom) {
    AddAnimation("kami01", 32, 32, 4);
    AddAnimation("kami02", 32, 32, 4);
    auto* fx = dynamic_cast<Effect::PaperEffect*>(manager->CreateEffect("PaperEffect", "", ""));
    ASSERT_NE(fx, nullptr);
    // Each piece moves by trunc(v) a frame; the last to reach 576 / scale sets the end.
    int last = 0;
    for (const auto& s : fx->GetSprites()) {
        const float bottom = 576.0f / s->GetBoard()->scale;
        int frames = 0;
        for (float y = static_cast<float>(s->GetRefY()); y < bottom; y += std::trunc(s->GetVy())) ++frames;
        last = std::max(last, frames);
    }
    ASSERT_GT(last, 30);
    const EffectSprite& first = *fx->GetSprites().front();
    const int x0 = first.GetRefX(), y0 = first.GetRefY();
    for (int frame = 1; frame < last; ++frame) {
        Frame();
        ASSERT_TRUE(Listed(fx)) << frame;
        if (frame == 3) {
            EXPECT_EQ(first.GetRefX(), x0 + 3 * static_cast<int>(first.GetVx()));
            EXPECT_EQ(first.GetRefY(), y0 + 3 * static_cast<int>(first.GetVy()));
            EXPECT_EQ(first.GetX(), first.GetRefX());  // the animator is drawn at the piece's point
            EXPECT_EQ(first.GetY(), first.GetRefY());
        }
    }
    Frame();
    EXPECT_FALSE(Listed(fx));
}

TEST_F(SpriteEffects, RosesFallLeftAndComeBackAboveTheScreenFurtherRight) {
    for (const char* name : Effect::RoseEffect::kAnimations) AddAnimation(name, 128, 128, 4);
    auto* fx = dynamic_cast<Effect::RoseEffect*>(manager->CreateEffect("RoseEffect", "", ""));
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->GetSprites().size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const EffectSprite& s = *fx->GetSprites()[i];
        const int depth = static_cast<int>(std::lround(1.0f / s.GetBoard()->scale));
        EXPECT_GE(depth, 3);
        EXPECT_LE(depth, 6);
        EXPECT_GE(s.GetRefX(), 256);
        EXPECT_LT(s.GetRefX(), 256 + depth * 1024);
        EXPECT_EQ(s.GetRefY() % 20, 0);
        EXPECT_GE(s.GetRefY(), -800);
        EXPECT_LE(s.GetRefY(), -420);
        EXPECT_GE(s.GetVy(), 8.0f);
        EXPECT_LE(s.GetVy(), 19.0f);
        const int vx = static_cast<int>(s.GetVx());
        if (i % 2 == 0) {
            EXPECT_TRUE(vx == -1 || vx == -3 || vx == -5 || vx == -7 || vx == -9) << vx;
        } else {
            EXPECT_GE(vx, -10);
            EXPECT_LE(vx, -6);
        }
    }
    // Every rose leaves the bottom at least once in 800 frames and comes back; none ends.
    std::vector<int> wraps(20, 0);
    for (int frame = 0; frame < 800; ++frame) {
        std::vector<int> before;
        for (const auto& s : fx->GetSprites()) before.push_back(s->GetRefY());
        Frame();
        ASSERT_TRUE(Listed(fx));
        for (std::size_t i = 0; i < 20; ++i) {
            const EffectSprite& s = *fx->GetSprites()[i];
            if (s.GetRefY() >= before[i]) continue;
            ++wraps[i];
            // It left once past 576 / scale, and starts again between -500 and -405.
            EXPECT_GT(static_cast<float>(before[i]) + std::trunc(s.GetVy()), 576.0f / s.GetBoard()->scale);
            EXPECT_EQ(s.GetRefY() % 5, 0);
            EXPECT_GE(s.GetRefY(), -500);
            EXPECT_LE(s.GetRefY(), -405);
            EXPECT_GE(s.GetRefX(), 1280);
            EXPECT_LE(s.GetRefX(), 2815);
        }
    }
    for (int n : wraps) EXPECT_GE(n, 1);
    EXPECT_FALSE(fx->IsFinished());
}

TEST_F(SpriteEffects, BlackRosesAndStarsWaitThenFallFromTheirStartPoint) {
    AddAnimation("rose_black_01", 128, 128, 4);
    AddAnimation("rose_black_02", 128, 128, 4);
    AddAnimation("hoshi_black01", 64, 64, 8);  // the stars, told apart by their cell
    auto* fx = dynamic_cast<Effect::RoseBlackEffect*>(manager->CreateEffect("RoseBlackEffect", "", ""));
    ASSERT_NE(fx, nullptr);
    const auto& sprites = fx->GetSprites();
    ASSERT_EQ(sprites.size(), 30u);
    struct Start {
        int x, delay;
    };
    std::vector<Start> starts;
    int stars = 0;
    for (const auto& s : sprites) {
        const bool star = s->GetCellWidth() == 64;
        stars += star;
        const int depth = static_cast<int>(std::lround(1.0f / s->GetBoard()->scale));
        if (star) {
            EXPECT_TRUE(depth == 2 || depth == 3) << depth;
            EXPECT_TRUE(s->GetVy() == 4.0f || s->GetVy() == 5.0f) << s->GetVy();
            EXPECT_LE(s->GetVx(), 0.0f);
            EXPECT_GE(s->GetVx(), -2.0f);
        } else {
            EXPECT_GE(depth, 3);
            EXPECT_LE(depth, 6);
            EXPECT_GE(s->GetVy(), 8.0f);
            EXPECT_LE(s->GetVy(), 15.0f);
            EXPECT_EQ(static_cast<int>(s->GetVx()) % 2, -1);
            EXPECT_GE(s->GetVx(), -11.0f);
        }
        EXPECT_EQ(s->GetRefY(), -100);
        EXPECT_EQ(s->GetBoard()->x, s->GetRefX());
        EXPECT_EQ(s->GetBoard()->y, -100);
        EXPECT_EQ(Parts::BoardOps::Alpha(s->GetBoard()), 200);
        EXPECT_GE(s->GetDelay(), 0);
        EXPECT_LT(s->GetDelay(), 90);
        starts.push_back({s->GetRefX(), s->GetDelay()});
    }
    EXPECT_GT(stars, 0);
    EXPECT_LT(stars, 30);
    // A sprite stands still until its delay has run out (at least one frame), then falls; its
    // board keeps the start point.
    for (int frame = 1; frame <= 120; ++frame) {
        Frame();
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const EffectSprite& s = *sprites[i];
            const int waits = std::max(starts[i].delay, 1);
            EXPECT_EQ(s.GetState(), frame < waits ? Effect::RoseBlackEffect::Waiting : Effect::RoseBlackEffect::Falling)
                << i << " frame " << frame;
            if (frame <= waits) {
                EXPECT_EQ(s.GetRefY(), -100) << i << " frame " << frame;
            } else if (frame == waits + 1) {
                EXPECT_EQ(s.GetRefY(), -100 + static_cast<int>(s.GetVy())) << i;
                EXPECT_EQ(s.GetRefX(), starts[i].x + static_cast<int>(s.GetVx())) << i;
            }
            EXPECT_EQ(s.GetBoard()->x, starts[i].x);
            EXPECT_EQ(s.GetBoard()->y, -100);
        }
    }
    // Past 576 / scale a sprite starts again at y -100 somewhere across the screen.
    for (int frame = 0; frame < 800; ++frame) {
        std::vector<int> before;
        for (const auto& s : sprites) before.push_back(s->GetRefY());
        Frame();
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const EffectSprite& s = *sprites[i];
            if (s.GetRefY() >= before[i]) continue;
            EXPECT_EQ(s.GetRefY(), -100);
            EXPECT_GE(s.GetRefX(), 0);
            EXPECT_LT(s.GetRefX(), 1024);
            EXPECT_GT(static_cast<float>(before[i]) + std::trunc(s.GetVy()), 576.0f / s.GetBoard()->scale);
        }
    }
    EXPECT_TRUE(Listed(fx));
}

TEST_F(SpriteEffects, ASaveKeepsTheRosesAndStartsThemAfresh) {
    for (const char* name : Effect::RoseEffect::kAnimations) AddAnimation(name, 128, 128, 4);
    AddAnimation("kami01", 32, 32, 4);
    AddAnimation("kami02", 32, 32, 4);
    manager->CreateEffect("PaperEffect", "", "");
    auto* roses = manager->CreateEffect("RoseEffect", "", "a");
    manager->CreateEffect("RoseBlackEffect", "", "");
    for (int i = 0; i < 60; ++i) Frame();
    ASSERT_TRUE(Listed(roses));
    platform::Archive out;
    manager->Serialize(out);
    // Only the two rose effects are kept; confetti is not.
    platform::Archive in(out.Bytes());
    const auto records = Effect::EffectManager::ReadSavedEffects(in);
    EXPECT_EQ(records, (std::vector<Effect::EffectManager::SavedEffect>{{"RoseEffect", "", "a"},
                                                                         {"RoseBlackEffect", "", ""}}));
    manager->ClearEffects();
    manager->StartSavedEffects(records);
    ASSERT_EQ(manager->GetEffects().size(), 2u);
    auto* fresh = dynamic_cast<Effect::RoseEffect*>(manager->GetEffects().front());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(OnEffectLayer(fresh));
    ASSERT_EQ(fresh->GetSprites().size(), 20u);
    for (const auto& s : fresh->GetSprites()) EXPECT_LE(s->GetRefY(), -420);
}

// ---- Crows ----

TEST_F(SpriteEffects, GatheringCrowsComeFromTheEdgesAndStartOneAfterAnother) {
    for (const char* name : Effect::kCrowAnimations) AddAnimation(name, 128, 128, 4);
    auto* fx = dynamic_cast<Effect::CrowEffect*>(manager->CreateEffect("CrowEffect", "", ""));
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetKind(), Effect::QuarnEffect::ManagerKind);
    EXPECT_EQ(fx->GetTargetX(), 512);
    EXPECT_EQ(fx->GetTargetY(), 288);
    const platform::Rect& r = fx->GetStopRect();
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{448, 100, 576, 476}));
    const auto& crows = fx->GetSprites();
    ASSERT_EQ(crows.size(), 30u);
    // Crow i starts (alpha 255, then its first fade step) in update start[i]: after the delays
    // of every crow before it and its own.
    std::vector<int> start;
    int sum = 1;
    for (const auto& c : crows) {
        const bool edge = c->GetRefY() == -256 || c->GetRefY() == 832 || c->GetRefX() == -256 || c->GetRefX() == 1280;
        EXPECT_TRUE(edge) << c->GetRefX() << "," << c->GetRefY();
        EXPECT_EQ(c->GetFlipHorizontally(), c->GetRefX() > 512 ? 1 : 0);
        EXPECT_EQ(c->GetFlipVertically(), 0);
        EXPECT_FLOAT_EQ(c->GetVx(), static_cast<float>(512 - c->GetRefX()) / 50.0f);
        EXPECT_FLOAT_EQ(c->GetVy(), static_cast<float>(288 - c->GetRefY()) / 50.0f);
        EXPECT_EQ(Parts::BoardOps::Alpha(c->GetBoard()), 0);
        EXPECT_EQ(c->GetBoard()->x, 0);
        EXPECT_EQ(c->GetBoard()->y, 0);
        EXPECT_FLOAT_EQ(c->GetBoard()->scale, 1.0f);
        EXPECT_TRUE(c->GetDelay() == 0 || c->GetDelay() == 3 || c->GetDelay() == 6) << c->GetDelay();
        // The middle of its cell is its point.
        EXPECT_EQ(c->GetX() + 64, c->GetRefX());
        EXPECT_EQ(c->GetY() + 64, c->GetRefY());
        sum += c->GetDelay();
        start.push_back(sum);
    }
    std::vector<int> started(30, 0);
    std::vector<std::uint8_t> lastAlpha(30, 0);
    int update = 0;
    while (Listed(fx) && update < 600) {
        ++update;
        manager->UpdateEffects();
        if (!Listed(fx)) break;
        for (std::size_t i = 0; i < 30; ++i) {
            const EffectSprite& c = *crows[i];
            const std::uint8_t a = Parts::BoardOps::Alpha(c.GetBoard());
            if (!started[i] && c.GetDelay() < 0) {
                started[i] = update;
                EXPECT_EQ(a, 249) << i;  // 255 - 5.1
            } else if (started[i]) {
                EXPECT_LE(a, lastAlpha[i]) << i << " never flashes";
            }
            lastAlpha[i] = a;
            if (c.GetPlayMode() == Animator::Stopped) {
                EXPECT_TRUE(r.Contains(c.GetRefX(), c.GetRefY())) << i;
            }
        }
    }
    EXPECT_FALSE(Listed(fx)) << "every crow stops in the rectangle";
    EXPECT_EQ(started, start);
}

TEST_F(SpriteEffects, AGatheringCrowFadesInFiftyStepsAndStopsInTheRectangle) {
    for (const char* name : Effect::kCrowAnimations) AddAnimation(name, 128, 128, 4);
    Effect::CrowEffect fx;
    fx.Load();
    // The first crow from the top edge at x 500: vx 0.24 is lost by trunc every frame.
    EffectSprite& c = *fx.GetSprites().front();
    c.SetReference(500, -256);
    c.SetVelocity(12.0f / 50.0f, 544.0f / 50.0f);
    c.SetDelay(6);
    fx.GetSprites()[1]->SetDelay(3);
    std::vector<int> alphas;
    int firstMove = 0, stopped = 0, yBeforeStop = 0, yAtStop = 0;
    for (int update = 1; update <= 60; ++update) {
        const int y = c.GetRefY();
        fx.Update();
        if (!firstMove && c.GetRefY() != y) firstMove = update;
        EXPECT_EQ(c.GetRefX(), 500);
        if (!stopped && c.GetPlayMode() == Animator::Stopped) {
            stopped = update;
            yBeforeStop = y;
            yAtStop = c.GetRefY();
        }
        if (stopped) {
            EXPECT_EQ(c.GetRefY(), yAtStop);
        }
        if (c.GetDelay() < 0) alphas.push_back(Parts::BoardOps::Alpha(c.GetBoard()));
        // The second crow still waits in the 9th update and starts in the 10th.
        if (update == 9) {
            EXPECT_GT(fx.GetSprites()[1]->GetDelay(), -1);
        }
        if (update == 10) {
            EXPECT_EQ(fx.GetSprites()[1]->GetDelay(), -1);
        }
    }
    EXPECT_EQ(firstMove, 7);
    // It stops in the first update that brings it to y >= 100, and stays there.
    ASSERT_GT(stopped, 0);
    EXPECT_LT(yBeforeStop, 100);
    EXPECT_GE(yAtStop, 100);
    EXPECT_EQ(c.GetX(), 500 - 64);
    EXPECT_EQ(c.GetFrame(), 0);
    // 50 fade steps from 255 in float: the 50th lands just below 0, shown as 0, and no more.
    ASSERT_EQ(alphas.size(), 54u);
    EXPECT_EQ(alphas[0], 249);
    EXPECT_EQ(alphas[48], 5);
    EXPECT_LT(c.GetAlpha(), 0.0f);
    EXPECT_GT(c.GetAlpha(), -1.0f);
    for (std::size_t i = 49; i < alphas.size(); ++i) EXPECT_EQ(alphas[i], 0) << i;
    fx.Unload();
}

TEST_F(SpriteEffects, ScatteringCrowsBurstUpwardAndEndInTheir64thFrame) {
    for (const char* name : Effect::kCrowAnimations) AddAnimation(name, 64, 64, 4);
    auto* fx = dynamic_cast<Effect::CrowFlyEffect*>(manager->CreateEffect("CrowFlyEffect", "立ち絵左", ""));
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetKind(), Effect::QuarnEffect::LayerKind);
    EXPECT_TRUE(OnEffectLayer(fx));
    const int speed = fx->GetSpeed();
    EXPECT_GE(speed, 14);
    EXPECT_LE(speed, 17);
    const auto& crows = fx->GetSprites();
    ASSERT_EQ(crows.size(), 25u);
    for (const auto& c : crows) {
        EXPECT_EQ(c->GetRefX(), 224);
        EXPECT_EQ(c->GetRefY(), 360);
        EXPECT_EQ(c->GetX(), 224 - 32);
        EXPECT_EQ(c->GetY(), 360 - 32);
        EXPECT_LT(c->GetVy(), 0.0f);
        EXPECT_EQ(c->GetFlipHorizontally(), c->GetVx() < 0.0f ? 1 : 0);
        EXPECT_NEAR(std::hypot(c->GetVx(), c->GetVy()), static_cast<float>(speed), 1e-3);
        EXPECT_EQ(Parts::BoardOps::Alpha(c->GetBoard()), 255);
    }
    for (int frame = 1; frame <= 63; ++frame) {
        Frame();
        ASSERT_TRUE(Listed(fx)) << frame;
        for (const auto& c : crows) {
            EXPECT_EQ(Parts::BoardOps::Alpha(c->GetBoard()), 255 - 4 * frame);
            EXPECT_EQ(c->GetPlayMode(), Animator::Looping);
        }
    }
    const EffectSprite& c = *crows.front();
    EXPECT_EQ(c.GetX(), c.GetRefX() - 32);
    Frame();
    EXPECT_FALSE(Listed(fx));
}

// Without their animations (or, for the scattering, without a position) the particles and
// crows draw nothing; the confetti and the crows count every sprite as ended and go in their
// first pass, the roses run on unseen until they are cleared.
TEST_F(SpriteEffects, WithoutTheirAnimationsParticlesAndCrowsDrawNothing) {
    struct Case {
        const char* cls;
        const char* position;
        bool endsAtOnce;
    } cases[] = {
        {"PaperEffect", "", true},       {"RoseEffect", "", false},           {"RoseBlackEffect", "", false},
        {"CrowEffect", "", true},        {"CrowFlyEffect", "立ち絵中", true}, {"CrowFlyEffect", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.position);
        auto* fx = manager->CreateEffect(c.cls, c.position, "");
        ASSERT_NE(fx, nullptr);
        for (int frame = 0; frame < 100 && Listed(fx); ++frame) {
            BeginFrame();
            scenario.DrawAll();
            manager->DrawEffects();
            EndFrame();
            for (auto [x, y] : {std::pair{512, 288}, std::pair{100, 100}, std::pair{900, 500}})
                EXPECT_TRUE(PixelIs(x, y, 0xFFFFFF));
            Frame();
            EXPECT_EQ(Listed(fx), !c.endsAtOnce);
        }
        manager->ClearEffects();
    }
}
