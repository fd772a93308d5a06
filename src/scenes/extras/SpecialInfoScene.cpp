/*
 * Runs a picture page with three slanted hotspots that light up under the pointer and open a web
 * page when clicked. Four arrays share one hotspot index: addresses, highlight records, region
 * corners and the objects Load makes from them. Load creates the highlights transparent and builds
 * the regions; Update then works out the hovered index afresh each frame and sets highlight,
 * cursor and click action from it, so no hover state is kept between frames.
 */
#include "scenes/extras/SpecialInfoScene.h"

#include <vector>

#include "constants/SystemSounds.h"
#include "control/ControlInput.h"
#include "control/SystemSound.h"
#include "parts/BoardImages.h"
#include "parts/ObjectManager.h"
#include "parts/Resources.h"
#include "platform/geometry.h"
#include "platform/shell.h"
#include "scenes/extras/ExtrasFrame.h"

namespace Scenes {

using platform::kScreenSize;

const char* const SpecialInfoScene::Addresses[HotspotCount] = {
    "https://www.halvo.example/harborlanterncrew/",
    "https://www.halvo.example/harborlanterncrew/support/",
    "https://www.halvo.example/",
};

namespace {

const Scene::LayoutRecord kBackground = {0, 0, SpecialInfoScene::Background, 0, 0, kScreenSize.width,
                                          kScreenSize.height};
const Scene::LayoutRecord kHighlights[SpecialInfoScene::HotspotCount] = {
    {59, 61, SpecialInfoScene::Sheet, 0, 144, 280, 376},
    {385, 126, SpecialInfoScene::Sheet, 304, 144, 280, 376},
    {682, 60, SpecialInfoScene::Sheet, 584, 144, 296, 388},
};
// Each row lists the corners in order around the outline, starting at the upper left; a different
// order would make the edges cross.
const platform::Point kRegions[SpecialInfoScene::HotspotCount][4] = {
    {{65, 100}, {312, 69}, {355, 417}, {108, 448}},
    {{407, 134}, {655, 143}, {644, 492}, {395, 484}},
    {{721, 67}, {967, 90}, {939, 438}, {691, 416}},
};
constexpr int kCaptionBaseX = 720;

}  // namespace

SpecialInfoScene::SpecialInfoScene(SceneManager* manager) : Scene(manager) {}

void SpecialInfoScene::Load() {
    // AddImage and AddFrame build on the current object manager, so it must be this scene's own
    // for the whole of Load.
    Extras::ScopedCurrentObjects current(*this);
    const std::string folder = Parts::Resources::TextureFolder() + Folder;
    const std::string sheet = folder + Sheet;
    AddImage(0, folder, &kBackground);
    for (int i = 0; i < HotspotCount; ++i) {
        highlights[i] = AddImage(HighlightLayer, folder, &kHighlights[i]);
        // All highlights exist from the start and are shown or hidden by alpha alone, so hovering
        // never creates or deletes objects.
        highlights[i]->SetAlpha(0);
    }
    for (int i = 0; i < HotspotCount; ++i)
        regions[i] = platform::Region(std::vector<platform::Point>(kRegions[i], kRegions[i] + 4));
    Extras::AddFrame(sheet, kCaptionBaseX, this, 316, 220);
}

void SpecialInfoScene::Unload() {
    GetObjectManager().ClearAllLayers();
    for (int i = 0; i < HotspotCount; ++i) {
        // The layers owned these pictures; the null makes the checks in Update skip them.
        highlights[i] = nullptr;
        regions[i] = platform::Region();
    }
}

int SpecialInfoScene::HitHotspot(int x, int y) const {
    int hit = -1;
    for (int i = 0; i < HotspotCount; ++i) {
        // The loop goes on after a hit, so a later hotspot wins: if 0 and 2 both hold the point,
        // the result is 2.
        if (regions[i].Contains(x, y)) hit = i;
    }
    return hit;
}

int SpecialInfoScene::Update() {
    GetObjectManager().UpdateAll();
    FadePrevScene(this);

    const Control::ControlInput::MouseState mouse = Control::ControlInput::GetMouseState();
    // All are put out before one is lit, so moving straight from one hotspot to another cannot
    // leave two lit.
    for (Parts::BoardImages* highlight : highlights) {
        if (highlight) highlight->SetAlpha(0);
    }
    const int hovered = HitHotspot(mouse.x, mouse.y);
    if (hovered < 0) {
        Control::ControlInput::SetCursorType(Control::ControlInput::CursorArrow);
    } else {
        if (highlights[hovered]) highlights[hovered]->SetAlpha(255);
        Control::ControlInput::SetCursorType(Control::ControlInput::CursorHand);
        // Tested inside the hover branch, so a click outside the regions neither plays the sound
        // nor opens an address.
        if (mouse.leftClicked) {
            Control::SystemSound::Play(Constants::SE_003);
            // The page stays as it is whether or not a browser could be started.
            platform::shell::OpenUrl(Addresses[hovered]);
        }
    }
    GoBackOnRightClick(this);
    return 1;
}

void SpecialInfoScene::Draw() { GetObjectManager().DrawAll(); }

void SpecialInfoScene::OnControlEvent(Control::QuarnControl* sender, int event) {
    Scene::OnControlEvent(sender, event, this);
}

void SpecialInfoScene::OnMessageBoxResult(const std::string& id, int result) {
    Scene::OnMessageBoxResult(id, result);
}

}  // namespace Scenes
