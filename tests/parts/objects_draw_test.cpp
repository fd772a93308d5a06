// What the screen objects put on screen, read back from the real drawing path.
#include <gtest/gtest.h>

#include <memory>

#include "ObjectsGlFixture.h"
#include "objects_loader/CharacterLoader.h"
#include "objects_loader/CharacterMaker.h"
#include "objfiles/objfiles.h"
#include "parts/Animator.h"
#include "parts/BoardImages.h"
#include "parts/Character.h"
#include "parts/ColorBoard.h"
#include "parts/ObjectManager.h"
#include "platform/clock.h"
#include "variable/Preference.h"

namespace {

// PixelIs takes colours without alpha, so these are plain RGB. Each part has a colour of its own,
// which lets a single pixel tell which part was drawn last at that spot.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBody = 0xFF0000, kFace0 = 0x00FF00, kFace1 = 0xFFFF00, kEye0 = 0x0000FF,
                        kEye1 = 0x00FFFF, kMouth0 = 0xFF00FF, kMouth1 = 0x808080, kMouth2 = 0x400000,
                        kPiece0 = 0x00FF80, kPiece1 = 0x8000FF;

// A 64 x 32 sheet: the body, two faces, two eye frames, three mouth frames, two animation pieces.
std::vector<objectstest::Paint> SheetPaints() {
    // Puts full alpha in the top byte: kFace0 0x00FF00 is painted as 0xFF00FF00.
    auto opaque = [](std::uint32_t rgb) { return 0xFF000000u | rgb; };
    return {{0, 0, 20, 30, opaque(kBody)},    {20, 0, 4, 4, opaque(kFace0)},   {24, 0, 4, 4, opaque(kFace1)},
            {28, 0, 4, 2, opaque(kEye0)},     {32, 0, 4, 2, opaque(kEye1)},    {36, 0, 4, 2, opaque(kMouth0)},
            {40, 0, 4, 2, opaque(kMouth1)},   {44, 0, 4, 2, opaque(kMouth2)},  {48, 0, 3, 3, opaque(kPiece0)},
            {52, 0, 3, 3, opaque(kPiece1)}};
}

// Part offsets count from the body's top-left corner: with the body at 59, 10 a face at 5, 5 lands
// at 64, 15. The second eyes entry has a single frame and two faces share one mouths entry, so the
// tests can reach the cases where a list runs short.
objfiles::CobjFile TestCharacter(const std::string& utf8Name) {
    objfiles::CobjFile f;
    f.name = utf8Name;
    f.texturePath = "D:\\art\\ch01_00.png";  // anchor 141 in the character image table
    f.yOffset = 10;
    f.body = {0, 0, 20, 30};
    f.faces = {{"f0", 5, 5, {{20, 0, 4, 4}}}, {"f1", 5, 5, {{24, 0, 4, 4}}}};
    f.eyes = {{"e0", 5, 12, {{28, 0, 4, 2}, {32, 0, 4, 2}}}, {"e1", 5, 12, {{28, 0, 4, 2}}}};
    f.mouths = {{"m0", 5, 20, {{36, 0, 4, 2}, {40, 0, 4, 2}, {44, 0, 4, 2}}}};
    f.animations = {{"a", 12, 3, {{0, {48, 0, 3, 3}}, {0, {52, 0, 3, 3}}}}};
    return f;
}

class ObjectsDraw : public objectstest::ObjectsGlTest {
protected:
    void SetUp() override {
        ObjectsGlTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be checked here before anything is added.
        if (IsSkipped() || HasFatalFailure()) return;
        AddEntry("Texture\\Character\\ch01_00.png", Sheet(64, 32, SheetPaints()));
    }

    // Goes the whole way from file bytes to character, and gives null when the file does not load.
    // Every call writes to the same path, so a second Build in one test relies on its entry taking
    // the place of the first. The loaded data is freed on return; the character cannot lean on it
    // afterwards.
    std::unique_ptr<Parts::Character> Build(const std::string& utf8Name) {
        AddEntry("Object\\Character\\test.cobj", objfiles::WriteCobj(TestCharacter(utf8Name)));
        ObjectsLoader::CharacterLoader loader;
        ObjectsLoader::CharacterMaker maker;
        std::unique_ptr<ObjectsLoader::CharacterData> data(loader.Load(files->GetPath(IO::FolderKind::Object) + "Character\\test.cobj"));
        if (!data) return nullptr;
        return std::unique_ptr<Parts::Character>(maker.Make(data.get()));
    }

    void DrawOne(Parts::Object& object) {
        // On a white ground a pixel the object leaves alone reads back as kWhite, which is how the
        // tests find its edges.
        BeginFrame(kWhite);
        object.Draw();
        EndFrame();
    }
};

}  // namespace

// The character stands with its anchor at x: x 200 less anchor 141 puts the picture's left edge at
// 59; y offset 10 puts its top at 10.
TEST_F(ObjectsDraw, CharacterPartsStandWhereTheFileSays) {
    auto c = Build("test");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetAnchorX(), 141);
    EXPECT_EQ(c->GetFaces().size(), 2u);
    // Only x changes; y keeps the 10 that came from the file.
    c->SetPosition(200, c->GetY());
    c->SetAlpha(255);
    DrawOne(*c);
    // The 20 x 30 body covers x 59 to 59 + 20 - 1 = 78 and y 10 to 39, so 79 and 58 must stay
    // white.
    EXPECT_TRUE(PixelIs(59, 10, kBody));
    EXPECT_TRUE(PixelIs(78, 39, kBody));
    EXPECT_TRUE(PixelIs(79, 39, kWhite));
    EXPECT_TRUE(PixelIs(58, 10, kWhite));
    EXPECT_TRUE(PixelIs(64, 15, kFace0));
    EXPECT_TRUE(PixelIs(67, 18, kFace0));
    EXPECT_TRUE(PixelIs(64, 22, kEye0));
    EXPECT_TRUE(PixelIs(64, 30, kMouth0));
    EXPECT_TRUE(PixelIs(71, 13, kBody));  // the animation part has not run yet

    c->SetExpression(1);
    c->SetEyeFrame(1);  // expression 1 has one eye frame: none drawn, the body shows
    c->OnGain(6000, 0);
    Parts::AnimationParts* anim = c->FindAnimation("a");
    ASSERT_NE(anim, nullptr);
    // The part is switched on and stepped by hand. The first Step shows piece 0, the second piece
    // 1, both at 59 + 12 = 71, 10 + 3 = 13.
    anim->SetOnFlag(1);
    anim->Step();
    DrawOne(*c);
    EXPECT_TRUE(PixelIs(64, 15, kFace1));
    EXPECT_TRUE(PixelIs(64, 22, kBody));
    EXPECT_TRUE(PixelIs(64, 30, kMouth2));  // the first mouth entry, open
    EXPECT_TRUE(PixelIs(71, 13, kPiece0));
    anim->Step();
    DrawOne(*c);
    EXPECT_TRUE(PixelIs(71, 13, kPiece1));

    c->SetExpression(7);  // outside the lists: the first entries
    c->SetEyeFrame(1);
    // A gain of 3000 picks the middle mouth frame, where 6000 above picked the last.
    c->OnGain(3000, 0);
    DrawOne(*c);
    EXPECT_TRUE(PixelIs(64, 15, kFace0));
    EXPECT_TRUE(PixelIs(64, 22, kEye1));
    EXPECT_TRUE(PixelIs(64, 30, kMouth1));
}

TEST_F(ObjectsDraw, CharacterAlphaAndTheHeroineFaceSetting) {
    auto c = Build(*platform::mbcs::ToUtf8("主人公"));  // the file holds UTF-8
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetName(), "主人公");
    ASSERT_TRUE(c);
    c->SetPosition(200, c->GetY());
    c->SetAlpha(128);
    DrawOne(*c);
    // Half of white is left in green and blue, 255 * 127 / 255 = 127 or 0x7F, while red is 255 in
    // both colours. The tolerance of 2 takes up blending rounding. The pixel lies on the body,
    // clear of the face that starts at 64, 15.
    EXPECT_TRUE(PixelIs(60, 11, 0xFF7F7F, 2));  // half over white

    Variable::Preference pref;
    // The setting is not handed to the character, so drawing has to find it by itself. It goes by
    // the name: the second character below still draws while it is 0.
    pref.HeroineFace = 0;
    c->SetAlpha(255);
    DrawOne(*c);
    EXPECT_TRUE(PixelIs(60, 11, kWhite));  // the heroine is hidden

    auto other = Build("ch01");
    ASSERT_TRUE(other);
    other->SetPosition(200, other->GetY());
    other->SetAlpha(255);
    DrawOne(*other);
    EXPECT_TRUE(PixelIs(60, 11, kBody));
}

TEST_F(ObjectsDraw, CharacterBuildingNeedsNameSheetAndBody) {
    ObjectsLoader::CharacterMaker maker;
    EXPECT_EQ(maker.Make(nullptr), nullptr);
    auto f = TestCharacter("x");
    AddEntry("Object\\Character\\test.cobj", objfiles::WriteCobj(f));
    std::unique_ptr<ObjectsLoader::CharacterData> data(
        ObjectsLoader::CharacterLoader().Load(files->GetPath(IO::FolderKind::Object) + "Character\\test.cobj"));
    ASSERT_TRUE(data);
    data->name.clear();
    EXPECT_EQ(maker.Make(data.get()), nullptr);
    // The name is put back so that the sheet alone can make the next Make fail.
    data->name = "x";
    data->texturePath = "missing.png";
    // Counted before the attempt, to show that a failed Make leaves no extra board behind.
    const std::size_t before = boards->GetBoards().size();
    EXPECT_EQ(maker.Make(data.get()), nullptr);  // the sheet cannot be loaded
    EXPECT_EQ(boards->GetBoards().size(), before);

    // A body-only file shows only its body; an unknown sheet name has anchor 0.
    AddEntry("Texture\\Character\\plain.png", Sheet(8, 8, {{0, 0, 8, 8, 0xFF0000FF}}));
    objfiles::CobjFile plain;
    plain.name = "plain";
    plain.texturePath = "plain.png";
    plain.body = {0, 0, 8, 8};
    std::unique_ptr<ObjectsLoader::CharacterData> plainData;
    {
        // The bytes die with this block, so the parsed data must hold its own copy of what the
        // maker reads later.
        auto bytes = objfiles::WriteCobj(plain);
        plainData = ObjectsLoader::CharacterLoader::Parse(bytes.data(), bytes.size());
    }
    std::unique_ptr<Parts::Character> c(maker.Make(plainData.get()));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetAnchorX(), 0);
    c->SetPosition(10, c->GetY());
    c->SetAlpha(255);
    DrawOne(*c);
    // With anchor 0 the left edge is x itself: 8 pixels from 10 end at 17.
    EXPECT_TRUE(PixelIs(10, 0, 0x0000FF));
    EXPECT_TRUE(PixelIs(17, 7, 0x0000FF));
    EXPECT_TRUE(PixelIs(18, 7, kWhite));
}

// A 8 x 4 sheet of 2 x 2 cells: four columns, two rows, each cell its own colour.
TEST_F(ObjectsDraw, AnimatorDrawsRowMajorCellsAndFlips) {
    const std::uint32_t cells[8] = {0x110000, 0x220000, 0x330000, 0x440000, 0x005500, 0x006600, 0x007700, 0x008800};
    AddEntry("Texture\\Animation\\grid.png", Png(8, 4, [&](int x, int y) {
                 // Row times four plus column: pixel 5, 3 gives 1 * 4 + 2 = cell 6.
                 std::uint32_t c = cells[(y / 2) * 4 + x / 2];
                 if (x % 2 == 1) c |= 0x0000FF;  // the right column of every cell is marked
                 return 0xFF000000u | c;
             }));
    objfiles::FrmFile f;
    f.image = "grid.png";
    f.sheetWidth = 8;
    f.sheetHeight = 4;
    f.cellWidth = 2;
    f.cellHeight = 2;
    for (int i = 0; i < 8; ++i) f.frames.push_back({100, 0});
    AddEntry("Texture\\Animation\\grid.frm", objfiles::WriteFrm(f));

    // The clock stands still until the test moves it, so frame changes do not depend on how fast
    // the test runs.
    platform::clock::ScopedManualClock clock(0);
    Parts::Animator a;
    ASSERT_TRUE(a.LoadAnimation("grid"));
    ASSERT_NE(a.GetBoard(), nullptr);
    a.SetPosition(300, 200);
    // Frame 5 is the second row, second column: the cell at 2, 2 in the sheet, 0x006600.
    a.SetFrameForTest(5);
    DrawOne(a);
    EXPECT_TRUE(PixelIs(300, 200, 0x006600));
    EXPECT_TRUE(PixelIs(301, 201, 0x0066FF));
    EXPECT_TRUE(PixelIs(302, 200, kWhite));
    a.SetFlipHorizontally(1);
    DrawOne(a);
    // The flip mirrors inside the cell: the marked column moves to the left, and the cell still
    // starts at 300.
    EXPECT_TRUE(PixelIs(300, 200, 0x0066FF));
    EXPECT_TRUE(PixelIs(301, 200, 0x006600));

    // Played once: frames 0, 1, 2, ... back to 0, stopped. A stopped animator still draws.
    a.SetFlipHorizontally(0);
    a.Start(Parts::Animator::Once, 0);
    // One update per 100 ms, up to 800: the eighth passes frame 7, which returns to 0 and ends the
    // run.
    for (int i = 1; i <= 8; ++i) {
        clock.Set(static_cast<platform::clock::Millis>(100 * i));
        a.Update();
    }
    EXPECT_EQ(a.GetFrame(), 0);
    EXPECT_EQ(a.GetPlayMode(), Parts::Animator::Stopped);
    DrawOne(a);
    EXPECT_TRUE(PixelIs(300, 200, 0x110000));

    // A missing sheet: the file still loads, nothing draws.
    f.image = "nothing.png";
    AddEntry("Texture\\Animation\\blind.frm", objfiles::WriteFrm(f));
    Parts::Animator blind;
    EXPECT_TRUE(blind.LoadAnimation("blind"));
    EXPECT_EQ(blind.GetBoard(), nullptr);
}

TEST_F(ObjectsDraw, BoardImageDrawsItsFrameRectangleAtItsPosition) {
    AddEntry("Texture\\Adv\\two.png", Sheet(8, 4, {{0, 0, 4, 4, 0xFF0000FF}, {4, 0, 4, 4, 0xFF00FF00}}));
    Parts::BoardImages b;
    b.LoadImage(files->GetPath(IO::FolderKind::Texture) + "Adv\\two.png");
    ASSERT_NE(b.GetBoard(), nullptr);
    b.AddFrame(0, 0, 4, 4, 0);
    b.AddFrame(4, 0, 4, 4, 0);
    b.SetPosition(100, 50);
    b.SetOffset(3, 1);
    DrawOne(b);
    // Position plus offset is 103, 51, and a 4 x 4 frame ends at 106, 54.
    EXPECT_TRUE(PixelIs(103, 51, 0x0000FF));
    EXPECT_TRUE(PixelIs(106, 54, 0x0000FF));
    EXPECT_TRUE(PixelIs(107, 54, kWhite));
    b.SetFrame(1);
    DrawOne(b);
    EXPECT_TRUE(PixelIs(103, 51, 0x00FF00));
    b.SetFrame(2);  // not below the frame count: nothing
    DrawOne(b);
    EXPECT_TRUE(PixelIs(103, 51, kWhite));
}

TEST_F(ObjectsDraw, ColorBoardCoversTheScreenHeight) {
    Parts::ColorBoard c;
    c.CreateBoard(100);
    ASSERT_NE(c.GetBoard(), nullptr);
    c.SetBlack();
    c.SetPosition(20, 0);
    DrawOne(c);
    EXPECT_TRUE(PixelIs(20, 0, 0x000000));
    // A width of 100 from x 20 ends at 119; row 575 is the last of a 576-pixel screen.
    EXPECT_TRUE(PixelIs(119, 575, 0x000000));
    EXPECT_TRUE(PixelIs(120, 300, kWhite));
    EXPECT_TRUE(PixelIs(19, 300, kWhite));
}
