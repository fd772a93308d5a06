/*
 * Tests how the main frame hands window messages to its listeners and how it closes.
 * RecordingListener objects write to one shared log, from which the order of calls is read. The
 * closing tests follow the path from a close message to the quit question, from a Yes to
 * quitConfirmed and a posted second close, and from that confirmed close to dropping the
 * listeners. Tests that need an ObjectManager make a local one current and must unset it before it
 * goes out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "control/MessageBoxDialog.h"
#include "control/QuarnControl.h"
#include "parts/Object.h"
#include "parts/ObjectManager.h"
#include "support/overlay_slot.h"
#include "variable/Preference.h"

namespace {

struct Heard {
    std::string who;
    App::MessageId message;
    App::WParam wParam;
    App::LParam lParam;
};

class RecordingListener : public CMainFrame::IMessageListener {
public:
    // The log is borrowed and may be shared by several listeners, so it must outlive them.
    RecordingListener(std::string name, std::vector<Heard>* log) : name_(std::move(name)), log_(log) {}
    void OnMessage(CMainFrame* frame, App::MessageId message, App::WParam wParam,
                   App::LParam lParam) override {
        log_->push_back({name_, message, wParam, lParam});
        // Runs after the entry is logged, so a listener that changes the registrations here has
        // already been recorded.
        if (onMessage) onMessage(frame);
    }
    // Empty by default, in which case the listener just records.
    std::function<void(CMainFrame*)> onMessage;

private:
    std::string name_;
    std::vector<Heard>* log_;
};

std::vector<std::string> Who(const std::vector<Heard>& log) {
    std::vector<std::string> out;
    for (const Heard& h : log) out.push_back(h.who);
    return out;
}

class CountingObject : public Parts::Object {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

}  // namespace

TEST(MainFrame, ListenersHearTheirMessagesInRegistrationOrderOnce) {
    CMainFrame frame;
    std::vector<Heard> log;
    RecordingListener a("a", &log), b("b", &log);
    frame.AddListener(App::WM_CHAR, &a);
    frame.AddListener(App::WM_CHAR, &b);
    frame.AddListener(App::WM_CHAR, &a);  // already registered: still one entry
    frame.AddListener(App::WM_IME_COMPOSITION, &b);
    EXPECT_EQ(frame.CountListeners(App::WM_CHAR), 2u);

    // The values are checked below to arrive at the listener unchanged.
    frame.PreTranslateMessage({App::WM_CHAR, 'x', 0x390001});
    EXPECT_EQ(Who(log), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(log[0].wParam, static_cast<App::WParam>('x'));
    EXPECT_EQ(log[0].lParam, 0x390001);

    log.clear();
    // A different message from the composition one b is registered for, so b must not hear it.
    frame.PreTranslateMessage({App::WM_IME_ENDCOMPOSITION, 0, 0});  // nobody registered
    EXPECT_TRUE(log.empty());
    frame.PreTranslateMessage({App::WM_IME_COMPOSITION, 0, 0});
    EXPECT_EQ(Who(log), (std::vector<std::string>{"b"}));
}

TEST(MainFrame, RemovingTheLastListenerDropsTheList) {
    CMainFrame frame;
    std::vector<Heard> log;
    RecordingListener a("a", &log), b("b", &log);
    frame.RemoveListener(App::WM_CHAR, &a);  // nothing registered: nothing happens
    EXPECT_FALSE(frame.HasListenerList(App::WM_CHAR));
    frame.AddListener(App::WM_CHAR, &a);
    frame.AddListener(App::WM_CHAR, &b);
    frame.RemoveListener(App::WM_CHAR, &a);
    EXPECT_EQ(frame.CountListeners(App::WM_CHAR), 1u);
    frame.RemoveListener(App::WM_IME_COMPOSITION, &b);  // other message: nothing
    frame.RemoveListener(App::WM_CHAR, &b);
    // Stronger than a count of 0: the message's list itself is gone, as it was before the first
    // AddListener.
    EXPECT_FALSE(frame.HasListenerList(App::WM_CHAR));
    frame.PreTranslateMessage({App::WM_CHAR, 'x', 0});
    EXPECT_TRUE(log.empty());
}

TEST(MainFrame, ListenerRemovedDuringAMessageIsNotCalled) {
    CMainFrame frame;
    std::vector<Heard> log;
    RecordingListener a("a", &log), b("b", &log), c("c", &log);
    frame.AddListener(App::WM_CHAR, &a);
    frame.AddListener(App::WM_CHAR, &b);
    frame.AddListener(App::WM_CHAR, &c);
    // Here a, which is called first, removes b while the message is still being handed out. The
    // frame must skip b and still reach c exactly once.
    a.onMessage = [&](CMainFrame* f) { f->RemoveListener(App::WM_CHAR, &b); };
    frame.PreTranslateMessage({App::WM_CHAR, 'x', 0});
    EXPECT_EQ(Who(log), (std::vector<std::string>{"a", "c"}));
}

TEST(MainFrame, OnlyAYesToTheQuitQuestionConfirmsAndPostsAClose) {
    CMainFrame frame;
    // The right question answered 0, then another id answered 1: neither is enough, so both the id
    // and the answer are checked.
    frame.OnMessageBoxResult(CMainFrame::QuitQuestionId, 0);
    frame.OnMessageBoxResult("MessageBoxTitle", 1);
    EXPECT_EQ(frame.quitConfirmed, 0);
    EXPECT_TRUE(frame.GetPostedMessages().empty());
    frame.OnMessageBoxResult(CMainFrame::QuitQuestionId, 1);
    EXPECT_EQ(frame.quitConfirmed, 1);
    // The close is posted and not carried out on the spot; it waits in the queue with
    // quitConfirmed already set.
    ASSERT_EQ(frame.GetPostedMessages().size(), 1u);
    EXPECT_EQ(frame.GetPostedMessages().front().message, App::WM_CLOSE);
}

TEST(MainFrame, ConfirmedCloseDropsListenersAndRunsOneUpdatePass) {
    CMainFrame frame;
    std::vector<Heard> log;
    RecordingListener a("a", &log);
    frame.AddListener(App::WM_CHAR, &a);
    Parts::ObjectManager objects;
    // The manager owns the object, and the returned pointer is kept to read the count later.
    auto* counter = objects.AddObject(18, std::make_unique<CountingObject>());
    // The frame is never given the manager directly, so its update pass finds it as the current
    // one.
    Parts::ObjectManager::SetCurrent(&objects);

    frame.quitConfirmed = 1;
    frame.DispatchMessage({App::WM_CLOSE, 0, 0});
    // Closing uses up the confirmation and sets the flag back to 0.
    EXPECT_EQ(frame.quitConfirmed, 0);
    EXPECT_FALSE(frame.HasListenerList(App::WM_CHAR));
    EXPECT_EQ(counter->updates, 1);
    EXPECT_TRUE(log.empty());  // the listeners were not told
    Parts::ObjectManager::SetCurrent(nullptr);
}

TEST(MainFrame, DeactivationInFullScreenTurnsTheSettingOff) {
    CMainFrame frame;
    frame.OnActivateApp(false);  // no settings record: nothing to do

    // Creating the record is enough for the frame to find it; the test never passes it on.
    Variable::Preference preference;
    preference.FullScreen = 1;
    // Becoming active leaves the setting alone; the change belongs to deactivation.
    frame.OnActivateApp(true);
    EXPECT_EQ(preference.FullScreen, 1);
    frame.OnActivateApp(false);
    EXPECT_EQ(preference.FullScreen, 0);

    // While the program is closing the setting is kept, so the system file remembers it.
    preference.FullScreen = 1;
    frame.quitConfirmed = 1;
    // A wParam of 0 in this message means that the application is being deactivated, so this takes
    // the same path as OnActivateApp(false).
    frame.DispatchMessage({App::WM_ACTIVATEAPP, 0, 0});
    EXPECT_EQ(preference.FullScreen, 1);

    // In a window deactivation changes nothing.
    preference.FullScreen = 0;
    frame.quitConfirmed = 0;
    frame.OnActivateApp(false);
    EXPECT_EQ(preference.FullScreen, 0);
}

TEST(MainFrame, CloseAsksTheQuitQuestionAndOnlyAYesCloses) {
    testsupport::ScopedOverlaySlot slot;
    Parts::ObjectManager objects;  // where an answered box goes to be deleted
    Parts::ObjectManager::SetCurrent(&objects);
    CMainFrame frame;
    frame.DispatchMessage({App::WM_CLOSE, 0, 0});
    // The cast gives null both for an empty slot and for an overlay of another type, so the
    // assertion below covers both.
    auto* box = dynamic_cast<Parts::MessageBoxDialog*>(Parts::MessageBoxDialog::GetModalOverlay());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetId(), CMainFrame::QuitQuestionId);
    EXPECT_EQ(box->GetListener(), &frame);

    frame.DispatchMessage({App::WM_CLOSE, 0, 0});  // asked again while open: the same box stays
    EXPECT_EQ(Parts::MessageBoxDialog::GetModalOverlay(), box);

    // Calls the box's handler directly with the button as sender, so no mouse input or layout is
    // needed.
    box->OnControlEvent(&box->GetNoButton(), Control::QuarnControl::Clicked);
    EXPECT_EQ(frame.quitConfirmed, 0);
    EXPECT_TRUE(frame.GetPostedMessages().empty());
    // The slot is free as soon as the question is answered, while the box itself lives on until
    // the next update pass.
    EXPECT_EQ(Parts::MessageBoxDialog::GetModalOverlay(), nullptr);
    objects.UpdateAll();  // the answered box is deleted here

    // The old pointer is dead after the update pass, so box is fetched again before further use.
    frame.DispatchMessage({App::WM_CLOSE, 0, 0});  // a later close asks again
    box = dynamic_cast<Parts::MessageBoxDialog*>(Parts::MessageBoxDialog::GetModalOverlay());
    ASSERT_NE(box, nullptr);
    box->OnControlEvent(&box->GetYesButton(), Control::QuarnControl::Clicked);
    EXPECT_EQ(frame.quitConfirmed, 1);
    // The Yes has travelled from the box to the frame as its listener, with the same result as
    // calling OnMessageBoxResult directly.
    ASSERT_EQ(frame.GetPostedMessages().size(), 1u);
    EXPECT_EQ(frame.GetPostedMessages().front().message, App::WM_CLOSE);
    // Lets the manager delete the second answered box while it is still the current one.
    objects.UpdateAll();
    Parts::ObjectManager::SetCurrent(nullptr);
}
