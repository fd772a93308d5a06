/*
 * Checks how the objects on an ObjectManager's layers are stored as a block of bytes and built
 * again from it. Capture turns the kept layers into sixteen records and Write lays them out; Read
 * parses a block and Apply rebuilds the objects through an IStageLoader. ObjectManager::Serialize
 * runs either half, depending on whether its archive is being written or read. Expected blocks are
 * laid out by hand with Bytes, and FakeStage stands in for the loader and logs its calls. Damaged
 * blocks must throw before the first loader call, so the live screen stays as it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LogicBoards.h"
#include "parts/BoardImages.h"
#include "parts/Character.h"
#include "parts/EventImage.h"
#include "parts/MovieBoard.h"
#include "parts/ObjectManager.h"
#include "parts/ScreenState.h"
#include "parts/StageLoader.h"
#include "platform/archive.h"
#include "platform/clock.h"

using Parts::AnimationParts;
using Parts::BoardImages;
using Parts::Character;
using Parts::EventImage;
using Parts::ObjectManager;
using Parts::ScreenState;

namespace {

// Bytes of a block laid out by hand, with the offset of each field for tests that spoil one.
struct Bytes {
    std::vector<std::uint8_t> data;

    // Low byte first: 2500 is 0x9C4 and becomes C4 09 00 00. The cast to unsigned makes the shifts
    // well defined for negative values, so -1 gives four FF bytes. Returns where the field starts,
    // for a later Put.
    std::size_t I32(std::int32_t v) {
        const std::size_t at = data.size();
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return at;
    }
    std::size_t U8(std::uint8_t v) {
        data.push_back(v);
        return data.size() - 1;
    }
    // Names here are shorter than 255 bytes: a one-byte length.
    std::size_t Str(const std::string& s) {
        // The offset returned is that of the length byte, not of the first letter.
        const std::size_t at = U8(static_cast<std::uint8_t>(s.size()));
        data.insert(data.end(), s.begin(), s.end());
        return at;
    }
    // An empty record is just a zero count, four bytes.
    void Empty(int records) {
        for (int i = 0; i < records; ++i) I32(0);
    }
    // Overwrites four bytes in place and never grows the block, so `at` must come from an earlier
    // I32 or otherwise have four bytes behind it.
    void Put(std::size_t at, std::int32_t v) {
        for (int i = 0; i < 4; ++i) data[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
    }
};

// partLoopDefault sets the loop flag the parts start with, so a test can tell a flag that was
// restored from one that was left alone.
std::unique_ptr<Character> MakeCharacter(const std::string& name, int parts, int partLoopDefault = 0) {
    auto c = std::make_unique<Character>();
    c->SetName(name);
    for (int i = 0; i < parts; ++i) {
        auto part = std::make_unique<AnimationParts>();
        part->SetLoopFlag(partLoopDefault);
        c->AddAnimation(std::move(part));
    }
    return c;
}

// The alpha goes into the board, which is where Capture reads it for a layer 1 image that is not
// fading.
std::unique_ptr<BoardImages> MakeBackground(LogicBoards& boards, const std::string& name, std::uint8_t alpha) {
    auto b = std::make_unique<BoardImages>();
    b->SetName(name);
    b->SetBoard(boards.Make(1024, 576, alpha));
    return b;
}

std::unique_ptr<EventImage> MakeEvent(LogicBoards& boards, const std::string& name, int state) {
    auto e = std::make_unique<EventImage>();
    e->SetName(name);
    e->SetBoard(boards.Make(1024, 576, 0));
    e->SetState(state);
    return e;
}

// Builds small real objects by name, as the set command would, and logs each call. Names in
// `missing` make nothing; a character gets `partsOf[name]` animation parts (2 when not listed),
// each looping by default when `partLoopDefault` says so.
class FakeStage : public Parts::IStageLoader {
public:
    // Keeps only a reference: the boards must outlive the stage.
    explicit FakeStage(LogicBoards& boards) : boards_(boards) {}

    void RestoreBackground(int layer, ObjectManager* manager, int alpha, const std::string& name) override {
        // Logged before the check for missing names, so `calls` also shows requests that made
        // nothing.
        calls.push_back("background " + std::to_string(layer) + " " + std::to_string(alpha) + " " + name);
        if (missing.count(name) != 0) return;
        // The layer is emptied first, so of two backgrounds restored to one layer only the second
        // stays. A missing name returns earlier and leaves the layer untouched.
        manager->ClearLayer(layer);
        // A name without a dot stands for a movie: "op_loop" makes a MovieBoard, "bg.png" an
        // image.
        if (name.find('.') == std::string::npos) {
            auto movie = std::make_unique<Parts::MovieBoard>();
            movie->SetName(name);
            manager->AddObject(layer, std::move(movie));
            return;
        }
        manager->AddObject(layer, MakeBackground(boards_, name, static_cast<std::uint8_t>(alpha)));
    }
    Character* RestoreCharacter(const std::string& name, int layer, int showDelay, ObjectManager* manager,
                                bool keep) override {
        // `keep` is only logged; the character is built the same way either way.
        calls.push_back("character " + std::to_string(layer) + " " + std::to_string(showDelay) + " " + name +
                        (keep ? " keep" : ""));
        return Build(name, layer, showDelay, manager);
    }
    Character* RestoreFace(const std::string& name, int showDelay, ObjectManager* manager) override {
        calls.push_back("face " + std::to_string(showDelay) + " " + name);
        // The call carries no layer, as faces go to layer 17.
        return Build(name, 17, showDelay, manager);
    }
    void RestoreEventGraphic(const std::string& name, int layer, ObjectManager* manager) override {
        calls.push_back("event " + std::to_string(layer) + " " + name);
        if (missing.count(name) != 0) return;
        // Comes back fading in even if it was stored while fully shown. The round trip still
        // compares equal, because an event's state is not part of its entry.
        manager->AddObject(layer, MakeEvent(boards_, name, EventImage::FadingIn));
    }

    std::vector<std::string> calls;
    std::set<std::string> missing;
    std::map<std::string, int> partsOf;
    int partLoopDefault = 0;

private:
    Character* Build(const std::string& name, int layer, int showDelay, ObjectManager* manager) {
        if (missing.count(name) != 0) return nullptr;
        auto it = partsOf.find(name);
        // The manager owns the character from here on; the pointer is only for setting it up and
        // for the caller.
        Character* c =
            manager->AddObject(layer, MakeCharacter(name, it == partsOf.end() ? 2 : it->second, partLoopDefault));
        if (c == nullptr) return nullptr;
        c->Show(showDelay);  // no current manager in these tests: nothing else on the layer fades
        return c;
    }

    LogicBoards& boards_;
};

// The bytes of a whole screen, used to compare two screens or one screen before and after a failed
// load.
std::vector<std::uint8_t> Store(const ObjectManager& manager) {
    platform::Archive out;
    ScreenState::Capture(manager).Write(out);
    return out.TakeBytes();
}

// A screen with something on every kind of kept layer, and things that are not kept.
struct Screen {
    // Declared before the manager, so it is destroyed after it: the objects on the layers go while
    // their boards still exist.
    LogicBoards boards;
    ObjectManager manager;
    // The three pointers only look at objects the manager owns.
    Character* leaving = nullptr;
    Character* girl = nullptr;
    Character* face = nullptr;

    // withMovie: a movie background after the image on layer 1. A loader replaces a background
    // layer's picture, so only one background per layer comes back.
    explicit Screen(bool withMovie = true) {
        manager.AddObject(0, MakeBackground(boards, "bg_海辺.png", 255));
        manager.AddObject(1, MakeBackground(boards, "bg_near.png", 128));
        if (withMovie) {
            auto movie = std::make_unique<Parts::MovieBoard>();
            movie->SetName("op_loop");
            manager.AddObject(1, std::move(movie));
        }

        leaving = manager.AddObject(5, MakeCharacter("girlA", 1));
        leaving->SetState(Character::FadingOut);
        girl = manager.AddObject(5, MakeCharacter("ゆい", 2));
        // Expression 3, next expression 1, timer 2500: three different values, so a swapped field
        // would show in the block.
        girl->SetExpressionState(3, 1, 2500);
        girl->Show(700);
        // The flags are stored as on, loop for each part. This gives the pairs 1, 0 and 0, 1,
        // which tells both the order of parts and the order of flags.
        girl->GetAnimationParts()[0]->SetOnFlag(1);
        girl->GetAnimationParts()[1]->SetLoopFlag(1);

        face = manager.AddObject(17, MakeCharacter("yui_face", 0));
        face->SetExpression(2);
        manager.AddObject(14, MakeEvent(boards, "pro03.png", EventImage::Shown));
        manager.AddObject(15, MakeEvent(boards, "pro11.png", EventImage::FadingOut));
        // Layers that are not kept.
        manager.AddObject(2, MakeBackground(boards, "fx.png", 255));
        manager.AddObject(18, MakeBackground(boards, "button.png", 255));
    }
};

}  // namespace

TEST(ScreenState, StoresTheKeptLayersInRecordOrder) {
    Screen s;
    Bytes b;
    b.I32(1);  // layer 0
    b.Str("bg_海辺.png");
    // Part count. Every entry has one, and it is 0 for a background. Layer 0 stores no alpha after
    // it.
    b.I32(0);
    b.I32(2);  // layer 1: each entry carries its alpha, the movie's too
    b.Str("bg_near.png");
    b.I32(0);
    b.U8(128);
    b.Str("op_loop");
    b.I32(0);
    b.U8(255);
    b.Empty(2);  // layers 3, 4
    b.I32(1);    // layer 5: the character that fades out is left out
    b.Str("ゆい");
    // For a character the part count comes before the other fields, and the pairs it counts come
    // after them.
    b.I32(2);
    b.I32(3);     // expression
    b.I32(700);   // show delay still pending
    b.I32(1);     // next expression
    b.I32(2500);  // timer
    b.I32(1);
    b.I32(0);
    b.I32(0);
    b.I32(1);
    b.Empty(8);  // layers 6..13
    // Layer 17 is written ahead of 14 and 15, and layers 2, 16, 18 and 19 have no record. Above
    // layer 1 the record index is therefore the layer less one, up to layer 13; record 13 is layer
    // 17.
    b.I32(1);    // layer 17
    b.Str("yui_face");
    b.I32(0);
    b.I32(2);
    b.I32(0);
    b.I32(0);
    b.I32(0);
    b.I32(1);  // layer 14
    b.Str("pro03.png");
    b.I32(0);
    b.I32(0);  // layer 15: the picture that fades out is left out
    EXPECT_EQ(Store(s.manager), b.data);

    // Only a background: 16 records, 15 of them empty.
    LogicBoards boards;
    ObjectManager plain;
    plain.AddObject(0, MakeBackground(boards, "bg.png", 255));
    Bytes only;
    only.I32(1);
    only.Str("bg.png");
    only.I32(0);
    only.Empty(15);
    EXPECT_EQ(Store(plain), only.data);
}

TEST(ScreenState, AlphaOfLayerOneFollowsItsFade) {
    LogicBoards boards;
    ObjectManager manager;
    struct Case {
        const char* name;
        int fadeMode;
        std::uint8_t boardAlpha;
        bool board;
        std::uint8_t stored;
    };
    // A fade is stored as its end, not as the alpha of the moment: fading in at 40 gives 255,
    // fading out at 200 gives 0. Without a fade the board's own alpha counts, 77 here, and 0 when
    // there is no board. Unlike a character or an event picture, a background that fades out keeps
    // its entry.
    const Case cases[] = {
        {"in.png", BoardImages::FadingIn, 40, true, 255},   {"out.png", BoardImages::FadingOut, 200, true, 0},
        {"still.png", BoardImages::NoFade, 77, true, 77},   {"none.png", BoardImages::NoFade, 0, false, 0},
    };
    for (const Case& c : cases) {
        auto image = std::make_unique<BoardImages>();
        image->SetName(c.name);
        if (c.board) image->SetBoard(boards.Make(8, 8, c.boardAlpha));
        image->SetFade(c.fadeMode, 0);
        manager.AddObject(1, std::move(image));
    }
    auto other = std::make_unique<Parts::Object>();  // not an image board
    other->SetName("plain");
    manager.AddObject(1, std::move(other));

    const ScreenState state = ScreenState::Capture(manager);
    const auto& entries = state.records[1];
    ASSERT_EQ(entries.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(entries[i].alpha, cases[i].stored) << cases[i].name;
    // An object that is no image board has no alpha to read and is stored as fully opaque.
    EXPECT_EQ(entries[4].alpha, 255);
    EXPECT_EQ(entries[4].name, "plain");
}

TEST(ScreenState, EffectsAndStrangersOnCharacterLayersAreNotKept) {
    struct Effect : Parts::Object {
        bool IsEffect() const override { return true; }
    } effect;
    ObjectManager manager;
    // Show puts the object on the layer without handing it over. It is a local declared before the
    // manager, so it is still there when the manager goes.
    manager.Show(0, effect);
    manager.AddObject(7, std::make_unique<Parts::Object>());  // a stranger
    // A character where a background stands keeps its part count but no character fields.
    manager.AddObject(14, MakeCharacter("odd", 3));

    const ScreenState state = ScreenState::Capture(manager);
    EXPECT_TRUE(state.records[0].empty());
    // Record 6 is layer 7, since layer 2 has no record.
    EXPECT_TRUE(state.records[6].empty());
    ASSERT_EQ(state.records[14].size(), 1u);
    EXPECT_EQ(state.records[14][0].partCount, 3);
    EXPECT_TRUE(state.records[14][0].parts.empty());

    platform::Archive out;
    state.Write(out);
    platform::Archive in(out.TakeBytes());
    // The entry claims 3 parts but no pairs are written for this layer, so Read must not expect
    // any. If it did, it would run past the entry and the two states would differ.
    EXPECT_EQ(ScreenState::Read(in), state);
    EXPECT_EQ(in.BytesLeft(), 0u);
}

TEST(ScreenState, RoundTripThroughTheStageLoader) {
    platform::clock::ScopedManualClock clock(5000);
    // No movie here: FakeStage clears layer 1 before each background, so the movie would push out
    // the image and the screens could not match.
    Screen s(false);
    const ScreenState before = ScreenState::Capture(s.manager);
    platform::Archive out;
    FakeStage unused(s.boards);
    // A fresh archive is written to; the one made from bytes below is read. The same call serves
    // both ways.
    s.manager.Serialize(out, unused);
    EXPECT_TRUE(unused.calls.empty());  // storing rebuilds nothing

    clock.Set(9000);
    ObjectManager restored;
    FakeStage stage(s.boards);
    // Without this the stage would build 2 parts for the face, and its captured part count would
    // be 2 instead of 0.
    stage.partsOf = {{"yui_face", 0}};  // as its object file would build it
    platform::Archive in(out.TakeBytes());
    restored.Serialize(in, stage);
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(ScreenState::Capture(restored), before);
    EXPECT_EQ(Store(restored), Store(s.manager));
    // Calls come in record order, so the face on layer 17 precedes the event on 14. Layer 0 stores
    // no alpha and is restored with 255. Objects that were fading out never reach the loader.
    EXPECT_EQ(stage.calls, (std::vector<std::string>{
                               "background 0 255 bg_海辺.png",
                               "background 1 128 bg_near.png",
                               "character 5 700 ゆい keep",
                               "face 0 yui_face",
                               "event 14 pro03.png",
                           }));

    // The restored character waits its delay again and its timer runs in full from now.
    auto* girl = dynamic_cast<Character*>(restored.FindObject(5, "ゆい"));
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(girl->GetState(), Character::WaitingToShow);
    // The time of loading, not of saving at 5000: how much of the 2500 had already run is not
    // kept.
    EXPECT_EQ(girl->GetTimerStart(), 9000u);
    auto* face = dynamic_cast<Character*>(restored.FindObject(17, "yui_face"));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetTimerStart(), 0u);  // no timer: no start
}

TEST(ScreenState, ApplyPairsPartsAndDropsWhatCannotBeBuilt) {
    LogicBoards boards;
    ScreenState state;
    ScreenState::Entry gone;
    gone.name = "gone.png";
    state.records[0].push_back(gone);
    auto character = [](const std::string& name, int pairs) {
        ScreenState::Entry e;
        e.name = name;
        // On, not looping: the opposite of how FakeStage builds its parts below, so a restored
        // pair changes both flags.
        for (int i = 0; i < pairs; ++i) e.parts.push_back({1, 0});
        e.partCount = pairs;
        e.expression = 4;
        return e;
    };
    // Record 2 is layer 3. The entry that cannot be built comes first, to show that the ones after
    // it are still restored with their own fields.
    state.records[2].push_back(character("missing", 2));  // layer 3
    state.records[2].push_back(character("three", 3));    // built with 2 parts: the third pair is dropped
    state.records[2].push_back(character("one", 1));      // built with 2 parts: the second keeps its default

    FakeStage stage(boards);
    stage.missing = {"gone.png", "missing"};
    stage.partLoopDefault = 1;
    ObjectManager manager;
    state.Apply(manager, stage);

    ASSERT_EQ(manager.CountOnLayer(3), 2u);
    EXPECT_EQ(manager.CountOnLayer(0), 0u);
    auto* three = dynamic_cast<Character*>(manager.FindObject(3, "three"));
    auto* one = dynamic_cast<Character*>(manager.FindObject(3, "one"));
    ASSERT_TRUE(three && one);
    ASSERT_EQ(three->GetAnimationParts().size(), 2u);
    for (const auto& part : three->GetAnimationParts()) {
        EXPECT_EQ(part->GetOnFlag(), 1);
        EXPECT_EQ(part->GetLoopFlag(), 0);
    }
    EXPECT_EQ(three->GetExpression(), 4);
    EXPECT_EQ(one->GetAnimationParts()[0]->GetOnFlag(), 1);
    EXPECT_EQ(one->GetAnimationParts()[0]->GetLoopFlag(), 0);
    // No pair reached this part, so it keeps what it was built with: off, and looping through
    // partLoopDefault.
    EXPECT_EQ(one->GetAnimationParts()[1]->GetOnFlag(), 0);
    EXPECT_EQ(one->GetAnimationParts()[1]->GetLoopFlag(), 1);
}

TEST(ScreenState, LoadingClearsUnkeptLayersButLeavesEffects) {
    struct Effect : Parts::Object {
        bool IsEffect() const override { return true; }
    } low, high;
    int deleted = 0;
    struct Counted : Parts::Object {
        int* count;
        explicit Counted(int* c) : count(c) {}
        ~Counted() override { ++*count; }
    };
    LogicBoards boards;
    ObjectManager manager;
    manager.Show(2, low);
    manager.Show(16, high);
    // Layers 2, 16, 18 and 19 are never stored, 0 and 5 are. Loading has to empty both kinds, or
    // objects of the old screen would stay among the new ones.
    for (int layer : {2, 16, 18, 19, 0, 5}) manager.AddObject(layer, std::make_unique<Counted>(&deleted));

    Bytes b;
    // Sixteen zero counts make a valid block of an empty screen.
    b.Empty(ScreenState::RecordCount);
    FakeStage stage(boards);
    platform::Archive in(b.data);
    manager.Serialize(in, stage);

    // Only the owned objects are deleted. The two effects are locals, so they may be taken off
    // their layers but never freed by the manager.
    EXPECT_EQ(deleted, 6);
    for (int layer = 0; layer < ObjectManager::LayerCount; ++layer) EXPECT_EQ(manager.CountOnLayer(layer), 0u) << layer;
    EXPECT_TRUE(stage.calls.empty());
    EXPECT_FALSE(manager.StandsOnAnyLayer(&low));
    EXPECT_FALSE(manager.StandsOnAnyLayer(&high));
}

TEST(ScreenState, EveryCutOfABlockThrowsAndChangesNothing) {
    Screen saved;
    const std::vector<std::uint8_t> block = Store(saved.manager);
    Screen live;
    // A copy of the pointers. Both screens hold the same things, so the bytes alone could not tell
    // an untouched layer from one rebuilt with equal objects; the addresses can.
    const std::vector<Parts::Object*> layer5 = live.manager.GetLayer(5);
    const std::vector<std::uint8_t> liveBytes = Store(live.manager);
    FakeStage stage(live.boards);
    // Runs up to one byte short of the whole block, as the full size would load. No call may reach
    // the stage even then, so the block has to be read to its end before the first object is
    // rebuilt.
    for (std::size_t size = 0; size < block.size(); ++size) {
        platform::Archive in(block.data(), size);
        EXPECT_THROW(live.manager.Serialize(in, stage), platform::EndOfData) << size;
    }
    EXPECT_TRUE(stage.calls.empty());
    EXPECT_EQ(live.manager.GetLayer(5), layer5);
    EXPECT_EQ(Store(live.manager), liveBytes);
}

TEST(ScreenState, SpoiledCountsAndLengthsThrowAndChangeNothing) {
    Bytes b;
    const std::size_t firstCount = b.I32(1);
    const std::size_t nameLength = b.Str("bg.png");
    b.I32(0);
    b.Empty(4);  // layers 1, 3, 4, 5 (layer 1 has no entries to read an alpha for)
    const std::size_t characterCount = b.I32(1);  // layer 6
    b.Str("c");
    const std::size_t partCount = b.I32(1);
    // Expression, show delay, next expression and timer, followed by the one pair 1, 1.
    for (int i = 0; i < 4; ++i) b.I32(0);
    b.I32(1);
    b.I32(1);
    b.Empty(10);  // layers 7..13, 17, 14, 15
    {
        // The block is first read unspoiled, so the failures below come from the changed field and
        // not from a slip in the layout.
        platform::Archive good(b.data);
        const ScreenState read = ScreenState::Read(good);
        EXPECT_EQ(read.records[5].at(0).parts, (std::vector<ScreenState::AnimationFlags>{{1, 1}}));
        EXPECT_EQ(good.BytesLeft(), 0u);
    }

    struct Spoil {
        const char* what;
        std::size_t at;
        std::int32_t value;
        bool formatError;  // else end of data
    };
    // A negative count is a format error; one that asks for more than is there ends the data. With
    // firstCount 2 the second entry eats five zero bytes, and layer 4's count is then read as
    // 0x01000000. With partCount 2 the extra pair takes eight bytes, so the last two records are
    // short. A part count of 0x10000000 at eight bytes a pair comes to 0x80000000, more than a
    // signed 32-bit size can hold.
    const Spoil spoils[] = {
        {"negative count", firstCount, -1, true},
        {"count past the end", firstCount, 0x7FFFFFFF, false},
        {"one entry too many", firstCount, 2, false},
        {"negative character count", characterCount, -5, true},
        {"negative part count", partCount, -1, true},
        {"part count past the end", partCount, 0x10000000, false},
        {"one pair too many", partCount, 2, false},
    };
    LogicBoards boards;
    ObjectManager manager;
    // Named differently from the background in the block, so a load that got through would change
    // the stored bytes.
    manager.AddObject(0, MakeBackground(boards, "live.png", 255));
    const std::vector<std::uint8_t> liveBytes = Store(manager);
    FakeStage stage(boards);
    for (const Spoil& s : spoils) {
        // A new copy for each case, so the damage does not add up.
        Bytes spoiled = b;
        spoiled.Put(s.at, s.value);
        platform::Archive in(spoiled.data);
        if (s.formatError) {
            EXPECT_THROW(manager.Serialize(in, stage), platform::ArchiveFormatError) << s.what;
        } else {
            EXPECT_THROW(manager.Serialize(in, stage), platform::EndOfData) << s.what;
        }
    }
    // A name longer than the bytes left, and a negative part count where no pairs follow.
    Bytes longName = b;
    // 0xFE is 254, still a one-byte length, while only 100 bytes follow it.
    longName.data[nameLength] = 0xFE;
    platform::Archive in(longName.data);
    EXPECT_THROW(manager.Serialize(in, stage), platform::EndOfData);
    Bytes negativeOnBackground = b;
    // One length byte and the six letters of "bg.png" make 7, so this is the background's part
    // count. It must be rejected although a background has no pairs to read.
    negativeOnBackground.Put(nameLength + 7, -1);
    platform::Archive in2(negativeOnBackground.data);
    EXPECT_THROW(manager.Serialize(in2, stage), platform::ArchiveFormatError);

    EXPECT_TRUE(stage.calls.empty());
    EXPECT_EQ(Store(manager), liveBytes);
}
