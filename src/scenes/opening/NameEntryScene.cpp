#include "scenes/opening/NameEntryScene.h"

#include "audio/SoundManager.h"
#include "conductor/ScenarioConductor.h"
#include "constants/SystemSounds.h"
#include "control/Button.h"
#include "control/ControlInput.h"
#include "control/SystemSound.h"
#include "control/TextEdit.h"
#include "parts/BoardImages.h"
#include "parts/Resources.h"
#include "platform/geometry.h"
#include "platform/ime.h"
#include "scenes/InputBridge.h"
#include "scenes/story/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "variable/Preference.h"

namespace Scenes {

using platform::kScreenSize;

namespace {

const char* const kFormSheet = NameEntryScene::FormSheet;
const char* const kProfileSheet = NameEntryScene::ProfileSheet;
const char* const kBackground = NameEntryScene::Backdrop;

// The images of the form that stay at full alpha while the rest fades in.
const Scene::LayoutRecord kFixedFormImages[] = {
    {348, 57, kFormSheet, 0, 368, 512, 8},
    {346, 26, kFormSheet, 424, 304, 72, 16},
    {356, 43, kFormSheet, 352, 344, 104, 24},
    {713, 554, kFormSheet, 0, 376, 208, 16},
};
// The faded form: the panel, the heading and the two underlines; the family-name field follows
// the first underline, the given-name field the second.
const Scene::LayoutRecord kPanelImages[] = {
    {276, 134, kFormSheet, 0, 0, 480, 56},
    {276, 188, kFormSheet, 0, 56, 480, 216},
    {283, 144, kFormSheet, 120, 320, 232, 40},
    {521, 159, kFormSheet, 464, 288, 48, 16},
    {288, 256, kFormSheet, 0, 360, 272, 8},
};
const Scene::LayoutRecord kGivenUnderline = {288, 309, kFormSheet, 0, 360, 272, 8};
// The labels of the two names.
const Scene::LayoutRecord kLabelImages[] = {
    {289, 213, kFormSheet, 424, 272, 88, 16},
    {289, 266, kFormSheet, 424, 288, 40, 16},
    {374, 214, kFormSheet, 480, 0, 24, 16},
    {330, 267, kFormSheet, 480, 16, 24, 16},
};

// Cells of a button: normal, hover, pressed (and the flash copy).
constexpr int kDecideCells[3][2] = {{0, 272}, {104, 272}, {208, 272}};
constexpr int kClearCells[3][2] = {{308, 272}, {308, 288}, {308, 304}};
constexpr int kOKCells[3][2] = {{364, 272}, {364, 288}, {364, 304}};
constexpr int kReturnCells[3][2] = {{0, 400}, {56, 400}, {112, 400}};

constexpr int kFieldWidth = 144;
constexpr int kFieldHeight = 24;

// Where the system's input-method windows are parked: far outside the window, with no area.
constexpr int kParkedPosition = 10000;

// The profile pictures come in from 100 pixels to the left, from alpha 0.
constexpr Drawing::TextureBoardMover::Offset kProfileOffset{-100, 0};
constexpr int kFirstMoverFrames = 60;
constexpr int kSecondMoverFrames = 80;

Parts::BoardImages* PlaceImage(Parts::ObjectManager& objects, int layer, const Scene::LayoutRecord& record) {
    auto image = std::make_unique<Parts::BoardImages>();
    image->LoadImage(Parts::Resources::TextureFolder() + record.file);
    image->SetPosition(record.x, record.y);
    image->AddFrame(record.sourceX, record.sourceY, record.width, record.height, 0);
    return objects.AddObject(layer, std::move(image));
}

}  // namespace

NameEntryScene::NameEntryScene(SceneManager* manager) : Scene(manager) {}

NameEntryScene::~NameEntryScene() = default;

Control::TextEdit* NameEntryScene::AddField(const char* name, int x, int y) {
    auto field = std::make_unique<Control::TextEdit>();
    field->SetPosition({x, y});
    field->SetWidth(kFieldWidth);
    field->SetHeight(kFieldHeight);
    field->Load();
    field->SetCommandName(name);
    field->SetName(name);
    field->SetActive(0);
    field->AddListener(this);
    Control::TextEdit* placed = GetObjectManager().AddObject(ControlLayer, std::move(field));
    formFader.AddControl(placed);
    return placed;
}

Control::Button* NameEntryScene::AddButton(const char* name, int x, int y, int width, int height,
                                           const int cells[3][2], const std::string& clickSound) {
    const std::string sheet = Parts::Resources::TextureFolder() + kFormSheet;
    auto button = std::make_unique<Control::Button>();
    button->SetCommandName(name);
    button->SetName(name);
    button->SetX(x);
    button->SetY(y);
    button->SetWidth(width);
    button->SetHeight(height);
    button->SetFlashOnClick(1);
    button->SetClickSound(clickSound);
    Control::Button::SetNormalImage(button.get(), sheet, width, height, cells[0][0], cells[0][1]);
    Control::Button::SetHoverImage(button.get(), sheet, width, height, cells[1][0], cells[1][1]);
    Control::Button::SetPressedImage(button.get(), sheet, width, height, cells[2][0], cells[2][1]);
    button->AddListener(this);
    return GetObjectManager().AddObject(ControlLayer, std::move(button));
}

void NameEntryScene::Load() {
    Parts::ObjectManager& objects = GetObjectManager();
    formFader.Clear();
    firstMover.Clear();
    secondMover.Clear();
    imeParked_ = false;

    PlaceImage(objects, 0, {0, 0, kBackground, 0, 0, kScreenSize.width, kScreenSize.height});
    secondMover.AddImage(PlaceImage(objects, ProfileLayer, {599, 68, kProfileSheet, 192, 0, 192, 464}));
    firstMover.AddImage(PlaceImage(objects, ProfileLayer, {589, 58, kProfileSheet, 0, 0, 192, 464}));
    for (const LayoutRecord& record : kFixedFormImages) PlaceImage(objects, 0, record);
    for (const LayoutRecord& record : kPanelImages) formFader.AddImage(PlaceImage(objects, 0, record));
    familyNameField = AddField(FamilyNameFieldName, 308, 234);
    formFader.AddImage(PlaceImage(objects, 0, kGivenUnderline));
    givenNameField = AddField(GivenNameFieldName, 308, 287);
    for (const LayoutRecord& record : kLabelImages) formFader.AddImage(PlaceImage(objects, 0, record));

    const std::string noSound;
    formFader.AddControl(AddButton(DecideButtonName, 459, 350, 100, 24, kDecideCells, noSound));
    formFader.AddControl(AddButton(FamilyClearButtonName, 503, 240, 56, 16, kClearCells, Constants::SE_004));
    formFader.AddControl(AddButton(FamilyOKButtonName, 452, 240, 56, 16, kOKCells, Constants::SE_003));
    formFader.AddControl(AddButton(GivenClearButtonName, 503, 291, 56, 16, kClearCells, Constants::SE_004));
    formFader.AddControl(AddButton(GivenOKButtonName, 452, 291, 56, 16, kOKCells, Constants::SE_003));
    AddButton(ReturnButtonName, 940, 484, ExtrasButtonSize, ExtrasButtonSize, kReturnCells, Constants::SE_003);

    formFader.Start(FormAlpha);
    firstMover.Start(kProfileOffset, 0, kFirstMoverFrames);
    secondMover.Start(kProfileOffset, 0, kSecondMoverFrames);
    SetFocus(familyNameField, true);
}

void NameEntryScene::Unload() {
    // The fader and the movers would otherwise point at deleted objects.
    formFader.Clear();
    firstMover.Clear();
    secondMover.Clear();
    GetObjectManager().ClearAllLayers();
    familyNameField = nullptr;
    givenNameField = nullptr;
    if (Audio::SoundManager* sound = Audio::SoundManager::GetInstance())
        sound->FadeOutSound(Audio::SoundManager::Bgm, TitleMusic, TitleMusicFadeMs);
}

int NameEntryScene::Update() {
    GetObjectManager().UpdateAll();
    FadePrevScene(this);
    formFader.Update();
    firstMover.Update();
    secondMover.Update();
    // A right click leaves for a new title screen; the screen is deleted at the end of the frame
    // and the rest of this update finds input disabled.
    GoBackOnRightClick(this);
    InputBridge& input = InputBridge::Get();
    if (input.IsTriggered(Control::ControlInput::KeyEnter) || input.IsTriggered(Control::ControlInput::KeyNumpadEnter))
        OnEnter();
    ParkInputMethodWindows();
    return 1;
}

void NameEntryScene::Draw() { GetObjectManager().DrawAll(); }

void NameEntryScene::ParkInputMethodWindows() {
    // The fields draw the composition themselves, and the platform never shows a composition
    // window of its own. The candidate list follows the composing field's caret (the field places
    // it on every composition change); at every other time it is kept far outside the window, so
    // nothing the input method shows between compositions covers the form. It is moved once per
    // change: each move is a round trip to the input method.
    const bool composing = (familyNameField && familyNameField->GetImeController().composing == 1) ||
                           (givenNameField && givenNameField->GetImeController().composing == 1);
    if (composing) {
        imeParked_ = false;
    } else if (!imeParked_) {
        platform::ime::SetCandidateRect(kParkedPosition, kParkedPosition, 0, 0);
        imeParked_ = true;
    }
}

void NameEntryScene::SetFocus(Control::TextEdit* field, bool focus) {
    if (field) field->SetActive(focus ? 1 : 0);
}

bool NameEntryScene::HasFocus(const Control::TextEdit* field) const { return field && field->GetActive() != 0; }

std::string NameEntryScene::TextOf(const Control::TextEdit* field) const { return field ? field->GetText().text : std::string(); }

void NameEntryScene::ClearText(Control::TextEdit* field) {
    if (field) field->ClearText();
}

void NameEntryScene::OnEnter() {
    if (HasFocus(familyNameField)) {
        SetFocus(familyNameField, false);
        if (TextOf(givenNameField).empty()) SetFocus(givenNameField, true);
    } else if (HasFocus(givenNameField)) {
        SetFocus(givenNameField, false);
    }
}

void NameEntryScene::OnControlEvent(Control::QuarnControl* sender, int event) {
    if (!sender) return;
    const std::string name = sender->GetName();
    // A field reports a click on itself; whichever field it is takes the focus from the other.
    if (sender == familyNameField || sender == givenNameField) {
        const bool family = sender == familyNameField;
        SetFocus(familyNameField, family);
        SetFocus(givenNameField, !family);
        return;
    }
    if (event == Control::QuarnControl::Clicked) {
        if (name == DecideButtonName) {
            Decide();
        } else if (name == ReturnButtonName) {
            ReturnToTitle();
        }
        return;
    }
    if (event != Control::QuarnControl::FlashStarted) return;
    if (name == FamilyOKButtonName) {
        SetFocus(familyNameField, false);
        if (TextOf(givenNameField).empty()) SetFocus(givenNameField, true);
    } else if (name == FamilyClearButtonName) {
        ClearText(familyNameField);
        SetFocus(familyNameField, true);
        SetFocus(givenNameField, false);
    } else if (name == GivenOKButtonName) {
        SetFocus(givenNameField, false);
    } else if (name == GivenClearButtonName) {
        ClearText(givenNameField);
        SetFocus(givenNameField, true);
        SetFocus(familyNameField, false);
    }
}

void NameEntryScene::Decide() {
    SetFocus(familyNameField, false);
    SetFocus(givenNameField, false);
    const std::string family = TextOf(familyNameField);
    const std::string given = TextOf(givenNameField);
    if (!family.empty() && !given.empty()) {
        Control::SystemSound::Play(Constants::SE_006);
        StartGame();
        return;
    }
    Control::SystemSound::Restart(Constants::SE_005);
    SetFocus(family.empty() ? familyNameField : givenNameField, true);
}

void NameEntryScene::StartGame() {
    SceneManager* manager = GetSceneManager();
    if (!manager) return;
    auto* scenario = manager->RegisterScene(std::make_unique<ScenarioScene>(manager));
    // No previous scene: the story's end leads to a new title screen.
    CapturePrevScene(scenario);

    Variable::Preference::SetFamilyName(TextOf(familyNameField));
    if (Variable::Preference* preference = Variable::Preference::GetInstance()) {
        preference->SetGivenName(TextOf(givenNameField));
    }

    manager->SwitchTo(this, scenario);
    manager->ScheduleDelete(this);
    // The story begins in this frame: the screen is loaded here rather than at the next frame's
    // start, with its own layers current for whatever its Load and the first block put there.
    manager->ClearPendingLoads();
    Parts::ObjectManager::SetCurrent(&scenario->GetObjectManager());
    scenario->Load();
    if (scenario->GetConductor()) scenario->GetConductor()->Start(FirstScript);
}

void NameEntryScene::ReturnToTitle() {
    SceneManager* manager = GetSceneManager();
    Scene* title = NewTitleScene(manager);
    if (!title) return;
    CapturePrevScene(title);
    manager->SwitchTo(this, title);
    manager->ScheduleDelete(this);
}

}  // namespace Scenes
