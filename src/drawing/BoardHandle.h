// The holder's share of a texture board: the board manager lists (and at its end deletes) every
// board, and a holder that made one hands it back exactly once. The handle does that handing back
// when it is reset, given another board or destroyed, so an effect that makes a board at Load,
// drops it at Unload and must not leak it when deleted unloaded frees it in this one place.
// Without a board manager (it has gone) the board went with it and the handle only forgets it.
#pragma once

#include <cstddef>

#include "drawing/TextureBoard.h"

namespace Drawing {

class BoardHandle {
public:
    BoardHandle() = default;
    // Takes over a board a factory made (null holds nothing).
    explicit BoardHandle(TextureBoard* board) noexcept : board_(board) {}
    ~BoardHandle() { reset(); }

    BoardHandle(const BoardHandle&) = delete;
    BoardHandle& operator=(const BoardHandle&) = delete;
    BoardHandle(BoardHandle&& other) noexcept : board_(other.release()) {}
    BoardHandle& operator=(BoardHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    // Hands the held board back to the manager, then holds the given one.
    void reset(TextureBoard* board = nullptr) noexcept;
    // Gives the board up without handing it back: the caller holds it now.
    TextureBoard* release() noexcept {
        TextureBoard* board = board_;
        board_ = nullptr;
        return board;
    }

    TextureBoard* get() const noexcept { return board_; }
    TextureBoard* operator->() const noexcept { return board_; }
    TextureBoard& operator*() const noexcept { return *board_; }
    explicit operator bool() const noexcept { return board_ != nullptr; }
    // Compared with null as a pointer is (== and != both).
    friend bool operator==(const BoardHandle& handle, std::nullptr_t) noexcept { return handle.board_ == nullptr; }

private:
    TextureBoard* board_ = nullptr;
};

}  // namespace Drawing
