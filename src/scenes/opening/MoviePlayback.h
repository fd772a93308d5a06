// One full-screen movie of the movie folder as a screen plays it: the steps the logo, movie and
// ending screens share. Open makes a 1024 x 576 board on the movie's texture, sets the sound to
// the screen's volume (the logo and movie screens -12 dB, the ending full) and runs the movie; Draw shows the board under the lock the decode thread fills the
// texture under; Close stops the movie before its board (and so the texture) goes.
//
// A movie that cannot be opened, or has no picture to show, leaves no board and is closed at once:
// the screen shows nothing of it, no end arrives, and the screen waits for the player to skip.
#pragma once

#include <mutex>
#include <string>

#include "drawing/BoardHandle.h"
#include "movie/MovieRenderer.h"

namespace Drawing {
class TextureBoard;
}

namespace Scenes {

class MoviePlayback {
public:
    // Hundredths of a decibel: the logo and movie screens lower their movie, the ending plays its
    // at full volume.
    static constexpr int LoweredVolume = -1200;
    static constexpr int FullVolume = 0;
    static constexpr int SilentVolume = -10000;
    static constexpr const char* Extension = ".dat";

    MoviePlayback() = default;
    // Closes the movie, then deletes the board.
    ~MoviePlayback();
    MoviePlayback(const MoviePlayback&) = delete;
    MoviePlayback& operator=(const MoviePlayback&) = delete;

    // Opens fileName (extension included) of the movie folder and runs it at volume (hundredths of
    // a decibel). A name that is not a plain file name, or no movie folder, opens nothing. True
    // when the board was made.
    bool Open(const std::string& fileName, int volume);
    // Stops the movie and deletes its board; nothing when there is no board.
    void Close();
    // Draws the board, if any, under the movie's lock.
    void Draw();

    // The movie has played to its end (false without a movie).
    bool HasEnded() const;
    // How far the movie has played, in whole milliseconds (0 without a movie).
    int PositionMs() const;
    // The movie's sound volume in hundredths of a decibel (silent without a movie).
    int GetVolume() const;
    // Lowers the sound by step hundredths of a decibel, never below silence, so a fade always
    // ends silent.
    void LowerVolume(int step);
    // Stops the movie where it is; the board keeps its last picture.
    void Stop();
    // A left click, Enter or numpad Enter this frame (none while input is disabled).
    static bool SkipRequested();

    Drawing::TextureBoard* GetBoard() const { return board_.get(); }
    Movie::MovieRenderer& GetRenderer() { return renderer_; }

private:
    Drawing::BoardHandle board_;
    // Declared before the renderer: the decode thread may take it until the renderer is gone.
    std::recursive_mutex lock_;
    Movie::MovieRenderer renderer_;
};

}  // namespace Scenes
