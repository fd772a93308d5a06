// The effect manager in the engine's frame: made at start-up, updated after the scene (also while
// the modal box freezes it), drawn over the scene and the box, and gone at shutdown after the
// scenes but while the boards still exist.
#include <gtest/gtest.h>

#include <memory>

#include "support/EmptyEffect.h"
#include "drawing/TextureBoardManager.h"
#include "effect/EffectManager.h"
#include "effect/QuarnEffect.h"
#include "parts/Object.h"
#include "scenes/QuarnESceneManager.h"
#include "scenes/SceneFixture.h"
#include "support/gl_fixture.h"

using scenetest::FakeInput;
using scenetest::Log;
using scenetest::RecordingScene;
using Scenes::QuarnESceneManager;

namespace {

// LoggingEffect and Overlay write each call they get into one shared log, so a whole-vector
// comparison checks order, missing calls and extra calls at once. The log is only borrowed and is
// written even from the destructor, so it must outlive the effect.
class LoggingEffect : public testsupport::EmptyEffect {
public:
    explicit LoggingEffect(Log* log) : log_(log) {}
    ~LoggingEffect() override { log_->push_back("fx.delete"); }
    void Update() override { log_->push_back("fx.Update"); }
    void Unload() override {
        log_->push_back("fx.Unload");
        // The hook runs inside Unload, while the effect still exists, so a test can look at the
        // engine's state at that exact moment of shutdown; left empty, it is skipped.
        if (onUnload) onUnload();
    }
    std::function<void()> onUnload;

private:
    Log* log_;
};

class Overlay : public Parts::Object {
public:
    explicit Overlay(Log* log) : log_(log) {}
    void Update() override { log_->push_back("overlay.Update"); }

private:
    Log* log_;
};

}  // namespace

TEST(EngineEffects, UpdatedAfterTheSceneEveryFrameAndDeletedAfterTheScenes) {
    FakeInput input;
    Scenes::ScopedInputBridge bridge(input);
    Log log;
    {
        // The inner block ends the engine's life before the log and the input bridge, both
        // declared outside it, go away.
        QuarnESceneManager engine;
        engine.Initialize();
        Effect::EffectManager* effects = Effect::EffectManager::GetInstance();
        ASSERT_NE(effects, nullptr);
        engine.SetCurrentScene(scenetest::MakeScene<RecordingScene>(&engine, "A", &log));
        // The manager takes ownership; fx is a plain pointer for setting the hook later and
        // dangles once Shutdown has deleted the effect.
        auto* fx = effects->AddEffect(std::make_unique<LoggingEffect>(&log));

        engine.Update();
        // The log is not cleared after SetCurrentScene, so this fixes the order of A.Load but not
        // which of the two calls caused it.
        EXPECT_EQ(log, (Log{"A.Load", "A.Update", "fx.Update"}));

        log.clear();
        auto overlay = std::make_unique<Overlay>(&log);
        // The move below empties the unique_ptr, so the address is kept first to tell
        // ClearModalOverlay which box to close.
        const Overlay* open = overlay.get();
        QuarnESceneManager::SetModalOverlay(std::move(overlay));
        engine.Update();  // the scene is frozen, the effects are not
        EXPECT_EQ(log, (Log{"overlay.Update", "fx.Update"}));
        EXPECT_NE(QuarnESceneManager::ClearModalOverlay(open), nullptr);  // closed and deleted

        log.clear();
        // Both flags start false, so the test also fails if the hook never runs.
        bool scenesGone = false, boardsThere = false;
        fx->onUnload = [&] {
            scenesGone = engine.GetScenes().empty();
            boardsThere = Drawing::TextureBoardManager::GetInstance() != nullptr;
        };
        engine.Shutdown();
        EXPECT_EQ(log, (Log{"A.Leave", "A.Unload", "A.delete", "fx.Unload", "fx.delete"}));
        EXPECT_TRUE(scenesGone);
        EXPECT_TRUE(boardsThere);
        EXPECT_EQ(Effect::EffectManager::GetInstance(), nullptr);
    }
    Scenes::Scene::SetTitleSceneFactory(nullptr);
}

namespace {

class BoardScene : public Scenes::Scene {
public:
    BoardScene(Scenes::SceneManager* manager, Drawing::TextureBoard* board) : Scene(manager), board_(board) {}
    void Load() override {}
    void Unload() override {}
    int Update() override { return 1; }
    void Draw() override { board_->Draw(); }
    void Leave() override {}
    void Enter() override {}

private:
    Drawing::TextureBoard* board_;
};

class BoardObject : public testsupport::EmptyEffect {
public:
    // The kind decides who draws the effect: with the default the manager does, with LayerKind it
    // leaves the effect alone.
    explicit BoardObject(Drawing::TextureBoard* board, std::int32_t standsOn = ManagerKind) : board_(board) {
        SetKind(standsOn);
    }
    void Draw() override { board_->Draw(); }

private:
    Drawing::TextureBoard* board_;
};

class EngineEffectsDrawing : public gltest::GlFixture {
protected:
    // Makes a square board with its top-left corner at (x, y); callers get a plain pointer and
    // never delete it.
    Drawing::TextureBoard* Colour(int size, std::uint32_t rgb, int x, int y) {
        Drawing::TextureBoard* board = boards->CreateColorBoard(size, size);
        board->vertex->colour = static_cast<std::int32_t>(rgb);
        board->x = x;
        board->y = y;
        return board;
    }
};

}  // namespace

TEST_F(EngineEffectsDrawing, EffectsAreDrawnOverTheSceneAndTheModalBox) {
    // The engine is never handed this manager, so Draw has to find it by itself.
    Effect::EffectManager effects;
    QuarnESceneManager engine;
    engine.SetCurrentScene(scenetest::MakeScene<BoardScene>(&engine, Colour(100, 0x00FF00, 0, 0)));
    QuarnESceneManager::SetModalOverlay(std::make_unique<BoardObject>(Colour(60, 0x0000FF, 20, 20)));
    effects.AddEffect(std::make_unique<BoardObject>(Colour(20, 0xFF0000, 40, 40)));
    // drawn by its layer, not by the manager
    effects.AddEffect(
        std::make_unique<BoardObject>(Colour(20, 0xFFFF00, 10, 10), Effect::QuarnEffect::LayerKind));

    ASSERT_EQ(engine.Draw(), 1);
    EXPECT_TRUE(PixelIs(5, 5, 0x00FF00));
    // The yellow square covers 10 to 29 both ways and the blue box starts at 20, so yellow would
    // show here if the manager drew it.
    EXPECT_TRUE(PixelIs(12, 12, 0x00FF00));
    EXPECT_TRUE(PixelIs(25, 25, 0x0000FF));
    EXPECT_TRUE(PixelIs(45, 45, 0xFF0000));

    // Pausing also stops the drawing: at (45, 45) the red square vanishes and the blue box
    // beneath, covering 20 to 79, shows again.
    effects.SetPaused(true);
    ASSERT_EQ(engine.Draw(), 1);
    EXPECT_TRUE(PixelIs(45, 45, 0x0000FF));
    engine.Shutdown();
}
