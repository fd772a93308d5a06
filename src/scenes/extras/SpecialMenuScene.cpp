/*
 * Runs a menu of eight bookmark tabs driven by one table, where a tab's index is also its section
 * number. Load turns each table row into a Bookmarker plus a picture, both handed to the object
 * manager, while the menu keeps plain pointers. Each frame the tabs first update themselves from
 * the pointer, then the menu reads their retracted and hover state to decide what a click does.
 * OpenSection builds the chosen screen, links it back to this menu and switches to it.
 */
#include "scenes/extras/SpecialMenuScene.h"

#include "constants/SystemSounds.h"
#include "control/ControlInput.h"
#include "control/SystemSound.h"
#include "parts/BoardImages.h"
#include "parts/ObjectManager.h"
#include "parts/Resources.h"
#include "platform/geometry.h"
#include "scenes/extras/ExtrasFrame.h"
#include "scenes/SceneManager.h"
#include "scenes/extras/SpecialGraphicScene.h"
#include "scenes/extras/SpecialInfoScene.h"
#include "scenes/extras/WordsScene.h"
#include "variable/Preference.h"

namespace Scenes {

using platform::kScreenSize;

namespace {

using platform::Point;

// A tab's row: its picture's cell, where it rests, how far it slides, and its two regions (the
// resting shape, the slid-out shape reaching over the slid picture).
struct TabRow {
    // The cell is a corner in the sheet and rest a screen position; offset is added to rest while
    // the tab is out.
    Point cell;
    Point rest;
    Point offset;
    platform::Point retracted[4];
    // How many entries of extended are real. A row with four points leaves the last two at zero,
    // and this count keeps those out of the region.
    int extendedCount;
    platform::Point extended[6];
    bool enabled;
};

// Row order must match the Section values. The enabled rows, 0, 3 and 7, are the ones
// IsOpenSection accepts; another enabled row would slide out but open nothing. Region points are
// screen coordinates, compared directly with the mouse, so moving a tab means changing them as
// well as rest. Row 0 rests at (259, 55) and slides to (459, 38).
const TabRow kTabs[SpecialMenuScene::TabCount] = {
    {{0, 144}, {259, 55}, {200, -17}, {{496, 76}, {682, 58}, {685, 108}, {500, 124}},
     6, {{496, 76}, {881, 42}, {887, 110}, {698, 126}, {696, 108}, {500, 124}}, true},
    {{0, 260}, {275, 104}, {193, -16}, {{500, 125}, {697, 108}, {700, 157}, {504, 174}},
     6, {{500, 125}, {889, 91}, {894, 160}, {713, 176}, {711, 156}, {504, 174}}, false},
    {{0, 376}, {289, 153}, {186, -16}, {{504, 175}, {711, 157}, {714, 206}, {509, 224}},
     6, {{504, 175}, {897, 140}, {901, 211}, {726, 224}, {725, 205}, {509, 224}}, false},
    {{0, 492}, {303, 202}, {179, -15}, {{509, 225}, {725, 206}, {729, 255}, {513, 274}},
     6, {{509, 225}, {904, 191}, {909, 259}, {741, 273}, {739, 254}, {513, 274}}, true},
    {{0, 608}, {318, 251}, {172, -15}, {{513, 275}, {740, 255}, {743, 304}, {517, 323}},
     6, {{513, 275}, {912, 239}, {916, 308}, {756, 322}, {754, 303}, {517, 323}}, false},
    {{0, 724}, {332, 300}, {165, -14}, {{517, 324}, {754, 304}, {757, 352}, {522, 373}},
     6, {{517, 324}, {919, 289}, {923, 359}, {769, 372}, {769, 352}, {522, 373}}, false},
    {{0, 840}, {346, 349}, {157, -14}, {{522, 374}, {767, 353}, {772, 401}, {526, 423}},
     6, {{522, 374}, {925, 338}, {930, 407}, {784, 419}, {783, 402}, {526, 423}}, false},
    {{512, 0}, {361, 398}, {150, -13}, {{526, 424}, {782, 402}, {788, 469}, {533, 492}},
     4, {{526, 424}, {933, 388}, {938, 458}, {533, 492}}, true},
};

const Scene::LayoutRecord kBackground = {0, 0, SpecialMenuScene::Background, 0, 0, kScreenSize.width,
                                          kScreenSize.height};
// Drawn over the tabs: the frame their slanted edges disappear under.
const Scene::LayoutRecord kOverlay = {62, 0, SpecialMenuScene::Sheet, 512, 116, 476, 568};

constexpr int kCaptionBaseX = 790;

}  // namespace

// Ownership of the picture passes to the current object manager, and image only points at it.
// Without a current manager the picture is dropped here and image stays null, which Update allows
// for.
void SpecialMenuScene::Bookmarker::Setup(Point cell, Point rest, Point offset, const platform::Point* retractedPoints,
                                         int retractedCount, const platform::Point* extendedPoints,
                                         int extendedCount, const std::string& sheet) {
    restPosition = rest;
    slideOffset = offset;
    auto picture = std::make_unique<Parts::BoardImages>();
    picture->LoadImage(sheet);
    picture->AddFrame(cell.x, cell.y, TabWidth, TabHeight, 0);
    picture->SetPosition(rest.x, rest.y);
    if (Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent()) {
        image = objects->AddObject(TabLayer, std::move(picture));
    }
    retractedRegion = platform::Region(std::vector<platform::Point>(retractedPoints, retractedPoints + retractedCount));
    extendedRegion = platform::Region(std::vector<platform::Point>(extendedPoints, extendedPoints + extendedCount));
}

// The region tested depends on the tab's present state, which keeps a slid-out tab from
// flickering. At (800, 80) the pointer is outside the first tab's resting shape but inside its
// longer one, so it holds the tab out without being able to pull it out.
void SpecialMenuScene::Bookmarker::Update() {
    const Control::ControlInput::MouseState mouse = Control::ControlInput::GetMouseState();
    const platform::Region& region = retracted ? retractedRegion : extendedRegion;
    if (region.Contains(mouse.x, mouse.y)) {
        // A locked tab shows the hand too: the click that follows plays its refusal.
        Control::ControlInput::SetCursorType(Control::ControlInput::CursorHand);
        // Runs just once per slide, since retracted is cleared below; otherwise the sound would
        // restart on every frame under the pointer.
        if (retracted && enabled) {
            if (image) {
                image->SetPosition(restPosition.x + slideOffset.x, restPosition.y + slideOffset.y);
            }
            retracted = 0;
            Control::SystemSound::Restart(Constants::SE_WJ_246);
        }
        hover = 1;
        return;
    }
    // Locked tabs skip this: they never left their rest position, and they leave the cursor alone.
    if (enabled) {
        retracted = 1;
        if (image) {
            image->SetPosition(restPosition.x, restPosition.y);
        }
        Control::ControlInput::SetCursorType(Control::ControlInput::CursorArrow);
    }
    hover = 0;
}

SpecialMenuScene::SpecialMenuScene(SceneManager* manager) : Scene(manager) {}

// Drops pointers only; no tab is deleted here.
SpecialMenuScene::~SpecialMenuScene() { tabs_.clear(); }

void SpecialMenuScene::Load() {
    // Must come before Setup, which places each picture through the current object manager.
    Extras::ScopedCurrentObjects current(*this);
    const std::string folder = Parts::Resources::TextureFolder() + Folder;
    const std::string sheet = folder + Sheet;
    AddImage(0, folder, &kBackground);
    for (const TabRow& row : kTabs) {
        auto tab = std::make_unique<Bookmarker>();
        tab->Setup(row.cell, row.rest, row.offset, row.retracted, 4, row.extended, row.extendedCount, sheet);
        // The current object manager is this screen's while it loads.
        tabs_.push_back(GetObjectManager().AddObject(TabLayer, std::move(tab)));
    }
    // A Bookmarker starts enabled, so the locked ones are switched off here. This relies on tabs_
    // having been filled in table order.
    for (int i = 0; i < TabCount; ++i) tabs_[static_cast<std::size_t>(i)]->enabled = kTabs[i].enabled ? 1 : 0;
    AddImage(TabLayer, folder, &kOverlay);
    Extras::AddFrame(sheet, kCaptionBaseX, this, 340, 148);

    // Whatever a playthrough left in the variable, the extras show the stored name.
    if (Variable::Preference* settings = Variable::Preference::GetInstance()) {
        // Copied first, so the setter isn't handed a reference to the very field it may be
        // writing.
        const std::string stored = settings->GivenName;
        settings->SetGivenName(stored);
    }
}

void SpecialMenuScene::Unload() {
    // The pointers go before the layers that own the tabs, so none is left dangling.
    tabs_.clear();
    GetObjectManager().ClearAllLayers();
}

int SpecialMenuScene::Update() {
    // Tabs must update before the click is examined, so that retracted and hover describe this
    // frame's pointer position.
    GetObjectManager().UpdateAll();
    FadePrevScene(this);

    if (Control::ControlInput::GetMouseState().leftClicked) {
        // If several tabs match, the last one wins. For a click on locked tab 1 with no tab out,
        // slidOut stays -1 and hovered becomes 1, so only the refusal sound plays.
        int slidOut = -1;
        int hovered = -1;
        for (std::size_t i = 0; i < tabs_.size(); ++i) {
            if (!tabs_[i]->retracted) slidOut = static_cast<int>(i);
            if (tabs_[i]->hover) hovered = static_cast<int>(i);
        }
        // Worked out before OpenSection, so no tab is read after the switch to another screen.
        const bool hoveredLocked = hovered >= 0 && !tabs_[static_cast<std::size_t>(hovered)]->enabled;
        if (slidOut >= 0) OpenSection(slidOut);
        if (hoveredLocked) Control::SystemSound::Restart(Constants::SE_005);
    }
    GoBackOnRightClick(this);
    return 1;
}

void SpecialMenuScene::Draw() { GetObjectManager().DrawAll(); }

void SpecialMenuScene::OpenSection(int section) {
    // Checked before the sounds, so a refused section stays silent as well as closed.
    if (!IsOpenSection(section) || !GetSceneManager()) return;
    Control::SystemSound::Play(Constants::SE_003);
    Control::SystemSound::Restart(Constants::SE_021);
    std::unique_ptr<Scene> made;
    switch (section) {
    case SectionGallery: made = std::make_unique<SpecialGraphicScene>(GetSceneManager()); break;
    case SectionWords: made = std::make_unique<WordsScene>(GetSceneManager()); break;
    // After the check above, only SectionInfo can get here.
    default: made = std::make_unique<SpecialInfoScene>(GetSceneManager()); break;
    }
    // The manager takes over the screen, leaving a plain pointer for the steps below. Capture and
    // back link come before the switch; a WordsScene without a previous scene ignores both its
    // right click and its return button.
    Scene* screen = GetSceneManager()->RegisterScene(std::move(made));
    CapturePrevScene(screen);
    screen->SetPrevScene(this);
    GetSceneManager()->SwitchTo(this, screen);
}

void SpecialMenuScene::OnControlEvent(Control::QuarnControl* sender, int event) {
    Scene::OnControlEvent(sender, event, this);
}

void SpecialMenuScene::OnMessageBoxResult(const std::string& id, int result) {
    Scene::OnMessageBoxResult(id, result);
}

}  // namespace Scenes
