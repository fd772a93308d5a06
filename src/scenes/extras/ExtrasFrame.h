// What the extras screens share: the extras frame as their sheets lay it out (the return, title
// and end buttons in the sheet's top-left corner, the caption strip below them, whose second and
// third pieces differ in width per screen), and building a screen's objects on its own object
// manager whatever manager is current while its Load runs.
#pragma once

#include <string>

#include "control/QuarnControl.h"
#include "parts/ObjectManager.h"
#include "scenes/Scene.h"

namespace Scenes::Extras {

inline constexpr platform::Point kFrameCells[3] = {{168, 0}, {0, 0}, {0, 56}};
inline constexpr platform::Cell kCaptionFirst = {244, 56, 76, 20};
inline constexpr int kCaptionSecondY = 112;
inline constexpr int kCaptionThirdY = 132;

// The frame on the current object manager: caption pieces (244,56) 76 x 20, (0,112) second x 20
// and (0,132) third x 12 at baseX, and the three buttons reporting to the listener.
inline void AddFrame(const std::string& sheet, int baseX, Control::QuarnControl::IControlListener* listener,
                     int secondWidth, int thirdWidth) {
    const platform::Cell pieces[3] = {
        kCaptionFirst, {0, kCaptionSecondY, secondWidth, 20}, {0, kCaptionThirdY, thirdWidth, 12}};
    Scene::AddExtrasFrame(sheet, baseX, listener, pieces, kFrameCells);
}

// The scene's own object manager is the current one while this lives.
class ScopedCurrentObjects {
public:
    explicit ScopedCurrentObjects(Scene& scene) : saved_(Parts::ObjectManager::GetCurrent()) {
        Parts::ObjectManager::SetCurrent(&scene.GetObjectManager());
    }
    ~ScopedCurrentObjects() { Parts::ObjectManager::SetCurrent(saved_); }
    ScopedCurrentObjects(const ScopedCurrentObjects&) = delete;
    ScopedCurrentObjects& operator=(const ScopedCurrentObjects&) = delete;

private:
    Parts::ObjectManager* saved_;
};

}  // namespace Scenes::Extras
