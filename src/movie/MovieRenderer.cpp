/*
 * Plays one movie at a time by tying a player to a writer that fills the movie texture. OpenMovie
 * closes the previous movie, checks the path and opens the player, then builds the writer and the
 * control objects over it. CloseMovie takes these down in an order that keeps the decode thread
 * from reaching a freed writer. A set mediaControl marks a movie as open.
 */
#include "movie/MovieRenderer.h"

#include "io/FileManager.h"
#include "platform/audio.h"
#include "platform/mbcs.h"

namespace Movie {

namespace {

bool HasParentStep(const std::string& path) {
    // Folder by folder, with either separator; trail bytes of double-byte characters are not
    // separators.
    std::string p = platform::mbcs::BackslashToSlash(path);
    std::size_t start = 0;
    while (start <= p.size()) {
        std::size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        // The whole step must equal "..": "a/../b" matches at its second step, "a..b/c" at none.
        if (p.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

MovieRenderer::MovieRenderer() = default;

MovieRenderer::~MovieRenderer() { CloseMovie(); }

bool MovieRenderer::IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    bool plain = true;
    platform::mbcs::ForEachChar(name, [&](std::size_t pos, std::size_t len) {
        if (len == 1 && (name[pos] == '\\' || name[pos] == '/' || name[pos] == ':' || name[pos] == '\0')) plain = false;
    });
    return plain;
}

bool MovieRenderer::IsAllowedPath(const std::string& path) {
    if (path.empty() || HasParentStep(path)) return false;
    IO::FileManager* files = IO::FileManager::GetInstance();
    if (!files) return true;
    const std::string folder = files->GetPath(3);
    // The folder must match byte for byte with a name after it: for folder "m\", "m\a.dat" leaves
    // "a.dat" and passes, while "m\s\a.dat" leaves "s\a.dat" and is refused.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           IsPlainName(path.substr(folder.size()));
}

int MovieRenderer::OpenMovie(platform::gfx::Device* device_, const std::string& path) {
    CloseMovie();
    if (!IsAllowedPath(path)) return 0;
    if (!player.Open(path)) return 0;
    device = device_;
    writerFilter = std::make_unique<MovieWriter>(lock, device, &player);
    // A texture that cannot be made refuses the frames: the movie then plays without picture.
    writerFilter->SetMediaType(player.Width(), player.Height());
    MovieWriter* writer = writerFilter.get();
    // The sink keeps a bare pointer, so the writer must outlive the decode thread.
    player.SetFrameSink([writer](const platform::movie::FrameView& frame) { writer->DoRenderSample(frame); });
    mediaControl = std::make_unique<MediaControl>(player);
    mediaPosition = std::make_unique<MediaPosition>(player);
    basicAudio = std::make_unique<BasicAudio>(player);
    width = writerFilter->width;
    height = writerFilter->height;
    stride = writerFilter->stride;
    basicAudio->SetVolume(platform::audio::kVolumeSilent);
    basicAudio->SetVolume(platform::audio::kVolumeMax);
    return 1;
}

void MovieRenderer::CloseMovie() {
    if (!mediaControl) return;
    mediaControl->Stop();
    // Set before player.Close, so that a frame still waiting for the owner's lock gives up and its
    // thread can end.
    writerFilter->BeginClose();
    player.Close();  // the decode thread is gone before the writer goes
    mediaControl.reset();
    mediaPosition.reset();
    basicAudio.reset();
    writerFilter.reset();
    device = nullptr;
}

}  // namespace Movie
