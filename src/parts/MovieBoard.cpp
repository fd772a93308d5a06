#include "parts/MovieBoard.h"

#include <memory>

#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "parts/BoardOps.h"
#include "parts/Resources.h"
#include "platform/audio.h"
#include "platform/geometry.h"

namespace Parts {

using platform::kScreenSize;

namespace {
}  // namespace

MovieBoard::~MovieBoard() { Unload(); }

void MovieBoard::Unload() {
    // The decode thread stops before the texture it writes goes away.
    renderer.CloseMovie();
    std::lock_guard<std::recursive_mutex> guard(lock);
    board.reset();
}

void MovieBoard::Open(const std::string& pathWithoutExtension) {
    if (pathWithoutExtension.empty()) return;
    renderer.lock = &lock;
    auto* graphics = Drawing::DirectXGraphics::GetInstance();
    platform::gfx::Device* device = graphics ? graphics->GetDevice() : nullptr;
    if (!renderer.OpenMovie(device, pathWithoutExtension + Extension)) return;
    auto* manager = Drawing::TextureBoardManager::GetInstance();
    platform::gfx::Texture* texture = renderer.writerFilter ? renderer.writerFilter->texture : nullptr;
    if (manager != nullptr && texture != nullptr) {
        std::lock_guard<std::recursive_mutex> guard(lock);
        board.reset(manager->CreateBoardFromTexture(kScreenSize.width, kScreenSize.height, kScreenSize.width,
                                                    kScreenSize.height, texture));
    }
    if (!board) {
        // Nothing to show it on: the movie is closed again, and the texture no board took over
        // goes with it.
        renderer.CloseMovie();
        std::unique_ptr<platform::gfx::Texture> untaken(texture);
        return;
    }
    BoardOps::SetSize(board.get(), kScreenSize.width, kScreenSize.height);
    BoardOps::SetAlpha(board.get(), 255);
    if (renderer.basicAudio) renderer.basicAudio->SetVolume(platform::audio::kVolumeSilent);
}

bool MovieBoard::Run() {
    if (!board || !renderer.mediaControl) return false;
    renderer.mediaControl->Run();
    return true;
}

void MovieBoard::OpenNamed(const std::string& fileName) {
    if (!Movie::MovieRenderer::IsPlainName(fileName)) return;
    Open(Resources::MovieFolder() + fileName);
}

void MovieBoard::Update() {
    if (!board || renderer.mediaPosition == nullptr) return;
    const double position = renderer.mediaPosition->GetCurrentPosition();
    const double stop = renderer.mediaPosition->GetStopTime();
    // The end of the stream starts it again as well: a stream whose last frame ends short of the
    // stop time would otherwise stand on that frame.
    const bool ended = renderer.writerFilter != nullptr && renderer.writerFilter->IsEndOfStreamDelivered();
    if (stop <= position || ended) renderer.mediaPosition->SetCurrentPosition(0.0);
}

void MovieBoard::Draw() {
    if (!board) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    BoardOps::DrawPlain(board.get());
}

}  // namespace Parts
