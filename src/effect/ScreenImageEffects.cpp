/*
 * Shows pictures and one looping sprite on timetables counted in updates, not in clock time, so
 * their length depends on how often Update runs. Each Load first releases what an earlier Load
 * made, then builds the records and resets the counters. Update advances the counters and passes
 * changes to the boards, and Draw only shows the result. Each destructor names its own class's
 * Unload, because a virtual call made there would not reach a derived class anyway.
 */
#include "effect/ScreenImageEffects.h"

#include "drawing/TextureBoard.h"
#include "effect/PieceMotion.h"
#include "parts/BoardOps.h"
#include "utility/Random.h"

namespace Effect {

namespace {

int Rand(int n) { return Utility::Random::Next() % n; }

constexpr const char* kTearFolder = "背景涙\\";
constexpr const char* kBloodFolder = "血痕\\";
constexpr const char* kFlashFolder = "カメラフラッシュ\\";
constexpr const char* kFlashPictures[2] = {"flash01.png", "flash02.png"};

// A picture at its own size, opaque, with its corner at (0, 0).
EffectImagePtr OpaqueAtOwnSize(const std::string& path) {
    EffectImage init;
    init.alpha = 255.0f;
    return MakeImageAtOwnSize(path, init);
}

}  // namespace

// ---- tears ----

const BgTearDropEffect::TearRow BgTearDropEffect::Tears[TearCount] = {
    {"涙01.png", 545, 26, 60},
    {"涙02.png", 207, 132, 0},
    {"涙03.png", 511, 257, 120},
};

std::string BgTearDropEffect::TearPath(int index) {
    // An index outside the table gives an empty path instead of reading past its end.
    if (index < 0 || index >= TearCount) return std::string();
    return EffectPicturePath(std::string(kTearFolder) + Tears[index].picture);
}

BgTearDropEffect::~BgTearDropEffect() { BgTearDropEffect::Unload(); }

void BgTearDropEffect::Load() {
    Unload();
    for (int i = 0; i < TearCount; ++i) {
        EffectImage init;
        init.x = Tears[i].x;
        init.y = Tears[i].y;
        init.rotation = 0.0f;
        init.scale = 1.0f;
        init.alpha = 0.0f;
        init.counter = Tears[i].delay;
        // The tear starts in the appearing state even while its delay runs; the counter holds it
        // back at alpha 0.
        init.state = TearAppearing;
        tears_.push_back(MakeImageAtOwnSize(TearPath(i), init));
    }
}

void BgTearDropEffect::Unload() { ReleaseImages(tears_); }

// The third tear sets the length: 120 updates of delay, 13 of fading in, 300 of holding, 1 to
// change to fading, 26 down to alpha 0 and 1 to mark it done, 461 in all.
void BgTearDropEffect::Update() {
    for (const auto& tear : tears_) {
        EffectImage& t = *tear;
        switch (t.state) {
            case TearAppearing:
                // The same counter serves first as the delay and later as the holding time, so it
                // must have reached 0 before HoldFrames is stored in it.
                if (t.counter > 0) {
                    --t.counter;
                    break;
                }
                if (t.alpha < 255.0f) {
                    t.alpha += 20.0f;
                    // Twelve steps of 20 give 240; the thirteenth would give 260 and is cut to
                    // 255, which starts the hold in the same update.
                    if (t.alpha > 255.0f) t.alpha = 255.0f;
                }
                if (t.alpha >= 255.0f) {
                    t.counter = HoldFrames;
                    t.alpha = 255.0f;
                    t.state = TearHolding;
                }
                ApplyImage(t);
                break;
            case TearHolding:
                if (t.counter > 0)
                    --t.counter;
                else
                    t.state = TearFading;
                break;
            case TearFading:
                if (t.alpha > 0.0f) {
                    t.alpha -= 10.0f;
                    // From 255, 25 steps of 10 leave 5, and the 26th would give -5, so it is held
                    // at 0.
                    if (t.alpha < 0.0f) t.alpha = 0.0f;
                } else {
                    t.alpha = 0.0f;
                    t.state = TearDone;
                }
                ApplyImage(t);
                break;
            default:
                break;
        }
    }
}

void BgTearDropEffect::Draw() {
    for (const auto& tear : tears_) DrawImage(*tear);
}

// This is also true while the list is empty, before Load or after Unload.
bool BgTearDropEffect::IsFinished() {
    for (const auto& tear : tears_) {
        if (tear->state != TearDone) return false;
    }
    return true;
}

// ---- blood ----

std::string BloodEffect::FirstPath() { return EffectPicturePath(std::string(kBloodFolder) + "blood1.png"); }
std::string BloodEffect::SecondPath() { return EffectPicturePath(std::string(kBloodFolder) + "blood2.png"); }

// The tests depend on their order, each taking what the earlier ones left: 12 fails the first two
// and gives 240. Counts below 4 would give 200, but Update asks only from 4 on.
std::uint8_t BloodEffect::FirstAlphaAt(int count) {
    if (count <= 6) return 200;
    if (count <= 11) return 220;
    if (count <= 15) return 240;
    if (count < 120) return 255;
    if (count == 120) return 240;
    // 220 at 121, falling by 20 a frame to 40 at 130, where it stays.
    if (count <= 130) return static_cast<std::uint8_t>(220 - 20 * (count - 121));
    return 40;
}

BloodEffect::~BloodEffect() { BloodEffect::Unload(); }

void BloodEffect::Load() {
    Unload();
    // A second Load has to start at 0 again, or the splash picture would be skipped.
    frameCount_ = 0;
    first_ = OpaqueAtOwnSize(FirstPath());
    second_ = OpaqueAtOwnSize(SecondPath());
}

void BloodEffect::Unload() {
    ReleaseImage(first_);
    ReleaseImage(second_);
}

void BloodEffect::Update() {
    // Either pointer may be empty, as before Load, so each is tested before its board is used.
    for (EffectImage* image : {first_.get(), second_.get()}) {
        if (image) Parts::BoardOps::SetPosition(image->board, GetX(), GetY());
    }
    // Counting comes first, so the fourth update sets alpha 200 on the first picture, and the Draw
    // after it is the first to show that picture.
    ++frameCount_;
    if (frameCount_ > SplashFrames && first_) Parts::BoardOps::SetAlpha(first_->board, FirstAlphaAt(frameCount_));
}

Drawing::TextureBoard* BloodEffect::GetShownBoard() const {
    return frameCount_ <= SplashFrames ? GetSecondBoard() : GetFirstBoard();
}

void BloodEffect::Draw() {
    if (Drawing::TextureBoard* board = GetShownBoard()) board->Draw(nullptr);
}

// ---- camera flash ----

std::string CameraFlashEffect::PicturePath(int index) {
    if (index < 0 || index > 1) return std::string();
    return EffectPicturePath(std::string(kFlashFolder) + kFlashPictures[index]);
}

CameraFlashEffect::~CameraFlashEffect() { CameraFlashEffect::Unload(); }

void CameraFlashEffect::Load() {
    Unload();
    picture_ = Rand(2);
    // The board shows the whole picture, whatever its size.
    image_ = OpaqueAtOwnSize(PicturePath(picture_));
    // The place is kept in the class's own fields; its GetX and GetY return these and hide those
    // of the base class.
    flashX_ = Rand(PlaceWidth);
    flashY_ = Rand(PlaceHeight);
    Parts::BoardOps::SetPosition(image_->board, flashX_, flashY_);
    // Three updates take this to 2, 1 and 0, and at 0 the effect is finished.
    countdown_ = Countdown;
}

void CameraFlashEffect::Unload() { ReleaseImage(image_); }

void CameraFlashEffect::Draw() {
    if (image_) DrawImage(*image_);
}

// ---- aura ----

const char* const OuraEffect::Animation = "aura02";

OuraEffect::~OuraEffect() { OuraEffect::Unload(); }

void OuraEffect::Load() {
    Unload();
    EffectSprite* s = MakeSprite(sprites_, Animation);
    s->SetVelocity(0.0f, 0.0f);
    if (Drawing::TextureBoard* board = s->GetBoard()) {
        board->scale = 1.0f;
        // The picture, weighted by its alpha, is taken away from what lies below.
        board->subtract = 1;
    }
    s->SetReference(0, 0);
    StartAnimation(*s, Parts::Animator::Looping);
}

void OuraEffect::Unload() { ReleaseSprites(sprites_); }

void OuraEffect::Update() {
    for (const auto& s : sprites_) {
        // The origin is read again in each update. No half size is taken off, unlike the pieces
        // that are placed by their middle.
        s->SetReference(GetX(), GetY());
        s->SetPosition(GetX(), GetY());
        s->Update();
    }
}

void OuraEffect::Draw() { DrawSprites(sprites_); }

}  // namespace Effect
