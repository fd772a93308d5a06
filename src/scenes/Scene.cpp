/*
 * Carries out what the screens share: leaving a screen, fading its picture out over the next one,
 * and building common buttons and images. A road out picks or makes a target, captures the picture
 * into the target's own display list, runs Leave and then Enter, sets the current scene, disables
 * input and schedules the old scene for deletion. Later calls of FadePrevScene wear that picture
 * down until it is removed. The two roads that always end in a new title run the deletion pass
 * themselves, while ReturnToPrevious leaves it to the manager.
 */
#include "scenes/Scene.h"

#include "constants/SystemSounds.h"
#include "control/Button.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/TextureException.h"
#include "input/MessageHub.h"
#include "parts/BoardImages.h"
#include "platform/geometry.h"
#include "scenes/InputBridge.h"
#include "scenes/SceneManager.h"
#include "variable/Preference.h"

namespace Scenes {

using platform::kScreenSize;

namespace {

// While this is null, NewTitleScene gives null and the roads to a new title change nothing.
Scene::SceneFactory g_titleFactory = nullptr;

// The settings keep their defaults until the settings record exists.
bool ScreenFadeOn() {
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    return preference ? preference->ScreenFade != 0 : true;
}

// The picture now on screen as a 1024 x 576 board; null when it cannot be taken.
Drawing::TextureBoard* CaptureScreen() {
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!boards) return nullptr;
    try {
        // Only a TextureException counts as a failed capture; anything else thrown here passes on
        // to the caller.
        return boards->CreateCaptureBoard();
    } catch (const Drawing::TextureException&) {
        return nullptr;
    }
}

}  // namespace

Scene::Scene(SceneManager* manager) : manager_(manager) {}

Scene::~Scene() = default;

bool Scene::GiveUpForNewTitle() {
    SceneManager* manager = GetSceneManager();
    Scene* title = manager ? NewTitleScene(manager) : nullptr;
    // Tested before anything is touched, so a false return leaves the current scene and its links
    // as they were.
    if (!title) return false;
    // Read now because the link is cleared below, before the scene it names is scheduled.
    Scene* abandoned = GetPrevScene();
    CapturePrevScene(title);
    title->SetPrevScene(nullptr);
    Leave();
    // The title's Load is still pending here, so its Enter cannot rely on objects that Load
    // builds.
    title->Enter();
    manager->SetCurrentScene(title);
    InputBridge::Get().Disable();
    // The game behind this screen is given up: its scenario screen would otherwise stay
    // registered, unreachable, until the program ends.
    SetPrevScene(nullptr);
    // Scheduled ahead of this screen, and the deletion pass walks in that order, so the previous
    // scene is unloaded first.
    if (abandoned && abandoned != title) manager->ScheduleDelete(abandoned);
    manager->ScheduleDelete(this);
    manager->ProcessDeletions();  // this screen is gone from here on
    return true;
}

Scene* Scene::NewTitleScene(SceneManager* manager) {
    if (!g_titleFactory || !manager) return nullptr;
    // Registering also queues the title's Load, so callers need only switch to it.
    Scene* title = manager->RegisterScene(g_titleFactory(manager));
    if (title) title->SetPrevScene(nullptr);
    return title;
}

void Scene::SetTitleSceneFactory(SceneFactory factory) { g_titleFactory = factory; }

Scene::SceneFactory Scene::GetTitleSceneFactory() { return g_titleFactory; }

bool Scene::ReturnToPrevious() {
    // A previous scene is still registered and is not queued for Load again; only a new title is.
    Scene* target = previous_ ? previous_ : NewTitleScene(manager_);
    // Without anywhere to go the scene stays rather than leaving the program without a screen.
    if (!target) return false;
    CapturePrevScene(target);
    Leave();
    target->Enter();
    manager_->SetCurrentScene(target);
    InputBridge::Get().Disable();
    // Only scheduled, because the caller is usually still inside this scene's Update or a button
    // event; the object lives until the manager's next deletion pass.
    manager_->ScheduleDelete(this);
    return true;
}

int Scene::GoBackOnRightClick(Scene* scene) {
    if (!scene || !InputBridge::Get().IsTriggered(InputBridge::ButtonRight)) return 0;
    return scene->ReturnToPrevious() ? 1 : 0;
}

void Scene::CapturePrevScene(Scene* target) {
    if (!target || !ScreenFadeOn()) return;
    auto capture = std::make_unique<Parts::BoardImages>();
    // A failed capture leaves the object without a board; the first fade step removes it.
    capture->SetBoard(CaptureScreen());
    capture->SetAlpha(255);
    capture->SetPosition(0, 0);
    capture->AddFrame(0, 0, kScreenSize.width, kScreenSize.height, 0);
    capture->SetName(PrevSceneName);
    // Goes into the target's list rather than the current object manager, which still belongs to
    // the outgoing scene until the deletion pass moves it on.
    target->GetObjectManager().AddObject(PrevSceneLayer, std::move(capture));
}

namespace {

Parts::BoardImages* FindCapture(const Parts::ObjectManager& objects) {
    // An object of that name but another type gives null, and so counts as no capture.
    return dynamic_cast<Parts::BoardImages*>(
        objects.FindObject(Scene::PrevSceneLayer, Scene::PrevSceneName));
}

}  // namespace

bool Scene::IsPrevSceneFading(const Scene* scene) {
    return scene && ScreenFadeOn() && FindCapture(scene->GetObjectManager()) != nullptr;
}

void Scene::FadePrevScene(Scene* scene) {
    if (!scene || !ScreenFadeOn()) return;
    Parts::ObjectManager& objects = scene->GetObjectManager();
    Parts::BoardImages* capture = FindCapture(objects);
    if (!capture) return;
    // Nothing under the fading picture can be clicked.
    InputBridge::Get().Disable();
    int alpha = capture->GetAlpha();
    // Starting from 255, fifteen steps bring alpha down to 15 and the sixteenth removes the
    // picture. Testing first keeps the subtraction above zero, so the narrowing cast cannot wrap.
    if (alpha <= PrevSceneFadeStep) {
        DeleteFromLayer(objects, capture, PrevSceneLayer);
    } else {
        capture->SetAlpha(static_cast<std::uint8_t>(alpha - PrevSceneFadeStep));
    }
}

void Scene::DeleteFromLayer(Parts::ObjectManager& objects, Parts::Object* object, int layer) {
    if (!object) return;
    // Whatever ownership TakeObject hands back ends at the closing brace, so the caller's pointer
    // must not be used after this call.
    std::unique_ptr<Parts::Object> gone = objects.TakeObject(object, layer);
}

void Scene::OnControlEvent(Control::QuarnControl* sender, int event,
                           Parts::MessageBoxDialog::IMessageBoxListener* listener) {
    // A null sender fails this cast too, so the name is read only from a real button.
    if (!dynamic_cast<Control::Button*>(sender)) return;
    const std::string name = sender->GetName();
    if (event != Control::QuarnControl::Clicked) return;
    if (name == TitleButtonName) {
        // The question carries the id that OnMessageBoxResult compares, which ties the answer to
        // this button.
        Parts::MessageBoxDialog::ShowMessageBox(TitleQuestionText, TitleQuestionId, listener);
    } else if (name == ReturnButtonName) {
        ReturnToPrevious();
    } else if (name == EndButtonName) {
        // Without a current hub the click does nothing.
        if (App::IMessageHub* hub = App::IMessageHub::Current()) hub->PostMessage(App::WM_CLOSE, 0, 0);
    }
}

void Scene::OnMessageBoxResult(const std::string& id, int result) {
    if (result != 1 || id != TitleQuestionId) return;
    Scene* title = NewTitleScene(manager_);
    if (!title) return;
    CapturePrevScene(title);
    title->SetPrevScene(nullptr);
    Leave();
    title->Enter();
    manager_->SetCurrentScene(title);
    InputBridge::Get().Disable();
    // Kept in a local because the member disappears with this object during the deletion pass.
    SceneManager* manager = manager_;
    manager->ScheduleDelete(this);
    manager->ProcessDeletions();  // this scene is gone from here on
}

void Scene::AddExtrasFrame(const std::string& sheet, int baseX,
                           Control::QuarnControl::IControlListener* listener,
                           const platform::Cell images[3], const platform::Point cells[3]) {
    Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent();
    if (!objects || !images || !cells) return;

    // With baseX 100 the three images stand at x 106, 99 and 114.
    const int imageX[3] = {baseX + 6, baseX - 1, baseX + 14};
    const int imageY[3] = {538, 551, 555};
    for (int i = 0; i < 3; ++i) {
        auto image = std::make_unique<Parts::BoardImages>();
        image->LoadImage(sheet);
        image->SetPosition(imageX[i], imageY[i]);
        image->AddFrame(images[i].x, images[i].y, images[i].width, images[i].height, 0);
        objects->AddObject(0, std::move(image));
    }

    struct Place {
        const char* name;
        int x;
        int y;
    };
    // Entry i takes its looks from cells[i], so reordering this table means reordering the cells
    // of every caller.
    const Place places[3] = {{ReturnButtonName, 940, 484}, {TitleButtonName, 874, 7}, {EndButtonName, 939, 7}};
    const int size = ExtrasButtonSize;
    for (int i = 0; i < 3; ++i) {
        auto button = std::make_unique<Control::Button>();
        button->SetCommandName(places[i].name);
        button->SetX(places[i].x);
        button->SetY(places[i].y);
        button->SetWidth(size);
        button->SetHeight(size);
        button->SetFlashOnClick(1);
        button->SetClickSound(Constants::SE_003);
        const platform::Point& c = cells[i];
        // The three looks lie one button width apart: a cell at x 112 gives normal at 112, hover
        // at 168 and pressed at 224, all at the same y.
        Control::Button::SetNormalImage(button.get(), sheet, size, size, c.x, c.y);
        Control::Button::SetHoverImage(button.get(), sheet, size, size, c.x + size, c.y);
        // The cuts come at alpha 255; the flash copy of the pressed cell at 0.
        Control::Button::SetPressedImage(button.get(), sheet, size, size, c.x + 2 * size, c.y);
        button->AddListener(listener);
        objects->AddObject(18, std::move(button));
    }
}

Parts::BoardImages* Scene::AddImage(int layer, const std::string& folder,
                                    const LayoutRecord* record) {
    Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent();
    if (!record || !objects) return nullptr;
    auto image = std::make_unique<Parts::BoardImages>();
    // The empty string stands in for a null file name, since appending a null pointer to a
    // std::string is undefined.
    image->LoadImage(folder + (record->file ? record->file : ""));
    image->SetPosition(record->x, record->y);
    image->AddFrame(record->sourceX, record->sourceY, record->width, record->height, 0);
    return objects->AddObject(layer, std::move(image));
}

}  // namespace Scenes
