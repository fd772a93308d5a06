#include "scenes/saveload/QuickLoadScene.h"

#include <algorithm>

#include "conductor/ScenarioConductor.h"
#include "constants/SystemSounds.h"
#include "control/Button.h"
#include "control/SystemSound.h"
#include "parts/BoardImages.h"
#include "parts/BoardOps.h"
#include "parts/Resources.h"
#include "scenes/InputBridge.h"
#include "scenes/saveload/QuickLoadPlayData.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/story/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "scenes/SheetLayout.h"
#include "textbox/TextBox.h"

namespace Scenes {

namespace {

std::string SheetPath() { return Parts::Resources::TextureFolder() + QuickLoadPlayData::Sheet; }

using Piece = SheetPiece;

// The panel's fixed picture, in drawing order.
constexpr Piece kFrame[] = {
    {200, 24, 8, 152, 489, 416}, {480, 64, 8, 0, 479, 4}, {296, 40, 8, 112, 487, 15},
    {88, 16, 344, 112, 866, 32}, {28, 576, 20, 232, 982, 0},
};

// Name, place, size; normal, hover and pressed cells; upside down; click sound.
constexpr SheetButton kButtons[] = {
    {"Return", 969, 357, 56, 56, {320, 160}, {376, 160}, {432, 160}, false, true},
    {"Prev", 986, 268, 24, 16, {128, 192}, {128, 208}, {128, 208}, false, false},
    {"PagePrev", 986, 222, 24, 32, {152, 192}, {176, 192}, {176, 192}, false, false},
    {"Next", 986, 302, 24, 16, {128, 192}, {128, 208}, {128, 208}, true, false},
    {"PageNext", 986, 332, 24, 32, {152, 192}, {176, 192}, {176, 192}, true, false},
};

constexpr int kRowPitch = 43;
constexpr const char* kScrollBarName = "ScrollBar";

// The row number of a row's name "0".."7"; -1 for any other name.
int RowIndex(const std::string& name) {
    if (name.size() != 1 || name[0] < '0' || name[0] >= '0' + QuickLoadScene::RowCount) return -1;
    return name[0] - '0';
}

// A live scenario screen of the manager: registered and not on its way out.
ScenarioScene* LiveStory(SceneManager* manager, Scene* scene) {
    auto* story = dynamic_cast<ScenarioScene*>(scene);
    if (!story || !manager->IsRegistered(story) || manager->IsScheduledForDeletion(story)) return nullptr;
    return story;
}

// A notice: neither answer asks anything of the screen.
void TellLoadFailed() {
    Parts::MessageBoxDialog::ShowMessageBox(QuickLoadScene::LoadFailedText, QuickLoadScene::LoadFailedId, nullptr);
}

// A restored game goes on in normal play with neither mode button lit.
void ResetPlayMode(ScenarioScene& story) {
    if (story.conductor) story.conductor->mode = Scenario::ModeNormal;
    if (Parts::TextBox* box = story.GetActiveTextBox()) {
        if (box->GetAutoButton()) box->GetAutoButton()->SetSelected(0);
        if (box->GetSkipButton()) box->GetSkipButton()->SetSelected(0);
    }
}

}  // namespace

QuickLoadScene::QuickLoadScene(SceneManager* manager) : Scene(manager) {}

QuickLoadScene::~QuickLoadScene() { QuickLoadScene::Unload(); }

bool QuickLoadScene::HasSlotData(int slot) {
    IO::SaveManager::Data header;
    return IO::SaveManager::LoadSlotHeader(slot, header);
}

bool QuickLoadScene::LoadGame(Scene* screen, int slot) {
    if (!screen || !screen->GetSceneManager()) return false;
    SceneManager* manager = screen->GetSceneManager();
    // Nothing is made or changed for a file that would not load.
    if (!IO::SaveManager::CanLoadSlot(slot)) {
        TellLoadFailed();
        return false;
    }
    IO::SaveManager::Data header;
    Parts::ObjectManager* const calling = Parts::ObjectManager::GetCurrent();
    ScenarioScene* story = LiveStory(manager, screen->GetPrevScene());
    if (story) {
        // What the restore puts on screen goes on the scenario screen's layers.
        Parts::ObjectManager::SetCurrent(&story->GetObjectManager());
        if (!IO::SaveManager::LoadSlot(slot, header, story)) {
            Parts::ObjectManager::SetCurrent(calling);
            TellLoadFailed();
            return false;
        }
        ResetPlayMode(*story);
    } else {
        // Opened from the title: a scenario screen of its own, loaded at once so that its windows
        // and conductor exist before the game is restored into them.
        story = manager->RegisterScene(std::make_unique<ScenarioScene>(manager));
        manager->ClearPendingLoads();
        Parts::ObjectManager::SetCurrent(&story->GetObjectManager());
        story->Load();
        if (!IO::SaveManager::LoadSlot(slot, header, story)) {
            // The file changed since it was checked: the new screen goes again at once.
            Parts::ObjectManager::SetCurrent(calling);
            manager->ScheduleDelete(story);
            manager->ProcessDeletions();
            TellLoadFailed();
            return false;
        }
        story->SetPrevScene(nullptr);
    }
    CapturePrevScene(story);
    screen->Leave();
    story->Enter();
    manager->SetCurrentScene(story);
    InputBridge::Get().Disable();
    manager->ScheduleDelete(screen);
    manager->ProcessDeletions();  // screen is gone from here on
    return true;
}

void QuickLoadScene::Load() {
    Unload();
    fadeAlpha_ = 0;
    const std::string sheet = SheetPath();

    // The still of the scenario screen is this screen's backdrop for its whole life, not a
    // cross-fade: it leaves layer 19, where it would hold input off every frame.
    Parts::ObjectManager& objects = GetObjectManager();
    if (Parts::Object* still = objects.FindObject(PrevSceneLayer, PrevSceneName)) {
        backdrop_ = objects.TakeObject(still, PrevSceneLayer);
    }

    panel_.reset(Parts::BoardOps::CreateColor(480, 576));
    Parts::BoardOps::SetPosition(panel_.get(), 479, 0);
    Parts::BoardOps::SetAlpha(panel_.get(), PanelAlpha);

    for (const Piece& p : kFrame) {
        if (Drawing::TextureBoard* board =
                Parts::BoardOps::CreateCell(sheet, p.width, p.height, p.cellX, p.cellY, p.x, p.y))
            frameBoards_.emplace_back(board);
    }

    for (const SheetButton& row : kButtons) buttons_.push_back(MakeSheetButton(row, sheet, this));

    for (int i = 0; i < RowCount; ++i) {
        auto row = std::make_unique<QuickLoadPlayData>();
        row->SetX(0);
        row->SetY(kRowPitch * i);
        rows_.push_back(std::move(row));
    }
    for (int i = 0; i < RowCount; ++i) {
        QuickLoadPlayData* row = rows_[static_cast<std::size_t>(i)].get();
        row->Load();
        row->SetCommandName(std::string(1, static_cast<char>('0' + i)));
        row->AddListener(this);
        row->SetWidth(472);
        row->SetHeight(40);
    }

    // The newest eight quick saves are in view once the ring has gone past its eighth slot.
    scroll_ = std::clamp(IO::SaveManager::Progress().NextQuickSlot() - (IO::SaveManager::FirstQuickSlot + RowCount), 0, MaxScroll);

    scrollBar_.Load();
    scrollBar_.SetTrack(Parts::BoardOps::CreateCell(sheet, 18, 576, 0, 231));
    scrollBar_.SetThumb(Parts::BoardOps::CreateCell(sheet, 15, 25, 209, 153));
    scrollBar_.SetThumbWidth(15);
    scrollBar_.SetThumbHeight(25);
    scrollBar_.SetPosition({958, 0});
    scrollBar_.SetAlpha(255);
    scrollBar_.SetCommandName(kScrollBarName);
    scrollBar_.SetSteps(MaxScroll);
    scrollBar_.SetTop(68);
    scrollBar_.SetBottom(414);
    scrollBar_.SetValue(scroll_);
    scrollBar_.AddListener(this);
    scrollBar_.PlaceThumb();

    RefreshRows();
}

void QuickLoadScene::Unload() {
    scrollBar_.Unload();
    panel_.reset();
    frameBoards_.clear();
    // Buttons and rows unload as they go.
    buttons_.clear();
    rows_.clear();
    if (backdrop_) {
        backdrop_->Unload();
        backdrop_.reset();
    }
}

void QuickLoadScene::RefreshRows() {
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        QuickLoadPlayData* row = rows_[static_cast<std::size_t>(i)].get();
        IO::SaveManager::Data header;
        const int slot = IO::SaveManager::FirstQuickSlot + scroll_ + i;
        row->ClearData();
        if (IO::SaveManager::LoadSlotHeader(slot, header)) {
            row->SetDay(header.day);
            row->SetNumber(scroll_ + i + 1);
            row->SetDate(header.date);
            row->SetTime(header.time);
        } else {
            // An empty slot, or one whose header cannot be read.
            row->SetDay(-1);
            row->SetNumber(scroll_ + i + 1);
            row->SetDate(-1);
            row->SetTime(-1);
        }
    }
}

int QuickLoadScene::Update() {
    // Listeners may switch away from this screen but never delete it before the frame ends.
    for (const std::unique_ptr<Control::Button>& button : buttons_) button->Update();
    for (const std::unique_ptr<QuickLoadPlayData>& row : rows_) row->Update();
    scrollBar_.Update();
    GoBackOnRightClick(this);
    return 1;
}

void QuickLoadScene::Draw() {
    if (backdrop_) backdrop_->Draw();
    Parts::BoardOps::SetAlpha(panel_.get(), std::min<std::uint8_t>(fadeAlpha_, PanelAlpha));
    Parts::BoardOps::DrawPlain(panel_.get());
    for (const Drawing::BoardHandle& board : frameBoards_) {
        Parts::BoardOps::SetAlpha(board.get(), fadeAlpha_);
        Parts::BoardOps::DrawPlain(board.get());
    }
    for (const std::unique_ptr<QuickLoadPlayData>& row : rows_) {
        QuickLoadPlayData::SetRowAlpha(row.get(), fadeAlpha_);
        row->Draw();
    }
    scrollBar_.Draw();
    for (const std::unique_ptr<Control::Button>& button : buttons_) {
        button->SetAlpha(fadeAlpha_);
        button->Draw();
    }
    fadeAlpha_ = static_cast<std::uint8_t>(std::min(fadeAlpha_ + FadeStep, 255));
}

Control::Button* QuickLoadScene::FindButton(const std::string& name) const {
    for (const std::unique_ptr<Control::Button>& button : buttons_)
        if (button->GetName() == name) return button.get();
    return nullptr;
}

std::vector<QuickLoadPlayData*> QuickLoadScene::GetRows() const {
    std::vector<QuickLoadPlayData*> rows;
    for (const std::unique_ptr<QuickLoadPlayData>& row : rows_) rows.push_back(row.get());
    return rows;
}

std::vector<Control::Button*> QuickLoadScene::GetButtons() const {
    std::vector<Control::Button*> buttons;
    for (const std::unique_ptr<Control::Button>& button : buttons_) buttons.push_back(button.get());
    return buttons;
}

void QuickLoadScene::ScrollTo(int scroll) {
    scroll_ = std::clamp(scroll, 0, MaxScroll);
    scrollBar_.SetValue(scroll_);
    RefreshRows();
}

void QuickLoadScene::OnControlEvent(Control::QuarnControl* sender, int event) {
    if (!sender) return;
    const std::string name = sender->GetName();
    if (dynamic_cast<Control::Button*>(sender)) {
        if (event != Control::QuarnControl::Clicked) return;
        if (name == "Return") {
            Scene* previous = GetPrevScene();
            if (!previous) return;
            CapturePrevScene(previous);
            GetSceneManager()->SwitchTo(this, previous);
            GetSceneManager()->ScheduleDelete(this);
        } else if (name == "Prev") {
            ScrollTo(scroll_ - 1);
        } else if (name == "PagePrev") {
            ScrollTo(scroll_ - RowCount);
        } else if (name == "Next") {
            ScrollTo(scroll_ + 1);
        } else if (name == "PageNext") {
            ScrollTo(scroll_ + RowCount);
        }
        return;
    }
    if (dynamic_cast<QuickLoadPlayData*>(sender)) {
        const int row = RowIndex(name);
        if (event != Control::QuarnControl::Clicked || row < 0) return;
        // A row of an empty quick slot does nothing.
        if (HasSlotData(IO::SaveManager::FirstQuickSlot + scroll_ + row))
            Parts::MessageBoxDialog::ShowMessageBox(LoadQuestion, name, this);
        return;
    }
    if (sender == &scrollBar_ && event == Control::QuarnControl::ValueChanged) {
        scroll_ = std::clamp(scrollBar_.GetValue(), 0, MaxScroll);
        RefreshRows();
    }
}

void QuickLoadScene::OnMessageBoxResult(const std::string& id, int result) {
    if (result != 1) return;
    if (id == TitleQuestionId) {
        GoToTitle();
        return;
    }
    const int row = RowIndex(id);
    if (row < 0) return;
    // Restoring the game clears every sound channel, so the click plays once the game is back; a
    // load that fails opens the notice, which has its own sound. This screen is gone once it loads.
    if (LoadGame(this, IO::SaveManager::FirstQuickSlot + scroll_ + row)) Control::SystemSound::Restart(Constants::SE_003);
}

void QuickLoadScene::GoToTitle() {
    SceneManager* manager = GetSceneManager();
    Scene* title = NewTitleScene(manager);
    if (!title) return;
    // The scenario screen behind would never be returned to.
    if (ScenarioScene* abandoned = LiveStory(manager, GetPrevScene())) manager->ScheduleDelete(abandoned);
    SetPrevScene(nullptr);
    CapturePrevScene(title);
    Leave();
    title->Enter();
    manager->SetCurrentScene(title);
    InputBridge::Get().Disable();
    manager->ScheduleDelete(this);
    manager->ProcessDeletions();  // this screen is gone from here on
}

}  // namespace Scenes
