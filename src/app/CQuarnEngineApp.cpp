#include "app/CQuarnEngineApp.h"

#include <cstdio>

#include "app/CMainFrame.h"
#include "app/TestHooks.h"
#include "io/FileManager.h"
#include "platform/window.h"

CQuarnEngineApp::CQuarnEngineApp() = default;

CQuarnEngineApp::~CQuarnEngineApp() { mainFrame_.reset(); }

bool CQuarnEngineApp::InitInstance() {
    App::TestHooks::Configure();

    // One running copy per user folder: a second instance ends at once and shows nothing but a
    // line on standard error; a lock that cannot be taken at all ends the program with a failure.
    switch (instance_.Acquire(IO::FileManager::GetUserFolder(), InstanceName)) {
        case platform::InstanceGuard::Result::Held:
            break;
        case platform::InstanceGuard::Result::AlreadyRunning:
            std::fprintf(stderr, "HLC: %s\n", instance_.Error().c_str());
            return false;
        case platform::InstanceGuard::Result::Failed:
            std::fprintf(stderr, "HLC: cannot start: %s\n", instance_.Error().c_str());
            exitCode_ = 1;
            return false;
    }

    // The frame and its view; the view's creation builds the whole engine. A program without a
    // window would run on invisibly, so a failure here ends it with the start-up failure text.
    mainFrame_ = std::make_unique<CMainFrame>();
    if (!mainFrame_->LoadFrame()) {
        mainFrame_.reset();
        platform::window::ShowMessageBox("HLC", StartupFailureText);
        return false;
    }
    mainFrame_->ShowWindow();
    return true;
}

bool CQuarnEngineApp::OnIdle(long) {
    if (mainFrame_ && mainFrame_->IsWindow()) mainFrame_->GetView().OnIdlePump();
    return true;
}

int CQuarnEngineApp::Run() {
    while (mainFrame_ && mainFrame_->PumpMessages()) {
        OnIdle(0);
        if (!mainFrame_->IsWindow()) break;
        // The tickers count whole milliseconds; sleep until the next one is due, waking early
        // for any window event.
        unsigned wait = mainFrame_->GetView().MillisUntilNextTick();
        if (wait > 0) mainFrame_->WaitForEvents(wait);
    }
    return ExitInstance();
}

int CQuarnEngineApp::ExitInstance() {
    if (mainFrame_) {
        App::TestHooks::ProgramEnded(mainFrame_->GetView().GetFramesCompleted());
        mainFrame_.reset();
    }
    instance_.Release();
    return exitCode_;
}
