/*
 * Drives the title menu as a small state machine that Update advances once a frame: the pictures
 * slide in, the items appear one by one, then the pointer works the menu. Load builds the layers,
 * lists and hit regions that the later steps read, and Unload drops the raw pointers before the
 * object manager deletes what they point at. A click goes from UpdateMenu to the item's button,
 * comes back through OnControlEvent and ends in Replace, the one way out to another screen.
 * Replace sets leftFor_, and Update and OnControlEvent test it so that nothing more happens after
 * a switch.
 */
#include "scenes/opening/TitleScene.h"

#include <cstdlib>
#include <string>

#include "constants/SystemSounds.h"
#include "control/ControlInput.h"
#include "control/MessageBoxDialog.h"
#include "control/SystemSound.h"
#include "effect/EffectManager.h"
#include "history/BackLogger.h"
#include "input/MessageHub.h"
#include "input/MouseDecorater.h"
#include "parts/BoardImages.h"
#include "parts/ObjectManager.h"
#include "parts/Resources.h"
#include "platform/geometry.h"
#include "scenes/settings/ConfigScene.h"
#include "scenes/saveload/LoadScene.h"
#include "scenes/opening/MovieScene.h"
#include "scenes/opening/NameEntryScene.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/SceneManager.h"
#include "scenes/extras/SpecialMenuScene.h"
#include "variable/VariableManager.h"

namespace Scenes {

using platform::kScreenSize;

namespace {

using Layout = Scene::LayoutRecord;
using Mover = Parts::BoardImagesMover;

// The fields of a layout run: place on the screen, picture file, corner of the cell in that
// picture, then width and height.
const Layout kBackground = {0, 0, TitleScene::Background, 0, 0, kScreenSize.width, kScreenSize.height};

// The pictures that slide in, and where each slide starts. The sixth is made after the panels, so
// it stands above them.
struct Slide {
    Layout image;
    platform::Point start;
};
// Apart from small drifts, a start lies one picture size off the edge: the second picture is 52
// high and starts at y -52, the first is 168 wide and starts at x -168.
const Slide kSlides[6] = {
    {{0, 292, TitleScene::Sheet, 0, 456, 168, 284}, {-168, 284}},
    {{438, 0, TitleScene::Sheet, 252, 456, 172, 52}, {438, -52}},
    {{840, 0, TitleScene::Sheet, 252, 508, 184, 64}, {840, -64}},
    {{0, 464, TitleScene::Sheet, 168, 568, 84, 112}, {-84, 576}},
    {{940, 0, TitleScene::Sheet, 168, 456, 84, 112}, {1024, -112}},
    {{788, 300, TitleScene::Sheet, 292, 40, 236, 276}, {1024, 438}},
};

// One large panel and one small tab per item, hidden until the item is revealed.
const Layout kPanels[TitleScene::ItemCount] = {
    {589, 250, TitleScene::Sheet, 0, 40, 292, 416},
    {629, 260, TitleScene::Sheet, 0, 40, 292, 416},
    {669, 270, TitleScene::Sheet, 0, 40, 292, 416},
    {709, 280, TitleScene::Sheet, 0, 40, 292, 416},
    {749, 290, TitleScene::Sheet, 0, 40, 292, 416},
};
// The tabs step unevenly (x 592, 631, 670, 710, 751) while the panels step by 40, so their places
// can't be computed from the item number.
const Layout kTabs[TitleScene::ItemCount] = {
    {592, 270, TitleScene::Sheet, 291, 316, 29, 92},
    {631, 280, TitleScene::Sheet, 318, 316, 30, 92},
    {670, 290, TitleScene::Sheet, 345, 316, 31, 92},
    {710, 300, TitleScene::Sheet, 373, 316, 31, 92},
    {751, 310, TitleScene::Sheet, 402, 316, 30, 92},
};

// Each button's place and its normal cell; the hover, pressed and flash cells lie one button
// width to the right.
struct ButtonPlace {
    int x, y, cellX, cellY;
};
const ButtonPlace kButtons[TitleScene::ItemCount] = {
    {629, 186, 528, 0}, {669, 196, 528, 60}, {709, 206, 528, 120}, {749, 216, 528, 180}, {789, 226, 528, 240},
};

const Layout kSmallImages[3] = {
    {6, 538, TitleScene::Sheet, 0, 20, 76, 20},
    {-1, 551, TitleScene::Sheet, 0, 0, 332, 20},
    {14, 555, TitleScene::Sheet, 76, 20, 100, 12},
};

// The item regions are the raised panel's visible edge: a thin strip along its top and its left
// side down to the bottom of the picture. The hold regions reach 90 px higher, to the top of the
// raised panel, so the item stays hovered while the pointer follows it up.
std::vector<platform::Point> ItemPolygon(int item, int top) {
    // Neighbouring strips meet without overlapping. For item 0 with top 257 the top strip covers x
    // 593 to 872 down to y 266, and the side strip x 593 to 632 down to 575; item 1 begins at x
    // 633 and y 267.
    const int left = 593 + 40 * item;
    // The last item would reach 872 + 160 = 1032, so its right end is fixed at 1023.
    const int right = item == TitleScene::ItemGameEnd ? 1023 : 872 + 40 * item;
    const int edge = 266 + 10 * item;
    return {{left, top}, {right, top}, {right, edge}, {left + 39, edge}, {left + 39, 575}, {left, 575}};
}

// Indexed by CallList, so the order must follow that enum.
const char* const kCallSuffixes[TitleScene::CallListCount] = {"_SYS_0010", "_SYS_0020", "_SYS_0030", "_SYS_0040",
                                                              "_SYS_0050"};

// The result can be null, so the callers test it before use.
Audio::SoundManager* Sound() { return Audio::SoundManager::GetInstance(); }

}  // namespace

// Indexed by Item. The same strings name the buttons and select the branch in OnControlEvent, so a
// change here reaches both.
const char* const TitleScene::ItemNames[ItemCount] = {"Start", "Load", "Config", "Special", "GameEnd"};

// CallId(CallStart, 0) gives the first speaker code followed by "_SYS_0020". An index out of range
// gives an empty id, which PlayRandomSystemVoice takes as nothing to play.
std::string TitleScene::CallId(int list, int speaker) {
    if (list < 0 || list >= CallListCount || speaker < 0 || speaker >= SpeakerCount) return {};
    return std::string(Audio::SoundManager::kSpeakerCodes[speaker]) + kCallSuffixes[list];
}

TitleScene::TitleScene(SceneManager* manager) : Scene(manager) {}

// The movers go with their member; the buttons with the layers they stand on.
TitleScene::~TitleScene() = default;

void TitleScene::Load() {
    std::srand(platform::clock::Now());

    // A new playthrough starts from here, so nothing of the last one survives into its saves.
    IO::SaveManager::SaveSystem();
    // A system file set aside, or one that could not be written, is the player's to know; the
    // box holds the title until it is answered.
    const std::string notice = IO::SaveManager::TakeSystemFileNotice();
    if (!notice.empty()) Parts::MessageBoxDialog::ShowMessageBox(notice, IO::SaveManager::SystemFileNoticeId, nullptr);
    IO::SaveManager::ClearBackScenes();
    if (History::BackLogger* backlog = History::BackLogger::GetInstance()) backlog->Clear();
    if (Variable::VariableManager* variables = Variable::VariableManager::GetInstance()) variables->ResetVariables();
    // This has to come before the music and the title call are loaded further down, or it would
    // clear them too.
    if (Audio::SoundManager* sound = Sound()) sound->ClearAll();
    if (Effect::EffectManager* effects = Effect::EffectManager::GetInstance()) effects->ClearEffects();

    const std::string folder = Parts::Resources::TextureFolder() + Folder;
    AddImage(0, folder, &kBackground);
    auto slideIn = [&](const Slide& slide) {
        Parts::BoardImages* image = AddImage(MenuLayer, folder, &slide.image);
        // The picture is put at its start at once, so it is not seen at its final place before the
        // first step.
        image->SetPosition(slide.start.x, slide.start.y);
        auto mover = std::make_unique<Mover>();
        mover->Start(slide.start, {slide.image.x, slide.image.y}, image);
        movers.push_back(std::move(mover));
    };
    // Later objects of a layer stand above earlier ones, so the order of these loops matters: five
    // slides, then each panel with its tab over it, the sixth slide, the buttons and the small
    // images.
    for (int i = 0; i < 5; ++i) slideIn(kSlides[i]);
    for (int i = 0; i < ItemCount; ++i) {
        Parts::BoardImages* panel = AddImage(MenuLayer, folder, &kPanels[i]);
        panel->SetAlpha(0);
        panels.push_back(panel);
        // The rest position is kept because UpdateMenu works out both the raised and the lowered
        // place from it, never from where the panel stands now.
        panelPositions[i] = {kPanels[i].x, kPanels[i].y};
        Parts::BoardImages* tab = AddImage(MenuLayer, folder, &kTabs[i]);
        tab->SetAlpha(0);
        tabs.push_back(tab);
        tabPositions[i] = {kTabs[i].x, kTabs[i].y};
    }
    slideIn(kSlides[5]);
    for (int i = 0; i < ItemCount; ++i) AddMenuButton(i);
    for (const Layout& small : kSmallImages) AddImage(MenuLayer, folder, &small);
    for (int i = 0; i < ItemCount; ++i) {
        itemRegions[i] = platform::Region(ItemPolygon(i, 257 + 10 * i));
        // For item 0 the hold region starts at y 167 instead of 257. Hold regions overlap the
        // regions of other items, which is why HitItem tests the hovered one first.
        holdRegions[i] = platform::Region(ItemPolygon(i, 257 + 10 * i - HoverRise));
    }

    introState = SlidingIn;
    revealIndex = ItemCount - 1;
    revealCounter = RevealInterval;

    if (Audio::SoundManager* sound = Sound()) {
        sound->LoadSound(Audio::SoundManager::Bgm, Music, Music);
        Audio::SoundManager::Locked held = sound->Lock();
        // The load may have left no sound under this id, so it is looked up before playing, with
        // the lock held over both calls.
        if (held.FindSound(Audio::SoundManager::Bgm, Music)) sound->PlaySound(Audio::SoundManager::Bgm, Music);
    }
    PlayRandomSystemVoice(CallOnLoad);
    // Taken last, so the time spent loading does not count towards the wait for the movie.
    idleStart = platform::clock::Now();
}

// Builds one item's button and hands it to the menu layer, which owns it; the array keeps only a
// pointer for UpdateMenu.
void TitleScene::AddMenuButton(int item) {
    Control::Button& button = *GetObjectManager().AddObject(MenuLayer, std::make_unique<Control::Button>());
    buttons[item] = &button;
    const ButtonPlace& place = kButtons[item];
    const std::string sheet = Parts::Resources::TextureFolder() + Folder + Sheet;
    button.SetX(place.x);
    button.SetY(place.y);
    button.SetWidth(ButtonWidth);
    button.SetHeight(ButtonHeight);
    button.SetClickSound(Constants::SE_003);
    button.SetFlashOnClick(1);
    Control::Button::SetNormalImage(&button, sheet, ButtonWidth, ButtonHeight, place.cellX, place.cellY);
    // Hover and pressed share one cell: for item 0 the normal cell is at x 528 and this one at 528
    // + 228 = 756.
    Control::Button::SetHoverImage(&button, sheet, ButtonWidth, ButtonHeight, place.cellX + ButtonWidth, place.cellY);
    Control::Button::SetPressedImage(&button, sheet, ButtonWidth, ButtonHeight, place.cellX + ButtonWidth,
                                     place.cellY);
    button.SetCommandName(ItemNames[item]);
    button.AddListener(this);
    // Buttons start inactive; UpdateMenu switches on the hovered one once the intro is over.
    button.SetActive(0);
}

void TitleScene::Unload() {
    // The movers hold pointers to pictures of the layers, so they go before the layers are
    // cleared. Emptying the two lists also leaves UpdateMenu no items to walk.
    movers.clear();
    panels.clear();
    tabs.clear();
    for (int i = 0; i < ItemCount; ++i) {
        itemRegions[i] = platform::Region();
        holdRegions[i] = platform::Region();
    }
    // Clearing the layers unloads and deletes the buttons with the pictures.
    buttons.fill(nullptr);
    GetObjectManager().ClearAllLayers();
}

int TitleScene::Update() {
    if (leftFor_) return 1;
    GetObjectManager().UpdateAll();
    FadePrevScene(this);
    // A button's flash may have ended in the pass above and made the choice.
    if (leftFor_) return 1;

    // One state runs per frame, so a change of state made in a step takes effect in the next
    // frame.
    switch (introState) {
    case SlidingIn: StepIntro(); break;
    case Revealing: RevealMenuItems(); break;
    default: UpdateMenu(); break;
    }
    // Replace would refuse a second switch by itself, but the music fade below would still start.
    if (leftFor_) return 1;

    // Only Load and Enter restart the wait: hovering and clicking do not hold the movie back.
    if (platform::clock::Elapsed(platform::clock::Now(), idleStart) > static_cast<std::int32_t>(AttractDelayMs)) {
        if (Audio::SoundManager* sound = Sound()) sound->FadeOutSound(Audio::SoundManager::Bgm, Music, MusicFadeMs);
        Replace(std::make_unique<MovieScene>(GetSceneManager(), AttractMovie));
    }
    return 1;
}

// Step returns false once a slide is finished and its mover is erased; erase returns the next
// mover, so the iterator is not advanced then. The reveal waits for the slowest slide.
void TitleScene::StepIntro() {
    for (auto it = movers.begin(); it != movers.end();) {
        it = (*it)->Step() ? it + 1 : movers.erase(it);
    }
    if (movers.empty()) introState = Revealing;
}

// The counter starts full, so calls 1, 5, 9, 13 and 17 reveal items 4, 3, 2, 1 and 0. The 17th
// call also takes the index to -1 and makes the menu active.
void TitleScene::RevealMenuItems() {
    if (revealCounter >= RevealInterval) {
        if (revealIndex >= 0 && revealIndex < static_cast<int>(panels.size())) {
            panels[revealIndex]->SetAlpha(255);
            tabs[revealIndex]->SetAlpha(255);
        }
        --revealIndex;
        if (revealIndex < 0) introState = MenuActive;
        revealCounter = 0;
    }
    ++revealCounter;
}

int TitleScene::HitItem(int hovered, int x, int y) const {
    // With item 0 hovered, the point (700, 200) keeps it, as its hold region starts at y 167. With
    // nothing hovered the same point gives -1.
    if (hovered >= 0 && hovered < ItemCount && holdRegions[hovered].Contains(x, y)) return hovered;
    for (int i = 0; i < ItemCount; ++i) {
        if (itemRegions[i].Contains(x, y)) return i;
    }
    return -1;
}

void TitleScene::UpdateMenu() {
    const Control::ControlInput::MouseState mouse = Control::ControlInput::GetMouseState();
    hoveredItem = HitItem(hoveredItem, mouse.x, mouse.y);

    Input::MouseDecorater* cursor = Input::MouseDecorater::GetInstance();
    // An arrow request keeps a hand or I-beam asked for earlier in the frame.
    if (cursor) cursor->SetCursorType(Input::MouseDecorater::Arrow);

    const int count = static_cast<int>(panels.size() < tabs.size() ? panels.size() : tabs.size());
    for (int i = 0; i < count && i < ItemCount; ++i) {
        Parts::BoardImages* panel = panels[i];
        Parts::BoardImages* tab = tabs[i];
        if (i == hoveredItem) {
            const int raisedY = panelPositions[i].y - HoverRise;
            // Must be read before the panel is moved. Item 0 rests at y 250 and rises to 160: the
            // first hovered frame finds 250 and plays the sound, the next finds 160 and stays
            // silent.
            const bool newlyHovered = panel->GetY() != raisedY || panel->GetX() != panelPositions[i].x;
            panel->SetPosition(panelPositions[i].x, raisedY);
            tab->SetPosition(tabPositions[i].x, tabPositions[i].y - HoverRise);
            if (newlyHovered) Control::SystemSound::Restart(Constants::SE_WJ_246);
            if (cursor) cursor->SetCursorType(Input::MouseDecorater::Hand);
            buttons[i]->SetActive(1);
            // The item's region decides, not the button's rectangle: a click at (600, 400) is
            // outside the Start button but inside item 0's side strip, so it is passed on here.
            if (mouse.leftClicked) buttons[i]->Click();
        } else {
            panel->SetPosition(panelPositions[i].x, panelPositions[i].y);
            tab->SetPosition(tabPositions[i].x, tabPositions[i].y);
            // Switching off every other button leaves at most one active at a time.
            buttons[i]->SetActive(0);
        }
    }
}

void TitleScene::Draw() { GetObjectManager().DrawAll(); }

void TitleScene::Enter() { idleStart = platform::clock::Now(); }

void TitleScene::PlayRandomSystemVoice(int list) {
    const std::string id = CallId(list, std::rand() % SpeakerCount);
    Audio::SoundManager* sound = Sound();
    if (!sound || id.empty()) return;
    // The fade covers the whole voice channel, so it is asked for before the new call starts.
    sound->FadeOutChannel(Audio::SoundManager::Voice, VoiceFadeMs);
    sound->LoadSound(Audio::SoundManager::Voice, id, id);
    Audio::SoundManager::Locked held = sound->Lock();
    if (held.FindSound(Audio::SoundManager::Voice, id)) sound->PlaySound(Audio::SoundManager::Voice, id);
}

// Returns false, and drops the given screen, when it is null or a switch has already been made.
// After registration the manager owns the new screen and only a plain pointer is used here.
bool TitleScene::Replace(std::unique_ptr<Scene> screen) {
    if (!screen || leftFor_) return false;
    Scene* next = GetSceneManager()->RegisterScene(std::move(screen));
    CapturePrevScene(next);
    next->SetPrevScene(nullptr);
    GetSceneManager()->SwitchTo(this, next);
    // The deletion is only scheduled because this object is still running: OnControlEvent plays a
    // voice after Replace returns, and Update reads leftFor_ again.
    GetSceneManager()->ScheduleDelete(this);
    leftFor_ = next;
    return true;
}

// The cast turns away a null sender as well as controls that are not buttons. Each call is played
// only if its switch took place. GameEnd does not go through Replace, so the title keeps running
// while the quit question is open.
void TitleScene::OnControlEvent(Control::QuarnControl* sender, int event) {
    if (!dynamic_cast<Control::Button*>(sender) || event != Control::QuarnControl::Clicked) return;
    // A screen that has switched away opens nothing more.
    if (leftFor_) return;
    const std::string name = sender->GetName();
    if (name == ItemNames[ItemStart]) {
        if (Replace(std::make_unique<NameEntryScene>(GetSceneManager()))) PlayRandomSystemVoice(CallStart);
    } else if (name == ItemNames[ItemLoad]) {
        if (Replace(std::make_unique<LoadScene>(GetSceneManager()))) PlayRandomSystemVoice(CallLoad);
    } else if (name == ItemNames[ItemConfig]) {
        if (Replace(std::make_unique<ConfigScene>(GetSceneManager()))) PlayRandomSystemVoice(CallConfig);
    } else if (name == ItemNames[ItemSpecial]) {
        if (Replace(std::make_unique<SpecialMenuScene>(GetSceneManager()))) PlayRandomSystemVoice(CallSpecial);
    } else if (name == ItemNames[ItemGameEnd]) {
        // The main frame asks the quit question.
        if (App::IMessageHub* hub = App::IMessageHub::Current()) hub->PostMessage(App::WM_CLOSE, 0, 0);
    }
}

// The answer goes to the base unchanged; the title adds no handling of its own.
void TitleScene::OnMessageBoxResult(const std::string& id, int result) { Scene::OnMessageBoxResult(id, result); }

}  // namespace Scenes
