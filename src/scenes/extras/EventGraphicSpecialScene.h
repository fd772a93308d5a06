// The gallery's full-screen view of one event still of the still table and its variants (the
// stills whose names hold the opened name: "pro04" pages through "pro04", "pro04b", "pro04c").
//
// The arrows page through the variants, each new still fading in over the last in 16 frames
// (alpha 0 to 255 by 16) while the buttons keep their plain look; paging past either end, or onto
// a variant the story has not shown yet, leaves the viewer, which never skips one. Every still
// paged to is marked as opened here (its system int becomes 2; the gallery marks the first). The
// close button hides the buttons to bare the picture until the next left click, which is
// swallowed. The voice button switches the voice mode, in which the still's hotspots play their
// voices as on the event still screen. There is no right-click exit. Leaving fades the voice
// channel out over 2 s.
//
// A name outside the table shows no still, no hotspots and no variants: both arrows leave.
#pragma once

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "control/QuarnControl.h"
#include "scenes/Scene.h"

namespace Constants {
struct StillRow;
}

namespace Control {
class Button;
}

namespace Parts {
class BoardImages;
}

namespace Scenes {

class EventGraphicSpecialScene : public Scene,
                                 public Control::QuarnControl::IControlListener,
                                 public Audio::SoundManager::IGainListener {
public:
    static constexpr const char* Sheet = "Adv\\ADV_a00.png";
    static constexpr const char* LeftButtonName = "LeftButton";
    static constexpr const char* RightButtonName = "RightButton";
    static constexpr const char* VoiceButtonName = "ButtonSkinship";
    static constexpr const char* CloseButtonName = "CloseButton";
    // A paged-to still fades in by this much a frame.
    static constexpr int FadeStep = 16;
    // The system int of a still the viewer has shown.
    static constexpr int Viewed = 2;

    // The still's image name, as the gallery's table gives it (for example "pro04").
    EventGraphicSpecialScene(SceneManager* manager, const std::string& stillName);
    ~EventGraphicSpecialScene() override;

    // The still on layer 14, the four buttons on layer 18, the variant list.
    void Load() override;
    // Drops the voice listener, then clears the layers.
    void Unload() override;
    // The objects and the cross-fade of the picture behind; then, with the buttons hidden, a left
    // click shows them again (and nothing else happens in that frame); during a page change,
    // the end of the new still's fade takes the old one away; otherwise in voice mode the
    // hotspots. 1.
    int Update() override;
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    using Scene::OnControlEvent;
    void OnControlEvent(Control::QuarnControl* sender, int event) override;
    void OnGain(unsigned short, int) override {}

    // The image name of the still now shown.
    const std::string& GetStillName() const { return stillName_; }
    bool ButtonsHidden() const { return buttonsHidden_; }
    bool VoiceMode() const { return voiceMode_; }
    const std::vector<std::string>& GetVariants() const { return variants_; }
    // Left, right, voice, close.
    const std::vector<Control::Button*>& GetButtons() const { return buttons_; }
    Control::Button* FindButton(const std::string& name) const;
    Parts::BoardImages* GetCurrentStill() const { return current_; }
    Parts::BoardImages* GetOldStill() const { return old_; }

private:
    // The position of the shown name among the variants, 0 when it is not one.
    int IndexOfCurrent() const;
    void ShowPrevious();
    void ShowNext();
    // Fades the named variant in over the current still, or leaves for a still not in the table
    // or not yet shown in the story.
    void ShowStill(const std::string& name);
    void SetButtonsHidden(bool hidden);
    void Close();

    std::string stillName_;
    bool buttonsHidden_ = false;
    bool voiceMode_ = false;
    std::vector<Control::Button*> buttons_;  // the layer's
    Parts::BoardImages* current_ = nullptr;  // the layer's
    Parts::BoardImages* old_ = nullptr;      // the layer's
    std::vector<std::string> variants_;
    bool closing_ = false;
};

}  // namespace Scenes
