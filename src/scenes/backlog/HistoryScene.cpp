/*
 * Builds the backlog screen and routes its input. Load fills the rows through the controller, then
 * adds the panel, the sheet pictures, the buttons and, for a long log, a scroll bar. Clicks and
 * bar movements go to the controller, which refills the rows. The rows stand on no layer, so
 * Update and Draw run them apart from the layered objects. The controller's first line is the one
 * paging position, and Update copies it into the bar. The Return button and a row's jump back
 * close the screen by the same three calls: capture, switch, schedule the deletion.
 */
#include "scenes/backlog/HistoryScene.h"

#include "audio/SoundManager.h"
#include "constants/SystemSounds.h"
#include "control/Button.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effect/ImageProcessor.h"
#include "parts/BoardImages.h"
#include "parts/BoardOps.h"
#include "parts/ColorBoard.h"
#include "parts/Resources.h"
#include "platform/geometry.h"
#include "scenes/backlog/HistoryViewControler.h"
#include "scenes/backlog/HistoryWordsParts.h"
#include "scenes/SceneManager.h"
#include "scenes/SheetLayout.h"

namespace Scenes {

using platform::kScreenSize;

namespace {


// Place on the screen first, then the cell on the sheet, then the size. SheetPiece has another
// field order, so rows cannot move between the two kinds of table unchanged.
struct Picture {
    int x;
    int y;
    int cellX;
    int cellY;
    int width;
    int height;
};

// The screen's fixed pictures, in drawing order; the five rules between and around the rows are
// 130 pixels apart.
constexpr Picture kPictures[] = {
    {122, 3, 520, 80, 280, 24},  {9, 0, 0, 8, 64, 584},     {16, 15, 72, 88, 48, 176},
    {24, 252, 824, 4, 16, 60},   {108, 26, 0, 0, 840, 8},   {108, 156, 0, 0, 840, 8},
    {108, 286, 0, 0, 840, 8},    {108, 416, 0, 0, 840, 8},  {108, 546, 0, 0, 840, 8},
    {6, 538, 136, 112, 72, 16},  {0, 551, 72, 40, 336, 24}, {15, 554, 472, 64, 176, 16},
    {848, 556, 376, 64, 96, 16}, {122, 3, 488, 40, 200, 24},
};

// From top to bottom the column reads PagePrev, Prev, Next, PageNext, then Return; the downward
// arrows are the upward ones upside down.
constexpr SheetButton kButtons[] = {
    {"Return", 968, 517, 56, 56, {840, 0}, {896, 0}, {840, 56}, false, true},
    {"Prev", 986, 419, 24, 16, {208, 112}, {232, 112}, {232, 112}, false, false},
    {"PagePrev", 986, 373, 24, 32, {472, 80}, {496, 80}, {496, 80}, false, false},
    {"Next", 986, 453, 24, 16, {208, 112}, {232, 112}, {232, 112}, true, false},
    {"PageNext", 986, 483, 24, 32, {472, 80}, {496, 80}, {496, 80}, true, false},
};

}  // namespace

HistoryScene::HistoryScene(SceneManager* manager)
    : Scene(manager), controller_(std::make_unique<HistoryViewControler>(this, 0)) {}

// Named with its class because a virtual call from a destructor reaches no derived override
// anyway. After an earlier Unload the rows are already empty, so the voice is not faded a second
// time.
HistoryScene::~HistoryScene() { HistoryScene::Unload(); }

std::string HistoryScene::SheetPath() { return Parts::Resources::TextureFolder() + Folder + Sheet; }
std::string HistoryScene::PlateSheetPath() { return Parts::Resources::TextureFolder() + Folder + PlateSheet; }

void HistoryScene::CreateEmbossedBackground(Scene* scene) {
    Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!scene || !graphics || !boards) return;
    std::unique_ptr<platform::gfx::Texture> copy(graphics->CaptureBackBuffer());
    if (!copy) return;
    Drawing::TextureBoard* board =
        boards->CreateBlankBoard(kScreenSize.width, kScreenSize.height, kScreenSize.width, kScreenSize.height);
    if (!board) return;
    platform::gfx::Texture* target = board->texture ? board->texture->texture.get() : nullptr;
    Effect::cImageProcessor processor;
    // The chain stops at the first step that does not return 0, so Emboss runs only after
    // BeginProcess succeeded. On failure the blank board is destroyed here, because it has not
    // been handed to an image yet.
    if (!target || processor.BeginProcess(copy.get(), target) != 0 || processor.Emboss() != 0 ||
        processor.EndProcess(copy.get(), target) != 0) {
        processor.EndProcess(copy.get(), target);
        boards->DestroyBoard(board);
        return;
    }
    copy.reset();
    auto image = std::make_unique<Parts::BoardImages>();
    image->SetBoard(board);
    image->SetAlpha(255);
    image->SetPosition(0, 0);
    image->AddFrame(0, 0, kScreenSize.width, kScreenSize.height, 0);
    image->SetName(EmbossName);
    scene->GetObjectManager().AddObject(0, std::move(image));
}

// Asks the layer by name instead of testing scrollBar_, so the answer follows what the layer
// really holds.
bool HistoryScene::HasScrollBar() const { return GetObjectManager().FindObject(UiLayer, ScrollBarName) != nullptr; }

// The pointer found belongs to the layers, so it is good only until Unload.
Control::Button* HistoryScene::FindButton(const std::string& buttonName) const {
    for (Control::Button* button : buttons_)
        if (button->GetName() == buttonName) return button;
    return nullptr;
}

void HistoryScene::Load() {
    Parts::ObjectManager& objects = GetObjectManager();
    const std::string sheet = SheetPath();

    controller_->Build(rows_);

    // A half-transparent white panel over the embossed picture.
    auto panel = std::make_unique<Parts::ColorBoard>();
    panel->CreateBoard(841);
    panel->SetAlpha(128);
    panel->SetPosition(108, 0);
    objects.AddObject(0, std::move(panel));

    for (const Picture& p : kPictures) {
        auto image = std::make_unique<Parts::BoardImages>();
        image->LoadImage(sheet);
        image->SetPosition(p.x, p.y);
        image->AddFrame(p.cellX, p.cellY, p.width, p.height, 0);
        objects.AddObject(UiLayer, std::move(image));
    }

    for (const SheetButton& row : kButtons)
        buttons_.push_back(objects.AddObject(UiLayer, MakeSheetButton(row, sheet, this)));

    const int lines = HistoryViewControler::Lines();
    // Four lines or fewer fit on the screen at once. Then scrollBar_ stays null, and Update and
    // OnControlEvent skip the bar.
    if (lines > HistoryViewControler::RowCount) {
        auto bar = std::make_unique<Control::ScrollBar>();
        bar->Load();
        bar->SetTrack(Parts::BoardOps::CreateCell(sheet, 14, 520, 970, 28));
        bar->SetThumb(Parts::BoardOps::CreateCell(sheet, 11, 20, 456, 80));
        bar->SetThumbWidth(11);
        bar->SetThumbHeight(20);
        bar->SetPosition({952, 27});
        bar->SetCommandName(ScrollBarName);
        bar->SetName(ScrollBarName);
        bar->SetSteps(lines - HistoryViewControler::RowCount);
        bar->SetTop(28);
        bar->SetBottom(548);
        bar->SetValue(lines - HistoryViewControler::RowCount);
        // Attached after the starting value is set, so setting it cannot call back into
        // OnControlEvent.
        bar->AddListener(this);
        bar->PlaceThumb();
        scrollBar_ = objects.AddObject(UiLayer, std::move(bar));
    }
}

void HistoryScene::Unload() {
    Parts::ObjectManager& objects = GetObjectManager();
    // The scroll bar and the buttons go with the layers.
    scrollBar_ = nullptr;
    objects.ClearAllLayers();
    buttons_.clear();
    // Remembered before the rows go: no rows means that Load has not run or that Unload already
    // has, and then the voice channel is left alone.
    const bool hadRows = !rows_.empty();
    rows_.clear();
    // A replayed voice does not outlive the screen.
    if (hadRows)
        if (Audio::SoundManager* sound = Audio::SoundManager::GetInstance())
            sound->FadeOutChannel(Audio::SoundManager::Voice, 100);
}

int HistoryScene::Update() {
    // Reset before the rows update, so only a jump made during this call is seen by the tests
    // below.
    jumpedBack_ = 0;
    GetObjectManager().UpdateAll();
    for (const std::unique_ptr<HistoryWordsParts>& row : rows_) row->Update();
    FadePrevScene(this);
    // A jump back closes the screen below; a right click in the same frame must not close it twice.
    if (!jumpedBack_) GoBackOnRightClick(this);
    // Paging by button, page or bar ends in the controller's first line; copying it back keeps the
    // bar in step, also when ShowFrom had to limit the bar's own value.
    if (scrollBar_) scrollBar_->SetValue(controller_->GetFirst());
    if (jumpedBack_ == 1) {
        // With no previous scene there is nothing to switch to, and the backlog stays open.
        if (Scene* previous = GetPrevScene()) {
            CapturePrevScene(previous);
            // The previous scene's Enter sets its Jump button from the restored variables.
            GetSceneManager()->SwitchTo(this, previous);
            // The rest of this call still runs on the scene, so its deletion is scheduled instead
            // of done here.
            GetSceneManager()->ScheduleDelete(this);
        }
    }
    return 1;
}

void HistoryScene::Draw() {
    Parts::ObjectManager& objects = GetObjectManager();
    // The layers go first, so the rows' plates and texts lie over the panel and the fixed
    // pictures.
    objects.DrawAll();
    for (const std::unique_ptr<HistoryWordsParts>& row : rows_) row->Draw();
    // The fading "PrevScene" picture covers the rows too.
    objects.DrawTopLayer();
}

void HistoryScene::OnControlEvent(Control::QuarnControl* sender, int event) {
    if (!sender) return;
    const std::string label = sender->GetName();
    // Buttons are told apart from the bar by type, and the branch returns for each of them, so a
    // button's event never reaches the scroll bar test.
    if (dynamic_cast<Control::Button*>(sender)) {
        if (event != Control::QuarnControl::Clicked) return;
        if (label == "Return") {
            Scene* previous = GetPrevScene();
            if (!previous) return;
            CapturePrevScene(previous);
            GetSceneManager()->SwitchTo(this, previous);
            GetSceneManager()->ScheduleDelete(this);
        } else if (label == "Prev") {
            controller_->ShowPrevious(rows_);
        } else if (label == "PagePrev") {
            controller_->ShowPreviousPage(rows_);
        } else if (label == "Next") {
            controller_->ShowNext(rows_);
        } else if (label == "PageNext") {
            controller_->ShowNextPage(rows_);
        }
        return;
    }
    // The bar's value is the wanted first line. Events that come before Load has stored
    // scrollBar_, or after Unload has cleared it, fail the first test and are ignored.
    if (scrollBar_ && sender == scrollBar_ && label == ScrollBarName && event == Control::QuarnControl::ValueChanged)
        controller_->ShowFrom(rows_, scrollBar_->GetValue());
}

}  // namespace Scenes
