#include "scenes/opening/MoviePlayback.h"

#include <cstdio>

#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoardManager.h"
#include "input/InputManager.h"
#include "parts/BoardOps.h"
#include "parts/Resources.h"
#include "platform/files.h"
#include "platform/geometry.h"
#include "scenes/InputBridge.h"

namespace Scenes {

using platform::kScreenSize;

// The renderer, declared after the lock, goes first and so stops the decode thread before the
// lock does.
MoviePlayback::~MoviePlayback() { Close(); }

bool MoviePlayback::Open(const std::string& fileName, int volume) {
    Close();
    // Without the folder table the name would be opened relative to the working folder.
    const std::string folder = Parts::Resources::MovieFolder();
    if (folder.empty() || !Movie::MovieRenderer::IsPlainName(fileName)) return false;

    renderer_.lock = &lock_;
    auto* graphics = Drawing::DirectXGraphics::GetInstance();
    platform::gfx::Device* device = graphics ? graphics->GetDevice() : nullptr;
    if (!renderer_.OpenMovie(device, folder + fileName)) {
        // The screen waits for the player's skip; the line says why it shows nothing.
        const std::string path = platform::files::ToDiskPath(folder + fileName).value_or(fileName);
        std::fprintf(stderr, "HLC: the movie %s %s; a click goes on\n", path.c_str(),
                     platform::files::Exists(folder + fileName) ? "cannot be played" : "is missing");
        return false;
    }

    platform::gfx::Texture* texture = renderer_.writerFilter ? renderer_.writerFilter->texture : nullptr;
    auto* boards = Drawing::TextureBoardManager::GetInstance();
    if (boards != nullptr && texture != nullptr) {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        board_.reset(boards->CreateBoardFromTexture(kScreenSize.width, kScreenSize.height, kScreenSize.width,
                                                    kScreenSize.height, texture));
    }
    if (!board_) {
        // Nothing to show it on: the movie goes again, with the texture no board took over, so
        // that a screen without a picture never plays sound alone or ends by itself.
        renderer_.CloseMovie();
        std::unique_ptr<platform::gfx::Texture> untaken(texture);
        return false;
    }
    Parts::BoardOps::SetSize(board_.get(), kScreenSize.width, kScreenSize.height);
    Parts::BoardOps::SetAlpha(board_.get(), 255);
    if (renderer_.basicAudio) renderer_.basicAudio->SetVolume(volume);
    if (renderer_.mediaControl) renderer_.mediaControl->Run();
    return true;
}

void MoviePlayback::Close() {
    if (!board_) return;
    // The decode thread stops before the texture it writes goes away.
    renderer_.CloseMovie();
    std::lock_guard<std::recursive_mutex> guard(lock_);
    board_.reset();
}

void MoviePlayback::Draw() {
    if (!board_) return;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    Parts::BoardOps::DrawPlain(board_.get());
}

bool MoviePlayback::HasEnded() const {
    return renderer_.writerFilter != nullptr && renderer_.writerFilter->IsEndOfStreamDelivered();
}

int MoviePlayback::PositionMs() const {
    if (!board_ || !renderer_.mediaPosition) return 0;
    return static_cast<int>(renderer_.mediaPosition->GetCurrentPosition() * 1000.0);
}

int MoviePlayback::GetVolume() const {
    if (!board_ || !renderer_.basicAudio) return SilentVolume;
    return renderer_.basicAudio->GetVolume();
}

void MoviePlayback::LowerVolume(int step) {
    if (!board_ || !renderer_.basicAudio) return;
    const int lowered = renderer_.basicAudio->GetVolume() - step;
    renderer_.basicAudio->SetVolume(lowered < SilentVolume ? SilentVolume : lowered);
}

void MoviePlayback::Stop() {
    if (board_ && renderer_.mediaControl) renderer_.mediaControl->Stop();
}

bool MoviePlayback::SkipRequested() {
    InputBridge& input = InputBridge::Get();
    const bool click = input.IsTriggered(InputBridge::ButtonLeft);
    const bool enter = input.IsTriggered(Input::InputManager::kEnter);
    const bool numpadEnter = input.IsTriggered(Input::InputManager::kNumpadEnter);
    return click || enter || numpadEnter;
}

}  // namespace Scenes
