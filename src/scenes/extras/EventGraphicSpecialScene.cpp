/*
 * Shows one full-screen still with four buttons and pages through related names of the still
 * table. Load builds the picture, the buttons and the name list; from then on stillName_ is the
 * key that paging moves and that Update uses to look up hotspots. ShowStill starts a cross-fade by
 * setting current_ and old_ together, and Update ends it once the new picture has stopped fading.
 * Update tests its states in a fixed order: buttons hidden, cross-fade running, voice mode. The
 * layers own the pictures and buttons, so the pointers kept here are good until Unload.
 */
#include "scenes/extras/EventGraphicSpecialScene.h"

#include "constants/StillHotspotTable.h"
#include "constants/SystemSounds.h"
#include "control/Button.h"
#include "parts/BoardImages.h"
#include "parts/Resources.h"
#include "scenes/story/EventGraphicScene.h"
#include "scenes/InputBridge.h"
#include "variable/SystemVariableManager.h"

namespace Scenes {

namespace {

// The viewer's buttons in creation order, cut from the text-box sheet: the left arrow is the
// right arrow's artwork mirrored; the voice and close buttons stack their three looks downwards.
struct ViewerButton {
    const char* name;
    int x;
    int y;
    int width;
    int height;
    platform::Point normal;
    platform::Point hover;
    platform::Point pressed;
    bool mirrored;
};

// The cells sit side by side on the sheet: the arrow looks start at x 0, 56 and 112, the voice
// column at 112 + 56 = 168 and the close column at 168 + 56 = 224.
constexpr ViewerButton kButtons[] = {
    {EventGraphicSpecialScene::LeftButtonName, 3, 109, 56, 192, {0, 564}, {56, 564}, {112, 564}, true},
    {EventGraphicSpecialScene::RightButtonName, 964, 109, 56, 192, {0, 564}, {56, 564}, {112, 564}, false},
    {EventGraphicSpecialScene::VoiceButtonName, 965, 454, 56, 56, {168, 564}, {168, 620}, {168, 676}, false},
    {EventGraphicSpecialScene::CloseButtonName, 969, 519, 52, 32, {224, 564}, {224, 596}, {224, 628}, false},
};

// Without a system variable manager the result is 0, which ShowStill takes as not shown yet and
// answers by leaving.
int SystemInt(const std::string& name) {
    const Variable::SystemVariableManager* system = Variable::SystemVariableManager::GetInstance();
    return system ? system->GetSystemInt(name) : 0;
}

}  // namespace

EventGraphicSpecialScene::EventGraphicSpecialScene(SceneManager* manager, const std::string& stillName)
    : Scene(manager), stillName_(stillName) {}

EventGraphicSpecialScene::~EventGraphicSpecialScene() {
    // Unload removes the listener too; the repeat covers a scene destroyed without Unload, which
    // could leave the sound manager holding a dangling pointer.
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) sounds->RemoveGainListener(this);
}

void EventGraphicSpecialScene::Load() {
    Parts::ObjectManager& objects = GetObjectManager();
    const Constants::StillRow* opened = Constants::StillHotspotTable::Find(stillName_);
    // current_ stays null for a name outside the table, but the buttons below are still built, so
    // the arrows can leave the viewer.
    if (opened) current_ = EventGraphicScene::AddStill(objects, opened->image);

    const std::string sheet = Parts::Resources::TextureFolder() + Sheet;
    for (const ViewerButton& row : kButtons) {
        auto button = std::make_unique<Control::Button>();
        button->SetCommandName(row.name);
        button->SetName(row.name);
        button->SetX(row.x);
        button->SetY(row.y);
        button->SetWidth(row.width);
        button->SetHeight(row.height);
        button->SetFlashOnClick(1);  // before the pressed image, which then makes the flash copy
        button->SetClickSound(Constants::SE_003);
        Control::Button::SetNormalImage(button.get(), sheet, row.width, row.height, row.normal.x, row.normal.y,
                                        row.mirrored);
        Control::Button::SetHoverImage(button.get(), sheet, row.width, row.height, row.hover.x, row.hover.y,
                                       row.mirrored);
        Control::Button::SetPressedImage(button.get(), sheet, row.width, row.height, row.pressed.x, row.pressed.y,
                                         row.mirrored);
        button->ShowNormalImage();
        button->AddListener(this);
        // The layer takes ownership; the raw pointer is kept so the buttons can be enabled and
        // hidden as a group.
        buttons_.push_back(objects.AddObject(EventGraphicScene::UiLayer, std::move(button)));
    }

    // Only a still of the table has variants; a name longer than a row's name never matches it.
    variants_.clear();
    if (!opened) return;
    // Table order becomes paging order. The opened name may match anywhere in a row's image name,
    // so opening "pro04" also lists "pro04b", while opening "pro04b" does not list "pro04" and the
    // left arrow then leaves at once.
    for (int i = 0; i < Constants::StillHotspotTable::kCount; ++i) {
        const std::string image = Constants::StillHotspotTable::Row(i)->image;
        if (image.find(stillName_) != std::string::npos) variants_.push_back(image);
    }
}

void EventGraphicSpecialScene::Unload() {
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) sounds->RemoveGainListener(this);
    GetObjectManager().ClearAllLayers();
    // These pointers refer to objects the layers owned, so they must not outlive the clearing
    // above.
    buttons_.clear();
    current_ = nullptr;
    old_ = nullptr;
}

int EventGraphicSpecialScene::Update() {
    // Copied before the objects update, so a voice button event raised during UpdateAll changes
    // the hotspot check from the next frame on.
    bool voiceMode = voiceMode_;
    GetObjectManager().UpdateAll();
    FadePrevScene(this);

    if (buttonsHidden_) {
        if (!InputBridge::Get().IsTriggered(InputBridge::ButtonLeft)) return 1;
        // The click that brings the buttons back does nothing else.
        InputBridge::Get().Disable();
        SetButtonsHidden(false);
        voiceMode = false;
    }

    // Both pointers are set only while a page change is under way. Each path in this block
    // returns, so hotspots stay off during the fade and in the frame that ends it, although
    // stillName_ already names the new still.
    if (current_ && old_) {
        // A still whose picture is missing has no alpha to raise: its fade counts as done.
        if (current_->GetFadeMode() != Parts::BoardImages::NoFade && current_->GetBoard()) return 1;
        DeleteFromLayer(GetObjectManager(), old_, EventGraphicScene::StillLayer);
        old_ = nullptr;
        for (Control::Button* button : buttons_) button->SetEnabled(1);
        return 1;
    }

    // The row is looked up again each frame because paging changes stillName_.
    if (voiceMode) EventGraphicScene::CheckHotspots(Constants::StillHotspotTable::Find(stillName_), this);
    return 1;
}

void EventGraphicSpecialScene::Draw() { GetObjectManager().DrawAll(); }

Control::Button* EventGraphicSpecialScene::FindButton(const std::string& name) const {
    for (Control::Button* button : buttons_)
        if (button->GetName() == name) return button;
    return nullptr;
}

void EventGraphicSpecialScene::OnControlEvent(Control::QuarnControl* sender, int event) {
    if (buttonsHidden_) {
        InputBridge::Get().Disable();
        return;
    }
    auto* button = dynamic_cast<Control::Button*>(sender);
    if (!button || event != Control::QuarnControl::Clicked) return;
    const std::string name = button->GetName();
    if (name == LeftButtonName) {
        ShowPrevious();
    } else if (name == RightButtonName) {
        ShowNext();
    } else if (name == CloseButtonName) {
        SetButtonsHidden(true);
    } else if (name == VoiceButtonName) {
        // The mode belongs to the viewer, not to a still: paging and hiding the buttons leave it
        // as it is, and the selected look follows it.
        voiceMode_ = !voiceMode_;
        button->SetSelected(voiceMode_ ? 1 : 0);
    }
}

// The fallback 0 also covers an empty list, so callers must check the list size before they index
// with the result.
int EventGraphicSpecialScene::IndexOfCurrent() const {
    for (std::size_t i = 0; i < variants_.size(); ++i)
        if (variants_[i] == stillName_) return static_cast<int>(i);
    return 0;
}

void EventGraphicSpecialScene::ShowPrevious() {
    const int i = IndexOfCurrent();
    // The first variant has nothing before it. The test comes before i - 1 is cast to an unsigned
    // index, where -1 would become a huge number.
    if (i == 0 || variants_.empty()) {
        Close();
        return;
    }
    stillName_ = variants_[static_cast<std::size_t>(i - 1)];
    ShowStill(stillName_);
}

void EventGraphicSpecialScene::ShowNext() {
    const int i = IndexOfCurrent();
    // With three variants, index 1 gives 2 >= 3, false, and moves on to index 2; there 3 >= 3
    // closes the viewer. An empty list gives 1 >= 0 and closes too.
    if (static_cast<std::size_t>(i) + 1 >= variants_.size()) {
        Close();
        return;
    }
    stillName_ = variants_[static_cast<std::size_t>(i + 1)];
    ShowStill(stillName_);
}

void EventGraphicSpecialScene::ShowStill(const std::string& name) {
    const Constants::StillRow* row = Constants::StillHotspotTable::Find(name);
    // Paging never skips a variant the story has not shown: it leaves the viewer.
    if (!row || SystemInt(name) == 0) {
        Close();
        return;
    }
    if (Variable::SystemVariableManager* system = Variable::SystemVariableManager::GetInstance())
        system->SetSystemInt(name, Viewed);

    Parts::ObjectManager& objects = GetObjectManager();
    // A page change during the last one's fade: the still that was going away goes now, so only
    // the one being covered stays under the new one.
    if (old_) {
        DeleteFromLayer(objects, old_, EventGraphicScene::StillLayer);
        old_ = nullptr;
    }
    Parts::BoardImages* still = EventGraphicScene::AddStill(objects, row->image);
    // The new still starts fully transparent, so the old one shows through until the fade has
    // covered it.
    still->SetAlpha(0);
    still->SetFade(Parts::BoardImages::FadingIn, FadeStep);
    // The order matters: the shown still must move to old_ before current_ is overwritten. If B is
    // fading in over A when C is asked for, A is deleted above, B becomes old_ and C becomes
    // current_.
    old_ = current_;
    current_ = still;
    // Until the fade ends: no hand and no click sound, though clicks still arrive.
    for (Control::Button* button : buttons_) button->SetEnabled(0);
}

void EventGraphicSpecialScene::SetButtonsHidden(bool hidden) {
    buttonsHidden_ = hidden;
    for (Control::Button* button : buttons_) {
        button->SetPassive(hidden ? 1 : 0);
        button->SetEnabled(hidden ? 0 : 1);
        button->SetActive(hidden ? 0 : 1);
    }
}

void EventGraphicSpecialScene::Close() {
    // Once a return has been accepted, further arrow clicks must not start another one.
    if (closing_) return;
    EventGraphicScene::FadeOutVoices();
    if (!GetPrevScene()) return;
    // The result is stored, so a refused return leaves closing_ false and a later click can try
    // again. Without a previous scene the voices fade but the viewer stays.
    closing_ = ReturnToPrevious();
}

}  // namespace Scenes
