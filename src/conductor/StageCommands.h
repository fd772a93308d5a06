// The commands that build and change the picture of the scenario screen: backgrounds, standing
// characters, the face picture beside the text box, full-screen event pictures and the place
// banner. They act on the layers of the current object manager, named as the script names them.
// The set command's loaders also rebuild the stage when a save is loaded (parts/StageLoader.h).
//
// Skipping and jumping turn every fade into an immediate change, so a skipped stretch of script
// leaves the stage as it would stand after the fades.
#pragma once

#include <memory>
#include <string>

#include "conductor/IElementStrategy.h"
#include "parts/StageLoader.h"

namespace ObjectsLoader {
class CharacterLoader;
class CharacterMaker;
}  // namespace ObjectsLoader

namespace Scenario {

// The expression names, 表情１ to 表情３０ with full-width digits; a name's row is a character's
// expression number.
constexpr int kExpressionCount = 30;
extern const char* const kExpressionNames[kExpressionCount];
// The row of the expression name; -1 for an empty or unknown name.
int ExpressionIndex(const std::string& name);

// The row of the id in the still table (constants/StillHotspotTable.h), the stills the Skinship
// button can open; -1 when it is not in the table. Each id is also a system variable that becomes
// 1 once the picture has been seen.
int EventGraphicIndex(const std::string& id);

// Whether a picture name read from a script or a save names a file of its folder: not empty, and
// no folder separator, "..", ":" or NUL. Any other name loads nothing.
bool IsPlainPictureName(const std::string& name);

// <set position="layer" object="file" time="ms" type="expression">: a background (layers 0, 1),
// a standing character (3..13), an event picture (14, 15) or the face picture (17).
class SetStrategy : public IElementStrategy, public Parts::IStageLoader {
public:
    SetStrategy();
    ~SetStrategy() override;

    int Execute(ScenarioScreen* screen, Element* element) override;

    // The loaders. A null manager means the current object manager; "skip modes" (the conductor's
    // mode 2, 3 or 4) are tested only when the screen is the scenario screen (not null).
    // A background clears its layer of the manager it is given first, and an event picture fades
    // out the event pictures of its layer there: both act on one manager throughout. A picture
    // name that is not a plain file name (IsPlainPictureName) adds nothing.
    static void LoadBackground(int layer, Parts::ObjectManager* manager, int alpha, const std::string& name);
    Parts::Character* LoadCharacter(const std::string& name, int layer, ScenarioScreen* screen, int showDelay,
                                    Parts::ObjectManager* manager, bool keep);
    static void LoadEventGraphic(const std::string& name, int layer, ScenarioScreen* screen,
                                 Parts::ObjectManager* manager);
    Parts::Character* LoadFace(ScenarioScreen* screen, const std::string& name, int showDelay,
                               Parts::ObjectManager* manager);

    // The stage of a loaded save: the loaders without a screen.
    void RestoreBackground(int layer, Parts::ObjectManager* manager, int alpha, const std::string& name) override;
    Parts::Character* RestoreCharacter(const std::string& name, int layer, int showDelay,
                                       Parts::ObjectManager* manager, bool keep) override;
    Parts::Character* RestoreFace(const std::string& name, int showDelay, Parts::ObjectManager* manager) override;
    void RestoreEventGraphic(const std::string& name, int layer, Parts::ObjectManager* manager) override;

private:
    // A standing or face character from its object file; null when it cannot be read or built.
    std::unique_ptr<Parts::Character> Build(const std::string& archivePath);

    std::unique_ptr<ObjectsLoader::CharacterLoader> loader_;
    std::unique_ptr<ObjectsLoader::CharacterMaker> maker_;
};

// <clear position="layer">: the characters of a standing layer or the face layer, or the event
// pictures of an event layer, fade out (at once while skipping). Other layers are left alone.
class ClearStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <allclear>: the voice fades out over 100 ms and layers 0 to 18 are emptied (effects only leave
// them).
class AllClearStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <move source="layer" destination="layer" speed="n" transparent="on">: the characters of one
// standing layer slide to another's standing x, fading out on the way when transparent. Layers
// other than the standing ones (3..13) move nothing.
class MoveStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;

    // The frames a slide takes for a "speed" value: 60 when empty; otherwise the value is held
    // to 10..250 (100 and above is 250, values above 50 grow as 4v - 150) and the slide takes
    // 60 / (v / 50) frames, in single precision, truncated.
    static int Speed(const std::string& speed);
};

// <facechange object="name" type="expression" time="ms">: the named character changes its
// expression now, or when the time has passed.
class FaceChangeStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <animation object="name" type="part" state="on" loop="on">: starts a character's animation
// part from its first piece, or stops it.
class AnimationStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <eventgraphic name="id">: the event graphic becomes the one the Skinship button opens (the
// scenario variable "CWLastEventGraphicID"), is marked as seen, and the button fades in under a
// burst of sparkles.
class EventGraphicStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <eventgraphicend>: the sparkles stop, the Skinship button fades out, and no event graphic is
// offered any more.
class EventGraphicEndStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <place name="place">: the place-name banner, in place of the one showing.
class PlaceStrategy : public IElementStrategy {
public:
    static constexpr const char* ObjectName = "PlaceObject";
    int Execute(ScenarioScreen* screen, Element* element) override;
};

}  // namespace Scenario
