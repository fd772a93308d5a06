/*
 * Builds a page of thumbnail buttons from a fixed table and opens the still viewer for the one
 * clicked. The graphic's system flag drives both halves: Load reads it to decide whether a row
 * gets a button and a new mark, and the click handler sets it to 2 and removes the mark from the
 * live page. A row's graphicId serves as flag name, as the tail of the mark's object name and as
 * the still name given to the viewer, so the three must stay equal. The click handler links the
 * viewer back to this scene before switching, which is what lets the viewer return.
 */
#include "scenes/extras/SpecialGraphicScene.h"

#include <cstdint>

#include "constants/SystemSounds.h"
#include "control/RegionButton.h"
#include "parts/BoardImages.h"
#include "parts/ObjectManager.h"
#include "parts/Resources.h"
#include "platform/geometry.h"
#include "scenes/extras/EventGraphicSpecialScene.h"
#include "scenes/extras/ExtrasFrame.h"
#include "scenes/SceneManager.h"
#include "variable/SystemVariableManager.h"

namespace Scenes {

using platform::kScreenSize;

// The button names skip 207; row 7's hover cell lies one pixel higher than the others, and row 9's
// cells sit in the sheet's top band.
const SpecialGraphicScene::Thumbnail SpecialGraphicScene::Thumbnails[ThumbnailCount] = {
    {"ButtonThumb202", "pro02", {711, 60}, 44, 104, {568, 144}, {568, 276}, {715, 62},
     {{715, 62}, {754, 64}, {749, 160}, {711, 159}}},
    {"ButtonThumb203", "pro03", {757, 60}, 44, 104, {612, 144}, {612, 276}, {761, 65},
     {{761, 65}, {800, 69}, {796, 163}, {756, 161}}},
    {"ButtonThumb204", "pro04", {803, 60}, 44, 112, {656, 144}, {656, 276}, {807, 70},
     {{807, 70}, {845, 75}, {841, 169}, {802, 164}}},
    {"ButtonThumb205", "pro05", {848, 60}, 44, 120, {700, 144}, {700, 276}, {853, 76},
     {{853, 76}, {891, 83}, {887, 178}, {848, 170}}},
    {"ButtonThumb206", "pro06", {894, 60}, 40, 132, {744, 144}, {744, 276}, {898, 85},
     {{898, 85}, {930, 97}, {926, 190}, {893, 181}}},
    {"ButtonThumb208", "pro07", {706, 164}, 44, 100, {828, 144}, {828, 276}, {710, 165},
     {{710, 165}, {749, 166}, {744, 259}, {705, 257}}},
    {"ButtonThumb209", "pro08", {752, 164}, 44, 104, {872, 144}, {872, 276}, {756, 167},
     {{756, 167}, {795, 168}, {790, 264}, {752, 260}}},
    {"ButtonThumb210", "pro09", {798, 164}, 44, 108, {916, 144}, {916, 275}, {801, 169},
     {{801, 169}, {840, 174}, {836, 271}, {797, 265}}},
    {"ButtonThumb211", "pro10", {843, 164}, 44, 120, {960, 144}, {960, 276}, {848, 176},
     {{848, 176}, {886, 186}, {881, 280}, {843, 272}}},
    {"ButtonThumb212", "pro11", {889, 164}, 40, 128, {704, 0}, {744, 0}, {893, 187},
     {{893, 187}, {926, 196}, {921, 290}, {888, 282}}},
};

namespace {

const Scene::LayoutRecord kBackground = {0, 0, SpecialGraphicScene::Background, 0, 0, kScreenSize.width,
                                          kScreenSize.height};
constexpr int kCaptionBaseX = 0;

// The flag starts at 0, so without a system variable manager no thumbnail is built.
int GraphicFlag(const std::string& id) {
    std::int32_t flag = 0;
    if (const Variable::SystemVariableManager* flags = Variable::SystemVariableManager::GetInstance())
        flags->Ints.GetInt(id, flag);
    return flag;
}

}  // namespace

SpecialGraphicScene::SpecialGraphicScene(SceneManager* manager) : Scene(manager) {}

std::string SpecialGraphicScene::SheetPath() { return Parts::Resources::TextureFolder() + Folder + Sheet; }

void SpecialGraphicScene::Load() {
    // The shared helpers build on whichever object manager is current, so this scene's own must be
    // current until Load ends; the destructor puts the former one back.
    Extras::ScopedCurrentObjects current(*this);
    Parts::ObjectManager& objects = GetObjectManager();
    const std::string folder = Parts::Resources::TextureFolder() + Folder;
    const std::string sheet = SheetPath();
    AddImage(0, folder, &kBackground);
    Extras::AddFrame(sheet, kCaptionBaseX, this, 340, 188);

    for (const Thumbnail& row : Thumbnails) {
        const int flag = GraphicFlag(row.graphicId);
        // A graphic not shown yet gets no button at all, so its place on the page cannot be
        // clicked.
        if (flag == 0) continue;
        // Exactly 1 means shown in the story but not opened here. A flag of 2 skips this block and
        // still gets its button.
        if (flag == 1) {
            auto mark = std::make_unique<Parts::BoardImages>();
            mark->LoadImage(sheet);
            mark->AddFrame(MarkCell.x, MarkCell.y, MarkSize, MarkSize, 0);
            mark->SetPosition(row.markPosition.x, row.markPosition.y);
            // The click handler rebuilds this name, such as "new_pro04", to find the mark again,
            // so both places must form it the same way.
            mark->SetName(std::string(MarkPrefix) + row.graphicId);
            objects.AddObject(MarkLayer, std::move(mark));
        }
        auto button = std::make_unique<Control::RegionButton>();
        button->SetFlashOnClick(1);
        button->SetX(row.position.x);
        button->SetY(row.position.y);
        button->SetWidth(row.width);
        button->SetHeight(row.height);
        button->SetCommandName(row.buttonName);
        button->SetName(row.buttonName);
        button->AddListener(this);
        Control::Button::SetNormalImage(button.get(), sheet, row.width, row.height, row.normalCell.x, row.normalCell.y);
        Control::Button::SetHoverImage(button.get(), sheet, row.width, row.height, row.hoverCell.x, row.hoverCell.y);
        // The sheet has two looks per thumbnail, so the pressed image reuses the hover cell.
        Control::Button::SetPressedImage(button.get(), sheet, row.width, row.height, row.hoverCell.x, row.hoverCell.y);
        button->ShowNormalImage();
        // The upright rectangles of the two rows overlap, so the slanted corners must decide the
        // hit. The "pro06" button reaches down to y 60 + 132 = 192, while "pro11" below it starts
        // at 164. Their slanted edges stay apart: near x 893 one ends at 181 and the other starts
        // at 187.
        button->SetRegion(std::vector<platform::Point>(row.polygon, row.polygon + 4));
        button->SetClickSound(Constants::SE_003);
        objects.AddObject(ThumbnailLayer, std::move(button));
    }
}

// The scene keeps no pointers to its objects, so clearing the layers is enough.
void SpecialGraphicScene::Unload() { GetObjectManager().ClearAllLayers(); }

int SpecialGraphicScene::Update() {
    GetObjectManager().UpdateAll();
    FadePrevScene(this);
    GoBackOnRightClick(this);
    return 1;
}

void SpecialGraphicScene::Draw() { GetObjectManager().DrawAll(); }

void SpecialGraphicScene::OnControlEvent(Control::QuarnControl* sender, int event) {
    // The shared handler sees every event first, which serves the frame's buttons. Their clicks
    // also pass the test below, but match no row and end at the null check.
    Scene::OnControlEvent(sender, event, this);
    if (!dynamic_cast<Control::Button*>(sender) || event != Control::QuarnControl::Clicked) return;
    const std::string name = sender->GetName();
    const Thumbnail* row = nullptr;
    for (const Thumbnail& candidate : Thumbnails) {
        if (name == candidate.buttonName) row = &candidate;
    }
    if (!row || !GetSceneManager()) return;

    Parts::ObjectManager& objects = GetObjectManager();
    // The page is not rebuilt when the viewer closes, so the mark has to be taken off here;
    // setting the flag alone would show at the next Load.
    DeleteFromLayer(objects, objects.FindObject(MarkLayer, std::string(MarkPrefix) + row->graphicId), MarkLayer);
    // This must be done here, because the viewer marks the stills it pages to but not the one it
    // opens with.
    if (Variable::SystemVariableManager* flags = Variable::SystemVariableManager::GetInstance())
        flags->Ints.SetInt(row->graphicId, 2);

    SceneManager* manager = GetSceneManager();
    // The manager takes ownership of the viewer; the pointer returned is used to set it up before
    // the switch.
    auto* viewer = manager->RegisterScene(std::make_unique<EventGraphicSpecialScene>(manager, row->graphicId));
    CapturePrevScene(viewer);
    // The viewer's Close does nothing further without a previous scene, so this link must be set
    // for the player to get back.
    viewer->SetPrevScene(this);
    manager->SwitchTo(this, viewer);
}

void SpecialGraphicScene::OnMessageBoxResult(const std::string& id, int result) {
    Scene::OnMessageBoxResult(id, result);
}

}  // namespace Scenes
