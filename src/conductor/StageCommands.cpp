#include "conductor/StageCommands.h"

#include "objects_loader/CharacterLoader.h"
#include "objects_loader/CharacterMaker.h"

namespace Scenario {

SetStrategy::SetStrategy()
    : loader_(std::make_unique<ObjectsLoader::CharacterLoader>()),
      maker_(std::make_unique<ObjectsLoader::CharacterMaker>()) {}

SetStrategy::~SetStrategy() = default;

int SetStrategy::Execute(ScenarioScreen*, Element*) { return 1; }

void SetStrategy::LoadBackground(int, Parts::ObjectManager*, int, const std::string&) {}

Parts::Character* SetStrategy::LoadCharacter(const std::string&, int, ScenarioScreen*, int, Parts::ObjectManager*,
                                             bool) {
    return nullptr;
}

void SetStrategy::LoadEventGraphic(const std::string&, int, ScenarioScreen*, Parts::ObjectManager*) {}

Parts::Character* SetStrategy::LoadFace(ScenarioScreen*, const std::string&, int, Parts::ObjectManager*) {
    return nullptr;
}

void SetStrategy::RestoreBackground(int layer, Parts::ObjectManager* manager, int alpha, const std::string& name) {
    LoadBackground(layer, manager, alpha, name);
}

Parts::Character* SetStrategy::RestoreCharacter(const std::string& name, int layer, int showDelay,
                                                Parts::ObjectManager* manager, bool keep) {
    return LoadCharacter(name, layer, nullptr, showDelay, manager, keep);
}

Parts::Character* SetStrategy::RestoreFace(const std::string& name, int showDelay, Parts::ObjectManager* manager) {
    return LoadFace(nullptr, name, showDelay, manager);
}

void SetStrategy::RestoreEventGraphic(const std::string& name, int layer, Parts::ObjectManager* manager) {
    LoadEventGraphic(name, layer, nullptr, manager);
}

}  // namespace Scenario
