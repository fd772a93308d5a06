// The five screen transitions, frame by frame: their states and frame counts, what their pictures
// show on the top layer (pixels read back), the end request of each kind, pictures and masks of
// another size than the screen's, and Unload run twice. Without a device the transitions still
// run through their states.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/TextureBoard.h"
#include "effect/ExchangeEffect.h"
#include "effect/ScreenTransitions.h"
#include "parts/Resources.h"
#include "parts/ObjectManager.h"
#include "parts/ObjectsGlFixture.h"
#include "support/demo_game.h"

using Effect::ColorFadeExchangeEffect;
using Effect::ColorFadeInExchangeEffect;
using Effect::ColorFadeOutExchangeEffect;
using Effect::ExchangeEffect;
using Effect::FadeOutExchangeEffect;
using Effect::LeftFadeOutExchangeEffect;
using Effect::ScreenExchangeEffect;

namespace {

constexpr int kTop = ExchangeEffect::TopLayer;

// Updates until the state is 1 (or finished), at most limit; the number of updates (-1 past it).
int UpdatesToSettle(ExchangeEffect& t, int limit = 400) {
    for (int i = 1; i <= limit; ++i) {
        t.Update();
        if (t.GetState() == ExchangeEffect::Settled) return i;
    }
    return -1;
}

int UpdatesToFinish(ExchangeEffect& t, int limit = 400) {
    for (int i = 1; i <= limit; ++i) {
        t.Update();
        if (t.IsFinished()) return i;
    }
    return -1;
}

// The alpha byte of texel (x, y) of the board's texture.
int TexelAlpha(const Drawing::TextureBoard* board, int x, int y) {
    const platform::gfx::Texture& texture = *board->texture->texture;
    const std::vector<std::uint8_t> texels = texture.ReadTexels();
    return texels[static_cast<std::size_t>(y) * texture.Pitch() + static_cast<std::size_t>(x) * 4 + 3];
}

// The engine's makers installed for one test; those installed before come back after it.
struct InstalledMakers {
    InstalledMakers() {
        for (int k = 0; k < ExchangeEffect::KindCount; ++k) saved[k] = ExchangeEffect::SetMaker(Kind(k), nullptr);
        Effect::InstallTransitionMakers();
    }
    ~InstalledMakers() {
        for (int k = 0; k < ExchangeEffect::KindCount; ++k) ExchangeEffect::SetMaker(Kind(k), saved[k]);
    }
    static ExchangeEffect::Kind Kind(int k) { return static_cast<ExchangeEffect::Kind>(k); }
    ExchangeEffect::Maker saved[ExchangeEffect::KindCount] = {};
};

std::string Entry(const char* file) { return std::string("Texture\\Effect\\画面転換\\") + file; }

class Transitions : public objectstest::ObjectsGlTest {
protected:
    void SetUp() override {
        ObjectsGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Parts::ObjectManager::SetCurrent(&objects);
    }
    void TearDown() override {
        Parts::ObjectManager::SetCurrent(nullptr);
        ObjectsGlTest::TearDown();
    }

    // The picture on screen that a transition's Load captures.
    void Screen(std::uint32_t rgb) {
        BeginFrame(rgb);
        EndFrame();
    }
    // The layers over a live picture of the colour.
    void DrawOver(std::uint32_t rgb) {
        BeginFrame(rgb);
        objects.DrawAll();
        EndFrame();
    }
    void Mask(int w, int h, const std::function<std::uint32_t(int, int)>& colour) {
        AddEntry(Entry("mask.png"), Png(w, h, colour));
    }
    void Cover(int w, int h, std::uint32_t colour) {
        AddEntry(Entry("screen.png"), Sheet(w, h, {{0, 0, w, h, colour}}));
    }
    void Dark(int w, int h, std::uint32_t colour) {
        AddEntry(Entry("黒演出.png"), Sheet(w, h, {{0, 0, w, h, colour}}));
    }
    bool OnTop(const Parts::Object* o) const {
        const auto& layer = objects.GetLayer(kTop);
        return std::find(layer.begin(), layer.end(), o) != layer.end();
    }

    Parts::ObjectManager objects;
};

}  // namespace

TEST_F(Transitions, TheMaskCoversAlongItsGreenValuesThenUncoversInvertedAndFinishes) {
    // Left half green 200, right half green 0: the right half is the last to be covered and the
    // first to be uncovered.
    Mask(1024, 576, [](int x, int) { return x < 512 ? 0xFF00C800u : 0xFF000000u; });
    Cover(1024, 576, 0xFF0000FF);
    Screen(0xFF0000);
    auto t = std::make_unique<ScreenExchangeEffect>();
    t->Load();
    t->StartFirstHalf();
    ASSERT_NE(t->GetCoverImage(), nullptr);
    ASSERT_NE(t->GetCoverImage()->GetBoard(), nullptr);
    EXPECT_EQ(objects.GetLayer(kTop), (std::vector<Parts::Object*>{t->GetCapturedImage(), t->GetCoverImage()}));
    EXPECT_EQ(t->GetState(), ExchangeEffect::Running);
    EXPECT_EQ(TexelAlpha(t->GetCoverImage()->GetBoard(), 100, 100), 200);
    EXPECT_EQ(TexelAlpha(t->GetCoverImage()->GetBoard(), 900, 100), 0);
    DrawOver(0x00FF00);
    EXPECT_TRUE(PixelIs(900, 300, 0xFF0000, 2));  // the old picture, still uncovered
    EXPECT_TRUE(PixelIs(100, 300, 0x3700C8, 2));

    // 0 -> 255 takes 26 updates; the 27th changes nothing and settles.
    EXPECT_EQ(UpdatesToSettle(*t), 27);
    EXPECT_FALSE(OnTop(t->GetCapturedImage()));  // the cover hides the old picture by itself
    EXPECT_TRUE(OnTop(t->GetCoverImage()));
    DrawOver(0x00FF00);
    EXPECT_TRUE(PixelIs(900, 300, 0x0000FF));
    EXPECT_TRUE(PixelIs(100, 300, 0x0000FF));
    t->Update();  // settled: nothing
    EXPECT_EQ(t->GetState(), ExchangeEffect::Settled);

    EXPECT_TRUE(t->RequestEnd());  // the script waits for the uncovering
    EXPECT_EQ(t->GetState(), ExchangeEffect::SecondHalf);
    EXPECT_EQ(TexelAlpha(t->GetCoverImage()->GetBoard(), 100, 100), 55);
    EXPECT_EQ(TexelAlpha(t->GetCoverImage()->GetBoard(), 900, 100), 255);
    t->Update();
    DrawOver(0x00FF00);  // the new picture shows through the left first
    EXPECT_TRUE(PixelIs(100, 300, 0x00D22D, 2));
    EXPECT_FALSE(t->IsFinished());
    // 245 -> 0 in 25 more; the next pass changes nothing and finishes.
    EXPECT_EQ(UpdatesToFinish(*t), 26);
    EXPECT_EQ(t->GetState(), ExchangeEffect::Settled);
    DrawOver(0x00FF00);
    EXPECT_TRUE(PixelIs(900, 300, 0x00FF00));

    t->Unload();
    t.reset();
    EXPECT_EQ(objects.CountOnLayer(kTop), 0u);
}

TEST_F(Transitions, EveryStepOfTheMaskShowsTheSteppedAlphasWithoutNewTexels) {
    // Green g in column g (and again every 256 columns), the edges 0 and 255 among them.
    Mask(1024, 576, [](int x, int) { return 0xFF000000u | static_cast<std::uint32_t>(x % 256) << 8; });
    Cover(1024, 576, 0xFF0000FF);
    Screen(0xFF0000);
    ScreenExchangeEffect t;
    t.Load();
    t.StartFirstHalf();
    DrawOver(0x00FF00);
    // Blue over red (first half, over the capture) or over green (second half, the live picture).
    auto expect = [&](int alpha, bool firstHalf, int step) {
        for (int green : {0, 1, 127, 128, 244, 245, 254, 255}) {
            const int a = std::clamp(firstHalf ? green + alpha : 255 - green + alpha, 0, 255);
            const std::uint32_t under = static_cast<std::uint32_t>(255 - a) << (firstHalf ? 16 : 8);
            EXPECT_TRUE(PixelIs(green + 256, 300, under | static_cast<std::uint32_t>(a)))
                << "green " << green << ", step " << step;
        }
    };
    int step = 0;
    while (t.GetState() == ExchangeEffect::Running) {
        t.Update();
        DrawOver(0x00FF00);
        ++step;
        EXPECT_EQ(graphics->device->LastFrameStatistics().textureUploads, 0) << "step " << step;
        expect(std::min(step, 26) * ScreenExchangeEffect::AlphaStep, true, step);
    }
    EXPECT_EQ(step, 27);
    t.RequestEnd();
    DrawOver(0x00FF00);
    for (step = 0; !t.IsFinished();) {
        t.Update();
        DrawOver(0x00FF00);
        ++step;
        EXPECT_EQ(graphics->device->LastFrameStatistics().textureUploads, 0) << "step " << step;
        expect(-std::min(step, 26) * ScreenExchangeEffect::AlphaStep, false, step);
    }
    EXPECT_EQ(step, 27);
}


TEST_F(Transitions, AMaskGreenEverywhereCoversAtOnce) {
    Mask(1024, 576, [](int, int) { return 0xFF00FF00u; });
    Cover(1024, 576, 0xFF0000FF);
    Screen(0xFF0000);
    ScreenExchangeEffect t;
    t.Load();
    t.StartExchange();
    // The first update changes nothing, takes the old picture off and holds.
    EXPECT_EQ(UpdatesToSettle(t), 1);
    EXPECT_FALSE(OnTop(t.GetCapturedImage()));
    DrawOver(0x00FF00);
    EXPECT_TRUE(PixelIs(512, 288, 0x0000FF));
}

TEST_F(Transitions, MasksAndPicturesOfAnotherSizeAreReadAndWrittenOnlyWhereTheyReach) {
    struct Case {
        const char* what;
        int maskW, maskH, coverW, coverH;
    };
    for (Case c : {Case{"small mask", 300, 200, 1024, 576}, Case{"large mask", 1500, 900, 1024, 576},
                   Case{"small cover", 1024, 576, 400, 100}, Case{"large cover", 1024, 576, 1300, 700}}) {
        SCOPED_TRACE(c.what);
        Mask(c.maskW, c.maskH, [](int, int) { return 0xFF006400u; });  // green 100
        Cover(c.coverW, c.coverH, 0xFF0000FF);
        Screen(0xFF0000);
        auto t = std::make_unique<ScreenExchangeEffect>();
        t->Load();
        t->StartExchange();
        const Drawing::TextureBoard* cover = t->GetCoverImage()->GetBoard();
        ASSERT_NE(cover, nullptr);
        const int reachW = std::min({c.maskW, c.coverW, 1024});
        const int reachH = std::min({c.maskH, c.coverH, 576});
        EXPECT_EQ(TexelAlpha(cover, reachW - 1, reachH - 1), 100);
        if (c.coverW > reachW) {
            EXPECT_EQ(TexelAlpha(cover, reachW, 0), 255);  // beyond the mask: untouched
        }
        // Both halves run to their ends over what the cover holds: 100 up to 255 in 16 passes,
        // then 155 down in 16, or 255 down in 26 where the mask did not reach.
        const bool maskReachesCover = reachW == std::min(c.coverW, 1024) && reachH == std::min(c.coverH, 576);
        EXPECT_EQ(UpdatesToSettle(*t), 17);
        t->FinishExchange();
        EXPECT_EQ(UpdatesToFinish(*t), maskReachesCover ? 17 : 27);
        if (c.coverW > 1024) {
            EXPECT_EQ(TexelAlpha(cover, 1100, 0), 255);  // outside the screen: untouched
        }
    }

    // The left wipe over a dark picture smaller than the screen ends at that picture's last texel.
    Dark(600, 300, 0xFF101018);
    Screen(0xFF0000);
    LeftFadeOutExchangeEffect wipe;
    wipe.Load();
    ASSERT_NE(wipe.GetDarkBoard(), nullptr);
    EXPECT_EQ(UpdatesToSettle(wipe), 13);
    wipe.FinishExchange();
    EXPECT_EQ(UpdatesToFinish(wipe), 8);  // column 599 is clear at position 700
}

TEST_F(Transitions, TheFadeOutDarkensInFiftyOneFramesAndFadesTheBlackAwayOnlyWhenAskedOnceBlack) {
    Screen(0xFF0000);
    auto t = std::make_unique<FadeOutExchangeEffect>();
    t->Load();
    ASSERT_NE(t->GetBlackImage(), nullptr);
    EXPECT_EQ(t->GetBlackImage()->GetName(), "FadeOutBlackBoard");
    EXPECT_EQ(t->GetCapturedImage()->GetName(), "BackBufferBoard");
    EXPECT_EQ(objects.GetLayer(kTop), (std::vector<Parts::Object*>{t->GetBlackImage(), t->GetCapturedImage()}));
    DrawOver(0x00FF00);
    EXPECT_TRUE(PixelIs(512, 288, 0xFF0000));  // the frozen old picture

    for (int i = 0; i < 10; ++i) t->Update();
    EXPECT_EQ(t->GetCapturedImage()->GetAlpha(), 205);
    t->FinishExchange();  // still darkening: ignored
    EXPECT_EQ(t->GetFadeInRequested(), 0);
    for (int i = 0; i < 41; ++i) t->Update();
    EXPECT_EQ(t->GetCapturedImage()->GetAlpha(), 0);  // black after 51 frames
    EXPECT_EQ(t->GetState(), ExchangeEffect::Running);
    t->Update();
    EXPECT_EQ(t->GetState(), ExchangeEffect::Settled);  // settled in the 52nd
    DrawOver(0x00FF00);
    EXPECT_TRUE(PixelIs(512, 288, 0x000000));
    for (int i = 0; i < 5; ++i) t->Update();  // the black stays until asked
    EXPECT_EQ(t->GetBlackImage()->GetAlpha(), 255);

    EXPECT_TRUE(t->RequestEnd());
    EXPECT_EQ(t->GetState(), ExchangeEffect::Settled);  // the second half starts at the next update
    t->Update();
    EXPECT_EQ(t->GetState(), ExchangeEffect::SecondHalf);
    EXPECT_EQ(t->GetBlackImage()->GetAlpha(), 250);
    EXPECT_EQ(UpdatesToFinish(*t), 51);
    EXPECT_EQ(t->GetState(), ExchangeEffect::Settled);
    DrawOver(0x00FF00);
    EXPECT_TRUE(PixelIs(512, 288, 0x00FF00));  // the live picture again
}

TEST_F(Transitions, EveryFrameOfTheLeftWipeLeavesEachColumnAsItsPositionSays) {
    Dark(1024, 576, 0xFF101018);
    Screen(0xFF0000);
    LeftFadeOutExchangeEffect wipe;
    wipe.Load();
    ASSERT_NE(wipe.GetDarkBoard(), nullptr);
    // Columns behind the wipe at `position` carry its alpha, the others their own (255).
    auto check = [&](const Drawing::TextureBoard* board, int position, const char* half) {
        const platform::gfx::Texture& texture = *board->texture->texture;
        const std::vector<std::uint8_t> texels = texture.ReadTexels();
        for (int row : {0, 287, 575})
            for (int column = 0; column < 1024; ++column) {
                const int want = column < position ? LeftFadeOutExchangeEffect::WipeAlpha(position, column) : 255;
                const int alpha = texels[static_cast<std::size_t>(row) * texture.Pitch() + column * 4 + 3];
                ASSERT_EQ(alpha, want) << half << ", position " << position << ", column " << column << ", row " << row;
            }
    };
    // Four frames over the capture, then the end asked early: the dark picture is wiped from
    // where the wipe stands, and then frame by frame.
    for (int frame = 0; frame < 4; ++frame) {
        const int position = wipe.GetWipePosition();
        wipe.Update();
        check(wipe.GetCapturedBoard(), position, "capture");
    }
    wipe.FinishExchange();
    while (!wipe.IsFinished()) {
        const int position = wipe.GetWipePosition();
        wipe.Update();
        check(wipe.GetDarkBoard(), position, "dark");
    }
}

TEST_F(Transitions, TheLeftWipeTakesThirteenFramesAPhaseBehindASoftEdge) {
    Dark(1024, 576, 0xFF101018);
    Screen(0xFF0000);
    LeftFadeOutExchangeEffect t;
    t.Load();
    ASSERT_NE(t.GetDarkImage(), nullptr);
    EXPECT_EQ(t.GetDarkImage()->GetName(), "LeftFadeOutBlackBoard");
    EXPECT_EQ(objects.GetLayer(kTop), (std::vector<Parts::Object*>{t.GetDarkImage(), t.GetCapturedImage()}));
    // Positions 0, 100, 200, 300: the pass at 300 leaves column 250 at 255 - trunc(50 / 100 x 255).
    for (int i = 0; i < 4; ++i) t.Update();
    EXPECT_EQ(t.GetWipePosition(), 400);
    EXPECT_EQ(TexelAlpha(t.GetCapturedBoard(), 250, 10), 128);
    EXPECT_EQ(TexelAlpha(t.GetCapturedBoard(), 200, 575), 0);
    EXPECT_EQ(TexelAlpha(t.GetCapturedBoard(), 299, 0), 253);
    EXPECT_EQ(TexelAlpha(t.GetCapturedBoard(), 300, 0), 255);
    DrawOver(0x00FF00);
    EXPECT_TRUE(PixelIs(100, 288, 0x101018));
    EXPECT_TRUE(PixelIs(600, 288, 0xFF0000));
    EXPECT_EQ(UpdatesToSettle(t), 9);  // 13 in all
    EXPECT_EQ(t.GetWipePosition(), 0);
    t.Update();
    EXPECT_EQ(t.GetState(), ExchangeEffect::Settled);

    EXPECT_TRUE(t.RequestEnd());
    EXPECT_EQ(t.GetState(), ExchangeEffect::SecondHalf);
    EXPECT_EQ(UpdatesToFinish(t), 13);
    EXPECT_EQ(t.GetState(), ExchangeEffect::Settled);
    EXPECT_EQ(t.GetDone(), 1);
    DrawOver(0x00FF00);
    EXPECT_TRUE(PixelIs(1023, 575, 0x00FF00));
    EXPECT_TRUE(PixelIs(0, 0, 0x00FF00));
}

TEST(LeftWipe, TheSoftEdgeTrailsThePosition) {
    EXPECT_EQ(LeftFadeOutExchangeEffect::WipeAlpha(300, 250), 128);
    EXPECT_EQ(LeftFadeOutExchangeEffect::WipeAlpha(300, 299), 253);
    EXPECT_EQ(LeftFadeOutExchangeEffect::WipeAlpha(300, 201), 3);
    EXPECT_EQ(LeftFadeOutExchangeEffect::WipeAlpha(300, 200), 0);
    EXPECT_EQ(LeftFadeOutExchangeEffect::WipeAlpha(1200, 1023), 0);
    EXPECT_EQ(LeftFadeOutExchangeEffect::WipeAlpha(1100, 1023), 59);
}

TEST_F(Transitions, TheColourFadesRunTenAFrameAndTheirEndFinishesThemAtOnce) {
    Screen(0xFF0000);
    {
        ColorFadeOutExchangeEffect out;
        out.SetColor("0000ff");
        out.Load();
        ASSERT_NE(out.GetColourImage(), nullptr);
        EXPECT_EQ(objects.GetLayer(kTop), (std::vector<Parts::Object*>{out.GetCapturedImage(), out.GetColourImage()}));
        EXPECT_EQ(out.GetColourImage()->GetAlpha(), 0);
        DrawOver(0x00FF00);
        EXPECT_TRUE(PixelIs(512, 288, 0xFF0000));  // the frozen old picture
        EXPECT_EQ(UpdatesToSettle(out), 26);
        EXPECT_EQ(out.GetColourImage()->GetAlpha(), 255);
        DrawOver(0x00FF00);
        EXPECT_TRUE(PixelIs(512, 288, 0x0000FF));
        EXPECT_FALSE(out.IsFinished());
        EXPECT_FALSE(out.RequestEnd());  // the script goes on at once
        EXPECT_TRUE(out.IsFinished());
    }
    EXPECT_EQ(objects.CountOnLayer(kTop), 0u);
    {
        // White over the live picture, clear in 26 frames, then held at 0 until its end.
        ColorFadeInExchangeEffect in;
        in.SetColor("FFFFFF");
        in.Load();
        EXPECT_EQ(objects.GetLayer(kTop), (std::vector<Parts::Object*>{in.GetColourImage()}));
        DrawOver(0x00FF00);
        EXPECT_TRUE(PixelIs(512, 288, 0xFFFFFF));
        in.Update();
        EXPECT_EQ(in.GetColourImage()->GetAlpha(), 245);
        EXPECT_EQ(UpdatesToSettle(in), 25);
        for (int i = 0; i < 5; ++i) in.Update();
        EXPECT_EQ(in.GetColourImage()->GetAlpha(), 0);
        DrawOver(0x00FF00);
        EXPECT_TRUE(PixelIs(512, 288, 0x00FF00));
        EXPECT_FALSE(in.IsFinished());
        EXPECT_FALSE(in.RequestEnd());
        EXPECT_TRUE(in.IsFinished());
    }
}

TEST(ColourFade, TheColourTextIsReadAsHexadecimal) {
    struct Case {
        const char* text;
        std::uint32_t colour;
    };
    for (Case c : {Case{"ff8000", 0xFF8000}, Case{"FFFFFF", 0xFFFFFF}, Case{"0x00ff00", 0x00FF00},
                   Case{"  12", 0x000012}, Case{"7fabcdef", 0xABCDEF}, Case{"ff zz", 0x0000FF},
                   Case{"zz", 0}, Case{"", 0}, Case{"0x", 0}, Case{"-1", 0xFFFFFF}, Case{"赤", 0}}) {
        EXPECT_EQ(ColorFadeExchangeEffect::ParseColour(c.text), c.colour) << c.text;
    }
}

TEST_F(Transitions, UnloadRunsTwiceAndClearedLayersLeaveThePicturesToTheTransition) {
    Mask(1024, 576, [](int, int) { return 0xFF008000u; });
    Cover(1024, 576, 0xFF0000FF);
    Dark(1024, 576, 0xFF101018);
    InstalledMakers makers;
    for (int k = 0; k < ExchangeEffect::KindCount; ++k) {
        const auto kind = static_cast<ExchangeEffect::Kind>(k);
        SCOPED_TRACE(k);
        Screen(0xFF0000);
        {
            std::unique_ptr<ExchangeEffect> t(ExchangeEffect::Make(kind, "ff0000"));
            t->Load();
            t->StartFirstHalf();
            t->Update();
            EXPECT_GT(objects.CountOnLayer(kTop), 0u);
            t->Unload();
            t->Unload();
            t->ExchangeEffect::Unload();
            t->ExchangeEffect::Unload();
            EXPECT_EQ(t->GetCapturedImage(), nullptr);
            EXPECT_EQ(t->GetCapturedBoard(), nullptr);
            EXPECT_EQ(objects.CountOnLayer(kTop), 0u);
        }  // the destructor's Unloads find nothing left
        {
            // A manager clearing its layers only takes the transition's pictures off.
            std::unique_ptr<ExchangeEffect> t(ExchangeEffect::Make(kind, "ff0000"));
            t->Load();
            objects.ClearAllLayers();
            EXPECT_NE(t->GetCapturedImage(), nullptr);
            t->Update();
        }
        EXPECT_EQ(objects.CountOnLayer(kTop), 0u);
    }
}

// Without a device (or with pictures missing) no board is made, and every transition still runs
// through its states at its own pace, so the script is never left waiting.
TEST(TransitionsWithoutPictures, EveryKindRunsThroughItsStatesAndAnswersItsEnd) {
    Parts::ObjectManager objects;
    Parts::ObjectManager::SetCurrent(&objects);
    InstalledMakers makers;
    struct Case {
        ExchangeEffect::Kind kind;
        int firstHalf;      // updates to state 1
        bool endWaits;      // RequestEnd's answer
        int secondHalf;     // updates from the end request to finished; 0: finished at once
    };
    for (Case c : {Case{ExchangeEffect::ScreenExchange, 1, true, 1}, Case{ExchangeEffect::FadeOut, 52, true, 52},
                   Case{ExchangeEffect::LeftFadeOut, 13, true, 13}, Case{ExchangeEffect::ColorFadeOut, 26, false, 0},
                   Case{ExchangeEffect::ColorFadeIn, 26, false, 0}}) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<ExchangeEffect> t(ExchangeEffect::Make(c.kind, "ffffff"));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetKind(), c.kind);
        t->Load();
        t->StartFirstHalf();
        EXPECT_EQ(t->GetState(), ExchangeEffect::Running);
        EXPECT_EQ(UpdatesToSettle(*t), c.firstHalf);
        EXPECT_FALSE(t->IsFinished());
        EXPECT_EQ(t->RequestEnd(), c.endWaits);
        if (c.secondHalf == 0) {
            EXPECT_TRUE(t->IsFinished());
        } else {
            EXPECT_EQ(UpdatesToFinish(*t), c.secondHalf);
            EXPECT_EQ(t->GetState(), ExchangeEffect::Settled);
        }
    }
    Parts::ObjectManager::SetCurrent(nullptr);
}

class DemoTransitions : public testsupport::DemoGameTest<> {};

TEST_F(DemoTransitions, TheCoverMaskAndDarkPictureAreFullScreen) {
    for (const std::string& path : {ScreenExchangeEffect::CoverPath(), ScreenExchangeEffect::MaskPath(),
                                    LeftFadeOutExchangeEffect::DarkPath()}) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(Parts::Resources::ReadResource(path, bytes)) << path;
        const std::optional<platform::image::Info> info = platform::image::GetInfo(bytes.data(), bytes.size());
        ASSERT_TRUE(info) << path;
        EXPECT_EQ(info->width, 1024) << path;
        EXPECT_EQ(info->height, 576) << path;
    }
}
