/*
 * Carries window events and posted messages through one path: HandleEvent translates an event, and
 * Deliver gives the resulting message to the registered listeners and then to the frame's own
 * switch. PumpMessages drives this in a fixed order, first the events waiting in the window, then
 * the input method's leftovers, then the posted queue. Delivering a message can destroy the
 * window, so the loops test windowOpen_ again before each further step. Closing takes two rounds:
 * the first WM_CLOSE only asks, and a yes sets quitConfirmed and posts a second one that tears
 * everything down.
 */
#include "app/CMainFrame.h"

#include <algorithm>

#include "control/MessageBoxDialog.h"
#include "drawing/DirectXGraphics.h"
#include "parts/ObjectManager.h"
#include "platform/geometry.h"
#include "platform/ime.h"
#include "platform/input.h"
#include "platform/window.h"
#include "variable/Preference.h"

namespace {

namespace win = platform::window;

// Set by the first frame constructed and cleared only by that same frame; a frame made while it is
// set neither replaces it nor becomes the message hub.
CMainFrame* g_mainFrame = nullptr;

// The window caption.
constexpr const char* kCaption = "Harbor Lantern Crew";

// The control character a key types; 0 for keys that type none.
int ControlCharacterOf(int code) {
    namespace key = platform::input::key;
    // A result of 0 makes HandleEvent deliver nothing for the key. Both Enter keys give 13, so
    // listeners cannot tell them apart.
    switch (code) {
        case key::Backspace: return 8;
        case key::Tab: return 9;
        case key::Return:
        case key::NumpadEnter: return 13;
        case key::Escape: return 27;
        default: return 0;
    }
}

App::Message FromIme(const platform::ime::Message& m) {
    return App::Message{m.message, m.wParam, m.lParam};
}

}  // namespace

// Defined here because the header only forward-declares the window type; the owning pointer needs
// the complete type where it is destroyed.
struct CMainFrame::WindowHolder {
    std::unique_ptr<win::Window> window;
};

CMainFrame::CMainFrame() : holder_(std::make_unique<WindowHolder>()) {
    if (!g_mainFrame) {
        g_mainFrame = this;
        App::IMessageHub::SetCurrent(this);
    }
}

CMainFrame::~CMainFrame() {
    // Runs before the main-frame pointer is cleared, so the engine shuts down while GetMainWnd and
    // the hub still lead to this frame.
    if (windowOpen_) DestroyWindow();
    listeners_.clear();
    if (g_mainFrame == this) {
        g_mainFrame = nullptr;
        App::IMessageHub::SetCurrent(nullptr);
    }
}

CMainFrame* CMainFrame::GetMainWnd() { return g_mainFrame; }

bool CMainFrame::LoadFrame() {
    if (windowOpen_) return true;
    win::WindowOptions options;
    options.title = kCaption;
    options.clientWidth = platform::kScreenSize.width;
    options.clientHeight = platform::kScreenSize.height;
    options.visible = false;  // shown once the engine stands
    holder_->window = win::Window::Create(options);
    if (!holder_->window) return false;
    // Must be set before the view is created: DestroyWindow returns at once while the flag is
    // false, and the failure path below would then leave the window standing.
    windowOpen_ = true;
    if (view_.OnCreate(holder_->window.get()) != 0) {
        DestroyWindow();
        return false;
    }
    return true;
}

platform::window::Window* CMainFrame::GetWindow() const { return holder_->window.get(); }

void CMainFrame::ShowWindow() {
    if (holder_->window) holder_->window->Show();
}

void CMainFrame::DestroyWindow() {
    if (!windowOpen_) return;
    // The view goes first: the engine shuts down while the device and the window still exist.
    view_.OnDestroy();
    holder_->window.reset();
    windowOpen_ = false;
    // Cleared last, so messages posted during the engine's shutdown are dropped too and cannot
    // reach a window opened later.
    posted_.clear();
}

void CMainFrame::AddListener(App::MessageId message, IMessageListener* listener) {
    if (!listener) return;
    // Indexing inserts a null entry for a new message, which the next line fills at once. Together
    // with RemoveListener dropping emptied lists, this keeps every stored list non-null and
    // non-empty, and the other methods dereference without a check.
    auto& list = listeners_[message];
    if (!list) list = std::make_unique<std::vector<IMessageListener*>>();
    if (std::find(list->begin(), list->end(), listener) == list->end()) list->push_back(listener);
}

void CMainFrame::RemoveListener(App::MessageId message, IMessageListener* listener) {
    auto it = listeners_.find(message);
    if (it == listeners_.end()) return;
    std::vector<IMessageListener*>& list = *it->second;
    if (std::find(list.begin(), list.end(), listener) == list.end()) return;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    if (list.empty()) listeners_.erase(it);
}

std::size_t CMainFrame::CountListeners(App::MessageId message) const {
    auto it = listeners_.find(message);
    return it == listeners_.end() ? 0 : it->second->size();
}

bool CMainFrame::HasListenerList(App::MessageId message) const {
    return listeners_.count(message) != 0;
}

void CMainFrame::PreTranslateMessage(const App::Message& message) {
    auto it = listeners_.find(message.message);
    if (it == listeners_.end()) return;
    // A listener may register or remove listeners while it hears the message: walk a snapshot,
    // and skip those that are no longer registered when their turn comes.
    std::vector<IMessageListener*> snapshot = *it->second;
    for (IMessageListener* listener : snapshot) {
        // Looked up anew for each listener, because the previous one may have caused the whole
        // list to be erased. With A, B and C registered, if A removes B and adds D, then A and C
        // hear this message, B is skipped and D hears only the next one.
        auto live = listeners_.find(message.message);
        if (live == listeners_.end()) break;
        const std::vector<IMessageListener*>& list = *live->second;
        if (std::find(list.begin(), list.end(), listener) == list.end()) continue;
        listener->OnMessage(this, message.message, message.wParam, message.lParam);
    }
}

void CMainFrame::DispatchMessage(const App::Message& message) {
    switch (message.message) {
        case App::WM_CLOSE: OnClose(); break;
        case App::WM_ACTIVATEAPP: OnActivateApp(message.wParam != 0); break;
        default: break;
    }
}

void CMainFrame::Deliver(const App::Message& message) {
    PreTranslateMessage(message);
    DispatchMessage(message);
}

void CMainFrame::PostMessage(App::MessageId message, App::WParam wParam, App::LParam lParam) {
    posted_.push_back(App::Message{message, wParam, lParam});
}

void CMainFrame::DeliverPosted() {
    // Only what was posted before this pass: a handler that posts again is heard next pass.
    std::size_t count = posted_.size();
    // With two messages queued, a third posted by the first handler stays for the next pass. The
    // other two tests cover a handler that destroys the window, which also empties the queue.
    for (std::size_t i = 0; i < count && windowOpen_ && !posted_.empty(); ++i) {
        // Copied and popped before delivery, since the handler may append to the queue or clear
        // it.
        App::Message message = posted_.front();
        posted_.pop_front();
        Deliver(message);
    }
}

void CMainFrame::HandleEvent(const platform::window::Event& event) {
    // The input devices read keys, buttons, the wheel and the focus from the same events.
    platform::input::ProcessEvent(event);
    if (eventSink_) eventSink_(event);
    auto deliverAll = [this](const std::vector<platform::ime::Message>& messages) {
        for (const platform::ime::Message& m : messages) {
            // One event can yield several messages; the rest are dropped once a handler has
            // destroyed the window.
            if (!windowOpen_) return;
            Deliver(FromIme(m));
        }
    };
    switch (event.type) {
        case win::EventType::CloseRequest:
            Deliver({App::WM_CLOSE, 0, 0});
            break;
        case win::EventType::Activated:
            Deliver({App::WM_ACTIVATEAPP, 1, 0});
            break;
        case win::EventType::Deactivated:
            platform::ime::Reset();
            Deliver({App::WM_ACTIVATEAPP, 0, 0});
            break;
        case win::EventType::CompositionChanged:
            deliverAll(platform::ime::Editing(event.utf8, event.cursor, event.selection));
            break;
        case win::EventType::TextCommitted:
            deliverAll(platform::ime::TextInput(event.utf8));
            break;
        case win::EventType::KeyDown:
            if (int c = ControlCharacterOf(event.key)) deliverAll(platform::ime::ControlKey(c));
            break;
        case win::EventType::Exposed:
            // A still picture is not presented again unless the window lost it.
            if (Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance()) {
                if (platform::gfx::Device* device = graphics->GetDevice()) device->InvalidateWindow();
            }
            break;
        default:
            break;
    }
}

bool CMainFrame::PumpMessages() {
    if (!windowOpen_) return false;
    win::Event event;
    while (windowOpen_ && holder_->window && holder_->window->PollEvent(event)) HandleEvent(event);
    if (windowOpen_) {
        // A composition emptied without a commit ends once the queue is drained.
        for (const platform::ime::Message& m : platform::ime::Flush()) {
            if (!windowOpen_) break;
            Deliver(FromIme(m));
        }
    }
    // Comes after the events, so a message posted while handling one of them is delivered in this
    // same pump.
    if (windowOpen_) DeliverPosted();
    return windowOpen_;
}

void CMainFrame::WaitForEvents(unsigned timeoutMs) {
    // A waiting posted message must not be slept on: the close posted by a yes is carried out by
    // the next pump without delay.
    if (!windowOpen_ || !holder_->window || !posted_.empty()) return;
    win::Event event;
    // Caps the sleep at one second, so 16 stays 16 and 5000 becomes 1000. The message loop thus
    // comes round regularly to look for a termination request, and the conversion to int stays in
    // range.
    int timeout = timeoutMs > 1000 ? 1000 : static_cast<int>(timeoutMs);
    // Handles at most one event; others that arrived with it wait for the next PumpMessages.
    if (holder_->window->WaitEvent(event, timeout)) HandleEvent(event);
}

void CMainFrame::OnClose() {
    if (quitConfirmed == 0) {
        AskQuitQuestion();
        return;
    }
    // The registered listeners are not told; their lists simply go.
    listeners_.clear();
    if (Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent()) objects->UpdateAll();
    quitConfirmed = 0;
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    // Only the display changes here. The preference keeps its value, so closing from full screen
    // does not turn the setting off.
    if (preference && preference->FullScreen != 0) {
        if (Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance()) {
            graphics->SwitchToWindowed();
        }
    }
    DestroyWindow();
}

void CMainFrame::AskQuitQuestion() {
    // The window stays open; the box is the modal overlay and the scene is frozen meanwhile.
    Parts::MessageBoxDialog::ShowMessageBox(QuitQuestionText, QuitQuestionId, this);
}

void CMainFrame::OnActivateApp(bool active) {
    // Regaining activation does nothing: full screen is not restored.
    if (active) return;
    Variable::Preference* preference = Variable::Preference::GetInstance();
    if (!preference || preference->FullScreen == 0) return;
    if (Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance()) {
        graphics->SwitchToWindowed();
    }
    // Nothing is saved here; the setting goes into the system file at shutdown.
    if (quitConfirmed != 1) preference->FullScreen = 0;
}

void CMainFrame::OnMessageBoxResult(const std::string& id, int result) {
    // Any other answer leaves quitConfirmed at 0, so the next close request asks again.
    if (id != QuitQuestionId || result != 1) return;
    quitConfirmed = 1;
    // Posted rather than closed directly, because the answer can come from inside the view's frame
    // pass, and destroying the window there would delete the scene manager that pass is still
    // using.
    PostMessage(App::WM_CLOSE, 0, 0);
}

void CMainFrame::SetEventSink(std::function<void(const platform::window::Event&)> sink) {
    // Replaces the previous sink; an empty function turns it off, as HandleEvent tests it before
    // calling.
    eventSink_ = std::move(sink);
}
