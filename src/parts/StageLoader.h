// What rebuilds the stage of the scenario screen by name: a background, a standing character, a
// face picture beside the text box and an event picture, each made as the script's "set" command
// makes them. The screen-state block of a save calls these to rebuild the picture it stored; the
// set command (conductor/, above the screen objects) provides them.
#pragma once

#include <string>

namespace Parts {

class Character;
class ObjectManager;

class IStageLoader {
public:
    virtual ~IStageLoader() = default;

    // A still (a name with a ".") or movie background on layer 0 or 1 at that alpha; the layer of
    // the given manager is cleared first. A missing picture adds nothing.
    virtual void RestoreBackground(int layer, ObjectManager* manager, int alpha, const std::string& name) = 0;
    // A standing character on layer 3..13 that shows after showDelay ms (or fades in now). keep:
    // the other characters of the layer stay. Null when the character cannot be built.
    virtual Character* RestoreCharacter(const std::string& name, int layer, int showDelay,
                                        ObjectManager* manager, bool keep) = 0;
    // A face picture on layer 17; null when it cannot be built.
    virtual Character* RestoreFace(const std::string& name, int showDelay, ObjectManager* manager) = 0;
    // An event picture on layer 14 or 15 that fades in over the previous one of its layer.
    virtual void RestoreEventGraphic(const std::string& name, int layer, ObjectManager* manager) = 0;
};

}  // namespace Parts
