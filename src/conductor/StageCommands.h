// The commands that build and change the picture of the scenario screen: backgrounds, standing
// characters, the face picture beside the text box, full-screen event pictures and the place
// banner. They act on the layers of the current object manager, named as the script names them.
// The set command's loaders also rebuild the stage when a save is loaded (parts/StageLoader.h).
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

// <set position="layer" object="file" time="ms" type="expression">: a background (layers 0, 1),
// a standing character (3..13), an event picture (14, 15) or the face picture (17).
class SetStrategy : public IElementStrategy, public Parts::IStageLoader {
public:
    SetStrategy();
    ~SetStrategy() override;

    int Execute(ScenarioScreen* screen, Element* element) override;

    // The loaders. A null manager means the current object manager; "skip modes" (the conductor's
    // mode 2, 3 or 4) are tested only when the screen is the scenario screen (not null).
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
    std::unique_ptr<ObjectsLoader::CharacterLoader> loader_;
    std::unique_ptr<ObjectsLoader::CharacterMaker> maker_;
};

}  // namespace Scenario
