// The application object: starts the program as a single instance, creates the main frame (whose
// view builds the engine), runs the message loop whose idle processing drives every frame, and
// ends the program.
#pragma once

#include <memory>

#include "platform/instance.h"

class CMainFrame;

class CQuarnEngineApp {
public:
    // The single-instance lock's name: a fixed GUID in its braced form.
    static constexpr const char* InstanceName = "{5E0B7C2A-3F4D-4A8E-9B61-C27D8E0F4A13}";
    // Shown when the platform's window system cannot be started.
    static constexpr const char* StartupFailureText =
        "OLE の初期化に失敗しました。OLE ライブラリのバージョンが正しいことを確認してください。";

    CQuarnEngineApp();
    ~CQuarnEngineApp();
    CQuarnEngineApp(const CQuarnEngineApp&) = delete;
    CQuarnEngineApp& operator=(const CQuarnEngineApp&) = delete;

    // Start-up. False ends the program at once (a second instance says so on standard error).
    bool InitInstance();
    // The message loop: window events, then one idle pass, then a sleep until the next ticker is
    // due or an event arrives; until the main window is gone. Returns ExitInstance's result.
    int Run();
    // Runs the view's idle pump while the main window exists; always asks for more idle time.
    bool OnIdle(long count);
    // Releases the single-instance lock; the program's exit status (non-zero when it could not
    // start for a failure).
    int ExitInstance();

    CMainFrame* GetMainWnd() const { return mainFrame_.get(); }

private:
    platform::InstanceGuard instance_;
    std::unique_ptr<CMainFrame> mainFrame_;
    int exitCode_ = 0;
};
