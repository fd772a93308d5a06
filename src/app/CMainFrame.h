// The main frame window: the fixed 1024 x 576 game window, its window-message listener map, the
// quit question and leaving full screen when the game loses activation. It embeds the render
// view, which owns the engine.
//
// Window events of the platform layer become messages here (close request, activation,
// characters typed and input-method composition), which every registered listener sees in
// registration order before the frame handles them itself. Everything runs on the main thread.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CChildView.h"
#include "input/MessageHub.h"
#include "parts/MessageBoxListener.h"

namespace platform::window {
struct Event;
class Window;
}

// It is the window-message hub of the controls and scenes (App::IMessageHub::Current()) while it
// is the main window.
class CMainFrame : public Parts::IMessageBoxListener, public App::IMessageHub {
public:
    // A window-message listener (the name field registers for characters and composition).
    using IMessageListener = App::IMessageListener;

    static constexpr const char* QuitQuestionId = "MessageBoxEnd";
    static constexpr const char* QuitQuestionText =
        "ゲームを終了しますか？<br>セーブしていない<br>データは保存されません。";

    CMainFrame();
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;
    // Deletes every listener list still held; destroys the window when it still exists.
    ~CMainFrame() override;

    // The application's main window; null when there is none.
    static CMainFrame* GetMainWnd();

    // Creates the window (fixed client area, centred, not resizable) and the view inside it,
    // whose creation builds the engine. False when the window or the view cannot be made.
    bool LoadFrame();
    // Shows the window (after LoadFrame).
    void ShowWindow();
    bool IsWindow() const { return windowOpen_; }
    // The engine is torn down (the view's destruction) and the window closed.
    void DestroyWindow();

    // Registers the listener for the message unless it already is.
    void AddListener(App::MessageId message, IMessageListener* listener) override;
    // Removes every registration of the listener for the message; an emptied list is dropped.
    void RemoveListener(App::MessageId message, IMessageListener* listener) override;
    std::size_t CountListeners(App::MessageId message) const;
    bool HasListenerList(App::MessageId message) const;

    // Every listener registered for the message hears it, in registration order; a listener
    // cannot swallow a message. A listener removed by an earlier one during the same message is
    // not called.
    void PreTranslateMessage(const App::Message& message);
    // The frame's own handling: WM_CLOSE asks or closes, WM_ACTIVATEAPP may leave full screen.
    void DispatchMessage(const App::Message& message);
    // Queues a message for the message loop (PostMessage of the window).
    void PostMessage(App::MessageId message, App::WParam wParam = 0, App::LParam lParam = 0) override;

    // Moves the platform's pending window events and the posted messages through
    // PreTranslateMessage and DispatchMessage. Returns false once the window is gone.
    bool PumpMessages();
    // Sleeps until a window event arrives (and handles it) or `timeoutMs` has passed; returns at
    // once while posted messages wait.
    void WaitForEvents(unsigned timeoutMs);
    // Turns one platform window event into the messages it stands for and delivers them.
    void HandleEvent(const platform::window::Event& event);
    // Sees every platform window event after the input devices and before the frame.
    void SetEventSink(std::function<void(const platform::window::Event&)> sink);

    // Close box, Alt+F4 or a posted WM_CLOSE: asks the quit question; once it is confirmed,
    // drops the listeners, runs one update pass of the current object manager, returns to a
    // window and destroys the window.
    void OnClose();
    // Losing activation in full screen returns to a window and, unless the program is closing,
    // turns the full-screen setting off.
    void OnActivateApp(bool active);
    // The answer to a yes/no question: a yes to the quit question closes the window.
    void OnMessageBoxResult(const std::string& id, int result) override;

    CChildView& GetView() { return view_; }
    // The frame's window (null before LoadFrame and after DestroyWindow), for tests that put
    // events into it.
    platform::window::Window* GetWindow() const;
    // Messages posted and not yet delivered.
    const std::deque<App::Message>& GetPostedMessages() const { return posted_; }

    // 1 after the player answered yes to the quit question, until the close is carried out.
    int quitConfirmed = 0;

private:
    struct WindowHolder;

    void Deliver(const App::Message& message);
    void DeliverPosted();
    void AskQuitQuestion();

    std::unique_ptr<WindowHolder> holder_;
    std::function<void(const platform::window::Event&)> eventSink_;
    std::map<App::MessageId, std::unique_ptr<std::vector<IMessageListener*>>> listeners_;
    std::deque<App::Message> posted_;
    CChildView view_;
    bool windowOpen_ = false;
};
