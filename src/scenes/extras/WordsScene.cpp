/*
 * Shows a glossary one category at a time, with a scrolling list and a detail text for the
 * selected word. Choosing a category refills tips, rebuilds the rows from it, selects the first
 * and resets the scroll bar; LayoutList then decides which rows are visible and where. Each frame
 * the rows and controls update first, and the screen afterwards settles the selection and reacts
 * to a changed scroll value. A word's system flag drives what its row and the detail reveal, and
 * showing the detail can itself change that flag. Rows belong to the layer, while the scroll bar
 * and detail are members that are merely shown on it.
 */
#include "scenes/extras/WordsScene.h"

#include <cstdio>

#include "constants/SystemSounds.h"
#include "control/Button.h"
#include "control/ControlInput.h"
#include "input/MessageHub.h"
#include "parts/BoardImages.h"
#include "parts/BoardOps.h"
#include "parts/ObjectManager.h"
#include "parts/Resources.h"
#include "platform/geometry.h"
#include "scenes/extras/ExtrasFrame.h"
#include "variable/SystemVariableManager.h"

namespace Scenes {

using platform::kScreenSize;

namespace {

using platform::Point;

constexpr int kFrameButtonSize = 56;
constexpr int kIndexButtonSize = 32;

// The frame's buttons: place, then the normal, hover and pressed cells.
struct FrameButton {
    // Also the name OnControlEvent compares, so it has to be one of the Scene constants tested
    // there.
    const char* name;
    Point position;
    Point normal;
    Point hover;
    Point pressed;
};
const FrameButton kFrameButtons[3] = {
    {Scene::ReturnButtonName, {940, 484}, {184, 120}, {240, 120}, {296, 120}},
    {Scene::TitleButtonName, {874, 7}, {16, 120}, {72, 120}, {128, 120}},
    {Scene::EndButtonName, {939, 7}, {16, 176}, {72, 176}, {128, 176}},
};

// The caption strip along the bottom edge.
const Scene::LayoutRecord kCaptions[3] = {
    {6, 538, WordsScene::Sheet, 260, 176, 76, 20},
    {-1, 551, WordsScene::Sheet, 16, 232, 340, 20},
    {14, 555, WordsScene::Sheet, 16, 252, 188, 12},
};
const Scene::LayoutRecord kBackground = {0, 0, WordsScene::Background, 0, 0, kScreenSize.width, kScreenSize.height};

// The index buttons stand in a column, one category every 40 pixels; their cells lie side by side
// in three bands (normal, hover, pressed).
constexpr Point kIndexOrigin = {39, 78};
// With 32-pixel buttons, this leaves 8 pixels between neighbours.
constexpr int kIndexPitch = 40;
constexpr Point kIndexCell = {16, 24};
constexpr int kIndexBandPitch = 32;

// A row's pictures: size and cell, then their place relative to the row.
struct RowPiece {
    int width;
    int height;
    Point cell;
    // Added to the row's corner by Place; it may be negative. The selection icon is 40 high at -4,
    // so it reaches beyond both edges of its 28-pixel row.
    Point offset;
};
constexpr RowPiece kUnreadMark = {32, 24, {184, 204}, {14, 0}};
constexpr RowPiece kSelectionBar = {436, 24, {16, 0}, {4, 4}};
constexpr RowPiece kSelectionIcon = {44, 40, {216, 176}, {14, -4}};
constexpr RowPiece kSelectionArrow = {24, 12, {216, 216}, {412, 12}};
constexpr Point kWordOffset = {66, 2};

// The scroll bar: its track and thumb cells, where it stands and the part of the track the
// thumb's middle runs along.
constexpr platform::Cell kTrack = {0, 0, 16, 304};
constexpr platform::Cell kThumb = {184, 176, 16, 24};
constexpr Point kScrollBarPosition = {475, 153};
// With its middle held between 174 and 436, the 24-pixel thumb covers 162 to 448, staying 9 pixels
// inside the track, which runs from 153 to 457.
constexpr int kTrackTop = 174;
constexpr int kTrackBottom = 436;

constexpr Point kDetailWord = {567, 85};
constexpr Point kDetailDescription = {599, 133};

// Every call makes a separate image with a single frame, owned by the caller, so each row can
// position its own pieces.
std::unique_ptr<Parts::BoardImages> MakePiece(const std::string& sheet, const RowPiece& piece) {
    auto image = std::make_unique<Parts::BoardImages>();
    image->LoadImage(sheet);
    image->AddFrame(piece.cell.x, piece.cell.y, piece.width, piece.height, 0);
    return image;
}

void Place(Parts::BoardImages* image, int x, int y, const RowPiece& piece) {
    // Pieces are null in a row without a tip, whose Load stops early, and after Unload.
    if (!image) return;
    image->SetPosition(x + piece.offset.x, y + piece.offset.y);
}

// Builds a square button with its three state pictures taken from one sheet. The name is set as
// the command name too; OnControlEvent tells buttons apart by GetName. The caller receives
// ownership and puts the button on a layer.
std::unique_ptr<Control::Button> MakeFlashButton(const std::string& name, Point position, int size, Point normal,
                                                 Point hover, Point pressed, const std::string& sheet,
                                                 Control::QuarnControl::IControlListener* listener) {
    auto button = std::make_unique<Control::Button>();
    button->SetCommandName(name);
    button->SetName(name);
    button->SetX(position.x);
    button->SetY(position.y);
    button->SetWidth(size);
    button->SetHeight(size);
    button->SetFlashOnClick(1);
    button->SetClickSound(Constants::SE_003);
    Control::Button::SetNormalImage(button.get(), sheet, size, size, normal.x, normal.y);
    Control::Button::SetHoverImage(button.get(), sheet, size, size, hover.x, hover.y);
    Control::Button::SetPressedImage(button.get(), sheet, size, size, pressed.x, pressed.y);
    button->ShowNormalImage();
    button->AddListener(listener);
    return button;
}

int FlagOf(const Tips::TipsManager::Tip* tip) {
    // Zero is the fallback for a missing tip or a missing variable manager, so such a word counts
    // as not met and stays hidden.
    std::int32_t flag = 0;
    if (!tip) return flag;
    if (const Variable::SystemVariableManager* flags = Variable::SystemVariableManager::GetInstance())
        flags->Ints.GetInt(tip->id, flag);
    return flag;
}

}  // namespace

// ---- ListItem

WordsScene::ListItem::~ListItem() { ListItem::Unload(); }

int WordsScene::ListItem::Flag() const { return FlagOf(tip); }

void WordsScene::ListItem::Load() {
    if (!tip) return;
    const std::string sheet = SheetPath();
    word.ResetLayout();
    // The choice between question marks and the word is made once, here. A flag that changes later
    // shows in the text only when the row is loaded again.
    word.SetText(Flag() == 0 ? UnmetWord : tip->word, Constants::FONT_MEIRYO22, White, true);
    unreadMark = MakePiece(sheet, kUnreadMark);
    selectionBar = MakePiece(sheet, kSelectionBar);
    selectionIcon = MakePiece(sheet, kSelectionIcon);
    selectionArrow = MakePiece(sheet, kSelectionArrow);
}

void WordsScene::ListItem::Unload() {
    word.Clear();
    unreadMark.reset();
    selectionBar.reset();
    selectionIcon.reset();
    selectionArrow.reset();
}

// Everything is placed again from x and y on each update, so LayoutList only has to set those two
// numbers.
void WordsScene::ListItem::Update() {
    Place(selectionBar.get(), x, y, kSelectionBar);
    Place(selectionIcon.get(), x, y, kSelectionIcon);
    Place(selectionArrow.get(), x, y, kSelectionArrow);
    Place(unreadMark.get(), x, y, kUnreadMark);
    word.x = x + kWordOffset.x;
    word.y = y + kWordOffset.y;

    const Control::ControlInput::MouseState mouse = Control::ControlInput::GetMouseState();
    if (shown && Contains(mouse.x, mouse.y)) {
        hovered = 1;
        // A row only ever switches itself on. Switching the previous row off is left to
        // WordsScene::Update, which sees all the rows.
        if (mouse.leftClicked) selected = 1;
    } else {
        hovered = 0;
    }
}

void WordsScene::ListItem::Draw() {
    if (!shown) return;
    word.SetColor(hovered || selected ? Yellow : White);
    // Read afresh on each draw, so the unread mark disappears as soon as ShowDetail raises the
    // flag from 1 to 2.
    const int flag = Flag();
    // A selected word that is not met still turns yellow, but gets no bar, arrow or icon.
    if (selected && flag != 0) {
        for (Parts::BoardImages* piece : {selectionBar.get(), selectionArrow.get(), selectionIcon.get()}) {
            if (piece) piece->Draw();
        }
    }
    if (flag == 1 && unreadMark) unreadMark->Draw();
    word.Draw(nullptr);
}

// ---- DetailItem

WordsScene::DetailItem::~DetailItem() {
    word.Clear();
    description.Clear();
}

void WordsScene::DetailItem::Load() {
    word.ResetLayout(kDetailWord.x, kDetailWord.y);
    description.ResetLayout(kDetailDescription.x, kDetailDescription.y);
}

// There is no visibility flag here: BuildList hides the detail by taking it off the layer when a
// category is empty.
void WordsScene::DetailItem::Draw() {
    word.Draw(nullptr);
    description.Draw(nullptr);
}

// ---- WordsScene

WordsScene::WordsScene(SceneManager* manager) : Scene(manager) {}

// The scroll bar and the detail are only shown on the layers, which never delete them.
WordsScene::~WordsScene() { DeleteRows(); }

std::string WordsScene::SheetPath() { return Parts::Resources::TextureFolder() + Folder + Sheet; }

// The order matters at the end: ShowCategory needs the index buttons in the map, and it fills the
// scroll bar and detail, so all of these are set up before it is called.
void WordsScene::Load() {
    Extras::ScopedCurrentObjects current(*this);
    Parts::ObjectManager& objects = GetObjectManager();
    const std::string folder = Parts::Resources::TextureFolder() + Folder;
    const std::string sheet = SheetPath();

    AddImage(0, folder, &kBackground);
    for (const FrameButton& row : kFrameButtons) {
        objects.AddObject(UiLayer, MakeFlashButton(row.name, row.position, kFrameButtonSize, row.normal, row.hover,
                                                   row.pressed, sheet, this));
    }
    for (const LayoutRecord& caption : kCaptions) AddImage(0, folder, &caption);

    for (int category = 0; category < Tips::TipsManager::CategoryCount; ++category) {
        // The prefix has 12 characters, so with two digits and the terminator a name takes 15
        // bytes. OnControlEvent reads the category back from those last two digits.
        char name[32];
        std::snprintf(name, sizeof name, "%s%02d", IndexButtonPrefix, category);
        // For category 3 the cell starts at x = 16 + 32 * 3 = 112, with bands at y = 24, 56 and
        // 88, and the button stands at y = 78 + 40 * 3 = 198.
        const int cellX = kIndexCell.x + kIndexButtonSize * category;
        indexButtons[category] = objects.AddObject(
            UiLayer, MakeFlashButton(name, {kIndexOrigin.x, kIndexOrigin.y + kIndexPitch * category}, kIndexButtonSize,
                                     {cellX, kIndexCell.y}, {cellX, kIndexCell.y + kIndexBandPitch},
                                     {cellX, kIndexCell.y + 2 * kIndexBandPitch}, sheet, this));
    }

    scrollBar.Load();
    scrollBar.SetTrack(Parts::BoardOps::CreateCell(sheet, kTrack.width, kTrack.height, kTrack.x, kTrack.y));
    scrollBar.SetThumb(Parts::BoardOps::CreateCell(sheet, kThumb.width, kThumb.height, kThumb.x, kThumb.y));
    scrollBar.SetThumbWidth(kThumb.width);
    scrollBar.SetThumbHeight(kThumb.height);
    scrollBar.SetPosition(kScrollBarPosition);
    scrollBar.SetCommandName(ScrollBarName);
    scrollBar.SetName(ScrollBarName);
    scrollBar.SetTop(kTrackTop);
    scrollBar.SetBottom(kTrackBottom);
    scrollBar.AddListener(this);
    // Show puts the member on the layer without giving it away, unlike AddObject, which receives a
    // unique_ptr.
    objects.Show(UiLayer, scrollBar);

    detail.Load();

    currentCategory = 0;
    ShowCategory();
}

// Removes the rows from the layer and forgets them. Clearing selectedRow matters as much as
// clearing the list, because it points at one of the deleted rows.
void WordsScene::DeleteRows() {
    Parts::ObjectManager& objects = GetObjectManager();
    for (ListItem* row : rows) {
        row->Unload();
        DeleteFromLayer(objects, row, UiLayer);
    }
    rows.clear();
    selectedRow = nullptr;
}

void WordsScene::Unload() {
    indexButtons.clear();
    // Done while the layers are still filled, since each row is deleted through its layer;
    // ClearAllLayers has to stay last.
    DeleteRows();
    tips.clear();
    detail.word.Clear();
    detail.description.Clear();
    GetObjectManager().ClearAllLayers();
}

void WordsScene::ShowCategory() {
    auto found = indexButtons.find(currentCategory);
    // Leaves before anything is touched, so the old list and the lit button remain.
    if (found == indexButtons.end()) return;
    // All buttons are unlit first, so exactly one ends up selected whichever was lit before.
    for (auto& [category, button] : indexButtons) button->SetSelected(0);
    found->second->SetSelected(1);
    // Emptied before asking for the manager: without one, the category shows as empty instead of
    // keeping the previous words.
    tips.clear();
    if (const Tips::TipsManager* glossary = Tips::TipsManager::GetInstance())
        glossary->ListTipsByCategory(tips, currentCategory);
    BuildList();
    LayoutList();
}

// Replaces all rows, so any ListItem pointer held from before the call is invalid afterwards.
void WordsScene::BuildList() {
    DeleteRows();
    Parts::ObjectManager& objects = GetObjectManager();
    for (const Tips::TipsManager::Tip* tip : tips) {
        auto row = std::make_unique<ListItem>(tip);
        row->Load();
        rows.push_back(objects.AddObject(UiLayer, std::move(row)));
    }
    if (!rows.empty()) {
        selectedRow = rows.front();
        selectedRow->selected = 1;
        // Selecting the first row counts as reading it: merely opening a category turns that
        // word's flag from 1 to 2.
        ShowDetail();
        objects.Show(UiLayer, detail);
    } else {
        selectedRow = nullptr;
        objects.RemoveObject(&detail, UiLayer);
    }
    const int count = static_cast<int>(rows.size());
    if (count > VisibleRows) {
        scrollBar.SetActive(1);
        // One step per row that doesn't fit. Fourteen words give 4 steps, and at value 4 rows 4 to
        // 13 fill the window; ten or fewer leave the bar inactive.
        scrollBar.SetSteps(count - VisibleRows);
    } else {
        scrollBar.SetActive(0);
        scrollBar.SetSteps(0);
    }
    // A new list starts at its top. ShowCategory calls LayoutList next, which reads this value.
    scrollBar.SetValue(0);
}

void WordsScene::LayoutList() {
    const int top = scrollBar.GetValue();
    // Hiding every row first means only those in the window need handling below. Hidden rows
    // ignore the pointer and draw nothing.
    for (ListItem* row : rows) row->shown = 0;
    for (int i = top; i < top + VisibleRows && i < static_cast<int>(rows.size()); ++i) {
        if (i < 0) continue;
        ListItem* row = rows[static_cast<std::size_t>(i)];
        row->shown = 1;
        row->x = ListX;
        // The position counts from the first visible row: with top at 4, row 12 stands at y = 163
        // + 28 * 8 = 387.
        row->y = ListY + RowHeight * (i - top);
    }
}

void WordsScene::ShowDetail() {
    if (!selectedRow || !selectedRow->tip) return;
    // Cleared before the flag is checked, so selecting a word not yet met leaves the detail blank
    // instead of showing the previous word.
    detail.word.Clear();
    detail.description.Clear();
    const Tips::TipsManager::Tip* tip = selectedRow->tip;
    if (FlagOf(tip) == 0) return;
    if (Variable::SystemVariableManager* flags = Variable::SystemVariableManager::GetInstance()) {
        // Only a 1 is raised, so a word already read is not written again.
        if (flags->GetSystemInt(tip->id) == 1) flags->SetSystemInt(tip->id, 2);
    }
    detail.word.SetText(tip->word, Constants::FONT_MEIRYO22, White, true);
    detail.description.SetText(tip->description, Constants::FONT_MEIRYO22, White, true);
}

int WordsScene::Update() {
    // Comes first so that the scroll bar's value and the rows' own state are current when they are
    // examined below.
    GetObjectManager().UpdateAll();
    FadePrevScene(this);

    const Control::ControlInput::MouseState mouse = Control::ControlInput::GetMouseState();
    if (mouse.rightClicked) {
        // Without an opener the right click does nothing: there is nowhere to go back to.
        if (GetPrevScene()) ReturnToPrevious();
        // Ends the frame here, so a right click is never combined with a row selection or a new
        // layout.
        return 1;
    }
    // A null selectedRow means the category has no rows to click.
    if (selectedRow && mouse.leftClicked) {
        ListItem* clicked = nullptr;
        for (ListItem* row : rows) {
            // The same test the row uses in its own Update, so both agree on which row was hit.
            if (row->shown && row->Contains(mouse.x, mouse.y)) {
                clicked = row;
                break;
            }
        }
        if (clicked && clicked != selectedRow) {
            // The clicked row has already marked itself, and the old one is still marked. Clearing
            // all and setting one leaves a single selection.
            for (ListItem* row : rows) row->selected = 0;
            clicked->selected = 1;
            selectedRow = clicked;
            ShowDetail();
        }
    }
    // Scrolling is noticed by comparing values here; the bar's name matches no branch in
    // OnControlEvent.
    if (scrollBar.GetValue() != lastScrollValue) {
        lastScrollValue = scrollBar.GetValue();
        LayoutList();
    }
    return 1;
}

void WordsScene::Draw() { GetObjectManager().DrawAll(); }

void WordsScene::OnControlEvent(Control::QuarnControl* sender, int event) {
    if (!sender || event != Control::QuarnControl::Clicked) return;
    const std::string name = sender->GetName();
    const std::string prefix = IndexButtonPrefix;
    // The length check guarantees two characters after the prefix for the parse below;
    // "IndexButton_07" gives 7.
    if (name.size() >= prefix.size() + 2 && name.compare(0, prefix.size(), prefix) == 0) {
        int category = 0;
        if (std::sscanf(name.c_str() + name.size() - 2, "%02d", &category) != 1) return;
        ChooseCategory(category);
    } else if (name == TitleButtonName) {
        // Only asks the question; the answer comes back later through OnMessageBoxResult.
        Parts::MessageBoxDialog::ShowMessageBox(TitleQuestionText, TitleQuestionId, this);
    } else if (name == ReturnButtonName) {
        if (GetPrevScene()) ReturnToPrevious();
    } else if (name == EndButtonName) {
        // Posts a close message and returns, with no question asked here; without a message hub
        // the button does nothing.
        if (App::IMessageHub* hub = App::IMessageHub::Current()) hub->PostMessage(App::WM_CLOSE, 0, 0);
    }
}

void WordsScene::ChooseCategory(int category) {
    // Must be set first, because ShowCategory takes the category from this field.
    currentCategory = category;
    ShowCategory();
}

void WordsScene::OnMessageBoxResult(const std::string& id, int result) { Scene::OnMessageBoxResult(id, result); }

}  // namespace Scenes
