// The glossary screen: the words of the glossary by category, ten rows at a time with a scroll
// bar, and the chosen word with its description. Eleven index buttons choose the category (the
// kana rows of the readings, then words in Latin letters); each choice rebuilds the list with its
// first row selected. A word the story has not shown yet is listed as question marks and shows
// nothing; one shown but not yet read here carries an unread mark, which reading it (selecting it)
// removes for good: its system flag goes from 1 to 2, kept in the system file. Opened from the
// scenario screen and from the extras menu; a right click or the return button goes back to the
// opener, and does nothing when there is none.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/QuarnControl.h"
#include "control/ScrollBar.h"
#include "parts/MessageBoxListener.h"
#include "parts/Object.h"
#include "parts/Text.h"
#include "scenes/Scene.h"
#include "tips/TipsManager.h"

namespace Control {
class Button;
}
namespace Parts {
class BoardImages;
}

namespace Scenes {

class WordsScene : public Scene,
                   public Control::QuarnControl::IControlListener,
                   public Parts::IMessageBoxListener {
public:
    static constexpr const char* Folder = "Words\\";
    static constexpr const char* Sheet = "word_a01.png";
    static constexpr const char* Background = "Word_bg_A.png";
    static constexpr const char* IndexButtonPrefix = "IndexButton_";
    static constexpr const char* ScrollBarName = "ScrollBar";
    // What a word the story has not shown yet is listed as.
    static constexpr const char* UnmetWord = "？？？？？？？？";
    static constexpr int UiLayer = 18;
    static constexpr int VisibleRows = 10;
    static constexpr int RowWidth = 438;
    static constexpr int RowHeight = 28;
    static constexpr int ListX = 25;
    static constexpr int ListY = 163;
    static constexpr std::uint32_t White = 0xFFFFFF;
    static constexpr std::uint32_t Yellow = 0xFFFF00;

    // One row of the list. It places and draws its own parts (none of them stands on a layer);
    // only a shown row answers the pointer.
    class ListItem : public Parts::Object {
    public:
        explicit ListItem(const Tips::TipsManager::Tip* row) : tip(row) {}
        ~ListItem() override;

        // The word (or the question marks of a word not met) and the four pictures.
        void Load() override;
        void Unload() override;
        // Places the parts at the row's position; hovered while shown under the pointer, and
        // selected by a click there.
        void Update() override;
        // Only while shown: the selection's bar, arrow and icon for a met word, the unread mark,
        // then the word, yellow when hovered or selected.
        void Draw() override;

        // The word's system flag: 0 not met, 1 met in the story, 2 read here.
        int Flag() const;
        bool Contains(int px, int py) const {
            return platform::Rect{x, y, x + RowWidth, y + RowHeight}.Contains(px, py);
        }

        // What it holds, read-only (tests look inside through these).
        std::int32_t GetHovered() const { return hovered; }
        std::int32_t GetSelected() const { return selected; }
        std::int32_t GetShown() const { return shown; }
        const Tips::TipsManager::Tip* GetTip() const { return tip; }
        const Parts::Text& GetWord() const { return word; }
        std::int32_t GetX() const { return x; }
        std::int32_t GetY() const { return y; }

    private:
        // The screen lays its rows out and selects them.
        friend class WordsScene;
        const Tips::TipsManager::Tip* tip;
        std::int32_t x = 0;
        std::int32_t y = 0;
        Parts::Text word;
        std::unique_ptr<Parts::BoardImages> unreadMark;
        std::unique_ptr<Parts::BoardImages> selectionBar;
        std::unique_ptr<Parts::BoardImages> selectionIcon;
        std::unique_ptr<Parts::BoardImages> selectionArrow;
        std::int32_t selected = 0;
        std::int32_t hovered = 0;
        std::int32_t shown = 0;
    };

    // The chosen word and its description.
    class DetailItem : public Parts::Object {
    public:
        DetailItem() = default;
        ~DetailItem() override;

        // Both texts placed, empty.
        void Load() override;
        void Draw() override;

        // What it holds, read-only (tests look inside through these).
        const Parts::Text& GetDescription() const { return description; }
        const Parts::Text& GetWord() const { return word; }

    private:
        // The screen writes the chosen word into it.
        friend class WordsScene;
        Parts::Text word;
        Parts::Text description;
    };

    explicit WordsScene(SceneManager* manager);
    // Takes the members off the layers before the layers go.
    ~WordsScene() override;

    void Load() override;
    void Unload() override;
    int Update() override;
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    using Scene::OnControlEvent;
    void OnControlEvent(Control::QuarnControl* sender, int event) override;
    void OnMessageBoxResult(const std::string& id, int result) override;

    // The current category's list, with its index button lit; a category without a button
    // changes nothing.
    void ShowCategory();
    // The category chosen, as its index button chooses it, and shown.
    void ChooseCategory(int category);
    // New rows for the category's words, the first selected, and the scroll bar for them.
    void BuildList();
    // Shows the ten rows from the scroll bar's value on.
    void LayoutList();
    // The selected row's word and description, when the story has shown it; reading it here
    // marks it read.
    void ShowDetail();

    static std::string SheetPath();

    // What the screen holds, read-only (tests look inside through these).
    std::int32_t GetCurrentCategory() const { return currentCategory; }
    const DetailItem& GetDetail() const { return detail; }
    const std::map<int, Control::Button*>& GetIndexButtons() const { return indexButtons; }
    const std::vector<ListItem*>& GetRows() const { return rows; }
    const Control::ScrollBar& GetScrollBar() const { return scrollBar; }
    ListItem* GetSelectedRow() const { return selectedRow; }

private:
    std::int32_t currentCategory = 0;
    std::int32_t lastScrollValue = 0;
    std::map<int, Control::Button*> indexButtons;  // on the layer, which owns them
    std::vector<ListItem*> rows;                  // on the list layer, which owns them
    ListItem* selectedRow = nullptr;
    Control::ScrollBar scrollBar;
    std::vector<const Tips::TipsManager::Tip*> tips;
    DetailItem detail;

    void DeleteRows();
};

}  // namespace Scenes
