#include "parts/BoardImages.h"

#include <cmath>

#include "parts/BoardOps.h"

namespace Parts {

BoardImages::BoardImages() = default;

// The handle gives the board back.
BoardImages::~BoardImages() = default;

void BoardImages::Unload() { board.reset(); }

void BoardImages::LoadImage(const std::string& archivePath) {
    if (archivePath.empty()) return;
    Unload();
    board.reset(BoardOps::Create(0, 0, archivePath));
    fadeMode = NoFade;
    fadeStep = 0;
}

void BoardImages::SetBoard(Drawing::TextureBoard* newBoard) {
    if (newBoard == nullptr) return;
    if (newBoard != board.get()) Unload();
    board.reset(newBoard);
    fadeMode = NoFade;
    fadeStep = 0;
}

void BoardImages::AddFrame(int sourceX, int sourceY, int width, int height, int durationMs) {
    auto f = std::make_unique<FrameInfo>();
    f->duration = durationMs;
    f->width = width;
    f->height = height;
    f->sourceX = sourceX;
    f->sourceY = sourceY;
    frames.push_back(std::move(f));
}

std::uint8_t BoardImages::GetAlpha() const { return BoardOps::Alpha(board.get()); }

void BoardImages::SetAlpha(std::uint8_t alpha) { BoardOps::SetAlpha(board.get(), alpha); }

void BoardImages::Update() {
    // Fade, whether or not the frames play. A fade with step 0 ends at once.
    if (fadeMode == FadingIn) {
        if (fadeStep != 0) {
            int a = GetAlpha() + fadeStep;
            SetAlpha(static_cast<std::uint8_t>(a > 254 ? 255 : a));
        }
        if (fadeStep == 0 || GetAlpha() == 255) {
            fadeStep = 0;
            fadeMode = NoFade;
        }
    } else if (fadeMode == FadingOut) {
        if (fadeStep != 0) {
            std::uint8_t a = GetAlpha();
            SetAlpha(a > fadeStep ? static_cast<std::uint8_t>(a - fadeStep) : 0);
        }
        if (fadeStep == 0 || GetAlpha() == 0) {
            fadeStep = 0;
            fadeMode = NoFade;
        }
    } else if (fadeMode != NoFade) {
        fadeMode = NoFade;
    }

    if (!playing || frames.empty()) return;
    const int count = static_cast<int>(frames.size());
    if (frame < 0 || frame >= count) frame = 0;
    const FrameInfo* current = frames[static_cast<std::size_t>(frame)].get();
    if (current->duration == 0) return;
    const platform::clock::Millis now = platform::clock::Now();
    if (platform::clock::Elapsed(now, lastChange) < current->duration) return;
    int next = frame + 1;
    if (next >= count) {
        ++loopsDone;
        next = 0;
        if (loopLimit != -1 && loopsDone >= loopLimit) {
            // The pass that reached the limit ends on the last frame.
            playing = 0;
            return;
        }
    }
    frame = next;
    lastChange = now;
}

void BoardImages::Draw() { DrawWithParent(nullptr); }

void BoardImages::DrawWithParent(const Drawing::Matrix* parent) {
    if (!board || frame < 0 || frame >= static_cast<int>(frames.size())) return;
    const FrameInfo* f = frames[static_cast<std::size_t>(frame)].get();
    BoardOps::SetSize(board.get(), f->width, f->height);
    BoardOps::SetSource(board.get(), f->sourceX, f->sourceY);
    BoardOps::DrawAt(board.get(), x + offsetX, y + offsetY, parent);
}

void BoardImagesMover::Start(platform::Point start, platform::Point end, BoardImages* newTarget) {
    startX = static_cast<float>(start.x);
    startY = static_cast<float>(start.y);
    stepCount = StepCount;
    stepsDone = 0;
    target = newTarget;
    endX = end.x;
    endY = end.y;
    const float dx = static_cast<float>(end.x - start.x);
    const float dy = static_cast<float>(end.y - start.y);
    distance = std::sqrt(dx * dx + dy * dy);
    if (distance == 0.0f) {
        // Nothing to travel: the target is placed at once and no step remains.
        directionX = directionY = 0.0f;
        calculator.Initialize(Utility::IncrementCalculator::Decelerate, 0.0f, stepCount);
        if (target) target->SetPosition(end.x, end.y);
        stepsDone = stepCount;
        return;
    }
    directionX = dx / distance;
    directionY = dy / distance;
    calculator.Initialize(Utility::IncrementCalculator::Decelerate, distance, stepCount);
}

bool BoardImagesMover::Step() {
    if (stepsDone >= stepCount) return false;
    if (target && stepsDone == stepCount - 1) {
        // The ease reaches the whole distance only after the last step, so the last step lands
        // on the end point itself: a picture laid out against an edge of the screen must not
        // stop a few pixels short of it.
        target->SetPosition(endX, endY);
    } else if (target) {
        const float v = calculator.GetValue(stepsDone);
        target->SetPosition(static_cast<std::int32_t>(startX + directionX * v),
                            static_cast<std::int32_t>(startY + directionY * v));
    }
    ++stepsDone;
    return true;
}

}  // namespace Parts
