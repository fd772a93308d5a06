// What the mouse pointer looks like. With the design-cursor setting on, the pointer is one of
// three 24 x 24 images drawn by the engine as the last thing of every frame and the system cursor
// is hidden over the window; with it off, the system cursor shows the arrow, the hand or the
// I-beam. During a frame controls and screens ask for the hand (over something clickable) or the
// I-beam (over the text field); at the start of the next frame the request falls back to the arrow.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "utility/Singleton.h"

namespace Parts {
class BoardImages;
}

namespace Input {

class MouseDecorater : public Utility::Singleton<MouseDecorater> {
public:
    enum CursorType { Arrow = 0, Hand = 1, IBeam = 2 };
    static constexpr int CursorCount = 3;
    static constexpr int CursorSize = 24;
    // The cursor images: their folder below the texture folder and their files in it.
    static constexpr const char* CursorFolder = "Cursor\\";
    static const char* const CursorFiles[CursorCount];

    // The system side of the pointer. By default the system cursor and the input manager's
    // pointer (less the letterbox offset in full screen); a function set here replaces its
    // default (tests).
    struct System {
        // Shows or hides the system cursor over the window.
        std::function<void(bool show)> showCursor;
        // Sets the system cursor's shape to that of a cursor type.
        std::function<void(int type)> setShape;
        // The pointer in picture pixels (letterbox offset already taken off) and whether it is
        // inside the window's client area.
        std::function<bool(int& x, int& y)> pointer;
    };
    static void SetSystem(System system);

    MouseDecorater();
    // Unloads the cursor images.
    ~MouseDecorater() override;

    // Makes the three cursor images ("Cursor\cursor_a.png", "cursor_b.png", "cursor_c.png" under
    // the texture folder), each with one holding 24 x 24 frame. A missing file gives an image
    // without a board, which draws nothing. Returns 1.
    int LoadCursors();
    void UnloadCursors();

    // A request for this frame. An arrow request does not undo a hand or I-beam request made
    // earlier in the frame; types outside 0..2 are ignored.
    void SetCursorType(int type);
    // The start-of-frame reset: the request falls back to the arrow and the arrow is applied.
    void ResetToArrow();
    // Once a frame after the scene and the effects: clears the request, places the images at the
    // pointer and hides or shows the system cursor at the window's edge.
    void Update();
    // Draws the current cursor image, when there is one.
    void Draw();

    int GetRequestedType() const { return requestedType; }
    Parts::BoardImages* GetCurrentImage() const { return currentImage; }

    int requestedType = Arrow;
    std::vector<std::unique_ptr<Parts::BoardImages>> images;
    Parts::BoardImages* currentImage = nullptr;

private:
    static bool DesignCursorOn();
    static bool FullScreenOn();
    void Apply(int type);
};

}  // namespace Input
