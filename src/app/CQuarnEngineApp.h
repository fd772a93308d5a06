// The application object: starts the program as a single instance, checks that the game's data
// is there, creates the main frame (whose view builds the engine), runs the message loop whose
// idle processing drives every frame, and ends the program, also when the session or the
// terminal asks it to.
#pragma once

#include <memory>
#include <string>

#include "platform/instance.h"

class CMainFrame;

class CQuarnEngineApp {
public:
    // The single-instance lock's name: a fixed GUID in its braced form.
    static constexpr const char* InstanceName = "{5E0B7C2A-3F4D-4A8E-9B61-C27D8E0F4A13}";
    // The title of the start-up failure boxes (also the prefix of their line on stderr).
    static constexpr const char* FailureTitle = "HLC";
    // The archives the first screens read: their pictures, the cursor and the yes/no box, and
    // those screens' sounds. Without them the window would show a blank screen and a question
    // without buttons.
    static constexpr const char* RequiredArchives[] = {"texture.rpd", "sound.rpd"};
    // The status of a start-up that failed (missing data, no window).
    static constexpr int FailureStatus = 1;

    CQuarnEngineApp();
    ~CQuarnEngineApp();
    CQuarnEngineApp(const CQuarnEngineApp&) = delete;
    CQuarnEngineApp& operator=(const CQuarnEngineApp&) = delete;

    // Start-up. False ends the program at once: a second instance silently (status 0); missing
    // data or a window that cannot be opened after a message naming the cause (FailureStatus).
    bool InitInstance();
    // The message loop: window events, then one idle pass, then a sleep until the next ticker is
    // due or an event arrives; until the main window is gone. A termination signal is answered
    // as a yes to the quit question. Returns ExitInstance's result.
    int Run();
    // Runs the view's idle pump while the main window exists; always asks for more idle time.
    bool OnIdle(long count);
    // Releases the single-instance lock; returns the program's exit status.
    int ExitInstance();

    CMainFrame* GetMainWnd() const { return mainFrame_.get(); }

    // Why the game's data cannot carry the start-up, as the message to show (CP932, one line,
    // naming the folder looked in); empty when the resource folder (an engine path ending in a
    // separator, as the folder table gives it) holds every required archive, each readable and
    // not empty.
    static std::string CheckResources(const std::string& resourceFolder);

private:
    // Shows the start-up failure (message box and stderr) and sets the failure status.
    bool Fail(const std::string& text);

    platform::InstanceGuard instance_;
    std::unique_ptr<CMainFrame> mainFrame_;
    int exitStatus_ = 0;
    bool endingOnSignal_ = false;
};
