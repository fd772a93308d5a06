// Textures shared by name, the board factories and what happens when an image is missing.
#include <memory>

#include "drawing/BoardHandle.h"
#include "io/Diagnostics.h"
#include "io/PackedFileManager.h"
#include "parts/BoardOps.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneFixture.h"
#include "io/io_test_support.h"
#include "platform/image.h"
#include "rpdpack/rpdpack.h"
#include "support/gl_fixture.h"

namespace {

using Drawing::TextureBoard;
using Drawing::TextureBoardManager;
using Drawing::TextureException;

// A PNG of a single colour (0xAARRGGBB).
std::vector<std::uint8_t> SolidPng(int width, int height, std::uint32_t argb) {
    // The width is widened first so that the whole product is computed in size_t rather than int.
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        // The lowest byte goes first, giving blue, green, red, alpha: 0xFFFF0000 is stored as 00
        // 00 FF FF, opaque red.
        texels[i] = static_cast<std::uint8_t>(argb);
        texels[i + 1] = static_cast<std::uint8_t>(argb >> 8);
        texels[i + 2] = static_cast<std::uint8_t>(argb >> 16);
        texels[i + 3] = static_cast<std::uint8_t>(argb >> 24);
    }
    return *platform::image::EncodePng(texels.data(), width, height, width * 4);
}

class BoardManager : public gltest::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // Three entries for three outcomes: two pictures that load, of different sizes so they can
        // be told apart, and one that is found but breaks off after seven bytes and cannot be
        // decoded.
        tmp.Write("Resource/texture.rpd", rpdpack::Build({
                                              {"texture/red.png", SolidPng(4, 3, 0xFFFF0000)},
                                              {"texture/blue.png", SolidPng(5, 7, 0xFF0000FF)},
                                              {"texture/broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3}},
                                          }));
        // The thumbnail is a loose file beside the archive folder, so it can be loaded only from
        // disk.
        thumbnail = tmp.Engine() + "/thumb.png";
        tmp.Write("thumb.png", SolidPng(156, 88, 0xFF00FF00));
        archives = std::make_unique<IO::PackedFileManager>();
        archives->Load(tmp.Engine() + "/Resource\\");
    }

    // Members are destroyed in reverse order, so the archive manager is gone before the folder
    // holding its archive.
    iotest::TempDir tmp;
    std::unique_ptr<IO::PackedFileManager> archives;
    std::string thumbnail;
};

TEST_F(BoardManager, BoardsOfOnePathShareOneTexture) {
    TextureBoard* a = boards->CreateBoard(4, 3, "Texture\\red.png");
    // The board's size is not part of the lookup: a 2 x 2 board still shares the 4 x 3 texture
    // loaded for the first one.
    TextureBoard* b = boards->CreateBoard(2, 2, "Texture\\red.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->texture, b->texture);
    EXPECT_EQ(a->texture->name, "Texture\\red.png");
    EXPECT_EQ(a->texture->width, 4);
    EXPECT_EQ(a->texture->height, 3);
    EXPECT_EQ(a->texture->imageInfo.format, platform::image::FileFormat::Png);
    EXPECT_EQ(boards->GetBoards().size(), 2u);

    // The name is compared byte for byte: another spelling loads the image again.
    TextureBoard* c = boards->CreateBoard(4, 3, "texture\\red.png");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->texture, a->texture);

    // A weak pointer watches the texture without keeping it alive. It must survive the first
    // board, since the second still holds it, and expire with the second, which shows that the
    // manager's lookup by name holds no owning reference.
    std::weak_ptr<Drawing::Texture> shared = a->texture;
    boards->DestroyBoard(a);
    ASSERT_FALSE(shared.expired());
    BeginFrame(0x000000);
    b->Draw();
    EndFrame();
    EXPECT_TRUE(PixelIs(1, 1, 0xFF0000, 0));
    boards->DestroyBoard(b);
    EXPECT_TRUE(shared.expired());
    // The one left is the board made under the other spelling.
    EXPECT_EQ(boards->GetBoards().size(), 1u);
}

TEST_F(BoardManager, AMissingOrBrokenImageGivesNoBoardAndSaysSoOnce) {
    std::vector<std::string> said;
    // The sink stores a reference to the local list, so it is taken out again before the test
    // ends.
    IO::Diagnostics::SetSink([&](const std::string& line) { said.push_back(line); });
    for (int frame = 0; frame < 3; ++frame) {
        for (const char* path : {"Texture\\missing.png", "Texture\\broken.png", "Nothing\\red.png", ""}) {
            EXPECT_EQ(boards->CreateBoard(4, 4, path), nullptr) << path;
        }
    }
    IO::Diagnostics::SetSink(nullptr);
    // Twelve failed calls leave three lines, all from the first round. A path whose archive exists
    // is reported with the archive's name and in lower case, while one without an archive keeps
    // its own case; both use forward slashes.
    EXPECT_EQ(said, (std::vector<std::string>{"HLC: texture.rpd: texture/missing.png: picture not found",
                                              "HLC: texture.rpd: texture/broken.png: picture cannot be decoded",
                                              "HLC: Nothing/red.png: picture not found"}));
    EXPECT_TRUE(boards->GetBoards().empty());
    try {
        // The texture call throws where CreateBoard returned null for the same path. The exception
        // carries the name as the caller wrote it, backslash included.
        boards->GetArchiveTexture("Texture\\missing.png");
        ADD_FAILURE() << "no exception";
    } catch (const TextureException& e) {
        EXPECT_EQ(e.message, "TextureException: load texture failed.");
        EXPECT_EQ(e.fileName, "Texture\\missing.png");
    }
}

// A screen that makes one picture board when it loads.
class PictureScene : public Scenes::Scene {
public:
    explicit PictureScene(Scenes::SceneManager* manager) : Scene(manager) {}
    void Load() override {
        // Counted before the picture is asked for, so the count holds however that call ends.
        ++loads;
        board = Parts::BoardOps::Create(0, 0, "Texture\\red.png");
    }
    void Unload() override {}
    int Update() override { return ++updates; }
    void Draw() override {}
    void Leave() override {}
    void Enter() override {}
    int loads = 0, updates = 0;
    // Null both before loading and after a failed load, so it is the load count that shows the
    // attempt was made.
    Drawing::TextureBoard* board = nullptr;
};

TEST_F(BoardManager, APictureTooLargeToHoldIsLoadedOnceAndTheScreenGoesOnWithoutIt) {
    std::vector<std::string> said;
    IO::Diagnostics::SetSink([&](const std::string& line) { said.push_back(line); });
    // Sixteen bytes is less than the smallest PNG, whose signature and header chunk alone take 8 +
    // 25 = 33.
    IO::PackedFile::SetAllocationLimitForTests(16);  // every picture is more than memory holds
    Scenes::SceneManager manager;
    auto* scene = scenetest::MakeScene<PictureScene>(&manager);
    manager.SetCurrentScene(scene);
    for (int frame = 0; frame < 3; ++frame) manager.Update();
    // The limit and the sink outlive this test, so both are put back before the checks, where a
    // failing ASSERT would return early.
    IO::PackedFile::SetAllocationLimitForTests(0);
    IO::Diagnostics::SetSink(nullptr);
    // One load against three updates: the failed picture neither stops the scene nor makes the
    // manager load it again.
    EXPECT_EQ(scene->loads, 1);
    EXPECT_EQ(scene->updates, 3);
    EXPECT_EQ(scene->board, nullptr);
    ASSERT_FALSE(said.empty());
    EXPECT_NE(said[0].find("texture/red.png: "), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("cannot be held in memory"), std::string::npos) << said[0];
    manager.Shutdown();
}

TEST_F(BoardManager, ABoardKeepsTheTextureItHas) {
    TextureBoard* board = boards->CreateBoard(4, 3, "Texture\\red.png");
    // Holding the old texture keeps its address from being reused, so the pointer comparisons
    // below cannot be misled.
    std::shared_ptr<Drawing::Texture> before = board->texture;
    // True here means that the board has a texture, not that the named one was loaded: a board
    // that already has one keeps it.
    EXPECT_TRUE(board->SetTextureFromArchive("Texture\\blue.png"));
    EXPECT_EQ(board->texture, before);
    EXPECT_TRUE(board->SetTextureFromBackBuffer());
    EXPECT_EQ(board->texture, before);
    // A blank texture replaces it.
    EXPECT_TRUE(board->CreateBlankTexture(8, 8));
    EXPECT_NE(board->texture, before);
    // A dimension of 0 is refused, even though the board already has a texture.
    EXPECT_FALSE(board->CreateBlankTexture(0, 8));
}

TEST_F(BoardManager, CreateQuadKeepsAnExistingQuad) {
    TextureBoard* board = boards->CreateColorBoard(10, 20);
    Drawing::Vertex* vertex = board->vertex.get();
    // A marker: a quad rebuilt at the same address would pass the pointer check but lose this
    // value.
    board->vertex->alpha = 3;
    // The call succeeds but ignores 30 x 40, because the quad exists; the width stays 10.
    EXPECT_TRUE(board->CreateQuad(30, 40));
    EXPECT_EQ(board->vertex.get(), vertex);
    EXPECT_EQ(board->vertex->width, 10);
    EXPECT_EQ(board->vertex->alpha, 3);
    EXPECT_EQ(static_cast<std::uint32_t>(board->vertex->colour), 0xFFFFFFFFu);
}

TEST_F(BoardManager, BlankBoardsNeedEveryDimension) {
    // Each row sets a different argument to 0, so each of the four checks is exercised alone. The
    // list is then empty, so a refused call leaves no half-made board behind.
    const int sizes[][4] = {{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}};
    for (const auto& s : sizes) EXPECT_EQ(boards->CreateBlankBoard(s[0], s[1], s[2], s[3]), nullptr);
    EXPECT_TRUE(boards->GetBoards().empty());
    TextureBoard* board = boards->CreateBlankBoard(10, 12, 16, 32);
    ASSERT_NE(board, nullptr);
    // The first pair of arguments sizes the quad and the second pair the texture.
    EXPECT_EQ(board->vertex->width, 10);
    EXPECT_EQ(board->texture->width, 16);
    EXPECT_EQ(board->texture->height, 32);
    EXPECT_TRUE(board->texture->name.empty());
}

TEST_F(BoardManager, ABoardTakesOverADeviceTexture) {
    EXPECT_EQ(boards->CreateBoardFromTexture(4, 4, 4, 4, nullptr), nullptr);
    std::unique_ptr<platform::gfx::Texture> frame = graphics->device->CreateTexture(64, 32);
    // release() hands the raw texture over, and the board's texture owns it from here. The three
    // sizes differ on purpose: 40 x 30 for the quad, 48 x 36 as the recorded size, 64 x 32 for the
    // device texture itself. The recorded size comes from the arguments, not from the device.
    TextureBoard* board = boards->CreateBoardFromTexture(40, 30, 48, 36, frame.release());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->texture->width, 48);
    EXPECT_EQ(board->texture->height, 36);
    EXPECT_EQ(board->texture->texture->Width(), 64);
    try {
        // Wrapping null throws, whereas the board factory above answers the same null with no
        // board.
        boards->WrapTexture(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const TextureException& e) {
        EXPECT_TRUE(e.fileName.empty());
    }
    boards->DestroyBoard(board);  // frees the device texture with it (the leak checker watches)
}

TEST_F(BoardManager, ASourceRectangleNeedsATextureSize) {
    // A wrapped texture records no size until its creator sets one; a rectangle would divide by
    // zero, so the whole texture stays shown.
    TextureBoard* board = boards->CreateColorBoard(4, 4);
    ASSERT_TRUE(board->SetTextureFromD3DTexture(graphics->device->CreateTexture(8, 8).release()));
    board->SetSourceRect(2, 2);
    EXPECT_EQ(board->vertex->vertices[0].u, 1.0f);
    EXPECT_EQ(board->vertex->vertices[3].v, 1.0f);
    board->texture->width = 8;
    board->texture->height = 8;
    board->SetSourceRect(2, 2);
    // The right edge is (2 + 4) / 8 = 0.75: source x plus the quad's width, over the recorded
    // texture width. The bottom edge works the same way with the heights.
    EXPECT_EQ(board->vertex->vertices[0].u, 0.75f);
    EXPECT_EQ(board->vertex->vertices[3].v, 0.75f);
}

TEST_F(BoardManager, ThumbnailsComeFromDisk) {
    TextureBoard* board = boards->CreateThumbnailBoard(thumbnail);
    ASSERT_NE(board, nullptr);
    // No size is passed in, so the quad takes the picture's own 156 x 88.
    EXPECT_EQ(board->vertex->width, 156);
    EXPECT_EQ(board->vertex->height, 88);
    EXPECT_EQ(board->texture->name, thumbnail);
    // Disk and archive textures share one name space.
    EXPECT_EQ(boards->GetArchiveTexture(thumbnail), board->texture);
    EXPECT_EQ(boards->CreateThumbnailBoard(tmp.Engine() + "/none.png"), nullptr);
    EXPECT_EQ(boards->GetBoards().size(), 1u);
}

TEST_F(BoardManager, DeletingTheManagerDeletesItsBoards) {
    // Only the board keeps this texture alive, so it expires exactly when the manager deletes the
    // board.
    std::weak_ptr<Drawing::Texture> texture = boards->CreateBoard(4, 3, "Texture\\red.png")->texture;
    boards->CreateColorBoard(1, 1);
    delete boards;
    // Clears the fixture's pointer so that nothing after this uses the deleted manager.
    boards = nullptr;
    EXPECT_TRUE(texture.expired());
    EXPECT_EQ(TextureBoardManager::GetInstance(), nullptr);
}

TEST(BoardManagerNoDevice, FactoriesGiveNothingWithoutADevice) {
    // Made without the fixture, so there is no device for it to use. The board factories answer
    // with null, while the texture call underneath throws.
    TextureBoardManager boards;
    EXPECT_EQ(boards.CreateColorBoard(4, 4), nullptr);
    EXPECT_EQ(boards.CreateBoard(4, 4, "Texture\\red.png"), nullptr);
    EXPECT_EQ(boards.CreateCaptureBoard(), nullptr);
    EXPECT_EQ(boards.CreateBlankBoard(4, 4, 4, 4), nullptr);
    EXPECT_TRUE(boards.GetBoards().empty());
    try {
        boards.CreateBackBufferTexture();
        ADD_FAILURE() << "no exception";
    } catch (const TextureException& e) {
        EXPECT_EQ(e.message, "TextureException: load backbuffer texture failed.");
    }
}

TEST(BoardHandle, HandsItsBoardBackOnceWhateverEndsIt) {
    TextureBoardManager boards;
    // Counts the manager's boards. A handle that lost its board without handing it back would show
    // as one too many, and one that gave it back early as one too few.
    auto listed = [&] { return boards.GetBoards().size(); };
    {
        Drawing::BoardHandle held(boards.Adopt(std::make_unique<TextureBoard>()));
        Drawing::BoardHandle moved(std::move(held));
        EXPECT_FALSE(held);
        EXPECT_EQ(listed(), 1u);
        // A new board in the handle: the old one goes back first.
        moved.reset(boards.Adopt(std::make_unique<TextureBoard>()));
        EXPECT_EQ(listed(), 1u);
        Drawing::BoardHandle other(boards.Adopt(std::make_unique<TextureBoard>()));
        // Two boards are listed before this line. The assignment hands back the one that other
        // held and takes over the one from moved.
        other = std::move(moved);
        EXPECT_EQ(listed(), 1u);
        // Handing back the old board before storing the new one would destroy the very board being
        // kept, so the same pointer has to be recognised.
        other.reset(other.get());  // the same board again keeps it
        EXPECT_EQ(listed(), 1u);
    }
    EXPECT_EQ(listed(), 0u);

    // A board released from its handle stays listed until its holder hands it back.
    Drawing::BoardHandle released(boards.Adopt(std::make_unique<TextureBoard>()));
    TextureBoard* board = released.release();
    EXPECT_EQ(listed(), 1u);
    // Destroy takes the pointer by reference: it removes the board from the list and sets the
    // caller's variable to null.
    Parts::BoardOps::Destroy(board);
    EXPECT_EQ(board, nullptr);
    EXPECT_EQ(listed(), 0u);
}

TEST(BoardHandle, OutlivingTheManagerOnlyForgetsTheBoard) {
    auto boards = std::make_unique<TextureBoardManager>();
    Drawing::BoardHandle held(boards->Adopt(std::make_unique<TextureBoard>()));
    boards.reset();  // the board went with the manager
    // The handle still holds the address of a deleted board here, so reset may only drop it and
    // must not hand it back.
    held.reset();
    EXPECT_FALSE(held);
}

}  // namespace
