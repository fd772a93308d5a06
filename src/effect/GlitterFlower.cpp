#include "effect/GlitterFlower.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/Matrix.h"
#include "parts/BoardOps.h"
#include "parts/Resources.h"
#include "platform/clock.h"
#include "utility/Random.h"

namespace Effect {

namespace {

constexpr const char* kFolder = "Effect\\キラキラ\\";
constexpr const char* kSheetFiles[GlitterFlower::SheetCount] = {"mouse_00.png", "pink.png", "yellow.png"};
constexpr int kAnimationCounts[GlitterFlower::SheetCount] = {3, 1, 1};

using platform::Cell;

// The 64-pixel columns of a sheet row, at a source y that is a pixel offset.
std::vector<Cell> Row(int sourceY, int columns = 7) {
    std::vector<Cell> cells;
    for (int c = 0; c < columns; ++c) {
        cells.push_back({c * GlitterFlower::SpriteWidth, sourceY, GlitterFlower::SpriteWidth,
                         GlitterFlower::SpriteHeight});
    }
    return cells;
}

std::vector<Cell> Join(std::vector<Cell> a, const std::vector<Cell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

Glitter::~Glitter() { image.Unload(); }

// A burst looks different on every run: the shared generator is reseeded from the clock.
GlitterFlower::GlitterFlower() { Utility::Random::Seed(platform::clock::Now()); }

GlitterFlower::~GlitterFlower() { Unload(); }

std::string GlitterFlower::SheetPath(int sheet) {
    if (sheet < 0 || sheet >= SheetCount) return std::string();
    return Parts::Resources::TextureFolder() + kFolder + kSheetFiles[sheet];
}

int GlitterFlower::AnimationCount(int sheet) {
    return sheet >= 0 && sheet < SheetCount ? kAnimationCounts[sheet] : 0;
}

// The first sheet's rows start 0, 1, 2, 3 and 6 pixels down (not at multiples of 64), and the
// fourth frame of the other two sheets is only 6 pixels high: each frame is drawn at its own size.
std::vector<platform::Cell> GlitterFlower::Frames(int sheet, int animation) {
    if (animation < 0 || animation >= AnimationCount(sheet)) return {};
    if (sheet == 0) {
        switch (animation) {
            case 0: return Join(Row(0, 6), Row(6));
            case 1: return Join(Row(1), Row(1));
            default: return Join(Row(2), Row(3));
        }
    }
    std::vector<Cell> cells = Row(0);
    cells[3].height = 6;
    return Join(cells, Row(64, 5));
}

void GlitterFlower::SetOrigin(int sheet, const platform::Point& centre) {
    sheet_ = sheet;
    originX_ = static_cast<float>(centre.x - SpriteWidth / 2);
    originY_ = static_cast<float>(centre.y - SpriteHeight / 2);
}

void GlitterFlower::Unload() {
    sparkles_.clear();
}

void GlitterFlower::Birth() {
    auto g = std::make_unique<Glitter>();
    g->sheet = sheet_;
    const int animations = AnimationCount(sheet_);
    // A sheet index outside the table makes a sparkle without a picture, which goes at once.
    const int animation = animations > 0 ? Utility::Random::Next() % animations : 0;
    if (animations > 0) {
        for (const Cell& c : Frames(sheet_, animation)) g->image.AddFrame(c.x, c.y, c.width, c.height, FrameMs);
        // The frames give the drawn size.
        g->image.SetBoard(Parts::BoardOps::Create(0, 0, SheetPath(sheet_)));
    }
    g->image.Play(-1, platform::clock::Now());
    g->image.SetPosition(0, 0);
    g->x = originX_;
    g->y = originY_;

    // Straight down turned about the screen normal by 0.0 to 359.9 degrees.
    const float degrees = static_cast<float>(Utility::Random::Next() % 3600) / 10.0f;
    Drawing::Matrix turn;
    Drawing::MatrixRotationZ(&turn, degrees * std::numbers::pi_v<float> / 180.0f);
    Drawing::Vector2 down{turn.m[1][0], turn.m[1][1]};
    Drawing::Vector2 direction;
    Drawing::Vec2Normalize(&direction, &down);

    // Tenths of a pixel per frame, spread over half the base speed either way.
    // (A speed no int can hold in tenths counts as none.)
    const float tenths = speed_ * 10.0f;
    int l = std::isfinite(tenths) && std::fabs(tenths) < 1e6f ? static_cast<int>(tenths) : 0;
    if (l == 0) l = 20;
    l = l + Utility::Random::Next() % l - l / 2;
    g->velocityX = direction.x * static_cast<float>(l) / 10.0f;
    g->velocityY = direction.y * static_cast<float>(l) / 10.0f;
    sparkles_.push_back(std::move(g));
}

void GlitterFlower::Update() {
    for (auto it = sparkles_.begin(); it != sparkles_.end();) {
        Glitter* g = it->get();
        const std::uint8_t alpha = g->image.GetAlpha();
        if (alpha > 0) g->image.SetAlpha(alpha <= FadeStep - 1 ? 0 : static_cast<std::uint8_t>(alpha - FadeStep));
        g->image.Update();
        g->x += g->velocityX;
        g->y += g->velocityY;
        if (g->image.GetBoard() == nullptr || g->image.GetAlpha() == 0) {
            it = sparkles_.erase(it);
        } else {
            ++it;
        }
    }

    if (state_ == Emitting && maximumPerFrame_ > 0) {
        const int born = Utility::Random::Next() % maximumPerFrame_;
        for (int i = 0; i < born; ++i) Birth();
    } else if (state_ == Stopping && sparkles_.empty()) {
        state_ = Idle;
    }
}

void GlitterFlower::Draw() {
    for (const auto& g : sparkles_) {
        Drawing::Matrix at;
        Drawing::MatrixTranslation(&at, g->x, g->y, 0.0f);
        g->image.DrawWithParent(&at);
    }
}

}  // namespace Effect
