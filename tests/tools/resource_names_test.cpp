// The names of files the engine's own screens ask for, and the names the demo story's scripts
// give, against the packed demo game: every picture, sheet, frame file, character object, sound,
// movie and script is there, and the pictures shown over the whole screen cover it exactly. A
// failure names the missing file and who asks for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "conductor/ClickState.h"
#include "conductor/ScenarioExecutor.h"
#include "conductor/FlowCommands.h"
#include "conductor/SelectState.h"
#include "conductor/StageCommands.h"
#include "constants/StillHotspotTable.h"
#include "constants/SystemSounds.h"
#include "control/MessageBoxDialog.h"
#include "control/TextEdit.h"
#include "control/TipsBox.h"
#include "control/VolumeSlider.h"
#include "effect/ClickSystemEffect.h"
#include "effect/GlitterFlower.h"
#include "effect/ScreenTransitions.h"
#include "input/MouseDecorater.h"
#include "io/FileManager.h"
#include "objects_loader/CharacterData.h"
#include "objects_loader/CharacterLoader.h"
#include "objects_loader/CharacterMaker.h"
#include "parts/Animator.h"
#include "parts/Indicators.h"
#include "parts/ObjectManager.h"
#include "parts/Place.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "scenario/BlockSearcher.h"
#include "scenario/Element.h"
#include "scenario/ElementParser.h"
#include "scenario/ScenarioParser.h"
#include "scenes/settings/ConfigScene.h"
#include "scenes/story/EventGraphicScene.h"
#include "scenes/extras/EventGraphicSpecialScene.h"
#include "scenes/opening/FictionScene.h"
#include "scenes/GameStateWiring.h"
#include "scenes/saveload/LoadScene.h"
#include "scenes/opening/LogoScene.h"
#include "scenes/opening/NameEntryScene.h"
#include "scenes/saveload/PlayDataParts.h"
#include "scenes/saveload/SaveScene.h"
#include "scenes/extras/SpecialGraphicScene.h"
#include "scenes/extras/SpecialInfoScene.h"
#include "scenes/extras/SpecialMenuScene.h"
#include "scenes/story/StoryCommands.h"
#include "scenes/opening/TitleScene.h"
#include "scenes/extras/WordsScene.h"
#include "effect/EffectCatalogue.h"
#include "support/demo_game.h"
#include "textbox/MobilePhoneTextBox.h"
#include "textbox/TextBoxOrnamental.h"
#include "textbox/WindowParts.h"
#include "tips/TipsManager.h"
#include "variable/SubScenarioTable.h"

namespace {

using Audio::SoundManager;

// Script and resource names are held in code page 932, while failure messages are printed as
// UTF-8. A name that can't be converted comes back unchanged, so the message still shows something
// of it.
std::string Readable(const std::string& cp932) { return platform::mbcs::ToUtf8(cp932).value_or(cp932); }

// The base fixture supplies files, which gives the engine's folder paths, and archives, which
// reads the packed entries. The helpers below build a full path first and then hand it to one of
// the Expect methods. Each of those takes who, so that a failure names the screen or script line
// that asks for the file.
class ResourceNames : public testsupport::DemoGameTest<> {
protected:
    // The name is appended as it stands, so it may hold sub-folders written with backslashes and
    // must bring its own extension.
    std::string Texture(const std::string& name) const { return files->GetPath(IO::FolderKind::Texture) + name; }
    std::string Object(const std::string& name) const { return files->GetPath(IO::FolderKind::Object) + name; }
    // Unlike Texture and Object, this adds the extension itself, so callers pass a bare sound
    // name. The channel indexes kChannelFolders without a range check; callers pass the Bgm, Se or
    // Voice constants.
    std::string Sound(int channel, const std::string& name) const {
        return files->GetPath(IO::FolderKind::Sound) + SoundManager::kChannelFolders[channel] + name + ".ogg";
    }

    // A full path of the engine: an archive entry, or a movie beside the archives.
    void ExpectFile(const std::string& path, const std::string& who) const {
        // An entry that is found but holds no bytes fails as well, since an empty picture or sound
        // is of no more use than a missing one.
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(archives->ReadFile(path, bytes) && !bytes.empty()) << who << " names " << Readable(path);
    }
    // A picture the stage shows full screen: it covers the 1024 x 576 screen exactly.
    void ExpectScreenPicture(const std::string& path, const std::string& who) const {
        std::vector<std::uint8_t> bytes;
        // A file that can't be read is reported once and the method ends, since there are no bytes
        // to take a size from.
        if (!archives->ReadFile(path, bytes)) {
            ADD_FAILURE() << who << " names " << Readable(path);
            return;
        }
        // The size comes from the picture's own bytes, not from its name or from the table that
        // lists it.
        const std::optional<platform::image::Info> info = platform::image::GetInfo(bytes.data(), bytes.size());
        // ASSERT leaves only this helper, so the caller's loop goes on to the next picture. It
        // also keeps an empty info from being dereferenced in the two lines below.
        ASSERT_TRUE(info) << who << ": " << Readable(path) << " is no picture";
        // Both sides must match exactly: a picture of 1024 x 575 fails just as one of 1280 x 720
        // does.
        EXPECT_EQ(info->width, 1024) << who << ": " << Readable(path);
        EXPECT_EQ(info->height, 576) << who << ": " << Readable(path);
    }
    // Takes the name without an extension. Movies are looked up as plain files on the disk under
    // the game folder, not through archives, which is why the name is turned into UTF-8 before it
    // becomes part of a path.
    void ExpectMovie(const std::string& name, const std::string& who) const {
        const std::filesystem::path path =
            std::filesystem::path(HLC_GAME_DIR) / "Resource" / "Movie" / (Readable(name) + ".dat");
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << who << " names the movie " << path;
    }
    // A frame file and the sheet it names.
    void ExpectAnimation(const std::string& name, const std::string& who) {
        Parts::Animator animator;
        std::string image;
        // ReadFrameFile gives two answers: whether the frame file could be read, and in image the
        // sheet it names.
        EXPECT_TRUE(animator.ReadFrameFile(name, image)) << who << " names the frame file " << Readable(name);
        // The sheet's name is used as a full path, without Texture in front. If image stays empty
        // there is no sheet to look for, so a frame file that could not be read doesn't bring a
        // second, misleading failure about an empty path.
        if (!image.empty()) ExpectFile(image, who + " (frame file " + Readable(name) + ")");
    }
    // A character object file and the sheet its pieces are cut from.
    void ExpectCharacter(const std::string& path, const std::string& who) {
        // Load hands over a raw pointer; the unique_ptr takes ownership and frees the data when
        // the helper ends.
        std::unique_ptr<ObjectsLoader::CharacterData> data(ObjectsLoader::CharacterLoader().Load(path));
        // EXPECT records the failure but doesn't leave the method, so the null check on the next
        // line is still needed before texturePath is read.
        EXPECT_TRUE(data) << who << " names " << Readable(path);
        if (!data) return;
        // Only the file name of texturePath counts; any folder in it is dropped and the sheet is
        // looked for under Character. This holds for objects from the Face folder too, which go
        // through this same helper.
        ExpectFile(Texture("Character\\" + ObjectsLoader::CharacterMaker::FileNameOf(data->texturePath)),
                   who + " (character " + Readable(path) + ")");
    }
};

// The fixed pictures stand in one table; numbered series, such as cursor files and bell frames,
// follow in loops over the counts their own classes declare. Adding a file to such a series is
// therefore covered without a change here, while a new single picture needs a row in the table.
TEST_F(ResourceNames, TheScreensPicturesAreThere) {
    const struct {
        // A full path. Constants that hold only a name go through Texture, while functions such as
        // SheetPath and MaskPath are used as they are, because they already return the whole path.
        std::string path;
        const char* who;
        bool fullScreen;  // shown over the whole screen
    } pictures[] = {
        {Texture(std::string(Scenes::TitleScene::Folder) + Scenes::TitleScene::Sheet), "the title screen", false},
        {Texture(std::string(Scenes::TitleScene::Folder) + Scenes::TitleScene::Background), "the title screen", true},
        {Texture(std::string(Scenes::ConfigScene::Folder) + Scenes::ConfigScene::Background), "the settings screen", true},
        {Texture(std::string(Scenes::ConfigScene::Folder) + Scenes::ConfigScene::PartsSheet), "the settings screen", false},
        {Texture(std::string(Scenes::ConfigScene::Folder) + Scenes::ConfigScene::FrameSheet), "the settings screen", false},
        {Texture(Scenes::NameEntryScene::FormSheet), "the name entry screen", false},
        {Texture(Scenes::NameEntryScene::ProfileSheet), "the name entry screen", false},
        {Texture(Scenes::NameEntryScene::Backdrop), "the name entry screen", true},
        {Texture(Scenes::FictionScene::ImageFile), "the fiction notice", true},
        {Texture(Scenes::SaveScene::Background), "the save screen", true},
        {Texture(Scenes::LoadScene::Background), "the load screen", true},
        {Texture(Scenes::PlayDataParts::SheetName), "the save and load slots", false},
        {Parts::WindowParts::AdvSheet(), "the message windows", false},
        {Parts::WindowParts::AdvPanelSheet(), "the monologue window", false},
        {Texture(Parts::MobilePhoneTextBox::PhoneSheet), "the phone window", false},
        {Texture(Parts::TextBoxOrnamental::IconSheet), "the click-wait icon", false},
        {Texture(Parts::IndicatorIcon::Sheet), "the auto and skip indicators", false},
        {Texture(Parts::Place::SHEET), "the place banner", false},
        {Texture(Parts::TipsBox::SHEET), "the glossary popup", false},
        {Texture(Parts::MessageBoxDialog::SHEET), "the yes/no box", false},
        {Texture(Control::TextEdit::FRAME_SHEET), "the name field", false},
        {Texture(Control::VolumeSlider::SHEET), "the volume slider", false},
        {Scenario::SelectState::SheetPath(), "the choice bars", false},
        {Texture(Scenario::ClickState::kSheet), "the touch scene's decline button", false},
        {Effect::ScreenExchangeEffect::CoverPath(), "the screen-exchange transition", true},
        {Effect::ScreenExchangeEffect::MaskPath(), "the screen-exchange transition", true},
        {Effect::LeftFadeOutExchangeEffect::DarkPath(), "the left wipe", true},
        {Effect::ClickSystemEffect::RingPath(), "the click marker", false},
        {Effect::ClickSystemEffect::CaptionPath(), "the click marker", false},
        {Texture(std::string(Scenes::SpecialMenuScene::Folder) + Scenes::SpecialMenuScene::Sheet), "the extras menu", false},
        {Texture(std::string(Scenes::SpecialMenuScene::Folder) + Scenes::SpecialMenuScene::Background), "the extras menu", true},
        {Scenes::SpecialGraphicScene::SheetPath(), "the CG gallery", false},
        {Texture(std::string(Scenes::SpecialGraphicScene::Folder) + Scenes::SpecialGraphicScene::Background), "the CG gallery", true},
        {Texture(std::string(Scenes::SpecialInfoScene::Folder) + Scenes::SpecialInfoScene::Sheet), "the information page", false},
        {Texture(std::string(Scenes::SpecialInfoScene::Folder) + Scenes::SpecialInfoScene::Background), "the information page", true},
        {Scenes::WordsScene::SheetPath(), "the glossary screen", false},
        {Texture(std::string(Scenes::WordsScene::Folder) + Scenes::WordsScene::Background), "the glossary screen", true},
    };
    // Full-screen rows get the size check on top of the presence check. The others are sheets or
    // parts of a screen, whose size is not tested.
    for (const auto& p : pictures) {
        if (p.fullScreen) ExpectScreenPicture(p.path, p.who);
        else ExpectFile(p.path, p.who);
    }
    // CursorFiles is indexed up to CursorCount, so the two must be kept in step when a cursor is
    // added or removed.
    for (int i = 0; i < Input::MouseDecorater::CursorCount; ++i)
        ExpectFile(Texture(std::string(Input::MouseDecorater::CursorFolder) + Input::MouseDecorater::CursorFiles[i]),
                   "the cursor");
    // BellImagePath builds the path from the frame number, so a gap in the numbering shows up here
    // as a missing file.
    for (int i = 0; i < Scenario::SelectState::kBellFrameCount; ++i)
        ExpectFile(Scenario::SelectState::BellImagePath(i), "the choice bell");
    for (int i = 0; i < Effect::GlitterFlower::SheetCount; ++i)
        ExpectFile(Effect::GlitterFlower::SheetPath(i), "the sparkle burst");
    // These names stand for frame files, so each one is checked together with the sheet it refers
    // to.
    for (const char* name : Parts::TextBoxOrnamental::AnimationNames) ExpectAnimation(name, "the click-wait ornament");
    ExpectFile(Texture(Scenes::EventGraphicScene::ExitSheet), "the event still screen");
    ExpectFile(Texture(Scenes::EventGraphicSpecialScene::Sheet), "the still viewer");
    // The table's rows hold the bare image name; folder and extension come from the scene's
    // constants. Every still is shown over the whole screen, so each must also have the exact
    // size.
    for (int i = 0; i < Constants::StillHotspotTable::kCount; ++i)
        ExpectScreenPicture(Texture(std::string(Scenes::EventGraphicScene::StillFolder) +
                                    Constants::StillHotspotTable::Row(i)->image +
                                    Scenes::EventGraphicScene::StillExtension),
                            "the event still screen");
}

// Goes through sounds, then movies, then the script that starts the story. For that script only
// its presence is tested here; what its commands name is followed up by the StoryScripts tests
// below.
TEST_F(ResourceNames, TheScreensSoundsMoviesAndFirstScriptAreThere) {
    const int se = SoundManager::Se;
    const struct {
        std::string path;
        const char* who;
    } sounds[] = {
        {Sound(SoundManager::Bgm, Scenes::TitleScene::Music), "the title screen"},
        {Sound(SoundManager::Bgm, Scenes::NameEntryScene::TitleMusic), "the name entry screen"},
        {Sound(se, Constants::SE_001), "the save and load pages"},
        {Sound(se, Constants::SE_002), "the settings screen's options"},
        {Sound(se, Constants::SE_003), "the common click"},
        {Sound(se, Constants::SE_004), "the glossary popup"},
        {Sound(se, Constants::SE_005), "the name entry screen"},
        {Sound(se, Constants::SE_006), "the name entry screen"},
        {Sound(se, Constants::SE_013), "the Skinship notice"},
        {Sound(se, Constants::SE_017), "a save into a slot"},
        {Sound(se, Constants::SE_019), "the screen-exchange transition"},
        {Sound(se, Constants::SE_WJ_246), "the title menu"},
        {Sound(se, Constants::SE_021), "an extras section"},
        {Sound(se, Parts::MessageBoxDialog::OPEN_SOUND), "the yes/no box"},
        {Sound(se, Parts::MessageBoxDialog::YES_SOUND), "the yes/no box"},
        {Sound(se, Parts::MessageBoxDialog::NO_SOUND), "the yes/no box"},
        {Sound(se, Parts::TipsBox::CLOSE_SOUND), "the glossary popup"},
        {Sound(se, Scenario::SelectState::kBellSound), "the choices"},
        {Sound(se, Scenario::SelectState::kClickSound), "the choices"},
        {Sound(se, Scenario::ClickState::kTouchSound), "the touch scene"},
        {Sound(se, Scenario::ClickState::kDeclineSound), "the touch scene"},
    };
    // The paths already hold the channel folder and the extension, so the plain file check is
    // enough.
    for (const auto& s : sounds) ExpectFile(s.path, s.who);
    // Every pairing of list and speaker must have its own voice file. With 2 lists and 3 speakers,
    // for example, six ids would be looked up.
    for (int list = 0; list < Scenes::TitleScene::CallListCount; ++list)
        for (int speaker = 0; speaker < Scenes::TitleScene::SpeakerCount; ++speaker)
            ExpectFile(Sound(SoundManager::Voice, Scenes::TitleScene::CallId(list, speaker)), "the title calls");
    // Row is dereferenced without a null check, which relies on every index below kCount having a
    // row.
    for (int i = 0; i < Constants::StillHotspotTable::kCount; ++i) {
        const Constants::StillRow& row = *Constants::StillHotspotTable::Row(i);
        // Each hotspot names a voice. A still without hotspots runs this loop zero times and adds
        // no check.
        for (int k = 0; k < row.HotspotCount(); ++k)
            ExpectFile(Sound(SoundManager::Voice, row.hotspots[k].voice), "the event stills' hotspots");
    }

    // MovieFile carries an extension of four characters, dot included, and ExpectMovie adds its
    // own, so the last four are cut off first: a name of 8 characters keeps its first 4. The two
    // movies below are declared without an extension and pass straight through.
    ExpectMovie(std::string(Scenes::LogoScene::MovieFile).substr(0, std::string(Scenes::LogoScene::MovieFile).size() - 4),
                "the logo screen");
    ExpectMovie(Scenes::FictionScene::NextMovie, "the fiction notice");
    ExpectMovie(Scenes::TitleScene::AttractMovie, "the title screen");

    std::vector<std::string> lines;
    // A script that can be read but has no lines fails too, as the story would have nothing to
    // run.
    EXPECT_TRUE(Scenes::GameStateWiring::ReadScriptLines(Scenes::NameEntryScene::FirstScript, lines) && !lines.empty())
        << "the name entry screen starts " << Scenes::NameEntryScene::FirstScript;
}

// Every script the first one reaches, and the demo's showcase scripts: each command names a file
// that is there, a block its script holds, and a keyword, layer, expression, glossary word,
// place or ending the engine knows.
class StoryScripts : public ResourceNames {
protected:
    // One parsed script. The name is kept beside the elements because a jump without a file, and
    // every case, refers back to the script it stands in. The elements are owned here and are
    // freed with the struct.
    struct Script {
        std::string name;
        std::vector<std::unique_ptr<Scenario::Element>> elements;
    };

    // Returns false, with script untouched, if the lines can't be read. Elements are added to the
    // end of the list, so the caller passes a fresh Script, as Walk does.
    bool Read(const std::string& name, Script& script) const {
        std::vector<std::string> lines;
        if (!Scenes::GameStateWiring::ReadScriptLines(name, lines)) return false;
        script.name = name;
        Scenario::ElementParser parser;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // A copy, because StripComment changes the line in place.
            std::string line = lines[i];
            Scenario::ScenarioParser::StripComment(line);
            // One line may yield no element or several, so the count before parsing marks where
            // the new ones begin. If 5 elements are there and the line adds 2, those at 5 and 6
            // get this line's index.
            const std::size_t first = script.elements.size();
            parser.ParseLine(line, script.elements);
            // The index counts from zero; Check adds one when it prints the position.
            for (std::size_t k = first; k < script.elements.size(); ++k)
                script.elements[k]->line = static_cast<std::int32_t>(i);
        }
        return true;
    }

    // Looks the block up by script name rather than in parsed elements, so a jump's target can be
    // checked before Walk has reached that script. Only the yes or no answer is used; the line
    // passed to the search is discarded.
    static bool HasBlock(const std::string& script, const std::string& block) {
        int line = 0;
        return Scenario::BlockSearcher().Search(script, block, "block", 0, line);
    }

    // Checks one command; names the scripts it jumps to in next.
    void Check(const Script& script, const Scenario::Element& e, std::vector<std::string>& next) {
        // Gives, for an element at index 10 of demo_text, a text such as "demo_text:11 <set>",
        // which is the line number an editor shows.
        const std::string where = Readable(script.name) + ":" + std::to_string(e.line + 1) + " <" + Readable(e.name) + ">";
        // The checks below treat an empty value as an attribute that was not given.
        auto attribute = [&](const char* key) { return e.GetAttribute(key); };
        if (e.name == "set") {
            const std::string object = attribute("object");
            // The layer decides which folder the object belongs to and what kind of file it is, so
            // it has to be known before anything else is tested.
            const int layer = Parts::ObjectManager::GetLayerIndex(attribute("position"));
            // TopLayer is the answer taken here for an unknown name. The ASSERT leaves Check at
            // once, because a wrong layer would send the object to the wrong folder and cause a
            // second, false failure. Walk then carries on with the next command.
            ASSERT_NE(layer, Parts::ObjectManager::TopLayer) << where << ": no such layer";
            // The lowest two layers take a picture or a movie, told apart by a dot in the name:
            // "room.png" is looked up as a background picture, "room" as the movie room.dat.
            if (layer <= 1) {
                if (object.find('.') != std::string::npos) ExpectScreenPicture(Texture("Background\\" + object), where);
                else ExpectMovie(object, where);
            } else if (layer >= 3 && layer <= 13) {
                // Characters are named without an extension. The helper goes on to the sheet, so
                // one set command can prove two files.
                ExpectCharacter(Object("Character\\" + object + ".cobj"), where);
            } else if (layer == 14 || layer == 15) {
                // Event pictures are named with their extension and fill the screen. Layers not
                // listed in this chain, such as 2 and 16, get no file check.
                ExpectScreenPicture(Texture("Event\\" + object), where);
            } else if (layer == 17) {
                ExpectCharacter(Object("Face\\" + object + ".cobj"), where);
            }
            // The expression is optional for a set and is tested only if it is given; facechange
            // below has no such condition, so there an empty type goes through the lookup as well.
            if (!attribute("type").empty()) {
                EXPECT_GE(Scenario::ExpressionIndex(attribute("type")), 0) << where;
            }
        } else if (e.name == "facechange") {
            // A negative index means that the expression is unknown.
            EXPECT_GE(Scenario::ExpressionIndex(attribute("type")), 0) << where;
        } else if (e.name == "clear" || e.name == "move") {
            // The two commands use different keys out of these three, so one that is absent is
            // passed over instead of being reported.
            for (const char* key : {"position", "source", "destination"}) {
                if (attribute(key).empty()) continue;
                EXPECT_NE(Parts::ObjectManager::GetLayerIndex(attribute(key)), Parts::ObjectManager::TopLayer)
                    << where << ": no such layer";
            }
        } else if (e.name == "bgm" && !attribute("name").empty()) {
            // A bgm without a name doesn't enter this branch and matches no later one, so it
            // passes unchecked.
            ExpectFile(Sound(SoundManager::Bgm, attribute("name")), where);
        } else if (e.name == "se") {
            // The name is required here, as it is for voice: an empty one would ask for a file
            // called just ".ogg".
            ExpectFile(Sound(SoundManager::Se, attribute("name")), where);
        } else if (e.name == "voice") {
            ExpectFile(Sound(SoundManager::Voice, attribute("name")), where);
        } else if (e.name == "movie") {
            ExpectMovie(attribute("file"), where);
        } else if (e.name == "eventgraphic") {
            EXPECT_GE(Scenario::EventGraphicIndex(attribute("name")), 0) << where;
        } else if (e.name == "tips") {
            // A glossary word is matched by its id, exactly as spelled.
            const std::vector<std::string> ids = Tips::TipsManager::Ids();
            EXPECT_NE(std::find(ids.begin(), ids.end(), attribute("name")), ids.end()) << where << ": no such word";
        } else if (e.name == "effect") {
            const std::string name = attribute("name");
            // The name may belong to either of two groups. A transition has an index other than
            // kTransitionCount, and any other effect has a class name; only a name that is in
            // neither group fails.
            EXPECT_TRUE(Scenario::EffectStrategy::TransitionIndex(name) != Scenario::EffectStrategy::kTransitionCount ||
                        !Scenario::EffectStrategy::EffectClassOf(name).empty())
                << where << ": no such effect";
        } else if (e.name == "ending") {
            EXPECT_GE(Scenario::EndingStrategy::EndingIndex(attribute("name")), 0) << where;
        } else if (e.name == "map") {
            EXPECT_GE(Scenario::MapStrategy::PlaceIndex(attribute("target")), 0) << where;
        } else if (e.name == "value") {
            // Unlocking a sub-scenario shows its banner.
            for (const Variable::SubScenario& row : Variable::SubScenarioTable())
                if (row.kind == 1 && attribute("name") == row.flag)
                    ExpectFile(Texture(std::string("Adv\\") + row.banner + ".png"), where + " (unlock banner)");
        } else if (e.name == "case") {
            // A case stays within its own script, so the block is looked up there and nothing is
            // added to next: Walk checks that script from top to bottom anyway.
            EXPECT_TRUE(HasBlock(script.name, attribute("block"))) << where << ": no block " << Readable(attribute("block"));
        } else if (e.name == "jump") {
            // Without a file the jump stays in the current script, and the block below is then
            // searched for in that one.
            const std::string file = attribute("file").empty() ? script.name : attribute("file");
            std::vector<std::string> lines;
            EXPECT_TRUE(Scenes::GameStateWiring::ReadScriptLines(file, lines)) << where << ": no script " << Readable(file);
            // The block is optional; a jump that gives only a file needs no more than the script
            // itself.
            if (!attribute("block").empty()) {
                EXPECT_TRUE(HasBlock(file, attribute("block"))) << where << ": no block " << Readable(attribute("block"));
            }
            // Added even if it is the current script or one already visited, since Walk drops
            // repeats. A script that is missing is therefore reported twice: here with the line
            // that names it, and once more when Walk tries to read it.
            next.push_back(file);
        }
    }

    // Checks the scripts and every script they jump to (once each); the commands they use.
    std::set<std::string> Walk(std::deque<std::string> queue, std::set<std::string>& seen) {
        // Collected from every script of this call, so the caller can ask whether a command occurs
        // anywhere in them.
        std::set<std::string> commands;
        while (!queue.empty()) {
            const std::string name = queue.front();
            queue.pop_front();
            // The name is marked before the script is read, which is what ends the walk when
            // scripts jump in a circle: if A jumps to B and B back to A, the second A is skipped
            // here.
            if (!seen.insert(name).second) continue;
            Script script;
            // After a failed read the element list is empty, so the loop below does nothing and
            // the walk moves on to the next name.
            EXPECT_TRUE(Read(name, script)) << "no script " << Readable(name);
            std::vector<std::string> next;
            for (const auto& element : script.elements) {
                commands.insert(element->name);
                // A name without an effect class may put an empty string into the set. That does
                // no harm, as the set is only asked for the names of real classes.
                if (element->name == "effect")
                    effectClasses.insert(Scenario::EffectStrategy::EffectClassOf(element->GetAttribute("name")));
                Check(script, *element, next);
            }
            // New targets go to the back of the queue, so scripts are visited in the order in
            // which the jumps to them were found.
            queue.insert(queue.end(), next.begin(), next.end());
        }
        return commands;
    }

    // The effect classes of the effect commands Walk went through.
    std::set<std::string> effectClasses;
};

TEST_F(StoryScripts, EveryNameTheScriptsGiveIsThere) {
    // The story first: what it reaches from the first script, and the commands it uses.
    std::set<std::string> seen;
    // The commands are kept from this call alone, so the checks on what the story uses can't be
    // met by a showcase script.
    const std::set<std::string> commands = Walk({Scenes::NameEntryScene::FirstScript}, seen);
    // These scenes must be reached through jumps from the first script; being present in the
    // archive is not enough.
    for (const char* scene : {"story_market", "story_festival", "story_night"}) EXPECT_TRUE(seen.count(scene)) << scene;
    // It shows every command of the executor's table at least once, and every effect the effect
    // manager can make.
    for (const char* keyword : Scenario::ScenarioExecutor::kKeywords)
        EXPECT_TRUE(commands.count(keyword)) << "the story never uses <" << Readable(keyword) << ">";
    // This has to come before the showcase scripts are walked. effectClasses keeps growing across
    // calls, so an effect shown only in a showcase script would otherwise count as part of the
    // story.
    for (const Effect::EffectClass& c : Effect::EffectCatalogue::Game().classes)
        EXPECT_TRUE(effectClasses.count(c.name)) << "the story never shows " << c.name;
    // The showcase scripts the tests play.
    Walk({"demo_text", "demo_stage", "demo_read", "demo_fx_a", "demo_fx_b", "demo_fx_c", "demo_fx_d"}, seen);
}

}  // namespace
