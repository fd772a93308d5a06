// A full-screen board showing a looping, silent movie as a background. The movie's decode thread
// fills the texture under this board's lock; the board draws it under the same lock.
#pragma once

#include <mutex>
#include <string>

#include "drawing/BoardHandle.h"
#include "movie/MovieRenderer.h"
#include "parts/Object.h"

namespace Drawing {
class TextureBoard;
}

namespace Parts {

class MovieBoard : public Object {
public:
    static constexpr const char* Extension = ".dat";

    MovieBoard() = default;
    // Closes the movie and deletes the board.
    ~MovieBoard() override;

    void Unload() override;
    // Sets the movie back to its start once it has played to its stop time or its stream's end.
    void Update() override;
    void Draw() override;

    // Opens path + ".dat" (an empty path does nothing). On success the board wraps the movie's
    // texture at 1024 x 576, opaque, and the sound is muted. The caller runs the movie through the
    // renderer's media control.
    void Open(const std::string& pathWithoutExtension);
    // Opens a movie of the movie folder by its name; a name that is not a plain file name (a
    // folder separator, "..", ":") opens nothing.
    void OpenNamed(const std::string& name);
    // Runs the opened movie; false, running nothing, when no movie is open.
    bool Run();

    // The movie's board and renderer, read-only (tests look inside through these).
    Drawing::TextureBoard* GetBoard() const { return board.get(); }
    const Movie::MovieRenderer& GetRenderer() const { return renderer; }

private:
    Drawing::BoardHandle board;
    std::recursive_mutex lock;
    Movie::MovieRenderer renderer;
};

}  // namespace Parts
