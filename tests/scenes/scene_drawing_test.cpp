// The scene framework and the engine's frame on the real drawing device, read back.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "io/FileManager.h"
#include "io/PackedFile.h"
#include "io/PackedFileManager.h"
#include "parts/BoardImages.h"
#include "parts/Object.h"
#include "parts/ObjectManager.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "scenes/QuarnESceneManager.h"
#include "scenes/SceneFixture.h"
#include "scenes/opening/TitleScene.h"
#include "support/gl_fixture.h"
#include "variable/Preference.h"

using scenetest::FakeInput;
using scenetest::Log;
using Scenes::QuarnESceneManager;
using Scenes::Scene;

namespace {

// A scene that draws one colour board over the whole picture.
class ColourScene : public Scenes::Scene {
public:
    ColourScene(Scenes::SceneManager* manager, Drawing::TextureBoard* board)
        : Scene(manager), board_(board) {}
    void Load() override {}
    void Unload() override {}
    int Update() override { return 1; }
    void Draw() override {
        // Counted before the board check, so every call the engine makes shows up here even for a
        // scene without a board. The lost-device test relies on this to tell a frame that reached
        // the scene from one that was only cleared.
        ++draws;
        if (board_) board_->Draw();
        // The objects go after the board and so lie over it. The letterbox test needs this order
        // for its green strip to cover the red picture.
        GetObjectManager().DrawAll();
    }
    void Leave() override {}
    void Enter() override {}
    int draws = 0;

private:
    // Borrowed and may be null: the fixture's board manager creates the board, and this class
    // never deletes it.
    Drawing::TextureBoard* board_;
};

// Wraps a board as an object, so that a plain coloured rectangle can serve as a modal overlay or
// sit on an object layer.
class BoardObject : public Parts::Object {
public:
    explicit BoardObject(Drawing::TextureBoard* board) : board_(board) {}
    void Draw() override { board_->Draw(); }

private:
    Drawing::TextureBoard* board_;
};

class SceneDrawing : public gltest::GlFixture {
protected:
    // Makes a board of one colour, given as 0xRRGGBB, with its top left corner at (x, y). The
    // board stays with the fixture's board manager; callers only borrow the pointer.
    Drawing::TextureBoard* Colour(int width, int height, std::uint32_t rgb, int x = 0, int y = 0) {
        Drawing::TextureBoard* board = boards->CreateColorBoard(width, height);
        board->vertex->colour = static_cast<std::int32_t>(rgb);
        board->x = x;
        board->y = y;
        return board;
    }

    FakeInput input;
    // Declared after the input it is built from, so it is destroyed first and never outlives it.
    Scenes::ScopedInputBridge bridge{input};
};

}  // namespace

TEST_F(SceneDrawing, PrevSceneHoldsTheLastPictureAndFadesOutOverSixteenFrames) {
    // This red frame is the "last picture": it has to be drawn and ended before the capture is
    // taken.
    Drawing::TextureBoard* red = Colour(1024, 576, 0xFF0000);
    BeginFrame();
    red->Draw();
    EndFrame();

    Scenes::SceneManager manager;
    ColourScene* target = scenetest::MakeScene<ColourScene>(&manager, nullptr);
    Scene::CapturePrevScene(target);
    auto* capture = dynamic_cast<Parts::BoardImages*>(
        target->GetObjectManager().FindObject(Scene::PrevSceneLayer, Scene::PrevSceneName));
    ASSERT_NE(capture, nullptr);
    ASSERT_NE(capture->GetBoard(), nullptr);
    EXPECT_EQ(capture->GetAlpha(), 255);

    // Over a blue picture the capture still shows the red one.
    BeginFrame(0x0000FF);
    target->GetObjectManager().DrawAll();
    EndFrame();
    // Opposite corners together show that the capture covers the whole 1024 x 576 picture at full
    // strength.
    EXPECT_TRUE(PixelIs(0, 0, 0xFF0000));
    EXPECT_TRUE(PixelIs(1023, 575, 0xFF0000));

    std::vector<int> drawnAt;
    for (int frame = 0; frame < 16; ++frame) {
        Scene::FadePrevScene(target);
        EXPECT_FALSE(input.IsEnabled()) << "frame " << frame;  // nothing below can be clicked
        // Ends the frame for the fake input, which enables it again. Without this the check at the
        // top of the next round could pass on a leftover from the round before.
        input.BeginFrame();
        // The sixteenth step removes the object, so the capture pointer may be read only while the
        // lookup still finds it.
        if (target->GetObjectManager().FindObject(Scene::PrevSceneLayer, Scene::PrevSceneName)) {
            drawnAt.push_back(capture->GetAlpha());
        }
    }
    std::vector<int> expected;
    // Each step takes 16 from 255: 239 after the first, 15 after the fifteenth. A sixteenth would
    // reach -1, so the capture is removed instead, leaving fifteen recorded values.
    for (int a = 239; a >= 15; a -= 16) expected.push_back(a);
    EXPECT_EQ(drawnAt, expected);  // 239 ... 15, gone on the sixteenth step
    EXPECT_EQ(target->GetObjectManager().CountOnLayer(Scene::PrevSceneLayer), 0u);

    Scene::FadePrevScene(target);
    EXPECT_TRUE(input.IsEnabled());
    manager.Shutdown();
}

TEST_F(SceneDrawing, CaptureWithScreenFadeOffMakesNothing) {
    // Not passed to any call below: constructing it is enough for CapturePrevScene to see its
    // ScreenFade.
    Variable::Preference preference;
    preference.ScreenFade = 0;
    Scenes::SceneManager manager;
    ColourScene* target = scenetest::MakeScene<ColourScene>(&manager, nullptr);
    Scene::CapturePrevScene(target);
    EXPECT_EQ(target->GetObjectManager().CountOnLayer(Scene::PrevSceneLayer), 0u);
    manager.Shutdown();
}

TEST_F(SceneDrawing, FrameDrawsTheSceneThenTheOverlayOnWhite) {
    QuarnESceneManager engine;
    ColourScene* scene = scenetest::MakeScene<ColourScene>(&engine, Colour(100, 100, 0x00FF00, 10, 10));
    EXPECT_EQ(engine.Draw(), 0);  // no current scene: nothing at all
    engine.SetCurrentScene(scene);
    // The overlay covers 50 to 69 in both directions, inside the scene's board at 10 to 109. Blue
    // at (55, 55) therefore proves that the overlay is drawn after the scene.
    QuarnESceneManager::SetModalOverlay(std::make_unique<BoardObject>(Colour(20, 20, 0x0000FF, 50, 50)));

    EXPECT_EQ(engine.Draw(), 1);
    EXPECT_TRUE(PixelIs(5, 5, 0xFFFFFF));
    EXPECT_TRUE(PixelIs(10, 10, 0x00FF00));
    EXPECT_TRUE(PixelIs(55, 55, 0x0000FF));
    EXPECT_TRUE(PixelIs(1023, 575, 0xFFFFFF));  // no letterbox in a window
    engine.Shutdown();
}

TEST_F(SceneDrawing, LetterboxBandsAreWhiteInTheTallFullScreenMode) {
    Hooks().SetDisplayModes(std::vector<platform::window::DisplayMode>{{1280, 720, 60, 0}});
    ASSERT_EQ(graphics->SwitchToFullScreen(), 1);
    // The picture keeps its 576 rows and gets a band of 96 above and below: 96 + 576 + 96 = 768
    // rows, with the picture on rows 96 to 671.
    ASSERT_EQ(graphics->letterboxOffset, 96);
    QuarnESceneManager engine;
    // A red board over the whole picture, and a green one that strays above it.
    ColourScene* scene = scenetest::MakeScene<ColourScene>(&engine, Colour(1024, 576, 0xFF0000));
    engine.SetCurrentScene(scene);
    // Rows -5 to 4 of the picture fall on screen rows 91 to 100. Rows 91 to 95 belong to the band
    // and must end up white, 96 to 100 stay green, and red starts at 101.
    scene->GetObjectManager().AddObject(0, std::make_unique<BoardObject>(Colour(1024, 10, 0x00FF00, 0, -5)));
    EXPECT_EQ(engine.Draw(), 1);
    EXPECT_TRUE(PixelIs(0, 95, 0xFFFFFF));  // the stray part above the picture is cleared
    EXPECT_TRUE(PixelIs(0, 96, 0x00FF00));
    EXPECT_TRUE(PixelIs(0, 101, 0xFF0000));
    EXPECT_TRUE(PixelIs(1023, 671, 0xFF0000));
    EXPECT_TRUE(PixelIs(1023, 672, 0xFFFFFF));
    EXPECT_TRUE(PixelIs(500, 767, 0xFFFFFF));
    engine.Shutdown();
    graphics->SwitchToWindowed();
}

TEST_F(SceneDrawing, FrameSurvivesALostDeviceAndDrawsAgainAfterTheReset) {
    QuarnESceneManager engine;
    ColourScene* scene = scenetest::MakeScene<ColourScene>(&engine, Colour(1024, 576, 0xFF00FF));
    engine.SetCurrentScene(scene);
    ASSERT_EQ(engine.Draw(), 1);
    ASSERT_EQ(scene->draws, 1);

    graphics->device->SimulateDeviceLoss(2);  // two resets fail before one succeeds
    // Two failed resets and a successful one take three frames. Even the frame whose reset works
    // leaves the scene out, so the count first rises in the fourth.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(engine.Draw(), 1) << frame;  // cleared and presented, nothing drawn
        EXPECT_EQ(scene->draws, 1) << frame;
    }
    EXPECT_EQ(graphics->device->TestCooperativeLevel(), platform::gfx::Result::Ok);
    EXPECT_EQ(engine.Draw(), 1);
    EXPECT_EQ(scene->draws, 2);
    // The board was made before the loss and is not made again here, so its colour has to survive
    // the reset.
    EXPECT_TRUE(PixelIs(300, 300, 0xFF00FF));
    engine.Shutdown();
}

TEST_F(SceneDrawing, FullScreenSettingAtStartUpAndLosingActivation) {
    Variable::Preference preference;
    preference.FullScreen = 1;
    // The mode has exactly the picture's size, which is why no letterbox is expected.
    Hooks().SetDisplayModes(std::vector<platform::window::DisplayMode>{{1024, 576, 60, 0}});
    {
        QuarnESceneManager engine;
        engine.Initialize();  // applies the settings last
        EXPECT_FALSE(graphics->presentParameters.windowed);
        EXPECT_EQ(graphics->letterboxOffset, 0);
        EXPECT_EQ(preference.FullScreen, 1);

        CMainFrame frame;
        frame.OnActivateApp(false);
        EXPECT_TRUE(graphics->presentParameters.windowed);
        EXPECT_FALSE(window->IsFullScreen());
        // The setting is cleared along with the mode, so the stored preference agrees with what is
        // on screen.
        EXPECT_EQ(preference.FullScreen, 0);
        engine.Shutdown();
    }
}

TEST_F(SceneDrawing, RefusedFullScreenAtStartUpLeavesAWindowWithTheSettingOff) {
    Variable::Preference preference;
    preference.FullScreen = 1;
    Hooks().SetRefuseFullScreen(true);
    QuarnESceneManager engine;
    engine.Initialize();
    EXPECT_TRUE(graphics->presentParameters.windowed);
    EXPECT_EQ(graphics->letterboxOffset, 0);
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_EQ(preference.FullScreen, 0);
    // The program goes on drawing in its window.
    engine.Update();
    // Draw returns 0 without a current scene. The test sets none, so a 1 also shows that start-up
    // got as far as providing one.
    EXPECT_EQ(engine.Draw(), 1);
    engine.Shutdown();
}

// A picture of the demo's texture archive, decoded.
static std::optional<platform::image::Image> DemoPicture(const std::string& entry) {
    // Opened apart from the archive manager that serves the title, so the expected colours are
    // read independently of the scene under test.
    IO::PackedFile archive;
    if (!archive.Open(*platform::mbcs::FromUtf8(std::string(HLC_GAME_DIR) + "/Resource/texture.rpd"))) return std::nullopt;
    std::vector<std::uint8_t> png;
    if (!archive.ReadEntry(entry, png)) return std::nullopt;
    return platform::image::Decode(png.data(), png.size());
}

static std::uint32_t Rgb(const platform::image::Image& image, int x, int y) {
    // Four bytes a texel, rows packed without padding, in the order blue, green, red. Bytes 0x10,
    // 0x20, 0x30 give 0x302010. The cast comes before the multiplication so that the index is
    // computed in size_t.
    const std::uint8_t* t = &image.texels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return static_cast<std::uint32_t>(t[2]) << 16 | static_cast<std::uint32_t>(t[1]) << 8 | t[0];
}

TEST_F(SceneDrawing, TheTitleShowsItsBackgroundAndRevealsItsPanelsFromTheDemoArchives) {
    IO::FileManager files(std::string(HLC_GAME_DIR) + "/bin/HLC");
    IO::PackedFileManager archives;
    archives.Load(files.GetPath(IO::FolderKind::Resource));
    const std::optional<platform::image::Image> background = DemoPicture("texture/title/title_a_bg1.png");
    const std::optional<platform::image::Image> sheet = DemoPicture("texture/title/title_a01.png");
    // With the background exactly as large as the picture, screen coordinates can be used directly
    // as texel coordinates.
    ASSERT_TRUE(background && background->width == 1024 && background->height == 576);
    ASSERT_TRUE(sheet);

    QuarnESceneManager engine;
    auto* title = scenetest::MakeScene<Scenes::TitleScene>(&engine);
    engine.SetCurrentScene(title);
    Parts::ObjectManager::SetCurrent(&title->GetObjectManager());
    // A failed ASSERT_EQ in here returns from the lambda only; the test itself goes on.
    auto frame = [&] {
        engine.Update();
        ASSERT_EQ(engine.Draw(), 1);
    };
    // (300, 200) is bare background; (610, 400) lies on the Start panel's visible left edge.
    frame();
    EXPECT_TRUE(PixelIs(300, 200, Rgb(*background, 300, 200), 2));
    EXPECT_TRUE(PixelIs(610, 400, Rgb(*background, 610, 400), 2)) << "a panel shows before it is revealed";
    // The limit of 100 frames keeps a title that never reaches its menu from hanging the test; the
    // pixel check below then fails.
    for (int i = 0; i < 100 && title->GetIntroState() != Scenes::TitleScene::MenuActive; ++i) frame();
    frame();
    // The panel stands at (589, 250) and its image starts at row 40 of the sheet, so screen pixel
    // (610, 400) is sheet texel (21, 190).
    EXPECT_TRUE(PixelIs(610, 400, Rgb(*sheet, 610 - 589, 400 - 250 + 40), 2));
    EXPECT_TRUE(PixelIs(300, 200, Rgb(*background, 300, 200), 2));
    engine.Shutdown();
}
