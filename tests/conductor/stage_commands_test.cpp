// The stage commands on the conductor fixture, over archives of their own: backgrounds (stills
// and a movie), standing characters and a face built from character object files, event
// pictures, the place banner and the Skinship notice. Fades are counted frame by frame (the
// screen's objects are updated each frame), delays and timers run on the manual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "audio/SoundFixture.h"
#include "audio/SoundManager.h"
#include "conductor/ConductorFixture.h"
#include "conductor/ScenarioExecutor.h"
#include "conductor/StageCommands.h"
#include "control/Button.h"
#include "effect/EffectManager.h"
#include "effect/GlitterFlower.h"
#include "objfiles/objfiles.h"
#include "parts/BoardImages.h"
#include "parts/Character.h"
#include "parts/EventImage.h"
#include "parts/MovieBoard.h"
#include "parts/Place.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"
#include "scenario/Element.h"
#include "support/MovieEncode.h"

namespace conductortest {
namespace {

using Parts::Character;
using Parts::EventImage;
using Parts::ObjectManager;
using Scenario::ScenarioScreen;

constexpr const char* kVoice = "ZAL_0001";
// Layers as the script names them.
constexpr const char* kBack = "背景";
constexpr const char* kLeft = "立ち絵左";     // 5, x 224
constexpr const char* kRight = "立ち絵右";    // 6, x 800
constexpr const char* kEventLow = "イベント下";  // 14
constexpr const char* kFace = "フェイス";     // 17

std::vector<std::uint8_t> Png(int w, int h, std::uint32_t argb) {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        texels[i] = argb & 0xFF;
        texels[i + 1] = (argb >> 8) & 0xFF;
        texels[i + 2] = (argb >> 16) & 0xFF;
        texels[i + 3] = (argb >> 24) & 0xFF;
    }
    return *platform::image::EncodePng(texels.data(), w, h, w * 4);
}

// A character of the 64 x 32 sheet: body, two faces, eyes, a mouth and two animation parts.
std::vector<std::uint8_t> Cobj(const std::string& name) {
    objfiles::CobjFile f;
    f.name = name;
    f.texturePath = "D:\\art\\ch01_00.png";
    f.body = {0, 0, 20, 30};
    f.faces = {{"f0", 5, 5, {{20, 0, 4, 4}}}, {"f1", 5, 5, {{24, 0, 4, 4}}}};
    f.eyes = {{"e0", 5, 12, {{28, 0, 4, 2}, {32, 0, 4, 2}}}};
    f.mouths = {{"m0", 5, 20, {{36, 0, 4, 2}, {40, 0, 4, 2}}}};
    f.animations = {{"wave", 12, 3, {{0, {48, 0, 3, 3}}, {0, {52, 0, 3, 3}}}},
                    {"tear", 2, 3, {{1, {48, 0, 3, 3}}}}};
    return objfiles::WriteCobj(f);
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class StageCommands : public ConductorTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The shared pictures (the banner's sheet) plus the stage's own.
        std::vector<rpdpack::Entry> textures;
        const IO::PackedFile* shared = archives->FindArchive("texture");
        ASSERT_NE(shared, nullptr);
        shared->ForEachEntry([&](const IO::PackedFile::FileElement& e) {
            textures.push_back({e.GetName(), *shared->ReadEntry(e.GetName())});
        });
        for (const char* name : {"bg_a.png", "bg_b.png", "pro02.png"})
            textures.push_back({std::string("texture/background/") + name, Png(64, 36, 0xFF336699)});
        for (const char* name : {"ev_a.png", "ev_b.png"})
            textures.push_back({std::string("texture/event/") + name, Png(64, 36, 0xFF993366)});
        textures.push_back({"texture/character/ch01_00.png", Png(64, 32, 0xFFCCAA88)});
        WriteFile(folder / "Resource" / "texture.rpd", rpdpack::Build(textures));
        WriteFile(folder / "Resource" / "object.rpd",
                  rpdpack::Build({{"object/character/a.cobj", Cobj("a")},
                                  {"object/character/b.cobj", Cobj("b")},
                                  {"object/face/f.cobj", Cobj("f")}}));
        WriteFile(folder / "Resource" / "sound.rpd",
                  rpdpack::Build({{"sound/voice/zal_0001.ogg", soundtest::CachedOgg(1, 8000, 400)}}));
        std::filesystem::create_directories(folder / "Resource" / "Movie");
        testsupport::MovieParams movie;
        movie.frames = 5;
        movie.audio = false;
        ASSERT_TRUE(testsupport::EncodeMovie((folder / "Resource" / "Movie" / "mv.dat").string(), movie));
        Scripts({});
        effects = std::make_unique<Effect::EffectManager>();
    }
    void TearDown() override {
        screen.dialogue.SetSkinshipButtonForTest(nullptr);
        if (soundManager) soundManager->ClearAll();
        if (objects) objects->ClearAllLayers();
        effects.reset();
        ConductorTest::TearDown();
    }

    int Exec(const std::string& keyword, const std::map<std::string, std::string>& attributes = {}) {
        Scenario::Element element(keyword);
        element.attributes = attributes;
        return conductor->GetExecutor().Find(keyword)->Execute(&screen, &element);
    }
    void Set(const char* position, const std::string& object, const std::map<std::string, std::string>& more = {}) {
        std::map<std::string, std::string> attributes = more;
        attributes["position"] = position;
        attributes["object"] = object;
        Exec("set", attributes);
    }
    // One frame of the screen's objects.
    void Update() {
        Frame([&] { objects->UpdateAll(); });
    }
    const std::vector<Parts::Object*>& Layer(int layer) const { return objects->GetLayer(layer); }
    Character* CharacterAt(int layer, std::size_t i = 0) const {
        const auto& l = Layer(layer);
        return i < l.size() ? dynamic_cast<Character*>(l[i]) : nullptr;
    }
    EventImage* EventAt(int layer, std::size_t i = 0) const {
        const auto& l = Layer(layer);
        return i < l.size() ? dynamic_cast<EventImage*>(l[i]) : nullptr;
    }
    // A shown character named `name` on the layer, as a finished fade leaves it.
    Character* Standing(const char* position, const std::string& name) {
        const int before = conductor->GetMode();
        conductor->SetMode(Scenario::ModeSkipRead);
        Set(position, name);
        conductor->SetMode(before);
        const auto& l = Layer(ObjectManager::GetLayerIndex(position));
        return l.empty() ? nullptr : dynamic_cast<Character*>(l.back());
    }

    std::unique_ptr<Effect::EffectManager> effects;
};

TEST_F(StageCommands, TablesAndNames) {
    EXPECT_EQ(Scenario::ExpressionIndex(""), -1);
    EXPECT_EQ(Scenario::ExpressionIndex("表情１"), 0);
    EXPECT_EQ(Scenario::ExpressionIndex("表情１０"), 9);
    EXPECT_EQ(Scenario::ExpressionIndex("表情３０"), 29);
    EXPECT_EQ(Scenario::ExpressionIndex("表情1"), -1);  // half-width digit
    EXPECT_EQ(Scenario::ExpressionIndex("表情３１"), -1);
    EXPECT_EQ(Scenario::EventGraphicIndex("pro02"), 0);
    EXPECT_EQ(Scenario::EventGraphicIndex("pro04c"), 5);
    EXPECT_EQ(Scenario::EventGraphicIndex("pro11"), 19);
    EXPECT_EQ(Scenario::EventGraphicIndex("pro12"), -1);
    EXPECT_EQ(Scenario::EventGraphicIndex("PRO02"), -1);
    for (const char* plain : {"bg_a.png", "mv", "ソ.png", "a.b.png"}) EXPECT_TRUE(Scenario::IsPlainPictureName(plain)) << plain;
    for (const char* unsafe : {"", "..\\bg_a.png", "sub\\bg_a.png", "sub/bg_a.png", "c:bg_a.png", "a..png", ".."})
        EXPECT_FALSE(Scenario::IsPlainPictureName(unsafe)) << unsafe;
}

// The move speed rule with its worked values.
TEST_F(StageCommands, MoveSpeedGivesTheFrameCount) {
    const std::map<std::string, int> cases = {
        {"", 60},   {"0", 300},  {"-5", 300}, {"10", 300}, {"15", 199}, {"20", 150}, {"25", 120},
        {"30", 99}, {"40", 75},  {"50", 60},  {"51", 55},  {"60", 33},  {"75", 20},  {"99", 12},
        {"100", 12}, {"5000", 12}, {"abc", 300},
    };
    for (const auto& [speed, frames] : cases) EXPECT_EQ(Scenario::MoveStrategy::Speed(speed), frames) << speed;
}

// Normal mode: the new character fades in over 8 frames while the one it replaces fades out by 10
// a frame and goes. Skipping or jumping inside a choice-item block: the old one is gone at once
// and the new one stands at full alpha.
TEST_F(StageCommands, SetCharacterFadesInOrReplacesAtOnce) {
    struct Case {
        int mode;
        int itemBlock;
        bool atOnce;
    };
    for (const Case c : {Case{0, 0, false}, Case{1, 0, false}, Case{2, 0, true}, Case{3, 0, true}, Case{4, 1, true}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        objects->ClearAllLayers();
        Character* old = Standing(kLeft, "b");
        ASSERT_NE(old, nullptr);
        conductor->SetMode(c.mode);
        conductor->SetItemBlock(c.itemBlock);
        Set(kLeft, "a", {{"type", "表情２"}});
        Character* added = dynamic_cast<Character*>(Layer(5).back());
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->GetName(), "a");
        EXPECT_EQ(added->GetExpression(), 1);
        EXPECT_EQ(added->GetX(), 224);
        EXPECT_EQ(added->GetY(), 0);
        if (c.atOnce) {
            EXPECT_EQ(Layer(5).size(), 1u);
            EXPECT_EQ(added->GetAlpha(), 255);
            EXPECT_EQ(added->GetState(), Character::Shown);
            continue;
        }
        ASSERT_EQ(Layer(5).size(), 2u);
        EXPECT_EQ(old->GetState(), Character::FadingOut);
        EXPECT_EQ(added->GetState(), Character::FadingIn);
        EXPECT_EQ(added->GetAlpha(), 0);
        int frames = 0;
        while (added->GetState() == Character::FadingIn && frames < 100) {
            Update();
            ++frames;
        }
        EXPECT_EQ(frames, 8);
        EXPECT_EQ(added->GetAlpha(), 255);
        // 255 falls by 10 a frame: the old one goes in the 26th frame.
        while (Layer(5).size() > 1 && frames < 100) {
            Update();
            ++frames;
        }
        EXPECT_EQ(frames, 26);
        EXPECT_EQ(Layer(5).front(), added);
    }
}

// The presentation gate: jumping outside a choice-item block, or a block while not jumping, sets
// nothing; so do a missing attribute and a layer without a loader.
TEST_F(StageCommands, SetDoesNothingOutsideTheGateOrWithoutALoader) {
    conductor->SetMode(Scenario::ModeJump);
    Set(kLeft, "a");
    conductor->SetMode(Scenario::ModeNormal);
    conductor->SetItemBlock(1);
    Set(kLeft, "a");
    conductor->SetItemBlock(0);
    Exec("set", {{"position", kLeft}});
    Exec("set", {{"object", "a"}});
    for (const char* position : {"エフェクト１", "エフェクト２", "UI", "MostFront", "どこか"}) Set(position, "a");
    Set(kLeft, "missing");
    for (int layer = 0; layer < ObjectManager::LayerCount; ++layer) EXPECT_TRUE(Layer(layer).empty()) << layer;
}

// A show delay waits on the clock in normal mode; skipping drops it.
TEST_F(StageCommands, SetTimeDelaysTheShow) {
    Set(kRight, "a", {{"time", "500"}});
    Character* c = CharacterAt(6);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetState(), Character::WaitingToShow);
    clock.Advance(499);
    objects->UpdateAll();
    EXPECT_EQ(c->GetState(), Character::WaitingToShow);
    EXPECT_EQ(c->GetAlpha(), 0);
    clock.Advance(1);
    objects->UpdateAll();
    EXPECT_EQ(c->GetState(), Character::FadingIn);

    for (int mode : {2, 3}) {
        objects->ClearAllLayers();
        conductor->SetMode(mode);
        Set(kRight, "a", {{"time", "500"}});
        c = CharacterAt(6);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetState(), Character::Shown) << mode;
        EXPECT_EQ(c->GetAlpha(), 255) << mode;
    }
}

// The face picture stands at (0, 336) on its layer and replaces the one showing.
TEST_F(StageCommands, SetFace) {
    Set(kFace, "f", {{"type", "表情２"}});
    Character* face = CharacterAt(17);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetX(), 0);
    EXPECT_EQ(face->GetY(), 336);
    EXPECT_EQ(face->GetExpression(), 1);
    EXPECT_EQ(face->GetState(), Character::FadingIn);
    conductor->SetMode(Scenario::ModeSkipAll);
    Set(kFace, "f");
    ASSERT_EQ(Layer(17).size(), 1u);
    EXPECT_NE(Layer(17).front(), face);
    EXPECT_EQ(CharacterAt(17)->GetExpression(), 0);
}

// Backgrounds: a still replaces the layer's picture at once; a missing or unsafe name leaves the
// layer empty; a picture named like an event graphic marks it as seen.
TEST_F(StageCommands, SetBackground) {
    Set(kBack, "bg_a.png");
    ASSERT_EQ(Layer(0).size(), 1u);
    auto* b = dynamic_cast<Parts::BoardImages*>(Layer(0).front());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetName(), "bg_a.png");
    EXPECT_EQ(b->GetAlpha(), 255);
    EXPECT_EQ(b->FrameCount(), 1u);
    Set("背景手前", "bg_b.png");
    EXPECT_EQ(Layer(1).size(), 1u);

    EXPECT_EQ(systemVariables->GetSystemInt("pro02"), 0);
    Set(kBack, "pro02.png");
    ASSERT_EQ(Layer(0).size(), 1u);
    EXPECT_EQ(Layer(0).front()->GetName(), "pro02.png");
    EXPECT_EQ(systemVariables->GetSystemInt("pro02"), 1);

    for (const char* name : {"missing.png", "..\\background\\bg_a.png", "sub\\bg_a.png", "c:bg_a.png"}) {
        Set(kBack, "bg_a.png");
        Set(kBack, name);
        EXPECT_TRUE(Layer(0).empty()) << name;
    }
    // "clear" leaves backgrounds alone.
    Exec("clear", {{"position", "背景手前"}});
    EXPECT_EQ(Layer(1).size(), 1u);
}

// A name without an extension plays a movie of the movie folder behind the scene; a movie that
// cannot be opened adds nothing.
TEST_F(StageCommands, SetMovieBackground) {
    Set(kBack, "mv");
    ASSERT_EQ(Layer(0).size(), 1u);
    auto* m = dynamic_cast<Parts::MovieBoard*>(Layer(0).front());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetName(), "mv");
    ASSERT_NE(m->GetBoard(), nullptr);
    ASSERT_NE(m->GetRenderer().mediaControl, nullptr);
    clock.Advance(50);
    EXPECT_TRUE(m->GetRenderer().GetPlayer().WaitForFrames(1, 20000));
    for (const char* name : {"missing", "..\\mv", "Movie\\mv"}) {
        Set(kBack, name);
        EXPECT_TRUE(Layer(0).empty()) << name;
    }
}

// An event picture fades in by 16 a frame over the one it replaces, which fades out; skipping
// shows it at once. Showing one marks it for the gallery.
TEST_F(StageCommands, SetEventPictureCrossFades) {
    Set(kEventLow, "ev_a.png");
    EventImage* first = EventAt(14);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetState(), EventImage::FadingIn);
    EXPECT_EQ(first->GetAlpha(), 0);
    int frames = 0;
    while (first->GetState() == EventImage::FadingIn && frames < 100) {
        Update();
        ++frames;
    }
    EXPECT_EQ(frames, 16);
    Set(kEventLow, "ev_b.png");
    ASSERT_EQ(Layer(14).size(), 2u);
    EXPECT_EQ(first->GetState(), EventImage::FadingOut);
    EXPECT_EQ(EventAt(14, 1)->GetState(), EventImage::FadingIn);
    Set(kEventLow, "missing.png");
    EXPECT_EQ(Layer(14).size(), 2u);

    conductor->SetMode(Scenario::ModeSkipRead);
    Set("イベント上", "ev_a.png");
    ASSERT_NE(EventAt(15), nullptr);
    EXPECT_EQ(EventAt(15)->GetState(), EventImage::Shown);
    EXPECT_EQ(EventAt(15)->GetAlpha(), 255);
}

// "clear" fades the characters of a standing or face layer, and the event pictures of an event
// layer; while skipping they are gone at once.
TEST_F(StageCommands, ClearFadesOrRemoves) {
    Character* a = Standing(kLeft, "a");
    Character* f = Standing(kFace, "f");
    ASSERT_TRUE(a && f);
    conductor->SetMode(Scenario::ModeSkipRead);
    Set(kEventLow, "ev_a.png");
    conductor->SetMode(Scenario::ModeNormal);
    Exec("clear", {{"position", kLeft}});
    Exec("clear", {{"position", kFace}});
    Exec("clear", {{"position", kEventLow}});
    EXPECT_EQ(a->GetState(), Character::FadingOut);
    EXPECT_EQ(f->GetState(), Character::FadingOut);
    ASSERT_NE(EventAt(14), nullptr);
    EXPECT_EQ(EventAt(14)->GetState(), EventImage::FadingOut);
    EXPECT_EQ(EventAt(14)->GetAlpha(), 255);
    for (int i = 0; i < 26; ++i) Update();
    EXPECT_TRUE(Layer(5).empty());
    EXPECT_TRUE(Layer(17).empty());
    EXPECT_TRUE(Layer(14).empty());

    Standing(kLeft, "a");
    conductor->SetMode(Scenario::ModeSkipRead);
    Set(kEventLow, "ev_a.png");
    Exec("clear", {{"position", kLeft}});
    Exec("clear", {{"position", kEventLow}});
    EXPECT_TRUE(Layer(5).empty());
    ASSERT_NE(EventAt(14), nullptr);
    EXPECT_EQ(EventAt(14)->GetAlpha(), 0);
    Update();
    EXPECT_TRUE(Layer(14).empty());
}

// "allclear" empties layers 0 to 18 (effects only leave them), keeps 19 and fades the voice out.
TEST_F(StageCommands, AllClearEmptiesTheStageAndFadesTheVoice) {
    for (int layer = 0; layer < ObjectManager::LayerCount; ++layer)
        objects->AddObject(layer, std::make_unique<Parts::Object>());
    ASSERT_EQ(soundManager->LoadSound(Audio::SoundManager::Voice, kVoice, kVoice), 1);
    soundManager->PlaySound(Audio::SoundManager::Voice, kVoice);
    conductor->SetMode(Scenario::ModeJump);
    Exec("allclear");
    EXPECT_EQ(Layer(3).size(), 1u);
    EXPECT_EQ(soundManager->FadeCount(), 0u);
    conductor->SetMode(Scenario::ModeSkipAll);
    Exec("allclear");
    for (int layer = 0; layer <= 18; ++layer) EXPECT_TRUE(Layer(layer).empty()) << layer;
    EXPECT_EQ(Layer(19).size(), 1u);
    EXPECT_EQ(soundManager->FadeCount(), 1u);
}

// A move slides the character from its standing x toward the destination's over the frame count
// of its speed, on the destination layer at once; the one standing there fades out.
TEST_F(StageCommands, MoveSlidesToTheDestination) {
    Character* a = Standing(kLeft, "a");
    Character* b = Standing(kRight, "b");
    ASSERT_TRUE(a && b);
    Exec("move", {{"source", kLeft}, {"destination", kRight}, {"speed", "50"}});
    ASSERT_EQ(Layer(6).size(), 2u);
    EXPECT_TRUE(Layer(5).empty());
    EXPECT_EQ(Layer(6).back(), a);
    EXPECT_EQ(a->GetLayer(), 6);
    EXPECT_EQ(a->GetState(), Character::Shown);
    EXPECT_EQ(b->GetState(), Character::FadingOut);
    EXPECT_FLOAT_EQ(a->GetSlideSpeed(), 576.0f / 60.0f);
    EXPECT_EQ(a->GetSlideFramesLeft(), 60);
    Update();
    EXPECT_EQ(a->GetX(), 233);
    int frames = 1;
    while (a->GetSlideFramesLeft() > 0 && frames < 1000) {
        Update();
        ++frames;
    }
    EXPECT_EQ(frames, 60);
    EXPECT_GT(a->GetX(), 224 + 500);
    EXPECT_LE(a->GetX(), 800);
    EXPECT_EQ(Layer(6).size(), 1u);

    // Back to the left at the fastest speed: the slide stops at the standing x.
    Exec("move", {{"source", kRight}, {"destination", kLeft}, {"speed", "100"}});
    EXPECT_EQ(a->GetSlideFramesLeft(), 12);
    for (int i = 0; i < 12; ++i) Update();
    EXPECT_EQ(a->GetX(), 224);
}

// Names that are not standing layers move nothing, even when they contain 立ち絵.
TEST_F(StageCommands, MoveNeedsStandingLayers) {
    Character* a = Standing(kLeft, "a");
    ASSERT_NE(a, nullptr);
    const std::vector<std::map<std::string, std::string>> cases = {
        {{"source", kLeft}},
        {{"source", kLeft}, {"destination", "立ち絵外"}},
        {{"source", kLeft}, {"destination", "立ち絵"}},
        {{"source", kLeft}, {"destination", "MostFront"}},
        {{"source", kLeft}, {"destination", kFace}},
        {{"source", kBack}, {"destination", kRight}},
    };
    for (const auto& attributes : cases) {
        Exec("move", attributes);
        EXPECT_EQ(a->GetLayer(), 5);
        EXPECT_EQ(a->GetSlideFramesLeft(), 0);
        EXPECT_EQ(a->GetRequestedLayer(), 0);
    }
    EXPECT_EQ(Layer(5).size(), 1u);
}

// Transparent: the character fades out as it slides; while skipping it is gone at once and
// nothing reaches the destination. A plain skipped move lands at once.
TEST_F(StageCommands, MoveTransparentAndSkipped) {
    Character* a = Standing(kLeft, "a");
    Exec("move", {{"source", kLeft}, {"destination", kRight}, {"transparent", "on"}});
    EXPECT_EQ(a->GetLayer(), 6);
    EXPECT_EQ(a->GetState(), Character::FadingOut);
    EXPECT_EQ(a->GetSlideFramesLeft(), 60);

    objects->ClearAllLayers();
    a = Standing(kLeft, "a");
    Character* b = Standing(kRight, "b");
    conductor->SetMode(Scenario::ModeSkipRead);
    Exec("move", {{"source", kLeft}, {"destination", kRight}, {"transparent", "on"}});
    EXPECT_TRUE(Layer(5).empty());
    ASSERT_EQ(Layer(6).size(), 1u);
    EXPECT_EQ(Layer(6).front(), b);

    a = Standing(kLeft, "a");
    Exec("move", {{"source", kLeft}, {"destination", kRight}});
    ASSERT_EQ(Layer(6).size(), 1u);
    EXPECT_EQ(Layer(6).front(), a);
    EXPECT_EQ(a->GetX(), 800);
    EXPECT_EQ(a->GetSlideFramesLeft(), 0);
}

// An expression changes at once (no time, or skipping) or when its timer has run out.
TEST_F(StageCommands, FaceChangeNowOrAfterTheTimer) {
    Character* a = Standing(kLeft, "a");
    ASSERT_NE(a, nullptr);
    Exec("facechange", {{"object", "a"}, {"type", "表情２"}});
    EXPECT_EQ(a->GetExpression(), 1);
    EXPECT_EQ(a->GetExpressionTimer(), 0);
    Exec("facechange", {{"object", "a"}, {"type", "表情３"}, {"time", "300"}});
    EXPECT_EQ(a->GetExpression(), 1);
    EXPECT_EQ(a->GetNextExpression(), 2);
    EXPECT_EQ(a->GetExpressionTimer(), 300);
    clock.Advance(299);
    objects->UpdateAll();
    EXPECT_EQ(a->GetExpression(), 1);
    clock.Advance(1);
    objects->UpdateAll();
    EXPECT_EQ(a->GetExpression(), 2);

    conductor->SetMode(Scenario::ModeSkipAll);
    Exec("facechange", {{"object", "a"}, {"type", "表情５"}, {"time", "300"}});
    EXPECT_EQ(a->GetExpression(), 4);
    EXPECT_EQ(a->GetExpressionTimer(), 0);
    // Unknown expression or character: nothing.
    Exec("facechange", {{"object", "a"}, {"type", "笑顔"}});
    Exec("facechange", {{"object", "zz"}, {"type", "表情１"}});
    EXPECT_EQ(a->GetExpression(), 4);
}

TEST_F(StageCommands, AnimationStartsAndStopsAPart) {
    Character* a = Standing(kLeft, "a");
    ASSERT_NE(a, nullptr);
    Parts::AnimationParts* wave = a->FindAnimation("wave");
    ASSERT_NE(wave, nullptr);
    Exec("animation", {{"object", "a"}, {"type", "wave"}, {"state", "on"}, {"loop", "on"}});
    EXPECT_EQ(wave->GetOnFlag(), 1);
    EXPECT_EQ(wave->GetLoopFlag(), 1);
    for (int i = 0; i < 3; ++i) Update();
    EXPECT_NE(wave->GetCurrentBoard(), nullptr);
    Exec("animation", {{"object", "a"}, {"type", "wave"}, {"state", "on"}});
    EXPECT_EQ(wave->GetOnFlag(), 1);
    EXPECT_EQ(wave->GetLoopFlag(), 0);
    EXPECT_EQ(wave->GetPieceIndex(), 0);
    EXPECT_EQ(wave->GetFrameCounter(), 0);
    EXPECT_EQ(wave->GetCurrentBoard(), nullptr);
    Exec("animation", {{"object", "a"}, {"type", "wave"}, {"loop", "on"}});
    EXPECT_EQ(wave->GetOnFlag(), 0);
    EXPECT_EQ(wave->GetLoopFlag(), 0);
    Exec("animation", {{"object", "a"}, {"type", "tear"}, {"state", "on"}});
    EXPECT_EQ(a->FindAnimation("tear")->GetOnFlag(), 1);
    Exec("animation", {{"object", "a"}, {"type", "none"}, {"state", "on"}});
    Exec("animation", {{"object", "zz"}, {"type", "wave"}, {"state", "on"}});
    EXPECT_EQ(wave->GetOnFlag(), 0);
}

// The Skinship notice: the event graphic is offered and marked as seen, sparkles burst from the
// button's centre and the button shows from alpha 0; "eventgraphicend" stops the sparkles and
// takes the offer back.
TEST_F(StageCommands, EventGraphicStartsAndEndsTheNotice) {
    Control::Button button;
    button.SetX(900);
    button.SetY(500);
    button.SetWidth(81);
    button.SetHeight(41);
    button.SetActive(0);
    screen.dialogue.SetSkinshipButtonForTest(&button);

    Exec("eventgraphic", {{"name", "pro99"}});
    EXPECT_EQ(variables->GetVariable("CWLastEventGraphicID"), -1);
    EXPECT_EQ(screen.GetSkinshipNoticeState(), ScenarioScreen::NoticeOff);
    conductor->SetMode(Scenario::ModeJump);
    Exec("eventgraphic", {{"name", "pro03"}});
    EXPECT_EQ(variables->GetVariable("CWLastEventGraphicID"), -1);

    conductor->SetMode(Scenario::ModeSkipRead);
    Exec("eventgraphic", {{"name", "pro03"}});
    EXPECT_EQ(variables->GetVariable("CWLastEventGraphicID"), 2);
    EXPECT_EQ(systemVariables->GetSystemInt("pro03"), 1);
    EXPECT_EQ(screen.GetSkinshipNoticeState(), ScenarioScreen::NoticeFadingIn);
    Effect::GlitterFlower* glitter = screen.GetSkinshipGlitter();
    ASSERT_NE(glitter, nullptr);
    EXPECT_TRUE(effects->IsListed(glitter));
    EXPECT_EQ(glitter->GetSheet(), 2);
    EXPECT_FLOAT_EQ(glitter->GetOriginX(), 900 + 40 - 32);
    EXPECT_FLOAT_EQ(glitter->GetOriginY(), 500 + 20 - 32);
    EXPECT_EQ(glitter->GetMaximumPerFrame(), 8);
    EXPECT_FLOAT_EQ(glitter->GetSpeed(), 3.0f);
    EXPECT_EQ(glitter->GetState(), Effect::GlitterFlower::Emitting);
    EXPECT_EQ(button.GetActive(), 1);

    // A second offer while the button fades in moves the offer only.
    Exec("eventgraphic", {{"name", "pro11"}});
    EXPECT_EQ(variables->GetVariable("CWLastEventGraphicID"), 19);
    EXPECT_EQ(screen.GetSkinshipGlitter(), glitter);
    EXPECT_EQ(effects->GetEffects().size(), 1u);

    // "eventgraphicend" runs in every mode. The burst stops and stays the screen's until its
    // sparkles have faded.
    conductor->SetMode(Scenario::ModeJump);
    Exec("eventgraphicend");
    EXPECT_EQ(screen.GetSkinshipNoticeState(), ScenarioScreen::NoticeFadingOut);
    EXPECT_EQ(screen.GetSkinshipGlitter(), glitter);
    EXPECT_EQ(glitter->GetState(), Effect::GlitterFlower::Stopping);
    EXPECT_EQ(variables->GetVariable("CWLastEventGraphicID"), -1);
    variables->SetVariable("CWLastEventGraphicID", 4);
    Exec("eventgraphicend");
    EXPECT_EQ(variables->GetVariable("CWLastEventGraphicID"), -1);

    // A new offer while it fades emits from the same burst again: one burst, never a second.
    conductor->SetMode(Scenario::ModeNormal);
    Exec("eventgraphic", {{"name", "pro03"}});
    EXPECT_EQ(screen.GetSkinshipGlitter(), glitter);
    EXPECT_EQ(glitter->GetState(), Effect::GlitterFlower::Emitting);
    EXPECT_EQ(effects->GetEffects().size(), 1u);

    // Stopped with no sparkle in flight (no frame ran while it emitted), it turns idle in the
    // manager's next update and goes at the conductor's next frame, the pointer with it.
    Exec("eventgraphicend");
    effects->UpdateEffects();
    EXPECT_EQ(glitter->GetState(), Effect::GlitterFlower::Idle);
    EXPECT_TRUE(effects->IsListed(glitter));
    Step();
    EXPECT_EQ(screen.GetSkinshipGlitter(), nullptr);
    EXPECT_TRUE(effects->GetEffects().empty());
}

// Without a Skinship button (the replay mode) the offer and the glitter state still change, but
// nothing sparkles.
TEST_F(StageCommands, EventGraphicWithoutTheButton) {
    Exec("eventgraphic", {{"name", "pro02"}});
    EXPECT_EQ(variables->GetVariable("CWLastEventGraphicID"), 0);
    EXPECT_EQ(screen.GetSkinshipNoticeState(), ScenarioScreen::NoticeFadingIn);
    EXPECT_EQ(screen.GetSkinshipGlitter(), nullptr);
    EXPECT_TRUE(effects->GetEffects().empty());
}

// A second banner replaces the first at the end of the update pass; skipping shows none.
TEST_F(StageCommands, PlaceTwiceShowsTheSecond) {
    Exec("place", {{"name", "港"}});
    Exec("place", {{"name", "灯台"}});
    ASSERT_EQ(Layer(18).size(), 2u);
    Parts::Object* second = Layer(18).back();
    objects->UpdateAll();
    ASSERT_EQ(Layer(18).size(), 1u);
    EXPECT_EQ(Layer(18).front(), second);
    EXPECT_EQ(second->GetName(), "PlaceObject");
    EXPECT_EQ(dynamic_cast<Parts::Place*>(second)->GetState(), Parts::Place::Showing);
    for (int mode : {2, 3, 4}) {
        conductor->SetMode(mode);
        Exec("place", {{"name", "港"}});
    }
    conductor->SetMode(Scenario::ModeNormal);
    conductor->SetItemBlock(1);
    Exec("place", {{"name", "港"}});
    EXPECT_EQ(Layer(18).size(), 1u);
}

// The save block's loaders act on the manager they are given, whatever manager is current.
TEST_F(StageCommands, LoadersActOnTheGivenManager) {
    Scenario::SetStrategy set;
    ObjectManager other;
    Set(kBack, "bg_a.png");
    Set(kEventLow, "ev_a.png");
    Character* here = Standing(kLeft, "a");
    set.LoadBackground(0, &other, 255, "bg_a.png");
    set.LoadEventGraphic("ev_a.png", 14, nullptr, &other);
    Parts::Object* otherEvent = other.GetLayer(14).front();

    set.RestoreBackground(0, &other, 128, "bg_b.png");
    ASSERT_EQ(other.CountOnLayer(0), 1u);
    auto* b = dynamic_cast<Parts::BoardImages*>(other.GetLayer(0).front());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetName(), "bg_b.png");
    EXPECT_EQ(b->GetAlpha(), 128);
    EXPECT_EQ(Layer(0).size(), 1u);
    EXPECT_EQ(Layer(0).front()->GetName(), "bg_a.png");

    set.RestoreEventGraphic("ev_b.png", 14, &other);
    ASSERT_EQ(other.CountOnLayer(14), 2u);
    EXPECT_EQ(dynamic_cast<EventImage*>(otherEvent)->GetState(), EventImage::FadingOut);
    EXPECT_EQ(dynamic_cast<EventImage*>(other.GetLayer(14).back())->GetState(), EventImage::FadingIn);
    EXPECT_EQ(EventAt(14)->GetState(), EventImage::FadingIn);
    EXPECT_EQ(Layer(14).size(), 1u);

    // keep: the characters of the layer stay; without it they go at once.
    Character* first = set.RestoreCharacter("b", 5, 0, &other, true);
    ASSERT_NE(first, nullptr);
    Character* kept = set.RestoreCharacter("a", 5, 200, &other, true);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(other.CountOnLayer(5), 2u);
    EXPECT_EQ(kept->GetState(), Character::WaitingToShow);
    EXPECT_EQ(kept->GetX(), 224);
    // Without keep the shown one goes at once; the one still waiting for its delay stays.
    Character* alone = set.RestoreCharacter("b", 5, 0, &other, false);
    ASSERT_EQ(other.CountOnLayer(5), 2u);
    EXPECT_EQ(other.GetLayer(5).front(), kept);
    EXPECT_EQ(other.GetLayer(5).back(), alone);
    EXPECT_EQ(Layer(5).front(), here);
    EXPECT_EQ(set.RestoreCharacter("missing", 5, 0, &other, false), nullptr);
    EXPECT_EQ(set.RestoreCharacter("a", 14, 0, &other, false), nullptr);

    Character* face = set.RestoreFace("f", 0, &other);
    Character* face2 = set.RestoreFace("f", 0, &other);
    ASSERT_TRUE(face && face2);
    EXPECT_EQ(other.CountOnLayer(17), 2u);
    EXPECT_EQ(face2->GetY(), 336);
    EXPECT_TRUE(Layer(17).empty());

    // Names from a save that are not plain file names load nothing.
    set.RestoreBackground(1, &other, 255, "..\\event\\ev_a.png");
    set.RestoreEventGraphic("..\\background\\bg_a.png", 15, &other);
    EXPECT_EQ(other.CountOnLayer(1), 0u);
    EXPECT_EQ(other.CountOnLayer(15), 0u);
}

// The commands run from a script through the executor and its run tests.
TEST_F(StageCommands, AScriptBuildsTheStage) {
    Scripts({{"s",
              "<set position=\"背景\" object=\"bg_a.png\"><set position=\"立ち絵左\" object=\"a\">"
              "<eventgraphic name=\"pro02b\"><move source=\"立ち絵左\" destination=\"立ち絵中\" speed=\"75\">"
              "<place name=\"港\">あ<pb>\n"}});
    conductor->Start("s");
    Step();
    ASSERT_EQ(conductor->GetStateId(), Scenario::StateTextWait);
    EXPECT_EQ(Layer(0).size(), 1u);
    Character* a = CharacterAt(9);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetSlideFramesLeft(), 20);
    EXPECT_EQ(variables->GetVariable("CWLastEventGraphicID"), 1);
    EXPECT_EQ(Layer(18).size(), 1u);
}

}  // namespace
}  // namespace conductortest

namespace conductortest {
namespace {

// The demo game's stage script on the demo's own archives: every picture it names is there.
TEST_F(StageCommands, TheDemoStageScriptFindsItsPictures) {
    files = std::make_unique<IO::FileManager>(*platform::mbcs::FromUtf8(std::string(HLC_GAME_DIR) + "/bin/HLC"));
    archives->Load(files->GetPath(IO::FolderKind::Resource));
    conductor->Start("demo_stage");
    Step();
    ASSERT_EQ(conductor->GetStateId(), Scenario::StateTextWait);
    ASSERT_EQ(Layer(0).size(), 1u);
    EXPECT_EQ(Layer(0).front()->GetName(), "bg_stage_01.png");
    ASSERT_NE(CharacterAt(5), nullptr);
    EXPECT_EQ(CharacterAt(5)->GetName(), "ch01_00");
    EXPECT_EQ(CharacterAt(5)->GetExpression(), 1);
    ASSERT_NE(CharacterAt(17), nullptr);
    EXPECT_EQ(CharacterAt(17)->GetName(), "ルペト_顔");
    EXPECT_EQ(Layer(18).size(), 1u);

    // Skipping the rest runs every command of the script: the event graphic is offered and taken
    // back, and the last background stands on an otherwise empty stage.
    conductor->SetMode(Scenario::ModeSkipAll);
    for (int i = 0; i < 200 && conductor->GetStateId() != Scenario::StateStopped; ++i) Step();
    EXPECT_EQ(systemVariables->GetSystemInt("pro02"), 1);
    EXPECT_EQ(variables->GetVariable("CWLastEventGraphicID"), -1);
    ASSERT_EQ(Layer(0).size(), 1u);
    EXPECT_EQ(Layer(0).front()->GetName(), "bg_stage_02.jpg");
    for (int layer = 1; layer <= 18; ++layer) EXPECT_TRUE(Layer(layer).empty()) << layer;
}

}  // namespace
}  // namespace conductortest
