// One movie: a loose file played into a texture, with its sound. Held by value in its owner (the
// movie board, the logo, movie and ending screens), which gives it its lock, opens the movie,
// takes the writer's texture into a board, runs it through the media control and draws the
// texture under the same lock; the decode thread fills the texture under that lock.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "movie/MovieWriter.h"
#include "platform/gfx.h"
#include "platform/movie.h"

namespace Movie {

class MovieRenderer {
public:
    // Run, pause and stop of the open movie.
    class MediaControl {
    public:
        explicit MediaControl(platform::movie::Player& player) : player_(player) {}
        void Run() { player_.Run(); }
        void Pause() { player_.Pause(); }
        // Stops where it is; Run continues from there.
        void Stop() { player_.Stop(); }

    private:
        platform::movie::Player& player_;
    };

    // Times in seconds from the start of the movie.
    class MediaPosition {
    public:
        explicit MediaPosition(platform::movie::Player& player) : player_(player) {}
        double GetDuration() const { return player_.Duration(); }
        double GetCurrentPosition() const { return player_.Position(); }
        void SetCurrentPosition(double seconds) { player_.Seek(seconds); }
        // Where playback ends: the end of the movie.
        double GetStopTime() const { return player_.Duration(); }

    private:
        platform::movie::Player& player_;
    };

    // The movie's sound volume in hundredths of a decibel: 0 full, -10000 silent.
    class BasicAudio {
    public:
        explicit BasicAudio(platform::movie::Player& player) : player_(player) {}
        bool SetVolume(int hundredths) { return player_.SetVolume(hundredths); }
        int GetVolume() const { return player_.GetVolume(); }

    private:
        platform::movie::Player& player_;
    };

    MovieRenderer();
    virtual ~MovieRenderer();
    MovieRenderer(const MovieRenderer&) = delete;
    MovieRenderer& operator=(const MovieRenderer&) = delete;

    // Opens path (the movie folder + a plain name + ".dat") on the device, stopped, at full
    // volume. 1 opened, 0 not. A movie still open is closed first. Refused: a path with a ".."
    // folder, and, once the folder table exists, a path that is not a plain name directly in its
    // movie folder.
    int OpenMovie(platform::gfx::Device* device, const std::string& path);
    // Stops the movie and releases it; harmless when nothing is open.
    void CloseMovie();

    // A movie name that may be put after the movie folder: not empty, no "\" or "/", no ":",
    // not "." or "..".
    static bool IsPlainName(const std::string& name);
    // Whether path may be opened (see OpenMovie).
    static bool IsAllowedPath(const std::string& path);

    int width = 0;
    int height = 0;
    int stride = 0;
    platform::gfx::Device* device = nullptr;
    // The owner's lock, set before OpenMovie; null: no locking.
    std::recursive_mutex* lock = nullptr;
    // Null while no movie is open. The writer holds the movie texture and the end-of-stream
    // state.
    std::unique_ptr<MediaControl> mediaControl;
    std::unique_ptr<MediaPosition> mediaPosition;
    std::unique_ptr<BasicAudio> basicAudio;
    std::unique_ptr<MovieWriter> writerFilter;

private:
    platform::movie::Player player;
};

}  // namespace Movie
