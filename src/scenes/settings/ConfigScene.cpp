/*
 * Builds the settings screen from fixed layout tables, routes its controls' events and decides how
 * the player leaves it. Load first copies the settings that can act at once, then gives the
 * controls to the object manager, keeps plain pointers to them by name and fills them from the
 * record. Events are sorted by the type of their sender; some act immediately, the others wait in
 * the controls until a commit. Leaving by the return or title way asks first when something has
 * changed. Once leaving_ is set, control events and the right click are ignored. Unload drops the
 * pointers before the objects they point to.
 */
#include "scenes/settings/ConfigScene.h"

#include <string>

#include "audio/SoundManager.h"
#include "constants/SystemSounds.h"
#include "control/Button.h"
#include "control/MessageBoxDialog.h"
#include "control/MultiSelect.h"
#include "control/SystemSound.h"
#include "control/VolumeSlider.h"
#include "input/MessageHub.h"
#include "parts/BoardImages.h"
#include "parts/ObjectManager.h"
#include "parts/Resources.h"
#include "platform/geometry.h"
#include "scenes/InputBridge.h"
#include "scenes/SceneManager.h"
#include "scenes/SheetLayout.h"
#include "variable/Preference.h"

namespace Scenes {

using platform::kScreenSize;

namespace {

using platform::Point;

// The fixed pictures of the parts sheet on layer 0, which stay in place.
constexpr SheetPiece kStillPieces[] = {
    {56, 16, 880, 24, 185, 34},   // heading mark
    {496, 32, 0, 0, 501, 433},    // help plate
    {72, 24, 832, 0, 6, 538},     // bottom frame
    {336, 24, 496, 0, -1, 551},   // bottom frame
    {216, 16, 664, 24, 14, 555},  // bottom frame
    {72, 24, 904, 0, 494, 418},   // help plate tag
};

// The ten portraits, 72 x 72; their badges' buttons toggle the same voice.
constexpr SheetButton kPortraits[ConfigScene::VoiceCount] = {
    {"CharaButton1", 514, 129, 72, 72, {360, 232}, {624, 168}, {624, 168}, false, false},
    {"CharaButton2", 609, 129, 72, 72, {792, 240}, {72, 248}, {72, 248}, false, false},
    {"CharaButton3", 705, 129, 72, 72, {864, 240}, {144, 248}, {144, 248}, false, false},
    {"CharaButton4", 801, 129, 72, 72, {648, 240}, {912, 144}, {912, 144}, false, false},
    {"CharaButton5", 897, 129, 72, 72, {576, 240}, {840, 168}, {840, 168}, false, false},
    {"CharaButton6", 514, 229, 72, 72, {936, 240}, {216, 248}, {216, 248}, false, false},
    {"CharaButton7", 609, 229, 72, 72, {504, 232}, {768, 168}, {768, 168}, false, false},
    {"CharaButton8", 705, 229, 72, 72, {720, 240}, {0, 248}, {0, 248}, false, false},
    {"CharaButton9", 801, 229, 72, 72, {432, 232}, {696, 168}, {696, 168}, false, false},
    {"CharaButton10", 897, 229, 72, 72, {0, 320}, {288, 248}, {288, 248}, false, false},
};
// The place is left at 0, 0 and filled from kBadgePlaces when the badge is built.
constexpr SheetPiece kBadge = {32, 32, 512, 144, 0, 0};
// In the order of kPortraits, which Load reads with the same index; each badge starts 5 pixels
// left of its portrait, as 509 against 514 for the first.
constexpr Point kBadgePlaces[ConfigScene::VoiceCount] = {
    {509, 129}, {604, 129}, {700, 129}, {796, 129}, {892, 129},
    {509, 229}, {604, 229}, {700, 229}, {796, 229}, {892, 229},
};
// The badge button stands 4 right and 8 down of its badge.
constexpr Point kBadgeButtonOffset = {4, 8};
// The other lit cells follow a pattern 48 pixels apart; the tenth would fall at 456, 176 by that
// rule, but its picture is cut from here.
constexpr Point kLastBadgeHover = {336, 232};

// The four buttons of the screen, flashing on click.
constexpr SheetButton kScreenButtons[] = {
    {ConfigScene::ResetButtonName, 901, 330, 84, 32, {72, 320}, {156, 320}, {240, 320}, false, true},
    {Scene::ReturnButtonName, 940, 484, 56, 56, {816, 328}, {872, 328}, {928, 328}, false, true},
    {Scene::TitleButtonName, 874, 7, 56, 56, {360, 312}, {416, 312}, {472, 312}, false, true},
    {Scene::EndButtonName, 939, 7, 56, 56, {528, 312}, {584, 312}, {640, 312}, false, true},
};

// The option rows' labels; each has a hover frame 10 pixels left of it with its help line.
struct OptionRow {
    // The numbers run size, cell on the sheet, place on the screen: the first label is 128 x 24,
    // cut at 888, 40 and shown at 46, 103.
    SheetPiece label;
    const char* help;
};
constexpr OptionRow kOptionRows[] = {
    {{128, 24, 888, 40, 46, 103}, "メッセージ表示速度を設定します。"},
    {{144, 24, 184, 152, 45, 133}, "メッセージの自動送り速度を設定します。"},
    {{88, 24, 664, 40, 45, 165}, "既読／未読の文章スキップを設定します。"},
    {{96, 24, 72, 352, 44, 197}, "ジャンプモードを設定します。"},
    {{96, 24, 576, 144, 44, 231}, "選択肢でスキップやオートを解除するか設定します。"},
    {{96, 16, 760, 64, 44, 263}, "フルスクリーン表示にするか設定します。"},
    {{112, 16, 856, 64, 44, 296}, "ヒロインフェイスの表示を設定します。"},
    {{152, 16, 760, 80, 44, 329}, "ダイアログにカーソルを自動移動させるか設定します。"},
    {{120, 24, 760, 96, 44, 362}, "デザインカーソルを利用するか設定します。"},
    {{104, 24, 168, 352, 44, 395}, "スクリーンフェードを設定します。"},
};
constexpr const char* kVoiceAreaHelp = "ボイスのＯＮ／ＯＦＦを変更します。";
constexpr const char* kVolumeAreaHelp = "BGM、SE、VOI CEの音量を設定します。";
constexpr SheetPiece kVolumeLabel = {64, 16, 952, 24, 45, 423};
constexpr SheetPiece kVoiceLabel = {56, 16, 968, 64, 505, 104};

// The option buttons, 24 high, each group's first at the group's place.
struct OptionButton {
    // This must be one of the names the settings tables in ConfigOptions.cpp compare with; another
    // text would never be committed.
    const char* name;
    int x;
    int y;
    int width;
    Point normal;
    Point hover;
    Point pressed;
};
// The templates stand at 0, 0 and hold only the look; At gives a copy its place on the screen.
constexpr OptionButton kAll = {"All", 0, 0, 40, {976, 0}, {400, 128}, {0, 152}};
constexpr OptionButton kFast = {"Fast", 0, 0, 48, {40, 152}, {88, 152}, {136, 152}};
constexpr OptionButton kNormal = {"Normal", 0, 0, 72, {440, 80}, {440, 104}, {440, 128}};
constexpr OptionButton kSlow = {"Slow", 0, 0, 56, {328, 152}, {384, 152}, {440, 152}};
constexpr OptionButton kRead = {"Read", 0, 0, 56, {584, 72}, {584, 96}, {584, 120}};
// Shares its name with the message speed button but not its cells. The two do not clash, because a
// selection is looked up within its own group, where "All" is 0 for the message speed and 1 for
// the skip mode.
constexpr OptionButton kSkipAll = {"All", 0, 0, 40, {640, 72}, {640, 96}, {640, 120}};
constexpr OptionButton kOn = {"On", 0, 0, 40, {680, 64}, {680, 88}, {680, 112}};
constexpr OptionButton kOff = {"Off", 0, 0, 40, {720, 64}, {720, 88}, {720, 112}};
constexpr int kOptionHeight = 24;
constexpr SheetPiece kSeparator = {16, 16, 936, 24, 0, 0};

// The place is absolute on the screen, not relative to the group.
constexpr OptionButton At(const OptionButton& button, int x, int y) {
    return {button.name, x, y, button.width, button.normal, button.hover, button.pressed};
}

// The arrays have room for the largest group, four buttons with three separators between them.
// Smaller groups leave empty entries at the end, and only the counts keep those from being built.
struct OptionGroup {
    const char* name;
    Point place;
    OptionButton buttons[4];
    int buttonCount;
    Point separators[3];
    int separatorCount;
    bool heard;  // the screen listens to it
};
// Lays out a two-button row from its height alone. For y = 262, "On" stands at 197, 262, "Off" at
// 253, 261 and the separator at 236, 266.
constexpr OptionGroup OnOff(const char* name, int y, bool heard) {
    return {name, {197, y}, {At(kOn, 197, y), At(kOff, 253, y - 1), {}, {}}, 2, {{236, y + 4}, {}, {}}, 1, heard};
}
// Each name must match its row in kChoices or kSwitches, since the settings find their group by
// it. A mismatch is silent when filling and committing, and makes a choice look changed each time
// IsChanged runs.
const OptionGroup kOptionGroups[] = {
    {"SelectMessageSpeed",
     {201, 102},
     {At(kAll, 201, 102), At(kFast, 256, 101), At(kNormal, 319, 101), At(kSlow, 405, 100)},
     4,
     {{241, 105}, {305, 105}, {390, 105}},
     3,
     false},
    {"SelectAutoModeSpeed",
     {200, 133},
     {At(kFast, 200, 133), At(kNormal, 263, 133), At(kSlow, 349, 132), {}},
     3,
     {{249, 137}, {334, 137}, {}},
     2,
     false},
    {"SelectSkipMode", {199, 165}, {At(kRead, 199, 165), At(kSkipAll, 268, 166), {}, {}}, 2, {{250, 169}, {}, {}}, 1, false},
    OnOff("SelectJumpMode", 197, false),
    OnOff("SelectSelectStop", 230, false),
    OnOff("SelectFullScreen", 262, true),
    OnOff("SelectHeroineFace", 294, false),
    OnOff("SelectCursorAutoMode", 326, true),
    OnOff("SelectDesignCursor", 359, true),
    OnOff("SelectScreenFade", 392, true),
};

// The voice switches: an "On" and an "Off" button with a separator between them.
constexpr int kVoiceX[5] = {511, 606, 702, 798, 894};
// Each row of switches lies 65 pixels below its row of portraits: 129 + 65 and 229 + 65.
constexpr int kVoiceRowY[2] = {194, 294};
constexpr OptionButton kVoiceOn = {"On", 0, 0, 32, {824, 144}, {856, 144}, {832, 40}};
// Unlike the option groups, the voice buttons keep offsets from the switch's corner. For the first
// voice at 511, 194 this button stands at 550, 194 and the separator at 543, 199.
constexpr OptionButton kVoiceOff = {"Off", 39, 0, 40, {792, 40}, {752, 40}, {720, 136}};
constexpr SheetPiece kVoiceSeparator = {8, 16, 672, 144, 32, 5};

// The volume rows: a label, the low and high marks, the slider.
struct VolumeRow {
    const char* slider;
    int y;
    SheetPiece label;
};
// The slider's name here is also its key in the map and in the channel table.
constexpr VolumeRow kVolumeRows[] = {
    {ConfigScene::SliderBgm, 419, {48, 24, 880, 96, 199, 420}},
    {ConfigScene::SliderSe, 443, {32, 24, 784, 120, 197, 444}},
    {ConfigScene::SliderVoice, 467, {64, 24, 880, 120, 198, 468}},
};
// The x is absolute but the y counts from the row's top: in the first row, at 419, the marks stand
// at 425.
constexpr SheetPiece kLowMark = {40, 16, 680, 136, 260, 6};
constexpr SheetPiece kHighMark = {40, 16, 680, 152, 421, 6};
constexpr int kSliderX = 295;

constexpr const char* kOnName = "On";
constexpr const char* kOffName = "Off";

Variable::Preference* Settings() { return Variable::Preference::GetInstance(); }

// The number N at the end of a name of the form prefix + N, 1 to 10; 0 otherwise.
int NumberOf(const std::string& name, const char* prefix) {
    const std::string head(prefix);
    // A name shorter than the prefix simply compares unequal, so no length test is needed first.
    if (name.compare(0, head.size(), head) != 0) return 0;
    // The rest of the name has to equal a number's plain text in full. "CharaButton10" therefore
    // gives 10 and not 1, while "CharaButton01", "CharaButton11" and the bare prefix give 0.
    for (int n = 1; n <= ConfigScene::VoiceCount; ++n)
        if (name.size() == head.size() + std::to_string(n).size() && name.substr(head.size()) == std::to_string(n))
            return n;
    return 0;
}

}  // namespace

// The same text is the control's name, its key in the map and what NumberOf takes apart again, so
// the prefixes here and there must agree.
std::string ConfigScene::VoiceGroupName(int n) { return "SelectVoice" + std::to_string(n); }
std::string ConfigScene::PortraitName(int n) { return "CharaButton" + std::to_string(n); }

ConfigScene::ConfigScene(SceneManager* manager) : Scene(manager) {}

ConfigScene::~ConfigScene() { helpText.Clear(); }

// The object manager owns what is returned. The result is null for an unknown name, and for every
// name before Load or after Unload.
Control::MultiSelect* ConfigScene::FindSelect(const std::string& name) const {
    auto it = selects.find(name);
    return it == selects.end() ? nullptr : it->second;
}

// Finds the portrait and not the badge's button of the same name, because only portraits are
// entered in this map.
Control::Button* ConfigScene::FindPortrait(const std::string& name) const {
    auto it = portraits.find(name);
    return it == portraits.end() ? nullptr : it->second;
}

Control::VolumeSlider* ConfigScene::FindSlider(const std::string& name) const {
    auto it = sliders.find(name);
    return it == sliders.end() ? nullptr : it->second;
}

// ---- Building the screen -------------------------------------------------------------------

Parts::BoardImages* ConfigScene::AddPiece(int layer, const std::string& sheet, const SheetPiece& piece, bool moves) {
    // Ownership passes to the object manager, and the pointer it hands back is what the slide
    // uses. Pieces on layer 0 are added with moves false and are in place from the start.
    auto made = std::make_unique<Parts::BoardImages>();
    made->LoadImage(sheet);
    made->SetPosition(piece.x, piece.y);
    made->AddFrame(piece.cellX, piece.cellY, piece.width, piece.height, 0);
    Parts::BoardImages* image = GetObjectManager().AddObject(layer, std::move(made));
    if (moves && image) mover.AddImage(image);
    return image;
}

std::unique_ptr<Control::Button> ConfigScene::AddButton(const SheetButton& row, const std::string& sound,
                                                        Control::QuarnControl::IControlListener* listener) {
    std::unique_ptr<Control::Button> button = MakeSheetButton(row, partsSheet_, listener);
    button->SetClickSound(sound);
    return button;
}

// A control without a picture draws nothing and would end the slide at its first step (its alpha
// reads as already at rest), so only controls that show something move.
void ConfigScene::MoveIn(Control::Button* button) {
    if (button && button->GetCurrentImage()) mover.AddControl(button);
}

void ConfigScene::MoveIn(Control::VolumeSlider* slider) {
    // The picture of the first step button stands for the whole slider in this test.
    if (slider && slider->GetStepButtons()[0].GetCurrentImage()) mover.AddControl(slider);
}

// The area that feels the pointer and the picture are sized separately: an option row feels 432 x
// 22 pixels but shows a 440 x 32 picture. The normal cell starts at 0 on the sheet, and the hover
// and pressed look share the cell at hoverCellX in the same row.
void ConfigScene::AddHoverFrame(int x, int y, int width, int height, int frameWidth, int frameHeight, int cellY,
                                int hoverCellX, const char* help) {
    auto frame = std::make_unique<Control::Button>();
    frame->SetCommandName(FrameButtonName);
    frame->SetName(FrameButtonName);
    frame->SetX(x);
    frame->SetY(y);
    frame->SetWidth(width);
    frame->SetHeight(height);
    // It only tells the screen where the pointer is: the click goes on to what lies over it.
    frame->SetPassive(1);
    Control::Button::SetNormalImage(frame.get(), frameSheet_, frameWidth, frameHeight, 0, cellY);
    Control::Button::SetHoverImage(frame.get(), frameSheet_, frameWidth, frameHeight, hoverCellX, cellY);
    Control::Button::SetPressedImage(frame.get(), frameSheet_, frameWidth, frameHeight, hoverCellX, cellY);
    frame->AddListener(this);
    Control::Button* placed = GetObjectManager().AddObject(UiLayer, std::move(frame));
    MoveIn(placed);
    // Every frame carries the same name, so the help line is found by the frame's address. That
    // address is good only while the object manager keeps the frame, which is why Unload clears
    // this map.
    helpTexts[placed] = help;
}

void ConfigScene::AddOptionFrame(int x, int y, const char* help) {
    // For the label at 46, 103 the frame starts at 36, 103.
    AddHoverFrame(x - 10, y, 432, 22, 440, 32, 304, 440, help);
}

void ConfigScene::AddOptionGroups() {
    for (const OptionGroup& group : kOptionGroups) {
        auto made = std::make_unique<Control::MultiSelect>();
        // Taken before the group is moved into the object manager, because made is empty
        // afterwards and the group is still needed for its listener and the map.
        Control::MultiSelect* select = made.get();
        select->SetPosition(group.place);
        select->Load();
        select->SetCommandName(group.name);
        select->SetName(group.name);
        for (int i = 0; i < group.buttonCount; ++i) {
            const OptionButton& b = group.buttons[i];
            // The group hears its members; the screen only the groups it listens to.
            std::unique_ptr<Control::Button> button = AddButton(
                {b.name, b.x, b.y, b.width, kOptionHeight, b.normal, b.hover, b.pressed, false, false},
                Constants::SE_002, nullptr);
            // Has to come before the move below, which empties button; the button itself stays at
            // the same address in its group.
            MoveIn(button.get());
            // The group keeps its members.
            select->AddButton(std::move(button));
        }
        selects[group.name] = select;
        GetObjectManager().AddObject(UiLayer, std::move(made));
        // Full screen and the two cursor groups need an answer at the moment they change. A group
        // that is not heard is simply read when the screen commits or compares.
        if (group.heard) select->AddListener(this);
        for (int i = 0; i < group.separatorCount; ++i) {
            SheetPiece separator = kSeparator;
            separator.x = group.separators[i].x;
            separator.y = group.separators[i].y;
            AddPiece(UiLayer, partsSheet_, separator, true);
        }
    }
}

// Builds the switch of voice n, 1 to 10, at its corner x, y. Its name carries n, from which
// OnSelect finds the portrait to update.
void ConfigScene::AddVoiceSwitch(int n, int x, int y) {
    auto made = std::make_unique<Control::MultiSelect>();
    Control::MultiSelect* select = made.get();
    select->SetPosition({x, y});
    select->Load();
    const std::string name = VoiceGroupName(n);
    select->SetCommandName(name);
    select->SetName(name);
    for (const OptionButton& b : {kVoiceOn, kVoiceOff}) {
        std::unique_ptr<Control::Button> button =
            AddButton({b.name, x + b.x, y + b.y, b.width, kOptionHeight, b.normal, b.hover, b.pressed, false, false},
                      Constants::SE_002, nullptr);
        MoveIn(button.get());
        // The group keeps its members.
        select->AddButton(std::move(button));
    }
    selects[name] = select;
    GetObjectManager().AddObject(UiLayer, std::move(made));
    // Every voice switch is heard, since its portrait must change along with it.
    select->AddListener(this);
    SheetPiece separator = kVoiceSeparator;
    separator.x += x;
    separator.y += y;
    AddPiece(UiLayer, partsSheet_, separator, true);
}

void ConfigScene::AddVolumeRows() {
    for (const VolumeRow& row : kVolumeRows) {
        AddPiece(UiLayer, partsSheet_, row.label, true);
        // The marks are taken by value, so shifting y changes a copy and the next row starts again
        // from the same offset.
        for (SheetPiece mark : {kLowMark, kHighMark}) {
            mark.y += row.y;
            AddPiece(UiLayer, partsSheet_, mark, true);
        }
        auto made = std::make_unique<Control::VolumeSlider>();
        Control::VolumeSlider* slider = made.get();
        slider->SetPosition({kSliderX, row.y});
        slider->Load();
        slider->SetCommandName(row.slider);
        slider->SetName(row.slider);
        slider->AddListener(this);
        // Keyed by the same name the slider reports, so OnSlider can go from the event back to the
        // control.
        sliders[row.slider] = slider;
        GetObjectManager().AddObject(UiLayer, std::move(made));
        MoveIn(slider);
    }
}

// The order matters: the saved copies come before any control exists that could alter a setting,
// frames come before the controls that lie on them, and the fill comes when everything is built.
void ConfigScene::Load() {
    leaving_ = false;
    if (const Variable::Preference* settings = Settings()) {
        savedFullScreen = settings->FullScreen;
        savedCursorAutoMode = settings->CursorAutoMode;
        savedDesignCursor = settings->DesignCursor;
    }
    // Read through ChannelVolume just as RefreshControls does, so an untouched slider later
    // compares equal to its copy.
    savedBgmVolume = ChannelVolume(Audio::SoundManager::Bgm);
    savedSeVolume = ChannelVolume(Audio::SoundManager::Se);
    savedVoiceVolume = ChannelVolume(Audio::SoundManager::Voice);

    const std::string folder = Parts::Resources::TextureFolder() + Folder;
    partsSheet_ = folder + PartsSheet;
    frameSheet_ = folder + FrameSheet;

    // The background goes in first, so that the fixed pieces on the same layer lie over it.
    AddPiece(0, folder + Background, {kScreenSize.width, kScreenSize.height, 0, 0, 0, 0}, false);
    for (const SheetPiece& piece : kStillPieces) AddPiece(0, partsSheet_, piece, false);
    helpText.x = HelpX;
    helpText.y = HelpY;

    // This one frame spans the whole voice area and is added before the portraits, badges and
    // switches inside it.
    AddHoverFrame(499, 98, 504, 224, 504, 224, 0, 504, kVoiceAreaHelp);

    for (const SheetButton& row : kPortraits) {
        std::unique_ptr<Control::Button> made = AddButton(row, Constants::SE_002, this);
        // All portraits start dark; RefreshControls at the end of Load lights those whose voice is
        // on.
        made->SetEnabled(0);
        Control::Button* portrait = GetObjectManager().AddObject(UiLayer, std::move(made));
        portraits[row.name] = portrait;
        MoveIn(portrait);
    }
    for (int i = 0; i < VoiceCount; ++i) {
        SheetPiece badge = kBadge;
        badge.x = kBadgePlaces[i].x;
        badge.y = kBadgePlaces[i].y;
        AddPiece(UiLayer, partsSheet_, badge, true);
        // Each badge takes two cells, normal and lit, 24 pixels apart. For i = 3 they are cut at
        // 144, 176 and 168, 176.
        const Point normal = {48 * i, 176};
        const Point lit = i == VoiceCount - 1 ? kLastBadgeHover : Point{48 * i + 24, 176};
        // The badge's button gets the portrait's name, so a click on either reaches ToggleVoice
        // with the same number. It is not entered in portraits, where it would replace the
        // portrait itself.
        MoveIn(GetObjectManager().AddObject(
            UiLayer, AddButton({kPortraits[i].name, badge.x + kBadgeButtonOffset.x, badge.y + kBadgeButtonOffset.y,
                                24, 16, normal, lit, lit, false, false},
                               "", this)));
    }

    for (const SheetButton& row : kScreenButtons) {
        std::unique_ptr<Control::Button> button = AddButton(row, Constants::SE_003, this);
        button->SetFlashOnClick(1);
        // Cut again now that it flashes, which gives it its flash copy at alpha 0.
        Control::Button::SetPressedImage(button.get(), partsSheet_, row.width, row.height, row.pressed.x,
                                         row.pressed.y);
        GetObjectManager().AddObject(UiLayer, std::move(button));
    }

    for (const OptionRow& row : kOptionRows) {
        auto label = std::make_unique<Parts::BoardImages>();
        label->LoadImage(partsSheet_);
        label->SetPosition(row.label.x, row.label.y);
        label->AddFrame(row.label.cellX, row.label.cellY, row.label.width, row.label.height, 0);
        // The label stands over its frame.
        AddOptionFrame(row.label.x, row.label.y, row.help);
        mover.AddImage(GetObjectManager().AddObject(UiLayer, std::move(label)));
    }

    // Added before the volume rows for the same reason as the voice area's frame.
    AddHoverFrame(30, 418, 440, 80, 440, 80, 224, 440, kVolumeAreaHelp);
    AddPiece(UiLayer, partsSheet_, kVolumeLabel, true);
    AddPiece(UiLayer, partsSheet_, kVoiceLabel, true);

    AddOptionGroups();
    // Five switches to a row: i = 6, voice 7, gives column 1 and row 1, so 606, 294.
    for (int i = 0; i < VoiceCount; ++i) AddVoiceSwitch(i + 1, kVoiceX[i % 5], kVoiceRowY[i / 5]);
    AddVolumeRows();

    // Every moving item starts 20 pixels left at alpha 60 and slides into its place.
    mover.SetBiasX(SlideOffset);
    mover.Start({SlideOffset, 0}, SlideStartAlpha, SlideFrames);

    // Needs the maps filled by the steps above; a control added after this would keep its initial
    // look.
    RefreshControls();
}

// The old line goes in every case, so a null control, or one without a help text, leaves the line
// empty and without an owner.
void ConfigScene::ShowHelpText(Control::QuarnControl* control) {
    helpText.Clear();
    helpOwner_ = nullptr;
    // Nothing while the previous screen's picture still fades over this one.
    if (!control || GetObjectManager().FindObject(PrevSceneLayer, PrevSceneName)) return;
    auto it = helpTexts.find(control);
    if (it == helpTexts.end()) return;
    helpText.SetText(it->second, HelpFont, 0xFFFFFFFFu, true);
    // Remembered so that only the frame whose line is shown can take it away again.
    helpOwner_ = control;
}

// ---- The frame, the controls' events and the questions ---------------------------------------

int ConfigScene::Update() {
    // Runs first, so a control may already have started the way out in this frame; the right click
    // below then sees leaving_ and does not ask a second time.
    GetObjectManager().UpdateAll();
    FadePrevScene(this);
    mover.Update();
    // Same path as the return button. The screen still exists after this call, as the rest of
    // Update requires, because AskOrReturn leaves the deletion for later.
    if (!leaving_ && InputBridge::Get().IsTriggered(InputBridge::ButtonRight)) AskOrReturn();
    // Full screen ends by itself when the game loses activation; the group follows.
    if (const Variable::Preference* settings = Settings()) {
        if (Control::MultiSelect* select = FindSelect("SelectFullScreen"))
            select->Select(settings->FullScreen != 0 ? kOnName : kOffName);
    }
    return 1;
}

void ConfigScene::Draw() {
    GetObjectManager().DrawAll();
    // The help line is not on the display list; it is drawn after the objects so that it lies over
    // them.
    helpText.Draw(nullptr);
}

void ConfigScene::Unload() {
    // The maps and the mover hold plain pointers to objects that ClearAllLayers drops, so they are
    // emptied first.
    selects.clear();
    portraits.clear();
    sliders.clear();
    helpTexts.clear();
    helpOwner_ = nullptr;
    untouchedVolumes.clear();
    mover.Clear();
    helpText.Clear();
    GetObjectManager().ClearAllLayers();
    // Runs on every way out, after a commit as well as after RestoreSaved, so what is applied is
    // whichever values the record ended up with.
    if (Variable::Preference* settings = Settings()) settings->ApplyPreference();
}

void ConfigScene::OnControlEvent(Control::QuarnControl* sender, int event) {
    // While the screen is going, a late event must neither change a setting nor open another
    // question.
    if (!sender || leaving_) return;
    const std::string name = sender->GetName();
    // Sorted by type first, because only a button needs the event number; groups and sliders are
    // handled by name whatever the event.
    if (auto* button = dynamic_cast<Control::Button*>(sender)) {
        OnButton(button, event);
    } else if (dynamic_cast<Control::MultiSelect*>(sender)) {
        OnSelect(name);
    } else if (dynamic_cast<Control::VolumeSlider*>(sender)) {
        OnSlider(name);
    }
}

void ConfigScene::OnButton(Control::Button* button, int event) {
    const std::string name = button->GetName();
    if (name == FrameButtonName) {
        if (event == Control::QuarnControl::PointerEntered) {
            ShowHelpText(button);
        } else if (event == Control::QuarnControl::PointerLeft && button == helpOwner_) {
            // Only its own line: moving straight onto a row updated earlier in the frame has
            // already put up that row's line.
            helpText.Clear();
            helpOwner_ = nullptr;
        }
        // Frames end here in every case, so a click on one never reaches the comparisons below.
        return;
    }
    if (event != Control::QuarnControl::Clicked) return;
    // NumberOf gives 0 for a name that is not a portrait's, which falls through to the screen's
    // own buttons.
    if (const int n = NumberOf(name, "CharaButton")) {
        ToggleVoice(PortraitName(n), VoiceGroupName(n));
    } else if (name == TitleButtonName) {
        // Only asks; what follows from the answer happens in OnMessageBoxResult, which recognises
        // the question by its id.
        Parts::MessageBoxDialog::ShowMessageBox(TitleQuestionText, TitleQuestionId, this);
    } else if (name == ReturnButtonName) {
        AskOrReturn();
    } else if (name == EndButtonName) {
        // The window is asked to close by a message; without a hub the button does nothing.
        if (App::IMessageHub* hub = App::IMessageHub::Current()) hub->PostMessage(App::WM_CLOSE, 0, 0);
    } else if (name == ResetButtonName) {
        Parts::MessageBoxDialog::ShowMessageBox(ResetQuestionText, ResetQuestionId, this);
    }
}

void ConfigScene::OnSelect(const std::string& name) {
    // The group has already changed when this is called, so the portrait is only brought in line.
    // Clicks on a portrait go the other way, through ToggleVoice.
    if (const int n = NumberOf(name, "SelectVoice")) {
        SyncPortrait(PortraitName(n), VoiceGroupName(n));
    } else if (name == "SelectFullScreen") {
        const Control::MultiSelect* select = FindSelect(name);
        // Read before the commit and the switch, so the display gets what the player chose even if
        // the setting changes on the way.
        const bool full = select && select->GetSelectedName() == kOnName;
        // Committed first: a display that refuses full screen turns the setting off again, and the
        // group follows it in the next update.
        CommitControls();
        Variable::Preference::SwitchDisplayMode(full);
    } else if (name == "SelectCursorAutoMode" || name == "SelectDesignCursor") {
        CommitControls();
    }
}

void ConfigScene::OnSlider(const std::string& name) {
    const int channel = SliderChannelOf(name);
    if (channel < 0 || !FindSlider(name)) return;
    // From now on the slider's step counts. If the exact volume stayed in the map, SliderVolume
    // would return it and the channel would not change.
    untouchedVolumes.erase(name);
    SetChannelVolume(channel, SliderVolume(name));
    // The effects slider previews its own new volume.
    Control::SystemSound::Restart(Constants::SE_003);
}

// Shared by the return button and the right click. With changes the screen stays until the
// question is answered; without any it leaves at once.
void ConfigScene::AskOrReturn() {
    if (IsChanged()) {
        Parts::MessageBoxDialog::ShowMessageBox(SaveQuestionText, SaveToReturnId, this);
    } else {
        // The caller may be Update or a button's event, both still using this screen and its
        // controls, so the deletion is not carried out here.
        GoBack(false);
    }
}

// Nothing happens if there is no previous screen to return to: leaving_ stays false and the screen
// goes on working. With deleteNow the caller must not touch the screen afterwards.
void ConfigScene::GoBack(bool deleteNow) {
    SceneManager* manager = GetSceneManager();
    if (!manager || !ReturnToPrevious()) return;
    leaving_ = true;
    if (deleteNow) manager->ProcessDeletions();  // this screen is gone from here on
}

// Here leaving_ is set before the attempt, unlike in GoBack, because after a success this object
// may no longer be touched. Only a failure shows that the screen still exists and may take events
// again.
void ConfigScene::GoToTitle() {
    // No control or right click acts while the screen goes.
    leaving_ = true;
    if (!GiveUpForNewTitle()) leaving_ = false;  // still here: nothing changed
}

// The title way can take two questions: yes to the first leads to the save question when something
// has changed, and its own id remembers that the title is the goal.
void ConfigScene::OnMessageBoxResult(const std::string& id, int result) {
    if (id == TitleQuestionId) {
        if (result != 1) return;
        if (IsChanged()) {
            Parts::MessageBoxDialog::ShowMessageBox(SaveQuestionText, SaveToTitleId, this);
        } else {
            GoToTitle();
        }
    } else if (id == SaveToTitleId || id == SaveToReturnId) {
        // 1 commits the controls and 0 puts the saved settings back, and both then leave. Any
        // other result changes nothing and keeps the screen open with the player's changes still
        // in the controls.
        if (result == 1) CommitControls();
        else if (result == 0) RestoreSaved();
        else return;
        // Both calls may delete this screen, so nothing that uses a member may follow them.
        if (id == SaveToTitleId) GoToTitle();
        else GoBack(true);
    } else if (id == ResetQuestionId && result == 1) {
        // Any answer but yes leaves the controls alone. The screen stays open after the reset, and
        // leaving it later still asks if the defaults differ from what was set.
        ResetControls();
        // What the player hears follows the sliders, which now show the default volume.
        for (const VolumeRow& row : kVolumeRows) SetChannelVolume(SliderChannelOf(row.slider), SliderVolume(row.slider));
    }
}

}  // namespace Scenes
