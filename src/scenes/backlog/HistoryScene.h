// The backlog screen, opened over the scenario screen: the logged pages four at a time over an
// embossed grey copy of the scenario screen's picture, with one-line and four-line paging
// buttons, a scroll bar when there are more than four pages, and a return button. Each row can
// replay its page's voice, open a monologue in the viewer, or jump back to the state saved when
// its page was logged; after a jump back the screen closes in the same frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/QuarnControl.h"
#include "control/ScrollBar.h"
#include "scenes/Scene.h"
#include "scenes/backlog/HistoryViewControler.h"

namespace Control {
class Button;
}

namespace Scenes {

class HistoryViewControler;
class HistoryWordsParts;

class HistoryScene : public Scene, public Control::QuarnControl::IControlListener {
public:
    static constexpr const char* Folder = "Histry\\";
    static constexpr const char* Sheet = "histry_a00.png";
    static constexpr const char* PlateSheet = "histry_cyara0.png";
    static constexpr const char* EmbossName = "EmbossingBackground";
    static constexpr const char* ScrollBarName = "ScrollBar";
    static constexpr int UiLayer = 18;
    // The notice of a jump back whose state cannot be read, and its id.
    static constexpr const char* JumpFailedText = "データを<br>ロードできませんでした。";
    static constexpr const char* JumpFailedId = "MessageBoxSceneBackFailed";

    explicit HistoryScene(SceneManager* manager);
    ~HistoryScene() override;

    // The picture now in the back buffer, embossed, as the first object of layer 0 of the
    // scene. Nothing when there is no picture or the relief cannot be made.
    static void CreateEmbossedBackground(Scene* scene);

    void Load() override;
    void Unload() override;
    // Always 1.
    int Update() override;
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    using Scene::OnControlEvent;
    void OnControlEvent(Control::QuarnControl* sender, int event) override;

    // A row restored a state: the screen closes at the end of this Update.
    void SetJumpedBack() { jumpedBack_ = 1; }
    int JumpedBack() const { return jumpedBack_; }

    // The sheets' archive paths.
    static std::string SheetPath();
    static std::string PlateSheetPath();

    HistoryViewControler::Rows& GetRows() { return rows_; }
    // While HasScrollBar: the layers keep it.
    Control::ScrollBar& GetScrollBar() { return *scrollBar_; }
    bool HasScrollBar() const;
    HistoryViewControler& GetController() { return *controller_; }
    // A paging or return button by name; null before Load.
    Control::Button* FindButton(const std::string& name) const;

private:
    HistoryViewControler::Rows rows_;
    // On layer 18, which owns it, while the log holds more than a page; null otherwise.
    Control::ScrollBar* scrollBar_ = nullptr;
    std::int32_t jumpedBack_ = 0;
    std::unique_ptr<HistoryViewControler> controller_;
    std::vector<Control::Button*> buttons_;  // on layer 18, which owns them
};

}  // namespace Scenes
