/*
 * Shows save slots a page at a time and turns clicks into slot numbers for the derived screen.
 * Load puts the pictures and buttons on the object manager's layers and opens a page; ShowPage
 * moves the selection and has RebuildSlots replace the slot parts, which this class holds itself.
 * Clicks and message box answers carry only a digit, and SlotOf joins it with the current page, so
 * what a digit means depends on the page shown when it arrives. OnSlotClicked and OnSlotAnswer
 * receive the resulting slot.
 */
#include "scenes/saveload/SlotPages.h"

#include <cstdio>

#include "constants/SystemSounds.h"
#include "input/MessageHub.h"
#include "parts/BoardImages.h"
#include "parts/Resources.h"
#include "platform/geometry.h"
#include "scenes/InputBridge.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/SceneManager.h"

namespace Scenes {

using platform::kScreenSize;

namespace {

constexpr int kUiLayer = 18;
constexpr int kBackLayer = 0;

// One button of the table. The sound is kept as the address of the constant and read only in Load,
// so building this table does not need the string to be constructed already.
struct ButtonRow {
    const char* name;
    int size;
    int x, y;
    platform::Point normal, hover, pressed;
    bool flipped;
    bool flash;
    const std::string* sound;
};

// In the order they are made; the page buttons "01".."10" are the fourth to the thirteenth.
const ButtonRow kButtons[] = {
    {SlotPagesScene::ReturnName, 56, 940, 484, {344, 456}, {400, 456}, {456, 456}, false, true, &Constants::SE_003},
    {SlotPagesScene::TitleName, 56, 874, 7, {312, 40}, {368, 40}, {424, 40}, false, true, &Constants::SE_003},
    {SlotPagesScene::EndName, 56, 939, 7, {312, 96}, {368, 96}, {424, 96}, false, true, &Constants::SE_003},
    {"01", 32, 16, 98, {272, 152}, {272, 184}, {272, 216}, false, false, &Constants::SE_001},
    {"02", 32, 16, 130, {304, 152}, {304, 184}, {304, 216}, false, false, &Constants::SE_001},
    {"03", 32, 16, 164, {336, 152}, {336, 184}, {336, 216}, false, false, &Constants::SE_001},
    {"04", 32, 16, 197, {368, 152}, {368, 184}, {368, 216}, false, false, &Constants::SE_001},
    {"05", 32, 16, 230, {400, 152}, {400, 184}, {400, 216}, false, false, &Constants::SE_001},
    {"06", 32, 16, 263, {432, 152}, {432, 184}, {432, 216}, false, false, &Constants::SE_001},
    {"07", 32, 16, 295, {480, 40}, {480, 72}, {480, 104}, false, false, &Constants::SE_001},
    {"08", 32, 16, 327, {464, 152}, {464, 184}, {464, 216}, false, false, &Constants::SE_001},
    {"09", 32, 16, 362, {304, 248}, {304, 280}, {304, 312}, false, false, &Constants::SE_001},
    {"10", 32, 16, 398, {272, 248}, {272, 280}, {272, 312}, false, false, &Constants::SE_001},
    {SlotPagesScene::UpName, 16, 24, 80, {272, 40}, {288, 40}, {288, 40}, false, false, &Constants::SE_001},
    {SlotPagesScene::DownName, 16, 24, 432, {272, 40}, {288, 40}, {288, 40}, true, false, &Constants::SE_001},
};
// Index of "01" in kButtons. Load uses it to pick out the page buttons, so a row added or removed
// before "01" has to change it too.
constexpr int kFirstPageButton = 3;

std::string SheetPath() { return Parts::Resources::TextureFolder() + PlayDataParts::SheetName; }

// Makes a still picture of one frame, cut from the file at the cell given. The back layer takes
// ownership, so nothing here keeps a pointer to it.
void AddPicture(Parts::ObjectManager& objects, const std::string& path, int x, int y, int cellX, int cellY, int width,
                int height) {
    auto image = std::make_unique<Parts::BoardImages>();
    image->LoadImage(path);
    image->SetPosition(x, y);
    image->AddFrame(cellX, cellY, width, height, 0);
    objects.AddObject(kBackLayer, std::move(image));
}

// The slot's place on the page: two rows of five.
platform::Point SlotPlace(int i) { return {66 + 189 * (i % 5), i < 5 ? 99 : 276}; }

}  // namespace

SlotPagesScene::SlotPagesScene(SceneManager* manager, const char* background, int labelCellX, bool emptySlotsReport)
    : Scene(manager), background_(background), labelCellX_(labelCellX), emptySlotsReport_(emptySlotsReport) {}

// Only the slots need deleting here, as the pictures and buttons were handed to the object
// manager.
SlotPagesScene::~SlotPagesScene() { DeleteSlots(); }

// The layer owns the button that is made; the returned pointer is only borrowed and must not be
// used once the UI layer has been cleared.
Control::Button* SlotPagesScene::CreateSheetButton(Parts::ObjectManager& objects, platform::Point normal, int width,
                                                   int height, Control::QuarnControl::IControlListener* listener,
                                                   const std::string& name, const std::string& sheet, int x, int y,
                                                   platform::Point hover, platform::Point pressed, bool flipped, bool flash) {
    auto button = std::make_unique<Control::Button>();
    button->SetCommandName(name);
    button->SetName(name);  // found on the layer by it
    button->SetX(x);
    button->SetY(y);
    button->SetWidth(width);
    button->SetHeight(height);
    button->SetFlashOnClick(flash ? 1 : 0);
    Control::Button::SetNormalImage(button.get(), sheet, width, height, normal.x, normal.y, false, flipped);
    Control::Button::SetHoverImage(button.get(), sheet, width, height, hover.x, hover.y, false, flipped);
    // The pressed look turns with the others, so "Down" never shows an arrow pointing up.
    Control::Button::SetPressedImage(button.get(), sheet, width, height, pressed.x, pressed.y, false, flipped);
    button->AddListener(listener);
    return objects.AddObject(kUiLayer, std::move(button));
}

void SlotPagesScene::Load() {
    Parts::ObjectManager& objects = GetObjectManager();
    const std::string folder = Parts::Resources::TextureFolder();
    const std::string sheet = SheetPath();
    AddPicture(objects, folder + background_, 0, 0, 0, 0, kScreenSize.width, kScreenSize.height);
    AddPicture(objects, sheet, 944, 537, 96, 296, 80, 24);
    AddPicture(objects, sheet, 698, 551, 0, 368, 336, 24);
    // The one label cell that differs between the derived screens; the save screen passes 192 for
    // its x.
    AddPicture(objects, sheet, 817, 553, labelCellX_, 352, 192, 16);

    // These are borrowed pointers in page order: index 0 is "01", so an index here is also a page
    // number.
    pageButtons.clear();
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonRow& row = kButtons[i];
        Control::Button* button = CreateSheetButton(objects, row.normal, row.size, row.size, this, row.name, sheet,
                                                    row.x, row.y, row.hover, row.pressed, row.flipped, row.flash);
        button->SetClickSound(*row.sound);
        if (i >= kFirstPageButton && i < kFirstPageButton + PageCount) pageButtons.push_back(button);
    }

    // Opens on the page of the last save: slot 37 gives 37 / 10 = page 3. A result outside the
    // slot range, such as -1, opens page 0.
    const int last = IO::SaveManager::VerifiedLastSavedSlot();
    ShowPage(last >= 0 && last < IO::SaveManager::SlotCount ? last / SlotsPerPage : 0);
}

// A page out of range or already shown is ignored, so this cannot refresh the current page; after
// a save, RebuildSlots has to be called directly. The old slots are deleted before it returns, so
// it must not be reached from a slot's own event.
void SlotPagesScene::ShowPage(int page) {
    if (page < 0 || page >= PageCount || page == currentPage) return;
    for (Control::Button* button : pageButtons) button->SetSelected(0);
    if (page < static_cast<int>(pageButtons.size())) pageButtons[page]->SetSelected(1);
    currentPage = page;
    RebuildSlots(page);
}

// Each part is unloaded before it is destroyed, and the emptied pointers are then dropped. An
// empty list is fine, so Unload followed by the destructor does no harm.
void SlotPagesScene::DeleteSlots() {
    for (std::unique_ptr<PlayDataParts>& slot : slots) {
        slot->Unload();
        slot.reset();
    }
    slots.clear();
}

// Reads every header of the page from the save files again, so the slots show what is stored now.
// Pointers to the earlier parts are invalid afterwards.
void SlotPagesScene::RebuildSlots(int page) {
    DeleteSlots();
    for (int i = 0; i < SlotsPerPage; ++i) {
        auto part = std::make_unique<PlayDataParts>();
        const int slot = page * SlotsPerPage + i;
        IO::SaveManager::Data header;
        // A file that cannot be read shows as an empty slot; a missing thumbnail only leaves the
        // picture out. Nothing here deletes a save.
        const bool used = IO::SaveManager::ReadSlotHeader(slot, header);
        if (used) {
            part->SetHeader(header.day, header.date, header.time, header.icon);
            part->SetThumbnailPath(IO::SaveManager::GetThumbnailPath(slot));
        }
        // Without a listener, a click on an empty slot never reaches OnSlotClicked. The save
        // screen asks for empty slots to report, since it writes into them.
        if (used || emptySlotsReport_) part->AddListener(this);
        part->Load();
        // Part 7 lands in column 7 % 5 = 2 of the lower row, at x = 66 + 189 * 2 = 444 and y =
        // 276.
        part->SetPosition(SlotPlace(i));
        part->SetSlotNumber(slot);
        // The name is the place on the page, not the slot number: slot 37 is named "7", and SlotOf
        // adds the page back.
        part->SetCommandName(std::string(1, static_cast<char>('0' + i)));
        slots.push_back(std::move(part));
    }
}

// The page button pointers refer to objects on the UI layer, so they are dropped along with it.
void SlotPagesScene::Unload() {
    GetObjectManager().ClearLayer(kBackLayer);
    GetObjectManager().ClearLayer(kUiLayer);
    DeleteSlots();
    pageButtons.clear();
}

int SlotPagesScene::Update() {
    // The buttons are updated here, before the walk over the slots begins, so a page change made
    // by a button does not disturb that walk.
    GetObjectManager().UpdateAll();
    // A slot's listener may rebuild the page only through a flag read at the next update, so the
    // list stays whole while it is walked.
    for (const std::unique_ptr<PlayDataParts>& slot : slots) slot->Update();
    FadePrevScene(this);
    GoBackOnRightClick(this);
    return 1;
}

// The slots are not on a layer and are drawn by hand between the two calls, so they cover the
// pictures and buttons while the top layer still covers them.
void SlotPagesScene::Draw() {
    Parts::ObjectManager& objects = GetObjectManager();
    objects.DrawAll();
    for (const std::unique_ptr<PlayDataParts>& slot : slots) slot->Draw();
    objects.DrawTopLayer();
}

// Page 3 with "7" gives 37. Anything but a single digit gives -1, which is how longer message box
// ids, such as the save screen's failure notice, are kept from naming a slot.
int SlotPagesScene::SlotOf(const std::string& name) const {
    if (name.size() != 1 || name[0] < '0' || name[0] > '9' || currentPage < 0) return -1;
    return currentPage * SlotsPerPage + (name[0] - '0');
}

void SlotPagesScene::OnControlEvent(Control::QuarnControl* sender, int event) {
    if (event != Control::QuarnControl::Clicked || !sender) return;
    const std::string name = sender->GetName();
    // Buttons are told apart from slots by type first, because both report through this one
    // listener.
    if (dynamic_cast<Control::Button*>(sender)) {
        if (name == ReturnName) {
            ReturnToPrevious();
        } else if (name == TitleName) {
            Parts::MessageBoxDialog::ShowMessageBox(TitleQuestionText, TitleQuestionId, this);
        } else if (name == EndName) {
            // Closing is only posted as a message, so this handler returns normally; without a
            // current hub the click does nothing.
            if (App::IMessageHub* hub = App::IMessageHub::Current()) hub->PostMessage(App::WM_CLOSE, 0, 0);
        } else if (name == UpName) {
            if (currentPage > 0) ShowPage(currentPage - 1);
        } else if (name == DownName) {
            if (currentPage <= PageCount - 2) ShowPage(currentPage + 1);
        } else {
            // A page button is matched by address, and its index is the page to show.
            for (int page = 0; page < static_cast<int>(pageButtons.size()); ++page)
                if (pageButtons[page] == sender) ShowPage(page);
        }
        return;
    }
    if (dynamic_cast<PlayDataParts*>(sender)) {
        const int slot = SlotOf(name);
        if (slot >= 0) OnSlotClicked(slot);
    }
}

// Only result 1 acts. The digit in the id is joined with the page current at the time of the
// answer, so the page must not change while a slot question is open.
void SlotPagesScene::OnMessageBoxResult(const std::string& id, int result) {
    if (result != 1) return;
    if (id == TitleQuestionId) {
        ReturnToTitle();
        return;
    }
    const int slot = SlotOf(id);
    if (slot >= 0) OnSlotAnswer(slot);
}

void SlotPagesScene::ReturnToTitle() { GiveUpForNewTitle(); }

}  // namespace Scenes
