// The lasting overlays: their frame schedules with a seeded generator, checked through the boards'
// places, scales and alphas; what each does without its pictures; what a save keeps of them; and
// the demo's pictures and scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conductor/ConductorFixture.h"
#include "drawing/TextureBoard.h"
#include "effect/EffectCatalogue.h"
#include "effect/EffectManager.h"
#include "effect/OverlayEffects.h"
#include "objfiles/objfiles.h"
#include "parts/ObjectManager.h"
#include "parts/ObjectsGlFixture.h"
#include "parts/Resources.h"
#include "platform/archive.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "support/demo_game.h"
#include "utility/Random.h"

using Drawing::TextureBoard;
using Effect::EffectImage;
using Effect::QuarnEffect;

namespace {

// Fixed so that a test can seed again with it and draw the same numbers as the effect did, then
// compare them with what the effect made of them.
constexpr std::uint32_t kSeed = 20240611;

// The texture-folder entry of an effect picture, as the fixture archive wants it.
std::string Entry(const std::string& file) { return "Texture\\Effect\\" + file; }

// Reads straight through the board pointer, which is null for a picture that did not load, so a
// board must exist before this is called.
std::uint8_t AlphaOf(const EffectImage* image) { return image->board->vertex->alpha; }
std::uint8_t AlphaOf(const Effect::EffectImagePtr& image) { return AlphaOf(image.get()); }

// Fixture for tests that draw. Its helpers put small stand-alone pictures into the archive, so a
// test decides which files an effect finds and must add them before Load.
class OverlayDrawing : public objectstest::ObjectsGlTest {
protected:
    void SetUp() override {
        ObjectsGlTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it has to be asked
        // about here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // Every test of this fixture begins at the same point of the number sequence. A test that
        // replays Load's numbers relies on nothing else having drawn from the generator before
        // Load.
        Utility::Random::Seed(kSeed);
    }
    // A picture of one colour at an effect path.
    void Picture(const char* file, int width, int height, std::uint32_t argb = 0xFF808080) {
        // One rectangle over the whole sheet, opaque grey unless the caller gives another colour.
        // The sizes used are mostly smaller than the drawn ones, so a stretched board can be told
        // from one at its picture's own size.
        AddEntry(Entry(file), Sheet(width, height, {{0, 0, width, height, argb}}));
    }
    // The sparkle animation: 64 x 64 cells, eight frames of 100 ms.
    void Sparkles() {
        // The sheet holds 256 / 64 = 4 cells across and 128 / 64 = 2 down, which gives the eight
        // cells for the eight frames.
        objfiles::FrmFile f;
        f.image = "love_up02.png";
        f.sheetWidth = 256;
        f.sheetHeight = 128;
        f.cellWidth = f.cellHeight = 64;
        for (int i = 0; i < 8; ++i) f.frames.push_back({100, 0});
        AddEntry("Texture\\Animation\\LoveUp02.frm", objfiles::WriteFrm(f));
        AddEntry("Texture\\Animation\\love_up02.png", Sheet(256, 128, {{0, 0, 256, 128, 0xFFFF80C0}}));
    }
};

}  // namespace

TEST_F(OverlayDrawing, SpeedLinesShowEachPictureForFourUpdatesAtAlpha192) {
    for (const char* file : Effect::CenterLineEffect::Files) Picture(file, 64, 36);
    Effect::CenterLineEffect lines;
    lines.Load();
    EXPECT_EQ(lines.GetLayer(), 16);
    EXPECT_EQ(lines.GetKind(), QuarnEffect::LayerKind);
    for (const auto& line : lines.GetLines()) {
        // A fatal check, since the lines below read through the board.
        ASSERT_NE(line->board, nullptr);
        // Stretched to half the screen, doubled about its middle: the whole screen.
        EXPECT_EQ(line->board->vertex->width, 512);
        // The middle of a 512 x 288 board at (256, 144) is (512, 288). Doubling about that point
        // spreads it from (0, 0) to (1024, 576).
        EXPECT_EQ(line->board->vertex->height, 288);
        EXPECT_EQ(line->board->x, 256);
        EXPECT_EQ(line->board->y, 144);
        EXPECT_FLOAT_EQ(line->board->scale, 2.0f);
        // Nothing shows between Load and the first update; the first update is what brings up
        // speed01.
        EXPECT_EQ(AlphaOf(line), 0);
    }
    // Two whole turns: speed01 in updates 1-4, speed02 in 5-8, speed03 in 9-12, and again.
    for (int update = 1; update <= 24; ++update) {
        lines.Update();
        // Update 5 gives 4 / 4 = 1, the second picture; update 13 gives 12 % 12 = 0, the first one
        // again. Each picture is checked in each update, so two shown together would fail as well.
        const int shown = ((update - 1) % 12) / 4;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(AlphaOf(lines.GetLines()[static_cast<std::size_t>(i)]), i == shown ? 192 : 0)
                << "update " << update << ", picture " << i;
    }
    EXPECT_FALSE(lines.IsFinished());
    lines.Unload();
    // Unload has to take its boards out of the shared board list, not merely hide them.
    EXPECT_TRUE(boards->GetBoards().empty());
}

TEST_F(OverlayDrawing, TheRecollectionFrameBrightensThenBreathesAndTheDreamHidesTheBase) {
    Picture(Effect::MemoryEffect::BaseFile, 64, 36);
    Picture(Effect::MemoryEffect::FrameFile, 64, 36);
    struct Case {
        const char* argument;
        bool dream;
        int baseAlpha;
    };
    // Only the argument "夢" itself is the dream.
    for (const Case& c : {Case{"", false, 128}, Case{"夢", true, 0}, Case{"夢見", false, 128}}) {
        // The last case begins with the dream's character, so a comparison of the beginning alone
        // would be caught.
        SCOPED_TRACE(c.argument);
        Effect::MemoryEffect memory;
        // The placement has to be set before Load. The position is handed back as it was, because
        // this call sets both values and only the argument matters here.
        memory.SetPlacement(memory.GetPosition(), c.argument);
        memory.Load();
        ASSERT_NE(memory.GetBase()->board, nullptr);
        ASSERT_NE(memory.GetFrame()->board, nullptr);
        EXPECT_EQ(memory.IsDream(), c.dream);
        EXPECT_FLOAT_EQ(memory.GetBase()->board->scale, 8.0f);
        EXPECT_FLOAT_EQ(memory.GetFrame()->board->scale, 2.0f);
        EXPECT_EQ(AlphaOf(memory.GetFrame()), 128);

        // Frame alpha after each update: 129 .. 255 (127 updates), down to 64 (191 more), up again.
        std::vector<int> alphas;
        // Entry i is the alpha after update i + 1. From 128 the frame reaches 255 at entry 126
        // (128 + 127) and 64 at entry 317 (255 - 191), so 320 updates take in both turning points.
        for (int i = 0; i < 320; ++i) {
            memory.Update();
            alphas.push_back(AlphaOf(memory.GetFrame()));
            // The base does not breathe with the frame: its alpha is checked in each update and
            // must stay at the value for its argument.
            EXPECT_EQ(AlphaOf(memory.GetBase()), c.baseAlpha);
        }
        EXPECT_EQ(alphas[0], 129);
        EXPECT_EQ(alphas[125], 254);
        EXPECT_EQ(alphas[126], 255);
        // Each end is held for one update only: 255 is followed at once by 254, and 64 by 65.
        EXPECT_EQ(alphas[127], 254);
        EXPECT_EQ(alphas[316], 65);
        EXPECT_EQ(alphas[317], 64);
        EXPECT_EQ(alphas[318], 65);
        // Together these catch a step too far at either end. One past 255 in an eight-bit alpha
        // would wrap to 0 and show up as the smallest value.
        EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()), 255);
        EXPECT_EQ(*std::min_element(alphas.begin(), alphas.end()), 64);
    }
}

TEST_F(OverlayDrawing, MonitorTilesJitterTogetherAndTheLineRunsDownAndStartsAgain) {
    Picture(Effect::TVEffect::TileFile, 32, 32);
    Picture(Effect::TVEffect::LineFile, 64, 8);
    Effect::TVEffect tv;
    tv.Load();
    // Five rows of eight tiles, numbered along the rows. Tile 10 is in column 10 % 8 = 2 and row
    // 10 / 8 = 1, so it stands at (512, 256).
    ASSERT_EQ(tv.GetTiles().size(), 40u);
    ASSERT_NE(tv.GetLine()->board, nullptr);
    EXPECT_EQ(tv.GetLine()->board->vertex->width, 1024);
    EXPECT_EQ(tv.GetLine()->board->vertex->height, 32);
    EXPECT_EQ(tv.GetLine()->board->y, -30);
    EXPECT_EQ(AlphaOf(tv.GetLine()), 128);
    for (int i = 0; i < 40; ++i) {
        const EffectImage* tile = tv.GetTiles()[static_cast<std::size_t>(i)].get();
        ASSERT_NE(tile->board, nullptr);
        EXPECT_EQ(tile->board->x, (i % 8) * 256) << i;
        EXPECT_EQ(tile->board->y, (i / 8) * 256) << i;
        EXPECT_EQ(tile->board->vertex->width, 256);
        EXPECT_EQ(AlphaOf(tile), 128);
    }

    // The generator's numbers, one per update.
    Utility::Random::Seed(kSeed);
    // Looks at the number the first update is going to draw. The second seeding rewinds the
    // generator so that the update really gets that one.
    const int first = Utility::Random::Next();
    Utility::Random::Seed(kSeed);

    std::vector<int> moves;  // the updates in which the tiles moved
    // Load left the tiles exactly on their rows, so an offset of -1 after the first update already
    // counts as a move.
    int lastOffset = 0;
    for (int update = 1; update <= 700; ++update) {
        tv.Update();
        // Every tile sits at the same offset from its row, 0 or one pixel up.
        const int offset = tv.GetTiles()[0]->board->y;
        // Tile 0 stands in row 0, so its y is the offset itself. The other tiles are measured
        // against it, and a tile that moved on its own would fail here.
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(tv.GetTiles()[static_cast<std::size_t>(i)]->board->y, (i / 8) * 256 + offset) << update;
        ASSERT_TRUE(offset == 0 || offset == -1) << update;
        if (offset != lastOffset) moves.push_back(update);
        lastOffset = offset;
        // The line: -29 after the first update, 606 after the 636th, back to -30 in the 637th.
        const int lineY = tv.GetLine()->board->y;
        // One pixel an update: -30 + 636 = 606 is the last place before the restart. The 700
        // updates go on 63 past it, to y 33, so the second run is followed too.
        if (update <= 636) ASSERT_EQ(lineY, -30 + update) << update;
        else ASSERT_EQ(lineY, -30 + (update - 637)) << update;
    }
    // With the longest gap of 60 the moves fall in updates 1, 61, 121 and so on up to 661, which
    // makes twelve within 700 updates. Fewer would mean a wait that is too long.
    ASSERT_GE(moves.size(), 12u);
    EXPECT_EQ(moves[0], 1);  // every wait starts at 0: they move in the first update
    // The first update moves the tiles and sets a wait from its number, at least 30 and at most
    // 59. The wait is counted down to 0 before the next move, so a wait of 30 gives a move in
    // update 32.
    EXPECT_EQ(moves[1], 2 + std::max(first % 60, 30));
    for (std::size_t i = 1; i < moves.size(); ++i) {
        // The gap is the wait plus one update: 30 + 1 = 31 at the least, 59 + 1 = 60 at the most.
        EXPECT_GE(moves[i] - moves[i - 1], 31) << i;
        EXPECT_LE(moves[i] - moves[i - 1], 60) << i;
    }
}

TEST_F(OverlayDrawing, VirusVeilsFadeInAndBreatheAndParticlesStartBelowTheMiddle) {
    Picture(Effect::VirusMemoryEffect::VeilFile, 64, 64);
    Sparkles();
    // The sparkle animations take their time from this clock, so it is held still and the result
    // does not hang on how fast the test runs.
    platform::clock::ScopedManualClock clock(1000);
    Effect::VirusMemoryEffect virus;
    virus.Load();
    ASSERT_EQ(virus.GetVeils().size(), 4u);
    // Two by two squares of 512, which together cover x 0 to 1024 and y -256 to 768, more than the
    // height of the screen.
    const int veilX[] = {0, 512, 0, 512};
    const int veilY[] = {-256, -256, 256, 256};
    for (int b = 0; b < 4; ++b) {
        const EffectImage* veil = virus.GetVeils()[static_cast<std::size_t>(b)].get();
        ASSERT_NE(veil->board, nullptr);
        EXPECT_EQ(veil->board->x, veilX[b]);
        EXPECT_EQ(veil->board->y, veilY[b]);
        EXPECT_EQ(veil->board->vertex->width, 512);
        EXPECT_EQ(AlphaOf(veil), 0);
    }
    ASSERT_EQ(virus.GetParticles().size(), 30u);
    // The bounds follow from the remainders replayed below. They are checked for each particle,
    // while the exact numbers are checked for the first one alone.
    for (const auto& p : virus.GetParticles()) {
        ASSERT_NE(p->GetBoard(), nullptr);
        EXPECT_GE(p->GetVy(), -9.0f);
        EXPECT_LE(p->GetVy(), -4.0f);
        EXPECT_GE(p->GetRefX(), 0);
        EXPECT_LT(p->GetRefX(), 1024);
        EXPECT_GE(p->GetRefY(), 288);
        EXPECT_LT(p->GetRefY(), 588);
        EXPECT_GE(p->GetDelay(), 0);
        EXPECT_LT(p->GetDelay(), 90);
        // A particle starts unseen and with its animation stopped, even when its wait is 0; an
        // update has to set it going.
        EXPECT_EQ(p->GetState(), Effect::VirusMemoryEffect::Waiting);
        EXPECT_EQ(p->GetBoard()->vertex->alpha, 0);
        EXPECT_EQ(p->GetPlayMode(), Parts::Animator::Stopped);
    }
    // The first particle's numbers, in their order: animation, speed, x, y, wait.
    Utility::Random::Seed(kSeed);
    // The number that picks the animation is drawn and dropped. Without this the four numbers
    // after it would each be compared with the wrong value.
    Utility::Random::Next();
    // The floor of 4 makes slow speeds more frequent: remainders 0 to 4 all give 4, and 5 to 9
    // stand for themselves. The sprite keeps the speed negative, because up is towards smaller y.
    const int speed = std::max(Utility::Random::Next() % 10, 4);
    const int x = Utility::Random::Next() % 1024;
    const int y = Utility::Random::Next() % 300 + 288;
    const int wait = Utility::Random::Next() % 90;
    const Effect::EffectSprite& first = *virus.GetParticles()[0];
    EXPECT_FLOAT_EQ(first.GetVy(), static_cast<float>(-speed));
    EXPECT_EQ(first.GetRefX(), x);
    EXPECT_EQ(first.GetRefY(), y);
    EXPECT_EQ(first.GetDelay(), wait);

    // Veils: up to 128 (128 updates), held once at 128, down to 64, up again.
    std::vector<int> veil;
    // Entry i is the alpha after update i + 1. Unlike the recollection frame, the veil stays two
    // updates at each end: 128 at entries 127 and 128, then 64 at entries 192 and 193 (127 - 63 =
    // 64).
    for (int i = 0; i < 200; ++i) {
        virus.Update();
        veil.push_back(AlphaOf(virus.GetVeils()[3]));
    }
    EXPECT_EQ(veil[0], 1);
    EXPECT_EQ(veil[127], 128);
    EXPECT_EQ(veil[128], 128);
    EXPECT_EQ(veil[129], 127);
    EXPECT_EQ(veil[192], 64);
    EXPECT_EQ(veil[193], 64);
    EXPECT_EQ(veil[194], 65);
}

TEST_F(OverlayDrawing, AVirusParticleThatLeavesTheTopWaitsSixtyFramesUnseenThenRisesFromBelow) {
    Picture(Effect::VirusMemoryEffect::VeilFile, 64, 64);
    Sparkles();
    platform::clock::ScopedManualClock clock(1000);
    Effect::VirusMemoryEffect virus;
    virus.Load();
    // The particle is put by hand where it is about to leave the screen, so that the test need not
    // wait for a random start and a whole rise.
    Effect::EffectSprite& p = *virus.GetParticles()[0];
    // Rising near the top.
    p.SetState(Effect::VirusMemoryEffect::Rising);
    // At y 2 with a speed of -4 the very next update brings it to -2, past the top edge.
    p.SetReference(p.GetRefX(), 2);
    p.SetVelocity(p.GetVx(), -4.0f);
    // After Load the board's alpha is 0. It is raised first, or the check for 0 after the particle
    // leaves would hold without the effect doing anything.
    p.SetAlpha(255.0f);
    Effect::ApplySpriteAlpha(p);

    virus.Update();  // y -2: it starts again below, unseen
    EXPECT_EQ(p.GetState(), Effect::VirusMemoryEffect::Waiting);
    EXPECT_EQ(p.GetDelay(), 60);
    EXPECT_EQ(p.GetBoard()->vertex->alpha, 0);
    // Starting again uses a range of 300 rows of its own, 277 to 576, and not the 288 to 587 that
    // Load uses.
    EXPECT_GE(p.GetRefY(), 277);
    EXPECT_LE(p.GetRefY(), 576);
    // Kept now, because the particle has to stay at this height through the wait and the later
    // checks measure from it.
    const int startY = p.GetRefY();
    // Updates 1 to 59 of the wait. Checking each one shows that the count ends neither early nor
    // with a flash of the picture.
    for (int i = 1; i < 60; ++i) {
        virus.Update();
        ASSERT_EQ(p.GetState(), Effect::VirusMemoryEffect::Waiting) << i;
        ASSERT_EQ(p.GetBoard()->vertex->alpha, 0) << i;
    }
    // The 60th frame: shown at its new point, its animation playing once from the first frame.
    clock.Set(5000);
    virus.Update();
    EXPECT_EQ(p.GetState(), Effect::VirusMemoryEffect::Rising);
    EXPECT_EQ(p.GetBoard()->vertex->alpha, 255);
    EXPECT_EQ(p.GetPlayMode(), Parts::Animator::Once);
    // The clock was moved just before this update, so 5000 shows that the animation starts when
    // the particle appears and not when its wait began.
    EXPECT_EQ(p.GetLastChange(), 5000u);
    // The reference point is the middle of the 64 x 64 cell, so the board's corner lies 32 to the
    // left and 32 above.
    EXPECT_EQ(p.GetBoard()->x, p.GetRefX() - 32);
    // In the update that shows the particle it does not rise yet; the height is still the one
    // drawn at the restart.
    EXPECT_EQ(p.GetBoard()->y, startY - 32);
    virus.Update();
    // The first step comes one update later, and it still has the speed of -4 set above: the
    // restart kept it.
    EXPECT_EQ(p.GetRefY(), startY - 4);
    EXPECT_EQ(p.GetBoard()->y, startY - 36);
}

TEST_F(OverlayDrawing, FogAndSandWispsDriftRightAndWrapAt1536) {
    Picture(Effect::FogEffect::File, 100, 60);  // the fog is drawn at its picture's own size
    Picture(Effect::SandFogEffect::File, 40, 40);
    Effect::FogEffect fog;
    Effect::SandFogEffect sand;
    // Ten wisps share these five heights in turn, so wisps 0 and 5 both stand at -288.
    const int fogRows[] = {-288, 0, 72, 144, 288};
    // The casts give both pointers the one type that the braced list needs. The common base then
    // lets a single body test both effects, with the address telling which one it is.
    for (Effect::DriftEffect* drift : {static_cast<Effect::DriftEffect*>(&fog), static_cast<Effect::DriftEffect*>(&sand)}) {
        const bool isFog = drift == &fog;
        SCOPED_TRACE(isFog ? "fog" : "sand");
        // Seeded again for each effect, since the first one's Load has used up numbers and the
        // replay below starts from the seed.
        Utility::Random::Seed(kSeed);
        drift->Load();
        EXPECT_EQ(drift->GetLayer(), 2);
        EXPECT_EQ(drift->GetKind(), QuarnEffect::LayerKind);
        ASSERT_EQ(drift->GetWisps().size(), 10u);
        // The first wisp's numbers: speed, then x.
        Utility::Random::Seed(kSeed);
        // Speeds are 1 or 2, and x runs from -1024 to 1023. The speed comes first; drawing them
        // the other way round would give other values.
        const int speed = Utility::Random::Next() % 2 + 1;
        const int x = Utility::Random::Next() % 2048 - 1024;
        EXPECT_FLOAT_EQ(drift->GetWisps()[0]->vx, static_cast<float>(speed));
        EXPECT_EQ(drift->GetWisps()[0]->board->x, x);
        for (int i = 0; i < 10; ++i) {
            const EffectImage* w = drift->GetWisps()[static_cast<std::size_t>(i)].get();
            ASSERT_NE(w->board, nullptr);
            // The 40 x 40 sand picture is stretched to 256 x 256, while the fog keeps its 100 x
            // 60.
            EXPECT_EQ(w->board->vertex->width, isFog ? 100 : 256);
            EXPECT_EQ(w->board->vertex->height, isFog ? 60 : 256);
            EXPECT_EQ(w->board->y, isFog ? fogRows[i % 5] : 400) << i;
            EXPECT_FLOAT_EQ(w->board->scale, 2.0f);
            EXPECT_TRUE(w->vx == 1.0f || w->vx == 2.0f) << i;
            EXPECT_GE(w->x, -1024);
            EXPECT_LT(w->x, 1024);
        }
        struct Case {
            int x;
            float speed;
            int after;
        };
        // Speed 1 moves 2 a frame, speed 2 moves 3; reaching 1536 is already past the edge.
        const Case cases[] = {{1534, 1.0f, -1024}, {1533, 1.0f, 1535}, {1533, 2.0f, -1024}, {-1024, 2.0f, -1021}};
        // Each case takes a wisp of its own, so one update tries them all: 1534 + 2 and 1533 + 3
        // both reach 1536 and wrap, 1533 + 2 stops at 1535.
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            drift->GetWisps()[i]->x = cases[i].x;
            drift->GetWisps()[i]->vx = cases[i].speed;
        }
        drift->Update();
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(drift->GetWisps()[i]->x, cases[i].after) << cases[i].x << " at " << cases[i].speed;
            // Only the record's x was set by hand, so the board can agree only if Update passed
            // the new place on to it.
            EXPECT_EQ(drift->GetWisps()[i]->board->x, cases[i].after) << cases[i].x << " at " << cases[i].speed;
        }
        // Each effect clears up before the next is loaded; the check after the loop finds any
        // board that either of them left behind.
        drift->Unload();
    }
    EXPECT_TRUE(boards->GetBoards().empty());
}

TEST_F(OverlayDrawing, RunningLinesRaceRightFromTheFirstFrameAndWithoutAPositionShowNothing) {
    Picture(Effect::RunEffect::File, 32, 8);
    {
        // No placement is given, so the position is empty. The picture is there, which leaves the
        // missing position as the reason for showing nothing.
        Effect::RunEffect none;
        none.Load();
        EXPECT_TRUE(none.GetLines().empty());
        EXPECT_TRUE(boards->GetBoards().empty());
        // The device counts draw calls from before this test's frame too, so the count is taken
        // here and compared at the end.
        const std::uint64_t drawn = graphics->GetDevice()->DrawCallCount();
        BeginFrame();
        for (int i = 0; i < 100; ++i) {
            none.Update();
            none.Draw();
            EXPECT_FALSE(none.IsFinished());
        }
        EXPECT_EQ(graphics->GetDevice()->DrawCallCount(), drawn);
        EndFrame();
    }

    Effect::RunEffect run;
    run.SetPlacement("エフェクト１", run.GetArgument());
    // The generator is not seeded again before this Load, yet the replay below starts from the
    // seed. It therefore also needs the effect without a position to have drawn no numbers.
    run.Load();
    EXPECT_EQ(run.GetLayer(), 2);
    ASSERT_EQ(run.GetLines().size(), 30u);
    // The first line: a number dropped, then x and y.
    Utility::Random::Seed(kSeed);
    Utility::Random::Next();
    const int x = Utility::Random::Next() % 1024;
    const int y = Utility::Random::Next() % 512 + 32;
    EffectImage* first = run.GetLines()[0].get();
    ASSERT_NE(first->board, nullptr);
    // After Load the board's corner is at the drawn point itself. The shift by half its size comes
    // with the first update.
    EXPECT_EQ(first->board->x, x);
    EXPECT_EQ(first->board->y, y);
    for (const auto& line : run.GetLines()) {
        EXPECT_EQ(line->board->vertex->width, 256);
        EXPECT_EQ(line->board->vertex->height, 32);
        EXPECT_FLOAT_EQ(line->board->scale, 2.0f);
        EXPECT_EQ(AlphaOf(line), 200);
        EXPECT_GE(line->y, 32);
        EXPECT_LT(line->y, 544);
    }
    run.Update();
    EXPECT_EQ(first->state, Effect::RunEffect::Running);
    EXPECT_EQ(first->x, x + 45);
    // From now on the point is the middle of the 256 x 32 board: 128 to the left and 16 up give
    // its corner.
    EXPECT_EQ(first->board->x, x + 45 - 128);
    EXPECT_EQ(first->board->y, y - 16);
    // Past 1024 (the board drawn there once more) it comes back from -256.
    first->x = 1000;
    run.Update();
    // The board is placed before the edge is tested. From 1000 the line goes to 1045 and the board
    // follows to 917, while the record already holds -256 for the next frame.
    EXPECT_EQ(first->board->x, 1045 - 128);
    EXPECT_EQ(first->x, -256);
    run.Update();
    EXPECT_EQ(first->board->x, -211 - 128);
    first->x = 979;
    run.Update();
    // 979 + 45 is exactly 1024, and the line comes back only from beyond that. The wisps differ,
    // as they wrap on reaching their edge.
    EXPECT_EQ(first->x, 1024);  // not past it yet
    EXPECT_FALSE(run.IsFinished());
}

TEST_F(OverlayDrawing, TheHaloDrawsATurnedBTurnedBackAndBAgainAtHalfSize) {
    // Half-transparent red over white: one layer, two and three show as three shades.
    Picture(Effect::GokouEffect::File, 128, 128, 0x80FF0000);
    Effect::GokouEffect halo;
    halo.Load();
    EXPECT_EQ(halo.GetKind(), QuarnEffect::ManagerKind);
    // One picture gives two boards, A and B, because two turns of it are shown in the same frame.
    ASSERT_NE(halo.GetA()->board, nullptr);
    ASSERT_NE(halo.GetB()->board, nullptr);
    EXPECT_EQ(halo.GetA()->board->vertex->width, 128);
    EXPECT_EQ(halo.GetA()->board->x, 0);
    EXPECT_EQ(AlphaOf(halo.GetA()), 255);

    halo.Update();
    halo.Update();
    EXPECT_FLOAT_EQ(halo.GetAngle(), 1.0f);  // half a radian a frame
    // Taken after the updates and before the frame, so the difference is what this one Draw adds.
    const std::uint64_t before = graphics->GetDevice()->DrawCallCount();
    BeginFrame(0xFFFFFF);
    halo.Draw();
    EndFrame();
    EXPECT_EQ(graphics->GetDevice()->DrawCallCount() - before, 3u);
    EXPECT_FLOAT_EQ(halo.GetA()->board->rotationZ, 1.0f);
    EXPECT_FLOAT_EQ(halo.GetB()->board->rotationZ, 1.0f);
    // B is drawn at two sizes in one frame. If it kept the half size, its full-size turn would
    // come out small in the next frame.
    EXPECT_FLOAT_EQ(halo.GetB()->board->scale, 1.0f);  // back to full size after the small one
    // Red over white leaves the red channel full and thins green: read green.
    auto green = [&](int px, int py) { return static_cast<int>((Pixel(px, py) >> 8) & 0xFF); };
    // The middle (64, 64) is under all three; 50 pixels out only the two full-size turns reach
    // (the half-size square reaches 45 at most, the full ones 64 at least); 100 out none does.
    EXPECT_NEAR(green(64, 64), 32, 4);
    EXPECT_NEAR(green(114, 64), 64, 4);
    EXPECT_NEAR(green(64, 14), 64, 4);
    // The corners of the full-size squares reach 64 times the root of 2, about 90.5, so this pixel
    // keeps the white of the background.
    EXPECT_EQ(green(164, 64), 255);
}

// Every overlay with its pictures missing: no board is made, nothing is drawn, and each runs on
// without ending.
TEST_F(OverlayDrawing, WithoutTheirPicturesTheOverlaysMakeNoBoardAndDrawNothing) {
    platform::clock::ScopedManualClock clock(0);
    Effect::EffectManager manager;
    // Each effect gets a position, which RunEffect needs: with none it shows nothing whatever its
    // picture, and the test would tell nothing about the missing file.
    for (const char* name : {"CenterLineEffect", "MemoryEffect", "TVEffect", "VirusMemoryEffect", "FogEffect",
                             "SandFogEffect", "RunEffect", "GokouEffect"}) {
        SCOPED_TRACE(name);
        QuarnEffect* effect = manager.CreateEffect(name, "エフェクト２", "夢");
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(boards->GetBoards().empty());
        const std::uint64_t drawn = graphics->GetDevice()->DrawCallCount();
        BeginFrame();
        // 700 updates go past the 637 after which the monitor line starts again, the longest turn
        // followed in these tests, so the restarts run without boards too.
        for (int i = 0; i < 700; ++i) {
            clock.Advance(16);
            effect->Update();
            effect->Draw();
        }
        EndFrame();
        EXPECT_EQ(graphics->GetDevice()->DrawCallCount(), drawn);
        EXPECT_FALSE(effect->IsFinished());
        // The manager holds the effects, so the pointer must not be used after this. Clearing also
        // lets the next effect start with an empty manager.
        manager.ClearEffects();
    }
}

namespace {

// The scenario screen as the manager sees it: the layers the kind-0 effects stand on.
class ScenarioHost : public Parts::ObjectManager, public Effect::IScenarioScene {
public:
    // The host is its own object manager, so a test can ask it directly which effects stand on its
    // layers.
    Parts::ObjectManager* GetEffectObjects() override { return this; }
    void OnEffectDeleting(QuarnEffect*) override {}
};

}  // namespace

// Runs without the drawing fixture: it compares class, placement, layer and bytes, and for those
// no picture is needed.
TEST(OverlayEffects, ASaveKeepsEveryOverlayButTheHaloAndLoadingPutsThemBackOnTheirLayers) {
    const struct {
        const char* name;
        const char* position;
        const char* argument;
        int layer;  // -1: drawn by the manager, not saved
    } cases[] = {
        {"CenterLineEffect", "", "", 16},       {"MemoryEffect", "", "夢", 16},
        {"TVEffect", "エフェクト２", "", 16},   {"VirusMemoryEffect", "", "", 16},
        {"FogEffect", "", "", 2},               {"SandFogEffect", "", "", 2},
        {"RunEffect", "エフェクト１", "", 2},   {"GokouEffect", "", "", -1},
    };
    const Effect::EffectCatalogue& game = Effect::EffectCatalogue::Game();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Effect::EffectClass* cls = game.Find(c.name);
        ASSERT_NE(cls, nullptr);
        // Declared outside the inner block so that the bytes outlive the screen and the manager
        // that wrote them. The loading side then starts from nothing.
        platform::Archive saved;
        {
            ScenarioHost screen;
            Effect::EffectManager manager;
            manager.SetScenarioScene(&screen);
            QuarnEffect* made = manager.CreateEffect(c.name, c.position, c.argument);
            ASSERT_NE(made, nullptr);
            EXPECT_TRUE(cls->isInstance(*made));
            // Checked before saving, so that a wrong layer after loading can be told from one that
            // was wrong from the start.
            EXPECT_EQ(screen.StandsOnAnyLayer(made), c.layer >= 0);
            manager.Serialize(saved);
            manager.ClearEffects();
        }
        ScenarioHost screen;
        // Declared after the screen and so destroyed before it, as the manager's effects stand on
        // that screen's layers.
        Effect::EffectManager manager;
        manager.SetScenarioScene(&screen);
        platform::Archive in(saved.Bytes());
        // The same call saves and loads; the archive decides. An empty one is written to, and one
        // built from bytes is read back.
        manager.Serialize(in);
        // Loading must take exactly the bytes that saving wrote. A field kept on one side alone
        // would leave some over or run short.
        EXPECT_EQ(in.BytesLeft(), 0u);
        // The halo existed when the save was made, so an empty list here means that the save left
        // it out.
        if (c.layer < 0) {
            EXPECT_TRUE(manager.GetEffects().empty());
            continue;
        }
        ASSERT_EQ(manager.GetEffects().size(), 1u);
        QuarnEffect* back = manager.GetEffects().front();
        EXPECT_TRUE(cls->isInstance(*back));
        EXPECT_EQ(back->GetPosition(), c.position);
        EXPECT_EQ(back->GetArgument(), c.argument);
        // Comparing the whole layer also catches an effect that was put there twice.
        EXPECT_EQ(screen.GetLayer(c.layer), (std::vector<Parts::Object*>{back}));
        manager.ClearEffects();
    }
}

// ---- The demo ----

namespace {

std::optional<platform::image::Info> InfoOf(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    // A missing file becomes an empty result, which lets the callers' checks fail with the path in
    // the message.
    if (!Parts::Resources::ReadResource(path, bytes)) return std::nullopt;
    return platform::image::GetInfo(bytes.data(), bytes.size());
}

class DemoOverlays : public testsupport::DemoGameTest<> {};

}  // namespace

TEST_F(DemoOverlays, EveryOverlayPictureIsThereAtTheSizeItIsCutTo) {
    const struct {
        std::string path;
        int width, height;  // 0: drawn at its own size, any
    } pictures[] = {
        {Effect::CenterLineEffect::PicturePath(0), 1024, 576}, {Effect::CenterLineEffect::PicturePath(1), 1024, 576},
        {Effect::CenterLineEffect::PicturePath(2), 1024, 576}, {Effect::MemoryEffect::BasePath(), 1024, 576},
        {Effect::MemoryEffect::FramePath(), 1024, 576},        {Effect::TVEffect::TilePath(), 256, 256},
        {Effect::TVEffect::LinePath(), 1024, 32},              {Effect::VirusMemoryEffect::VeilPath(), 512, 512},
        {Effect::FogEffect::PicturePath(), 0, 0},              {Effect::SandFogEffect::PicturePath(), 256, 256},
        {Effect::RunEffect::PicturePath(), 256, 32},           {Effect::GokouEffect::PicturePath(), 0, 0},
    };
    for (const auto& p : pictures) {
        const std::optional<platform::image::Info> info = InfoOf(p.path);
        ASSERT_TRUE(info) << p.path;
        // The fog and the halo are drawn at whatever size their picture has, so for them being
        // readable is enough.
        if (p.width == 0) continue;
        EXPECT_EQ(info->width, p.width) << p.path;
        EXPECT_EQ(info->height, p.height) << p.path;
    }
    Parts::Animator sparkle;
    std::string sheet;
    for (const char* name : Effect::VirusMemoryEffect::Animations) {
        EXPECT_TRUE(sparkle.ReadFrameFile(name, sheet)) << name;
        // The particles' boards are set 32 from their point, which is the middle only for cells of
        // 64.
        EXPECT_EQ(sparkle.GetCellWidth(), 64);
        EXPECT_TRUE(InfoOf(sheet)) << sheet;
    }
}

namespace {

// Images keep the board in a field and sprites behind a getter. The two overloads let one generic
// check go through lists of either kind.
const Drawing::TextureBoard* BoardOf(const Effect::EffectImage& r) { return r.board; }
const Drawing::TextureBoard* BoardOf(const Effect::EffectSprite& r) { return r.GetBoard(); }

// Whether every picture of the overlay came from the archives (each of its records has a board).
bool ShowsItsPictures(const QuarnEffect& e) {
    auto all = [](const auto& records) {
        // An empty list has to fail by name, since all_of is true for it. RunEffect without a
        // position, for one, has no lines.
        return !records.empty() && std::all_of(records.begin(), records.end(), [](const auto& r) { return BoardOf(*r) != nullptr; });
    };
    if (auto* c = dynamic_cast<const Effect::CenterLineEffect*>(&e)) return all(c->GetLines());
    if (auto* m = dynamic_cast<const Effect::MemoryEffect*>(&e)) return m->GetBase()->board && m->GetFrame()->board;
    if (auto* t = dynamic_cast<const Effect::TVEffect*>(&e)) return t->GetLine()->board && all(t->GetTiles());
    if (auto* v = dynamic_cast<const Effect::VirusMemoryEffect*>(&e)) return all(v->GetVeils()) && all(v->GetParticles());
    // Fog and sand are both caught here through their common base.
    if (auto* d = dynamic_cast<const Effect::DriftEffect*>(&e)) return all(d->GetWisps());
    if (auto* r = dynamic_cast<const Effect::RunEffect*>(&e)) return all(r->GetLines());
    if (auto* g = dynamic_cast<const Effect::GokouEffect*>(&e)) return g->GetA()->board && g->GetB()->board;
    // An effect of a class not listed above fails the caller's check, so a new overlay needs a
    // line here.
    return false;
}

// The demo's overlay scene through the conductor on the demo archives, with an effect manager
// that puts layer effects on the screen's layers as the scenario screen does.
class DemoOverlayScene : public conductortest::ConductorTest, public Effect::IScenarioScene {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        files = std::make_unique<IO::FileManager>(*platform::mbcs::FromUtf8(std::string(HLC_GAME_DIR) + "/bin/HLC"));
        archives->Load(files->GetPath(IO::FolderKind::Resource));
        effects = std::make_unique<Effect::EffectManager>();
        // Done before the script starts, so that the manager already knows the layers when the
        // first effect is made.
        effects->SetScenarioScene(this);
    }
    void TearDown() override {
        // The effect manager reaches the objects through this fixture, so it goes while the base
        // fixture still stands. After an early return from SetUp it is null, and the reset does
        // nothing.
        conductor.reset();
        effects.reset();
        ConductorTest::TearDown();
    }
    // These are the objects the frame loop updates and draws, so an effect put on one of their
    // layers is run with them.
    Parts::ObjectManager* GetEffectObjects() override { return objects.get(); }
    void OnEffectDeleting(QuarnEffect*) override {}

    std::unique_ptr<Effect::EffectManager> effects;
};

}  // namespace

TEST_F(DemoOverlayScene, ShowsEachOverlayAloneWithItsPictures) {
    conductor->Start("demo_fx_b");
    // What stands on each page: the one effect (the recollection told apart by its dream).
    std::vector<std::string> seen;
    // A page lasts several frames. This flag lets it be noted once, in its first frame, and is
    // cleared when the conductor leaves the waiting state.
    bool onPage = false;
    // The frame limit ends the test if the script gets stuck; the list is then too short and the
    // comparison at the end fails.
    for (int frame = 0; frame < 3000 && seen.size() < 10; ++frame) {
        if (conductor->state == Scenario::StateTextBoxWait) {
            // Skips the boxes' entrance, which would otherwise use up frames on each page.
            for (Parts::TextBox* box : std::initializer_list<Parts::TextBox*>{&screen.dialogue, &screen.monologue, &screen.phone})
                if (box->GetWindowState() == Parts::TextBox::ComingIn) box->ForceWindowState(Parts::TextBox::Shown);
        }
        if (conductor->state != Scenario::StateTextWait) {
            onPage = false;
        } else if (!onPage) {
            onPage = true;
            const std::vector<QuarnEffect*>& list = effects->GetEffects();
            if (list.empty()) {
                // Noted as an entry of its own, so that the final comparison can require a page on
                // which the last overlay is gone.
                seen.push_back("none");
            } else {
                EXPECT_EQ(list.size(), 1u) << seen.size();
                QuarnEffect* e = list.front();
                std::string name;
                // The name comes from the catalogue's own class test and not from the script.
                // Entries may lack that test, hence the check before the call.
                for (const Effect::EffectClass& c : Effect::EffectCatalogue::Game().classes)
                    if (c.isInstance && c.isInstance(*e)) name = c.name;
                if (auto* memory = dynamic_cast<Effect::MemoryEffect*>(e); memory && memory->IsDream()) name += " dream";
                seen.push_back(name);
                // Layer effects stand on their layer; the halo is drawn by the manager.
                EXPECT_EQ(objects->StandsOnAnyLayer(e), e->GetKind() == QuarnEffect::LayerKind) << name;
                // The drifting wisps and the running lines under the standing pictures (layer 2),
                // the rest on layer 16.
                if (e->GetKind() == QuarnEffect::LayerKind) {
                    const bool under = name == "FogEffect" || name == "SandFogEffect" || name == "RunEffect";
                    EXPECT_EQ(e->GetLayer(), under ? 2 : 16) << name;
                }
                EXPECT_TRUE(ShowsItsPictures(*e)) << name;
            }
        }
        if (onPage) {
            // The text is completed first, so that the click comes on a fully shown page.
            if (Parts::TextBox* box = screen.GetActiveTextBox()) box->RevealAll();
            Click();
        }
        // Objects are updated before the conductor and effects after it, and the effects' drawing
        // comes last. An effect the script makes in this frame is looked at in the next pass of
        // the loop.
        Frame([&] {
            objects->UpdateAll();
            conductor->Update();
            effects->UpdateEffects();
            objects->DrawAll();
            effects->DrawEffects();
        });
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"CenterLineEffect", "MemoryEffect", "MemoryEffect dream", "TVEffect",
                                              "VirusMemoryEffect", "FogEffect", "SandFogEffect", "RunEffect",
                                              "GokouEffect", "none"}));
}
