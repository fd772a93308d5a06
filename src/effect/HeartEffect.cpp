/*
 * Runs twenty sparkles and two hearts as separate state machines, each advanced one step per
 * Update. Load makes everything transparent, with the sparkles on random waits and the red heart
 * parked in its done state. The pale heart wakes the red one when it settles, and the red heart's
 * fade-out sets the finish marker, without asking whether sparkles are still moving.
 */
#include "effect/HeartEffect.h"

#include "drawing/TextureBoard.h"
#include "effect/PieceMotion.h"
#include "parts/BoardOps.h"
#include "utility/Random.h"

namespace Effect {

namespace {

int Rand(int n) { return Utility::Random::Next() % n; }

constexpr const char* kFolder = "ハートのアザ\\";
constexpr int kHeartX = HeartEffect::MiddleX - HeartEffect::HeartSize / 2;
constexpr int kHeartY = HeartEffect::MiddleY - HeartEffect::HeartSize / 2;

// Both hearts start at alpha 0. The state passed in decides whether one begins at once or stays
// parked until another step changes it.
EffectImage HeartRecord(float scale, float targetScale, std::int32_t state) {
    EffectImage init;
    init.x = kHeartX;
    init.y = kHeartY;
    init.rotation = 0.0f;
    init.scale = scale;
    init.targetScale = targetScale;
    init.alpha = 0.0f;
    init.counter = 180;
    init.state = state;
    return init;
}

}  // namespace

const char* const HeartEffect::SparkleAnimation = "LoveUp02";

const platform::Point HeartEffect::Ring[12] = {
    {800, 288}, {695, 140}, {660, 105}, {512, 0},   {364, 105}, {119, 140},
    {224, 288}, {329, 436}, {364, 471}, {512, 576}, {660, 471}, {695, 436},
};

std::string HeartEffect::PaleHeartPath() { return EffectPicturePath(std::string(kFolder) + "heart_s.png"); }
std::string HeartEffect::RedHeartPath() { return EffectPicturePath(std::string(kFolder) + "heart_red_s.png"); }

HeartEffect::~HeartEffect() { HeartEffect::Unload(); }

void HeartEffect::Load() {
    Unload();
    // Without this reset, an effect loaded again after it had ended would report itself finished
    // at once.
    finishMarker_ = 0;
    for (int i = 0; i < SparkleCount; ++i) {
        EffectSprite* s = MakeSprite(sparkles_, SparkleAnimation);
        const platform::Point& p = Ring[Rand(12)];
        // The offset is -20 to -11, so each start lies up and to the left of its ring point. From
        // x = 780 the step is (512 - 780) / 30 = -8, and thirty moves end at 540.
        const int atX = p.x + Rand(10) - 20;
        const int atY = p.y + Rand(10) - 20;
        s->SetReference(atX, atY);
        // Whole-number division: the sparkle ends its moving frames near, not on, the middle.
        s->SetVelocity(static_cast<float>((MiddleX - atX) / MovingFrames),
                       static_cast<float>((MiddleY - atY) / MovingFrames));
        s->SetAlpha(0.0f);
        s->SetDelay(Rand(90));
        s->SetState(SparkleWaiting);
        ApplySpriteAlpha(*s);
        if (Drawing::TextureBoard* board = s->GetBoard()) board->scale = 1.0f;
        PlaceSpriteByMiddle(*s, SparkleHalf);
        s->Stop();
        // A sprite that cannot play skips its whole timetable, since the done state does nothing
        // in UpdateSparkle.
        if (!s->CanPlay()) s->SetState(SparkleDone);
    }
    pale_ = MakeImage(PaleHeartPath(), HeartSize, HeartSize, HeartRecord(5.0f, 1.0f, HeartAppearing));
    red_ = MakeImage(RedHeartPath(), HeartSize, HeartSize, HeartRecord(1.0f, 5.0f, HeartDone));
}

void HeartEffect::Unload() {
    ReleaseSprites(sparkles_);
    ReleaseImage(pale_);
    ReleaseImage(red_);
}

// The path is waiting, moving, fading, done. The enum values do not follow that order, so states
// must not be compared by size.
void HeartEffect::UpdateSparkle(EffectSprite& s) {
    switch (s.GetState()) {
        case SparkleWaiting:
            if (s.CountDownDelay() > 0) return;
            s.SetAlpha(255.0f);
            ApplySpriteAlpha(s);
            StartAnimation(s, Parts::Animator::Once);
            // The delay field is reused as the counter of moving frames, so it has to start from
            // zero here.
            s.SetDelay(0);
            s.SetState(SparkleMoving);
            return;
        case SparkleMoving:
            MoveSprite(s, SparkleHalf);
            s.Update();
            // The wait, run out, counts the moving frames.
            s.SetDelay(s.GetDelay() + 1);
            if (s.GetDelay() >= MovingFrames) s.SetState(SparkleFading);
            return;
        case SparkleFading:
            s.SetAlpha(s.GetAlpha() - 20.0f);
            // From 255 in steps of 20 the thirteenth step gives -5, which is clamped to 0 before
            // it is applied.
            if (s.GetAlpha() <= 0.0f) {
                s.SetAlpha(0.0f);
                s.SetState(SparkleDone);
            }
            ApplySpriteAlpha(s);
            return;
        default:
            return;
    }
}

void HeartEffect::UpdatePale() {
    EffectImage& h = *pale_;
    switch (h.state) {
        case HeartAppearing:
            h.alpha += 5.0f;
            if (h.alpha >= 255.0f) h.alpha = 255.0f;
            h.scale -= 0.3f;
            // Thirteen steps leave 5.0 - 3.9 = 1.1 and the fourteenth passes the target, so the
            // scale snaps to 1.0. The alpha has only reached 70 by then and jumps to 255.
            if (h.scale <= h.targetScale) {
                h.counter = HoldFrames;
                h.alpha = 255.0f;
                h.state = HeartHolding;
                h.scale = h.targetScale;
                if (red_) red_->state = HeartAppearing;
            }
            break;
        case HeartHolding:
            if (--h.counter <= 0) h.state = HeartLeaving;
            break;
        case HeartLeaving:
            h.alpha -= 10.0f;
            if (h.alpha <= 0.0f) {
                h.alpha = 0.0f;
                h.state = HeartDone;
            }
            break;
        default:
            break;
    }
    ApplyImage(h);
}

// Once woken, the red heart takes 50 frames to reach alpha 200, holds for 30 and leaves in 20.
void HeartEffect::UpdateRed() {
    EffectImage& h = *red_;
    switch (h.state) {
        case HeartAppearing:
            h.alpha += 4.0f;
            if (h.alpha >= 200.0f) {
                h.alpha = 200.0f;
                h.counter = HoldFrames;
                h.state = HeartHolding;
            }
            break;
        case HeartHolding:
            if (--h.counter <= 0) h.state = HeartLeaving;
            break;
        case HeartLeaving:
            h.alpha -= 10.0f;
            // Growth stops only with the fade: twenty steps take the scale from 1.0 to 11.0 as the
            // alpha reaches 0.
            h.scale += 0.5f;
            if (h.alpha <= 0.0f) {
                h.alpha = 0.0f;
                h.state = HeartDone;
                finishMarker_ = Finished;
            }
            break;
        default:
            break;
    }
    ApplyImage(h);
}

void HeartEffect::Update() {
    for (const auto& s : sparkles_) UpdateSparkle(*s);
    // Nothing to run before Load.
    if (!pale_ || !red_) return;
    // The pale heart goes first so that the red one, woken on frame 14, takes its first alpha step
    // in that same frame. Swapping the calls would end the effect one frame later.
    UpdatePale();
    UpdateRed();
}

void HeartEffect::Draw() {
    DrawSprites(sparkles_);
    if (pale_) DrawImage(*pale_);
    if (red_) DrawImage(*red_);
}

}  // namespace Effect
