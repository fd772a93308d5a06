// The shakes, the flashes, the background fade and the blur, made by name through the effect
// manager and run frame by frame as the engine runs them: the screen's objects first (kind-0
// effects and the images' own fades), then the manager. Positions, alphas and colours are read
// from the targets and the boards; the blur from the texels it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "effect/BackgroundEffects.h"
#include "effect/EffectManager.h"
#include "effect/EffectScene.h"
#include "effect/FlashEffects.h"
#include "effect/ShakeEffects.h"
#include "parts/BoardImages.h"
#include "parts/Character.h"
#include "parts/ObjectManager.h"
#include "parts/ObjectsGlFixture.h"
#include "platform/archive.h"

using Effect::EffectManager;
using Effect::QuarnEffect;
using Parts::BoardImages;
using Parts::Character;

namespace {

// Layers as the script names them.
constexpr const char* kBack = "背景";          // 0
constexpr const char* kLeft = "立ち絵左";      // 5
constexpr const char* kMiddle = "立ち絵中";    // 9
constexpr const char* kEffectLayer = "エフェクト２";  // 16

// The scenario screen as the effect manager sees it.
class ScenarioHost : public Parts::ObjectManager, public Effect::IScenarioScene {
public:
    Parts::ObjectManager* GetEffectObjects() override { return this; }
    void OnEffectDeleting(QuarnEffect*) override {}
};

class ShakeFlashFade : public objectstest::ObjectsGlTest {
protected:
    void SetUp() override {
        ObjectsGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Parts::ObjectManager::SetCurrent(&screen);
        effects.SetScenarioScene(&screen);
    }
    void TearDown() override {
        effects.ClearEffects();
        screen.ClearAllLayers();
        Parts::ObjectManager::SetCurrent(nullptr);
        ObjectsGlTest::TearDown();
    }

    // One game frame: the screen's objects, then the effects.
    void Frame() {
        screen.UpdateAll();
        effects.UpdateEffects();
    }
    // Frames until no effect is listed, at most limit; the number run (-1 past the limit).
    int FramesUntilNoEffect(int limit = 500) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (effects.GetEffects().empty()) return i;
        }
        return -1;
    }

    Character* AddCharacter(const char* layerName, int x, int y, const std::string& objectName = "ch",
                            int state = Character::Shown) {
        auto c = std::make_unique<Character>();
        c->SetName(objectName);
        c->SetPosition(x, y);
        c->SetState(state);
        return screen.AddObject(Parts::ObjectManager::GetLayerIndex(layerName), std::move(c));
    }
    // An image on the layer showing a texture of w x h whose texel is texel(x, y) (0xAARRGGBB).
    BoardImages* AddImage(const char* layerName, int w, int h,
                          const std::function<std::uint32_t(int, int)>& texel = [](int, int) { return 0xFF808080u; }) {
        auto image = std::make_unique<BoardImages>();
        image->SetBoard(MakeBoard(w, h, MakeTexture(w, h, texel)));
        image->AddFrame(0, 0, w, h, 0);
        return screen.AddObject(Parts::ObjectManager::GetLayerIndex(layerName), std::move(image));
    }
    // The only listed effect, of the class.
    template <class T>
    T* Only() {
        if (effects.GetEffects().size() != 1) return nullptr;
        return dynamic_cast<T*>(effects.GetEffects().front());
    }

    ScenarioHost screen;
    EffectManager effects;
};

// The x offsets from the rest position of the 30 frames of a shake.
const std::vector<int> kShakeOffsets = {-10, 9,  -9, 9,  -8, 8,  -8, 7,  -7, 7,  -6, 6,  -6, 5, -5,
                                        5,   -4, 4,  -4, 3,  -3, 3,  -2, 2,  -2, 1,  -1, 1,  0, 0};

}  // namespace

TEST_F(ShakeFlashFade, AShakeSkipsTheCharacterFadingOutAndEndsExactlyAtRest) {
    Character* leaving = AddCharacter(kLeft, 224, 40, "old", Character::FadingOut);
    Character* shown = AddCharacter(kLeft, 224, 40, "new");
    ASSERT_NE(effects.CreateEffect("ShakeEffect", kLeft, ""), nullptr);
    auto* shake = Only<Effect::ShakeEffect>();
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->GetKind(), QuarnEffect::ManagerKind);

    std::vector<int> offsets;
    for (int frame = 0; frame < Effect::ShakeEffect::Frames; ++frame) {
        ASSERT_EQ(effects.GetEffects().size(), 1u) << frame;
        effects.UpdateEffects();
        offsets.push_back(shown->GetX() - 224);
        EXPECT_EQ(shown->GetY(), 40);
        EXPECT_EQ(leaving->GetX(), 224);
    }
    EXPECT_EQ(offsets, kShakeOffsets);
    // The 30th frame's finished test puts it back, and the manager deletes the shake.
    EXPECT_TRUE(effects.GetEffects().empty());
    EXPECT_EQ(shown->GetX(), 224);
    EXPECT_EQ(shown->GetY(), 40);
}

TEST_F(ShakeFlashFade, AShakeFindsACharacterByItsNameOrFinishesAtOnceWithoutATarget) {
    // Layer 19, which a name that is no layer stands for, is empty: the name is looked up.
    Character* named = AddCharacter(kMiddle, 512, 0, "ch_b");
    ASSERT_NE(effects.CreateEffect("ShakeEffect", "ch_b", ""), nullptr);
    effects.UpdateEffects();
    EXPECT_EQ(named->GetX(), 502);
    effects.ClearEffects();  // Unload puts it back
    EXPECT_EQ(named->GetX(), 512);

    // Nothing of the name, an empty layer, and an image on layer 19 that is a transition's own.
    struct TransitionPicture : BoardImages {
        bool IsEffect() const override { return true; }
    };
    TransitionPicture own;
    own.SetPosition(7, own.GetY());
    screen.Show(Parts::ObjectManager::TopLayer, own);
    for (const char* position : {"nobody", "立ち絵右", ""}) {
        SCOPED_TRACE(position);
        ASSERT_NE(effects.CreateEffect("ShakeEffect", position, ""), nullptr);
        EXPECT_FALSE(Only<Effect::ShakeEffect>()->HasTarget());
        effects.UpdateEffects();
        EXPECT_TRUE(effects.GetEffects().empty());
        EXPECT_EQ(named->GetX(), 512);
        EXPECT_EQ(own.GetX(), 7);
    }
    screen.RemoveObject(&own, Parts::ObjectManager::TopLayer);
}

TEST_F(ShakeFlashFade, AShakeWhoseCharacterIsDeletedEndsTheNextFrameAndMovesNothingMore) {
    // Deleted, with another character on the layer after it; and deleted with a new character
    // built at its very address, standing on the same layer.
    for (bool sameAddress : {false, true}) {
        SCOPED_TRACE(sameAddress);
        Character* shaken = AddCharacter(kLeft, 224, 40);
        ASSERT_NE(effects.CreateEffect("ShakeEffect", kLeft, ""), nullptr);
        for (int i = 0; i < 5; ++i) effects.UpdateEffects();
        ASSERT_NE(shaken->GetX(), 224);
        Character* successor = nullptr;
        if (sameAddress) {
            std::unique_ptr<Parts::Object> taken = screen.TakeObject(shaken, 5);
            static_cast<void>(taken.release());
            shaken->~Character();
            successor = new (shaken) Character;
            successor->SetPosition(300, 50);
            screen.AddObject(5, std::unique_ptr<Character>(successor));
        } else {
            screen.ClearLayer(5);
            successor = AddCharacter(kLeft, 300, 50);
        }
        ASSERT_EQ(effects.GetEffects().size(), 1u);
        effects.UpdateEffects();
        EXPECT_TRUE(effects.GetEffects().empty());
        EXPECT_EQ(successor->GetX(), 300);
        EXPECT_EQ(successor->GetY(), 50);
        screen.ClearLayer(5);
    }
}

TEST_F(ShakeFlashFade, AllShakeShakesEveryOccupiedLayerTogetherAndPutsThemBack) {
    BoardImages* back = AddImage(kBack, 8, 8);
    back->SetPosition(0, back->GetY());
    Character* left = AddCharacter(kLeft, 224, 10);
    Character* middle = AddCharacter(kMiddle, 512, 20);
    Character* event = AddCharacter("イベント下", 100, 0);  // not a shaken layer
    ASSERT_NE(effects.CreateEffect("AllShakeEffect", "", ""), nullptr);
    auto* all = Only<Effect::AllShakeEffect>();
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->GetShakes().size(), 3u);
    EXPECT_EQ(all->GetShakes()[0]->GetPosition(), kBack);
    EXPECT_EQ(all->GetShakes()[2]->GetPosition(), kMiddle);

    for (int frame = 0; frame < 2; ++frame) {
        effects.UpdateEffects();
        EXPECT_EQ(back->GetX(), kShakeOffsets[frame]);
        EXPECT_EQ(left->GetX(), 224 + kShakeOffsets[frame]);
        EXPECT_EQ(middle->GetX(), 512 + kShakeOffsets[frame]);
        EXPECT_EQ(event->GetX(), 100);
    }
    // Cleared mid-shake: everything stands at rest again.
    effects.ClearEffects();
    EXPECT_EQ(back->GetX(), 0);
    EXPECT_EQ(left->GetX(), 224);
    EXPECT_EQ(middle->GetX(), 512);

    // Run to its end: the last frame of each shake ends it, and with them the whole shake.
    ASSERT_NE(effects.CreateEffect("AllShakeEffect", "", ""), nullptr);
    EXPECT_EQ(FramesUntilNoEffect(), Effect::ShakeEffect::Frames);
    EXPECT_EQ(left->GetX(), 224);
    EXPECT_EQ(left->GetY(), 10);
    EXPECT_EQ(back->GetX(), 0);

    // Nothing on the shaken layers: finished in its first frame.
    screen.ClearAllLayers();
    AddCharacter("イベント下", 100, 0);
    ASSERT_NE(effects.CreateEffect("AllShakeEffect", "", ""), nullptr);
    EXPECT_TRUE(Only<Effect::AllShakeEffect>()->GetShakes().empty());
    EXPECT_EQ(FramesUntilNoEffect(), 1);
}

TEST_F(ShakeFlashFade, TheFlashesRiseAndFallInEightFramesInTheirColour) {
    const struct {
        const char* cls;
        const char* argument;
        std::uint32_t rgb;
    } cases[] = {
        {"ColorFlashEffect", "青", 0x0000FF},
        {"ColorFlashEffect", "赤", 0xFF0000},
        {"ColorFlashEffect", "水", 0x00FFFF},
        {"ColorFlashEffect", "橙", 0xFFFFFF},  // not a colour of the table
        {"ColorFlashEffect", "", 0xFFFFFF},
        {"ColorFlashEffect", "青 ", 0xFFFFFF},  // compared whole
        {"WhiteFlashEffect", "青", 0xFFFFFF},   // the white flash reads no argument
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.argument);
        ASSERT_NE(effects.CreateEffect(c.cls, "", c.argument), nullptr);
        auto* flash = Only<Effect::PlainFlash>();
        ASSERT_NE(flash, nullptr);
        EXPECT_EQ(flash->GetKind(), QuarnEffect::ManagerKind);
        Drawing::TextureBoard* board = flash->GetBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->vertex->colour & 0xFFFFFF, static_cast<std::int32_t>(c.rgb));
        EXPECT_EQ(board->vertex->width, 1024);
        EXPECT_EQ(board->vertex->height, 576);
        EXPECT_EQ(board->vertex->alpha, 0);

        std::vector<int> alphas;
        for (int frame = 0; frame < 8 && !effects.GetEffects().empty(); ++frame) {
            effects.UpdateEffects();
            if (!effects.GetEffects().empty()) alphas.push_back(board->vertex->alpha);
        }
        // The eighth update brings it to 0 and finishes it: the manager deletes it then.
        EXPECT_EQ(alphas, (std::vector<int>{80, 160, 240, 255, 175, 95, 15}));
        EXPECT_TRUE(effects.GetEffects().empty());
    }

    // At its peak the flash covers the screen in its colour, corner to corner.
    ASSERT_NE(effects.CreateEffect("ColorFlashEffect", "", "青"), nullptr);
    for (int i = 0; i < 4; ++i) effects.UpdateEffects();
    BeginFrame(0xFF0000);
    effects.DrawEffects();
    EndFrame();
    EXPECT_TRUE(PixelIs(0, 0, 0x0000FF));
    EXPECT_TRUE(PixelIs(1023, 575, 0x0000FF));
}

TEST_F(ShakeFlashFade, TheRedBlinkPulsesEverySeventyFourFramesOverTheWholeScreen) {
    AddEntry("Texture\\Effect\\赤く点滅\\effect_red.png", Png(512, 288, [](int, int) { return 0xFFFF0000u; }));
    ASSERT_NE(effects.CreateEffect("RedBlinkEffect", kEffectLayer, ""), nullptr);
    auto* blink = Only<Effect::RedBlinkEffect>();
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->GetKind(), QuarnEffect::LayerKind);
    ASSERT_EQ(screen.GetLayer(QuarnEffect::DefaultLayer), (std::vector<Parts::Object*>{blink}));
    Drawing::TextureBoard* board = blink->GetBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->x, 256);
    EXPECT_EQ(board->y, 144);
    EXPECT_EQ(board->scale, 2.0f);
    EXPECT_EQ(board->vertex->alpha, 0);

    std::vector<int> alphas;
    for (int frame = 0; frame < 2 * 74; ++frame) {
        Frame();  // its layer updates it
        alphas.push_back(board->vertex->alpha);
        if (frame == 31) {
            // At its peak (alpha 128) the picture, twice its size, covers the screen.
            BeginFrame(0x000000);
            screen.DrawAll();
            EndFrame();
            // (Its doubled half-pixel margin leaves the last column and row to the quad's edge.)
            for (auto [x, y] : {std::pair{0, 0}, {1022, 574}, {1022, 0}, {0, 574}, {512, 288}})
                EXPECT_TRUE(PixelIs(x, y, 0x800000, 2)) << x << "," << y;
        }
    }
    std::vector<int> cycle;
    for (int a = 4; a <= 128; a += 4) cycle.push_back(a);
    for (int a = 124; a >= 0; a -= 4) cycle.push_back(a);
    cycle.insert(cycle.end(), 10, 0);
    ASSERT_EQ(cycle.size(), 74u);
    EXPECT_EQ(std::vector<int>(alphas.begin(), alphas.begin() + 74), cycle);
    EXPECT_EQ(std::vector<int>(alphas.begin() + 74, alphas.end()), cycle);
    EXPECT_EQ(effects.GetEffects().size(), 1u);  // it never finishes by itself
}

TEST_F(ShakeFlashFade, ARedBlinkWithoutItsPictureShowsNothingAndLastsUntilCleared) {
    ASSERT_NE(effects.CreateEffect("RedBlinkEffect", kEffectLayer, ""), nullptr);
    auto* blink = Only<Effect::RedBlinkEffect>();
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->GetBoard(), nullptr);
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(effects.GetEffects().size(), 1u);
    BeginFrame(0x102030);
    screen.DrawAll();
    EndFrame();
    EXPECT_TRUE(PixelIs(512, 288, 0x102030));
    effects.ClearEffects();
    EXPECT_TRUE(screen.GetLayer(QuarnEffect::DefaultLayer).empty());

    // Made while no scenario screen is registered, it is listed but stands on no layer.
    effects.SetScenarioScene(nullptr);
    ASSERT_NE(effects.CreateEffect("RedBlinkEffect", kEffectLayer, ""), nullptr);
    EXPECT_EQ(effects.GetEffects().size(), 1u);
    EXPECT_TRUE(screen.GetLayer(QuarnEffect::DefaultLayer).empty());
    effects.ClearEffects();
}

TEST_F(ShakeFlashFade, TheBackgroundFadesInOnlyForExactlyInAndTakesFiftyOneFrames) {
    const struct {
        const char* argument;
        int start;
        int end;
    } cases[] = {{"in", 0, 255}, {"In", 255, 0}, {"out", 255, 0}, {"", 255, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        BoardImages* back = AddImage(kBack, 8, 8);
        back->SetAlpha(128);
        ASSERT_NE(effects.CreateEffect("BackgroundFadeEffect", kBack, c.argument), nullptr);
        EXPECT_EQ(back->GetAlpha(), c.start);
        EXPECT_EQ(back->GetFadeStep(), 5);
        Frame();
        EXPECT_EQ(back->GetAlpha(), c.start == 0 ? 5 : 250);
        int frames = 1;
        while (!effects.GetEffects().empty() && frames < 100) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, 51);
        EXPECT_EQ(back->GetAlpha(), c.end);
        EXPECT_EQ(back->GetFadeMode(), BoardImages::NoFade);
        screen.ClearLayer(0);
    }
}

TEST_F(ShakeFlashFade, ABackgroundFadeWithNothingToFadeFinishesInItsFirstFrame) {
    // No image on the layer (a character is no image), and an image without its picture.
    AddCharacter(kBack, 0, 0);
    ASSERT_NE(effects.CreateEffect("BackgroundFadeEffect", kBack, "in"), nullptr);
    EXPECT_EQ(FramesUntilNoEffect(), 1);

    BoardImages* blank = screen.AddObject(0, std::make_unique<BoardImages>());
    ASSERT_NE(effects.CreateEffect("BackgroundFadeEffect", kBack, "in"), nullptr);
    EXPECT_EQ(blank->GetFadeMode(), BoardImages::NoFade);
    EXPECT_EQ(FramesUntilNoEffect(), 1);

    // The image deleted during the fade: the fade ends in the next frame.
    screen.ClearLayer(0);
    AddImage(kBack, 8, 8);
    ASSERT_NE(effects.CreateEffect("BackgroundFadeEffect", kBack, "out"), nullptr);
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_EQ(effects.GetEffects().size(), 1u);
    screen.ClearLayer(0);
    AddImage(kBack, 8, 8);  // another image does not take its place
    EXPECT_EQ(FramesUntilNoEffect(), 1);
}

namespace {

// Texel (x, y) of a test picture: colour bytes that differ from pixel to pixel, alpha from x.
std::uint32_t Pattern(int x, int y) {
    const std::uint32_t b = static_cast<std::uint32_t>((x * 37 + y * 11) % 256);
    const std::uint32_t g = static_cast<std::uint32_t>((x * 5 + y * 71) % 256);
    const std::uint32_t r = static_cast<std::uint32_t>((x * x + y * 3) % 256);
    const std::uint32_t a = static_cast<std::uint32_t>(255 - x % 200);
    return a << 24 | r << 16 | g << 8 | b;
}

// The mean colour (0xRRGGBB) of the pixels of the 5 x 5 window at (x, y) that lie in w x h,
// counted one by one.
std::uint32_t WindowMean(int x, int y, int w, int h) {
    int sum[3] = {0, 0, 0};
    int count = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            const std::uint32_t t = Pattern(px, py);
            for (int c = 0; c < 3; ++c) sum[c] += static_cast<int>((t >> (8 * c)) & 0xFF);
            ++count;
        }
    return static_cast<std::uint32_t>(sum[2] / count) << 16 | static_cast<std::uint32_t>(sum[1] / count) << 8 |
           static_cast<std::uint32_t>(sum[0] / count);
}

// The texels of the image's texture, read back, as 0xAARRGGBB by (x, y).
struct Texels {
    explicit Texels(const BoardImages& image) {
        const platform::gfx::Texture& texture = *image.GetBoard()->texture->texture;
        bytes = texture.ReadTexels();
        pitch = static_cast<std::size_t>(texture.Pitch());
    }
    std::uint32_t At(int x, int y) const {
        const std::uint8_t* t = &bytes[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * 4];
        return static_cast<std::uint32_t>(t[3]) << 24 | static_cast<std::uint32_t>(t[2]) << 16 |
               static_cast<std::uint32_t>(t[1]) << 8 | t[0];
    }
    std::vector<std::uint8_t> bytes;
    std::size_t pitch = 0;
};

}  // namespace

TEST_F(ShakeFlashFade, TheBlurAveragesTheWindowInsideTheTextureItLocks) {
    // A texture smaller than the screen is blurred over its own size; one wider or taller than
    // the screen only over the screen's part, its texels beyond left as they were and never read.
    const struct {
        int w, h;
    } sizes[] = {{7, 6}, {40, 3}, {1030, 8}, {6, 580}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        BoardImages* back = AddImage(kBack, s.w, s.h, Pattern);
        ASSERT_NE(effects.CreateEffect("GaussEffect", kBack, ""), nullptr);
        EXPECT_EQ(FramesUntilNoEffect(), 1);
        const int bw = std::min(s.w, 1024);
        const int bh = std::min(s.h, 576);
        const Texels blurred(*back);
        // Corners average 9 pixels, edges 12 or 15, the inside 25; the alpha stays.
        int wrong = 0;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                const std::uint32_t expected =
                    x < bw && y < bh ? (Pattern(x, y) & 0xFF000000u) | WindowMean(x, y, bw, bh) : Pattern(x, y);
                if (blurred.At(x, y) != expected && ++wrong <= 5)
                    ADD_FAILURE() << "texel " << x << "," << y << ": " << std::hex << blurred.At(x, y) << " not "
                                  << expected;
            }
        EXPECT_EQ(wrong, 0);
        screen.ClearLayer(0);
    }
}

TEST_F(ShakeFlashFade, ABlurWithNothingToBlurChangesNothing) {
    BoardImages* event = AddImage("イベント下", 6, 6, Pattern);
    for (const char* position : {"", kBack}) {
        SCOPED_TRACE(position);
        ASSERT_NE(effects.CreateEffect("GaussEffect", position, ""), nullptr);
        EXPECT_EQ(FramesUntilNoEffect(), 1);
        EXPECT_EQ(Texels(*event).At(0, 0), Pattern(0, 0));
    }
}

TEST_F(ShakeFlashFade, ASaveKeepsTheRedBlinkAloneAndLoadingRestartsIt) {
    AddEntry("Texture\\Effect\\赤く点滅\\effect_red.png", Png(512, 288, [](int, int) { return 0xFFFF0000u; }));
    AddCharacter(kLeft, 224, 0);
    ASSERT_NE(effects.CreateEffect("RedBlinkEffect", kEffectLayer, "a"), nullptr);
    ASSERT_NE(effects.CreateEffect("ShakeEffect", kLeft, ""), nullptr);
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_EQ(effects.GetEffects().size(), 2u);

    platform::Archive out;
    effects.Serialize(out);
    platform::Archive expected;
    expected << std::int32_t{1} << "RedBlinkEffect" << kEffectLayer << "a";
    EXPECT_EQ(out.Bytes(), expected.Bytes());

    effects.ClearEffects();
    platform::Archive in(out.Bytes());
    effects.Serialize(in);
    auto* blink = Only<Effect::RedBlinkEffect>();
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(screen.GetLayer(QuarnEffect::DefaultLayer), (std::vector<Parts::Object*>{blink}));
    ASSERT_NE(blink->GetBoard(), nullptr);
    EXPECT_EQ(blink->GetBoard()->vertex->alpha, 0);
    Frame();
    EXPECT_EQ(blink->GetBoard()->vertex->alpha, 4);
}
