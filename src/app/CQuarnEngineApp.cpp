#include "app/CQuarnEngineApp.h"

#include <cstdio>

#include "app/CMainFrame.h"
#include "app/TestHooks.h"
#include "io/FileManager.h"
#include "io/PackedFile.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/mbcs.h"
#include "platform/movie.h"
#include "platform/termination.h"
#include "platform/window.h"
#include "scenes/savedata/SaveManager.h"

namespace {

// A folder as the player knows it: "/" between levels, no separator at the end.
std::string FolderForDisplay(const std::string& enginePath) {
    std::string folder = platform::mbcs::BackslashToSlash(enginePath);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

bool ArchiveUsable(const std::string& folder, const std::string& name) {
    const std::string wanted = platform::mbcs::ToLowerAscii(name);
    for (const std::string& found : platform::files::ListBySuffix(folder, ".rpd")) {
        if (platform::mbcs::ToLowerAscii(found) != wanted) continue;
        IO::PackedFile archive;
        return archive.Open(folder + found) && archive.GetEntryCount() > 0;
    }
    return false;
}

}  // namespace

CQuarnEngineApp::CQuarnEngineApp() = default;

CQuarnEngineApp::~CQuarnEngineApp() { mainFrame_.reset(); }

std::string CQuarnEngineApp::CheckResources(const std::string& resourceFolder) {
    const std::string shown = FolderForDisplay(resourceFolder);
    if (!platform::files::IsDirectory(resourceFolder)) {
        return "ゲームのデータが見つかりません。フォルダ " + shown + " がありません。";
    }
    std::string missing;
    for (const char* name : RequiredArchives) {
        if (ArchiveUsable(resourceFolder, name)) continue;
        if (!missing.empty()) missing += "、";
        missing += name;
    }
    if (missing.empty()) return std::string();
    return "ゲームのデータを読めません。フォルダ " + shown + " に " + missing +
           " がないか、壊れています。";
}

bool CQuarnEngineApp::Fail(const std::string& text) {
    exitStatus_ = FailureStatus;
    // Nothing to shut down in order now; a signal ends the program even while the box waits.
    platform::termination::EndAtOnce();
    // Nothing is written from here on. The desktop may show the box from a child process, which
    // would hold the lock on, and make the next start say "already running", if this process were
    // killed while the box is up.
    instance_.Release();
    platform::window::ShowMessageBox(FailureTitle, text);
    return false;
}

bool CQuarnEngineApp::InitInstance() {
    // Before the window system starts, so that these signals stay ours.
    platform::termination::Install();
    App::TestHooks::Configure();

    // The save folder holds the lock and the player's files: one that cannot be made, or that
    // is not the player's own and private, ends the start with its real cause.
    {
        const std::string problem = IO::FileManager::UserFolderProblem();
        if (!problem.empty()) return Fail(problem);
    }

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
            exitStatus_ = FailureStatus;
            return false;
    }

    // The data, before any window opens: without it the player would get a screen that cannot
    // even be closed.
    {
        IO::FileManager folders;
        std::string problem = CheckResources(folders.GetPath(IO::FolderKind::Resource));
        if (!problem.empty()) return Fail(problem);
    }

    // The first screen is a movie: its libraries load while the window and the device are made.
    platform::movie::Preload();
    // Beside them, the font configuration that the settings record's font check reads first.
    platform::font::Preload();

    // The frame and its view; the view's creation builds the whole engine. A program without a
    // window would run on invisibly, so a failure here ends it.
    mainFrame_ = std::make_unique<CMainFrame>();
    if (!mainFrame_->LoadFrame()) {
        mainFrame_.reset();
        std::string reason = platform::window::Window::LastError();
        if (reason.empty()) reason = "unknown error";
        return Fail("ゲームのウィンドウを開けません（" +
                    platform::mbcs::FromUtf8Replacing(reason, "?") + "）。");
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
        if (!endingOnSignal_ && platform::termination::Requested()) {
            // Logout, a session manager or Ctrl+C: the same road as a yes to the quit question,
            // so the shutdown writes everything it writes then. The close is delivered by the
            // next pump.
            endingOnSignal_ = true;
            mainFrame_->OnMessageBoxResult(CMainFrame::QuitQuestionId, 1);
            continue;
        }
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
        // The shutdown's system file could not be written (said on stderr): the player's
        // settings and records of this session are lost, which is no clean end.
        if (IO::SaveManager::LastSystemWriteFailed()) exitStatus_ = FailureStatus;
    }
    instance_.Release();
    return exitStatus_;
}
