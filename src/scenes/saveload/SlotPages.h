// The page frame the save and load screens share: the background and labels, the return, title
// and end buttons, the ten page buttons with "Up" and "Down", and the ten slot controls of the
// page shown. Slot n lies on page n / 10 at place n % 10.
//
// The frame builds its objects on its own display list, drops them in Unload, and answers the
// common buttons and the return-to-title question. What a click on a slot and the answer to a
// slot's question do is each screen's own (OnSlotClicked, OnSlotAnswer).
//
// A page reads its slot headers once, when it is built; nothing reads the disk while it is
// shown. A slot whose file cannot be read is shown empty.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "control/Button.h"
#include "control/MessageBoxDialog.h"
#include "control/QuarnControl.h"
#include "scenes/saveload/PlayDataParts.h"
#include "scenes/Scene.h"

namespace Scenes {

class SlotPagesScene : public Scene,
                       public Control::QuarnControl::IControlListener,
                       public Parts::MessageBoxDialog::IMessageBoxListener {
public:
    static constexpr int PageCount = 10;
    static constexpr int SlotsPerPage = 10;
    static constexpr const char* ReturnName = "Re";
    static constexpr const char* TitleName = "Title";
    static constexpr const char* EndName = "End";
    static constexpr const char* UpName = "Up";
    static constexpr const char* DownName = "Down";

    // A button cut from the sheet: normal, hover and pressed cells of one size, every image
    // upside down when flipped, flashing on click when flash is set, on layer 18 of objects and
    // reporting to listener. An image that cannot be cut is left out.
    static Control::Button* CreateSheetButton(Parts::ObjectManager& objects, platform::Point normal, int width,
                                              int height, Control::QuarnControl::IControlListener* listener,
                                              const std::string& name, const std::string& sheet, int x, int y,
                                              platform::Point hover, platform::Point pressed, bool flipped,
                                              bool flash);

    // The layout and the page of the last saved slot (page 0 without one; a last saved slot whose
    // file has gone is forgotten).
    void Load() override;
    // Layers 0 and 18 cleared, the slot controls deleted.
    void Unload() override;
    // Objects, slot controls, the previous picture's fade, the right click; 1.
    int Update() override;
    // Every layer, the slots, then layer 19 again so that the fading picture covers the slots.
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    using Scene::OnControlEvent;
    // The common buttons; event 1 of a slot goes to OnSlotClicked.
    void OnControlEvent(Control::QuarnControl* sender, int event) override;
    // Yes to the title question returns to the title; yes to a slot's question (id "0".."9") goes
    // to OnSlotAnswer with the slot number.
    void OnMessageBoxResult(const std::string& id, int result) override;

    // Shows page 0..9 (nothing for another number or the page already shown): its button stays
    // pressed and its slots are built.
    void ShowPage(int page);
    // Builds the page's slot controls again from the files, leaving the page buttons alone.
    void RebuildSlots(int page);
    int CurrentPage() const { return currentPage; }

    // What the screen holds, read-only (tests look inside through these).
    const std::vector<Control::Button*>& GetPageButtons() const { return pageButtons; }
    const std::vector<std::unique_ptr<PlayDataParts>>& GetSlots() const { return slots; }

private:
    std::vector<std::unique_ptr<PlayDataParts>> slots;  // the page's, in slot order
    std::vector<Control::Button*> pageButtons;  // "01".."10" (the display list's)

protected:
    // background: under the texture folder; labelCellX: the screen's caption cell on the sheet;
    // emptySlotsReport: whether a slot without a readable save reports clicks.
    SlotPagesScene(SceneManager* manager, const char* background, int labelCellX, bool emptySlotsReport);
    ~SlotPagesScene() override;

    // A slot control named "0".."9" was clicked; slot is its save-manager number.
    virtual void OnSlotClicked(int slot) = 0;
    // Yes to the question asked for a slot.
    virtual void OnSlotAnswer(int slot) = 0;

    // The title replaces this screen; the scenario screen behind it, left for good, goes too.
    // This screen is deleted before it returns.
    void ReturnToTitle();
    // The slot number of a slot control's name or a question's id "0".."9" on the current page;
    // -1 for any other text.
    int SlotOf(const std::string& name) const;

private:
    void DeleteSlots();

    const char* background_;
    int labelCellX_;
    bool emptySlotsReport_;
    int currentPage = -1;
};

}  // namespace Scenes
