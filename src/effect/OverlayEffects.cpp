/*
 * Builds, steps and draws the overlays that lie over the scenario screen. In each effect Load
 * releases the old pictures and makes new records, Update changes the numbers in those records and
 * carries them to the boards, and Draw puts the boards on the screen. The halo differs: its Draw
 * also turns and scales its boards, because one of them is drawn twice a frame. The random choices
 * draw on one shared generator, so the order and number of the draws decide how an effect looks.
 */
#include "effect/OverlayEffects.h"

#include <algorithm>
#include <cmath>

#include "drawing/TextureBoard.h"
#include "parts/BoardOps.h"
#include "platform/clock.h"
#include "platform/geometry.h"
#include "utility/Random.h"

namespace Effect {

using platform::kScreenSize;

namespace {

// The full-screen pictures are drawn from a half-size board at twice its scale, about the
// board's middle: a 512 x 288 board at (256, 144) covers the 1024 x 576 screen.
constexpr int kHalfScreenWidth = kScreenSize.width / 2;
constexpr int kHalfScreenHeight = kScreenSize.height / 2;
constexpr int kHalfScreenX = 256;
constexpr int kHalfScreenY = 144;

// Each call takes one number from the shared generator, and n must not be 0. Adding, dropping or
// reordering calls changes every later result for the same seed.
int Rand(int n) { return Utility::Random::Next() % n; }

// Speed, counter and state are not set here; an effect that uses them fills them in on the
// returned record.
EffectImage Init(int x, int y, float scale, float alpha) {
    EffectImage init;
    init.x = x;
    init.y = y;
    init.scale = scale;
    init.rotation = 0.0f;
    init.alpha = alpha;
    return init;
}

// An image of a picture whose size was read once for several boards; without a size (the
// picture is missing or unreadable) a record without a board.
EffectImagePtr MakeSized(const std::string& path, bool known, int width, int height, const EffectImage& init) {
    if (!known) {
        EffectImagePtr image = NewImage(init);
        image->width = image->height = 0;
        return image;
    }
    return MakeImage(path, width, height, init);
}

// The entries are dereferenced without a test, so a list must hold a record for a missing picture
// too, never a null pointer.
void DrawAll(const std::vector<EffectImagePtr>& images) {
    for (const auto& image : images) DrawImage(*image);
}

}  // namespace

// ---- Speed lines ----

std::string CenterLineEffect::PicturePath(int i) {
    return i >= 0 && i < 3 ? EffectPicturePath(Files[i]) : std::string();
}

void CenterLineEffect::Load() {
    Unload();
    for (int i = 0; i < 3; ++i) {
        lines_[static_cast<std::size_t>(i)] = MakeImage(PicturePath(i), kHalfScreenWidth, kHalfScreenHeight,
                                                        Init(kHalfScreenX, kHalfScreenY, 2.0f, 0.0f));
    }
    counter_ = 0;
}

void CenterLineEffect::Unload() {
    for (EffectImagePtr& line : lines_) ReleaseImage(line);
}

void CenterLineEffect::Update() {
    // Counters 0 to 3 choose picture 0, 4 to 7 picture 1 and 8 to 11 picture 2. The counter is
    // read before it advances, so the first update after Load shows picture 0.
    const int shown = counter_ / FramesEach;
    for (int i = 0; i < 3; ++i) {
        EffectImage* line = lines_[static_cast<std::size_t>(i)].get();
        if (!line) continue;
        line->alpha = i == shown ? static_cast<float>(ShownAlpha) : 0.0f;
        ApplyImage(*line);
    }
    // Going back to 0 at 12 keeps the quotient above within 0 to 2; at 12 it would be 3 and no
    // picture would show.
    if (++counter_ >= 3 * FramesEach) counter_ = 0;
}

void CenterLineEffect::Draw() {
    for (const auto& line : lines_) {
        if (line) DrawImage(*line);
    }
}

// ---- Recollection ----

std::string MemoryEffect::BasePath() { return EffectPicturePath(BaseFile); }
std::string MemoryEffect::FramePath() { return EffectPicturePath(FrameFile); }

void MemoryEffect::Load() {
    Unload();
    // The argument is read only here, so a later change takes effect at the next Load. Update
    // never touches the base, which keeps the alpha it is given below.
    dream_ = GetArgument() == DreamArgument;
    base_ = MakeImage(BasePath(), kHalfScreenWidth, kHalfScreenHeight,
                      Init(kHalfScreenX, kHalfScreenY, 8.0f, dream_ ? 0.0f : static_cast<float>(StartAlpha)));
    frame_ = MakeImage(FramePath(), kHalfScreenWidth, kHalfScreenHeight,
                       Init(kHalfScreenX, kHalfScreenY, 2.0f, static_cast<float>(StartAlpha)));
    frameAlpha_ = StartAlpha;
    direction_ = Rising;
}

void MemoryEffect::Unload() {
    ReleaseImage(base_);
    ReleaseImage(frame_);
}

void MemoryEffect::Update() {
    // The alpha is kept here rather than read back from the board, so the breathing keeps its
    // pace also without the picture.
    int a = frameAlpha_;
    // From 128 the alpha needs 127 updates to reach 255, then 191 to fall to 64, so a full breath
    // takes 382 updates. The direction turns in the same update that reaches the end, so neither
    // end is held for an extra frame.
    if (direction_ == Rising) {
        if (++a >= BrightestAlpha) {
            a = BrightestAlpha;
            direction_ = Falling;
        }
    } else {
        if (--a <= DimmestAlpha) {
            a = DimmestAlpha;
            direction_ = Rising;
        }
    }
    frameAlpha_ = a;
    if (frame_) {
        frame_->alpha = static_cast<float>(a);
        ApplyImage(*frame_);
    }
}

void MemoryEffect::Draw() {
    if (base_) DrawImage(*base_);
    if (frame_) DrawImage(*frame_);
}

// ---- Monitor screen ----

std::string TVEffect::TilePath() { return EffectPicturePath(TileFile); }
std::string TVEffect::LinePath() { return EffectPicturePath(LineFile); }

void TVEffect::Load() {
    // The tiles are appended below, so without this a second Load would add another 40 to those
    // already there.
    Unload();
    const std::string tile = TilePath();
    for (int i = 0; i < Columns * Rows; ++i) {
        // Tile 11, for example, is column 3 of row 1 and stands at (768, 256).
        EffectImage init = Init((i % Columns) * TileSize, (i / Columns) * TileSize, 1.0f, static_cast<float>(Alpha));
        init.counter = 0;
        tiles_.push_back(MakeImage(tile, TileSize, TileSize, init));
    }
    line_ = MakeImage(LinePath(), LineWidth, LineHeight, Init(0, LineStartY, 1.0f, static_cast<float>(Alpha)));
}

void TVEffect::Unload() {
    ReleaseImage(line_);
    ReleaseImages(tiles_);
}

void TVEffect::Update() {
    if (line_) {
        // The line is still shown at 606; the next step to 607 puts it back at -30, so one pass
        // takes 637 updates.
        if (++line_->y > LineLastY) line_->y = LineStartY;
        ApplyImage(*line_);
    }
    // One number for every tile: tiles that started together stay together.
    const int r = Utility::Random::Next();
    for (const auto& tile : tiles_) {
        // A counter of 0 moves the tile at once, so all tiles move in the first update. A counter
        // of 30 lets thirty updates pass and moves the tile in the thirty-first.
        if (--tile->counter >= 0) continue;
        // A remainder of 12 is raised to 30 while 47 stays, so half of the possible remainders
        // give the shortest wait.
        tile->counter = std::max(r % WaitRange, ShortestWait);
        // Between two rows: an even row steps up, the odd one below it steps back down.
        tile->y += (tile->y % 2 == 0) ? -1 : 1;
        ApplyImage(*tile);
    }
}

void TVEffect::Draw() {
    if (line_) DrawImage(*line_);
    DrawAll(tiles_);
}

// ---- Virus recollection ----

std::string VirusMemoryEffect::VeilPath() { return EffectPicturePath(VeilFile); }

void VirusMemoryEffect::Load() {
    Unload();
    const std::string veil = VeilPath();
    for (int b = 0; b < VeilCount; ++b) {
        // The four corners are (0, -256), (512, -256), (0, 256) and (512, 256), which together
        // span the screen's width and reach from y -256 to 768.
        EffectImage init = Init((b % 2) * VeilSize, (b / 2) * VeilSize - VeilSize / 2, 1.0f, 0.0f);
        init.state = Brightening;
        veils_.push_back(MakeImage(veil, VeilSize, VeilSize, init));
    }
    for (int i = 0; i < ParticleCount; ++i) {
        // The three names are equal, but the draw still uses up a number, and the speeds, places
        // and waits after it depend on that.
        EffectSprite* p = MakeSprite(particles_, Animations[Rand(3)]);
        // Four to nine pixels a frame upward.
        p->SetVelocity(0.0f, static_cast<float>(std::min(-Rand(10), -4)));
        // Drawn into a local first because C++ does not fix the order in which arguments are
        // evaluated; two Rand calls inside SetReference could swap x and y between compilers.
        const int atX = Rand(1024);
        p->SetReference(atX, Rand(300) + 288);
        p->SetAlpha(0.0f);
        p->SetDelay(Rand(90));
        p->SetState(Waiting);
        // The board stands on the point itself for now, which does not show at alpha 0;
        // UpdateParticle moves it up and left by half a cell when the sparkle appears.
        if (Drawing::TextureBoard* board = p->GetBoard()) {
            board->x = p->GetRefX();
            board->y = p->GetRefY();
            board->scale = 1.0f;
        }
        ApplySpriteAlpha(*p);
        p->Stop();
    }
}

void VirusMemoryEffect::Unload() {
    ReleaseSprites(particles_);
    ReleaseImages(veils_);
}

void VirusMemoryEffect::UpdateParticle(EffectSprite& p) {
    if (p.GetState() == Waiting) {
        if (p.CountDownDelay() > 0) return;
        p.SetAlpha(255.0f);
        ApplySpriteAlpha(p);
        p.Start(Parts::Animator::Once, platform::clock::Now());
        p.SetState(Rising);
        // Shown where it now stands, not where it left the screen.
        if (Drawing::TextureBoard* board = p.GetBoard())
            Parts::BoardOps::SetPosition(board, p.GetRefX() - ParticleHalf, p.GetRefY() - ParticleHalf);
        // The sparkle stays in place in the frame it appears and takes its first step in the next
        // one.
        return;
    }
    if (p.GetState() != Rising) return;
    p.StepReference();
    if (Drawing::TextureBoard* board = p.GetBoard())
        Parts::BoardOps::SetPosition(board, p.GetRefX() - ParticleHalf, p.GetRefY() - ParticleHalf);
    p.Update();
    // The return depends on the height alone, not on whether the animation has played out.
    if (p.GetRefY() < 0) {
        // Gone off the top: back below, unseen for a while.
        const int atX = Rand(1024);
        // The new y lies between 277 and 576, a little higher than the 288 to 587 of the first
        // start.
        p.SetReference(atX, 576 - Rand(300));
        p.SetAlpha(0.0f);
        ApplySpriteAlpha(p);
        p.SetDelay(ReturnWait);
        p.SetState(Waiting);
    }
}

void VirusMemoryEffect::Update() {
    for (const auto& p : particles_) UpdateParticle(*p);
    for (const auto& veil : veils_) {
        if (veil->state == Brightening) {
            veil->alpha += 1.0f;
            // The test is strict, so 128 is reached, then 129 is cut back to 128 and the direction
            // turns: each end is held for two updates. Once breathing, a veil repeats every 130
            // updates, and all four stay in step.
            if (veil->alpha > VeilBrightest) {
                veil->alpha = VeilBrightest;
                veil->state = Dimming;
            }
        } else {
            veil->alpha -= 1.0f;
            if (veil->alpha < VeilDimmest) {
                veil->alpha = VeilDimmest;
                veil->state = Brightening;
            }
        }
        ApplyImage(*veil);
    }
}

void VirusMemoryEffect::Draw() {
    DrawSprites(particles_);
    DrawAll(veils_);
}

// ---- Fog and sand ----

DriftEffect::DriftEffect(const char* file, int width, int height, const int* rows, int rowCount)
    : file_(file), width_(width), height_(height), rows_(rows), rowCount_(rowCount) {
    SetKind(LayerKind);
}

void DriftEffect::Load() {
    Unload();
    const std::string path = EffectPicturePath(file_);
    // PictureSize fills these copies, so a member width of 0 keeps its meaning and the next Load
    // asks for the picture's size again.
    int width = width_;
    int height = height_;
    // The picture's own size, read once for all the wisps.
    const bool known = width_ > 0 || PictureSize(path, width, height);
    for (int i = 0; i < WispCount; ++i) {
        const int speed = Rand(2) + 1;
        const int startX = Rand(2048) - 1024;
        EffectImage init = Init(startX, rows_[i % rowCount_], Scale, 255.0f);
        init.vx = static_cast<float>(speed);
        wisps_.push_back(MakeSized(path, known, width, height, init));
    }
}

void DriftEffect::Unload() { ReleaseImages(wisps_); }

void DriftEffect::Update() {
    for (const auto& wisp : wisps_) {
        // The fraction is dropped before the extra pixel is added: speeds 1 and 2 move the wisp by
        // 2 and 3.
        wisp->x += static_cast<std::int32_t>(std::trunc(wisp->vx));
        wisp->x += 1;
        // The overshoot is not carried over: 1535 plus 3 goes to exactly -1024.
        if (wisp->x >= WrapAt) wisp->x = WrapX;
        if (wisp->board) Parts::BoardOps::SetPosition(wisp->board, wisp->x, wisp->y);
    }
}

void DriftEffect::Draw() { DrawAll(wisps_); }

// The base keeps the pointers to File and RowY without copying, so both must outlive the effect,
// as these static members do. The 5 must match the length of RowY and never be 0, since Load
// divides by it.
FogEffect::FogEffect() : DriftEffect(File, 0, 0, RowY, 5) {}
std::string FogEffect::PicturePath() { return EffectPicturePath(File); }

// A size above 0 makes Load skip the look at the picture, and one row puts every wisp on the same
// y.
SandFogEffect::SandFogEffect() : DriftEffect(File, Size, Size, RowY, 1) {}
std::string SandFogEffect::PicturePath() { return EffectPicturePath(File); }

// ---- Running lines ----

std::string RunEffect::PicturePath() { return EffectPicturePath(File); }

void RunEffect::Load() {
    Unload();
    // Tested after Unload, so loading again with an empty position also removes the earlier lines.
    if (GetPosition().empty()) return;
    const std::string path = PicturePath();
    for (int i = 0; i < LineCount; ++i) {
        // The dropped number is part of the sequence: without it, every start position would come
        // from a different draw.
        Utility::Random::Next();
        const int startX = Rand(1024);
        const int startY = Rand(512) + 32;
        EffectImage init = Init(startX, startY, 2.0f, static_cast<float>(Alpha));
        init.vx = Speed;
        init.vy = 0.0f;
        init.counter = 0;
        init.state = Waiting;
        lines_.push_back(MakeImage(path, Width, Height, init));
    }
}

void RunEffect::Unload() { ReleaseImages(lines_); }

void RunEffect::Update() {
    for (const auto& line : lines_) {
        if (line->state == Waiting && --line->counter <= 0) line->state = Running;
        if (line->state != Running) continue;
        // The sum is cut to a whole number each frame and the fraction is lost, so a speed of 0.5
        // would never move a line from x 10.
        line->x = static_cast<std::int32_t>(std::trunc(static_cast<float>(line->x) + line->vx));
        line->y = static_cast<std::int32_t>(std::trunc(static_cast<float>(line->y) + line->vy));
        if (line->board) Parts::BoardOps::SetPosition(line->board, line->x - Width / 2, line->y - Height / 2);
        // The wrap comes after the board is placed: a line going from 1000 to 1045 is still drawn
        // there, and the next update starts from -256 and shows it at -211.
        if (line->x > WrapAfter) line->x = WrapX;
    }
}

void RunEffect::Draw() { DrawAll(lines_); }

// ---- Halo ----

std::string GokouEffect::PicturePath() { return EffectPicturePath(File); }

void GokouEffect::Load() {
    Unload();
    const std::string path = PicturePath();
    int width = 0;
    int height = 0;
    const bool known = PictureSize(path, width, height);
    a_ = MakeSized(path, known, width, height, Init(GetX(), GetY(), 1.0f, 255.0f));
    b_ = MakeSized(path, known, width, height, Init(GetX(), GetY(), 1.0f, 255.0f));
    angle_ = 0.0f;
}

void GokouEffect::Unload() {
    ReleaseImage(a_);
    ReleaseImage(b_);
}

void GokouEffect::Update() {
    angle_ += Step;
    for (EffectImage* image : {a_.get(), b_.get()}) {
        if (!image) continue;
        image->x = GetX();
        image->y = GetY();
        ApplyImage(*image);
    }
}

// B's board serves two draws in one frame, so every change of angle or scale must be applied
// before the DrawImage that needs it. At angle 1.5, A is drawn at 1.5, B at -1.5, and B again at
// 1.5 in half size.
void GokouEffect::Draw() {
    if (!a_ || !b_) return;
    a_->rotation = angle_;
    ApplyImage(*a_);
    DrawImage(*a_);
    b_->rotation = -angle_;
    ApplyImage(*b_);
    DrawImage(*b_);
    b_->rotation = angle_;
    b_->scale = SmallScale;
    ApplyImage(*b_);
    DrawImage(*b_);
    // Without this the next frame's draw of B at the opposite angle would also come out at half
    // size.
    b_->scale = 1.0f;
    ApplyImage(*b_);
}

}  // namespace Effect
