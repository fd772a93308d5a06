// The engine's one geometry vocabulary, in pixels: a point, a size, an area of the screen by its
// edges (with the hit test), a cell of a picture sheet by its origin and size, and the size of the
// picture the game draws. Everything above the platform layer uses these; a class that names one
// of them for its own readers does so through an alias.
#pragma once

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// [left, right) x [top, bottom): the left and top edges are inside, the right and bottom edges
// outside, so two rectangles that share an edge never both hold a pixel on it.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    constexpr bool Contains(Point p) const { return Contains(p.x, p.y); }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A piece of a picture sheet: its top-left texel and its size. A table whose cells all have the
// same size gives only their origins, as Points.
struct Cell {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

// The picture the game draws, and the window's client area, in pixels.
inline constexpr Size kScreenSize{1024, 576};

}  // namespace platform
