/*
 * Runs three effects as small state machines, one for each sprite and picture, over two lists the
 * base class holds. Load empties the lists, then fills them with hidden pieces whose places,
 * speeds and waits are partly random. Each Update steps the pieces from waiting to moving and
 * pushes their new values to the boards. Finished pieces stay in the lists, hidden, until Unload.
 * Where an effect ends by itself, only the pictures decide it, so sprites never hold it open.
 */
#include "effect/RisingEffects.h"

#include "audio/SoundManager.h"
#include "constants/SystemSounds.h"
#include "drawing/TextureBoard.h"
#include "effect/PieceMotion.h"
#include "parts/BoardOps.h"
#include "platform/clock.h"
#include "utility/Random.h"

namespace Effect {

namespace {

// Gives 0 to n - 1 as long as Next() is not negative; n must not be 0.
int Rand(int n) { return Utility::Random::Next() % n; }

constexpr const char* kLoveUpFolder = "好感度上昇\\";
constexpr const char* kTovanFolder = "トヴァン死亡\\";
constexpr const char* kFeather = "feather.png";

// x of a piece around the standing picture: X plus an offset of -half .. half - 1.
std::int32_t Around(int standingX, int spread) { return standingX + Rand(spread) - spread / 2; }

// A new sprite of the animation, waiting, invisible and stopped, at (x, y) by its middle.
EffectSprite* WaitingSprite(std::vector<std::unique_ptr<EffectSprite>>& sprites, const std::string& animation) {
    EffectSprite* s = MakeSprite(sprites, animation);
    s->Stop();
    // This sets only the sprite's own alpha; Settle pushes it to the board.
    s->SetAlpha(0.0f);
    s->SetState(RisingSpritesEffect::SpriteWaiting);
    return s;
}

// The rest of a waiting sprite once its fields are drawn: on its board, or done when it cannot
// play (it would never show).
void Settle(EffectSprite& s, float scale) {
    ApplySpriteAlpha(s);
    if (Drawing::TextureBoard* board = s.GetBoard()) board->scale = scale;
    PlaceSpriteByMiddle(s, RisingSpritesEffect::PieceHalf);
    // A done sprite matches no branch in the Update methods, so it is neither counted down nor
    // moved.
    if (!s.CanPlay()) s.SetState(RisingSpritesEffect::SpriteDone);
}

// A waiting sprite whose delay ran out shows at full opacity and starts its animation.
bool CountDown(EffectSprite& s, int playMode) {
    // While the delay lasts nothing else is touched, so the sprite stays hidden and its animation
    // does not start.
    if (s.CountDownDelay() > 0) return false;
    s.SetAlpha(255.0f);
    ApplySpriteAlpha(s);
    StartAnimation(s, playMode);
    return true;
}

// The sparkles of the affection rise and the stars of the death: they wait, then rise while their
// animation plays once (resting on its first frame afterwards), and are done above the top.
void UpdateRising(EffectSprite& s) {
    if (s.GetState() == RisingSpritesEffect::SpriteWaiting) {
        if (CountDown(s, Parts::Animator::Once)) s.SetState(RisingSpritesEffect::SpriteRising);
    } else if (s.GetState() == RisingSpritesEffect::SpriteRising) {
        // The first move comes in the update after the wait ends, because CountDown and this
        // branch never run in the same call.
        MoveSprite(s, RisingSpritesEffect::PieceHalf);
        s.Update();
        // The reference point is the middle, so the lower half may still reach into the screen
        // here. Setting the board's alpha to 0 hides that rest, since Draw still goes through done
        // sprites.
        if (s.GetRefY() < 0) {
            Parts::BoardOps::SetAlpha(s.GetBoard(), 0);
            s.SetState(RisingSpritesEffect::SpriteDone);
        }
    }
}

}  // namespace

// ---- the shared lists ----

RisingSpritesEffect::~RisingSpritesEffect() { RisingSpritesEffect::Unload(); }

// Load calls this first, so loading twice replaces the pieces instead of adding a second set.
void RisingSpritesEffect::Unload() {
    ReleaseSprites(sprites_);
    ReleaseImages(images_);
}

void RisingSpritesEffect::Draw() {
    DrawSprites(sprites_);
    for (const auto& image : images_) DrawImage(*image);
}

bool RisingSpritesEffect::AllPicturesDone() const {
    for (const auto& image : images_) {
        if (image->state != PictureDone) return false;
    }
    return true;
}

// ---- affection rise ----

const char* const LoveUpEffect::SparkleAnimation = "LoveUp01";
const char* const LoveUpEffect::DefaultCharacter = "ザルファ";

// The first row is also the answer for unknown names, so it should stay the row of
// DefaultCharacter when the table is changed.
const LoveUpEffect::IconRow LoveUpEffect::Icons[9] = {
    {"ザルファ", "koukan_up_ch01.png"}, {"ヴォルコ", "koukan_up_ch02.png"}, {"ミルネ", "koukan_up_ch03.png"},
    {"ケスタ", "koukan_up_ch04.png"},   {"ファリエ", "koukan_up_ch05.png"}, {"ドゥラン", "koukan_up_ch06.png"},
    {"ルペト", "koukan_up_ch07.png"},   {"オルグ", "koukan_up_ch08.png"},   {"ベルナ", "koukan_up_ch09.png"},
};

std::string LoveUpEffect::IconOf(const std::string& character) {
    for (const IconRow& row : Icons) {
        if (character == row.name) return row.picture;
    }
    return Icons[0].picture;
}

std::string LoveUpEffect::IconPath(const std::string& character) {
    return EffectPicturePath(std::string(kLoveUpFolder) + IconOf(character));
}

const std::string& LoveUpEffect::Sound() { return Constants::SE_007; }

void LoveUpEffect::Load() {
    Unload();
    const std::string where = GetPosition();
    // The lists are already empty here, so IsFinished is true at once and no sound is played.
    if (where.empty()) return;
    std::string character = GetArgument();
    if (character.empty()) character = DefaultCharacter;
    const int standingX = StandingLayerX(where);

    for (int i = 0; i < SparkleCount; ++i) {
        EffectSprite* s = WaitingSprite(sprites_, SparkleAnimation);
        // Rand(10) gives speeds of 0 to -9, and those slower than -4 become -4: a draw of 2 gives
        // -4, a draw of 7 gives -7. Every sparkle therefore rises and none hangs still.
        int vy = -Rand(10);
        if (vy > -4) vy = -4;
        s->SetVelocity(0.0f, static_cast<float>(vy));
        // x is drawn in a statement of its own because C++ does not fix the order in which
        // arguments are evaluated; inside the call, x and y could swap their random numbers.
        const int atX = Around(standingX, 300);
        s->SetReference(atX, Rand(300) + 138);
        s->SetDelay(Rand(90));
        Settle(*s, SparkleScale);
    }

    const std::string path = IconPath(character);
    for (int j = 0; j < IconCount; ++j) {
        EffectImage init;
        init.vx = 0.0f;
        init.vy = static_cast<float>(Rand(2) - 4);
        init.x = Around(standingX, 200);
        init.y = Rand(100) + 310;
        init.scale = IconStartScale;
        // The division is between integers, so it gives only 0 or 1: a draw of 20 gives 0, lifted
        // to 0.5 below, and a draw of 73 gives 1. Icons therefore grow to either half or full
        // size.
        float target = static_cast<float>(Rand(100) / 50);
        if (target < 0.5f) target = 0.5f;
        init.targetScale = target;
        init.rotation = static_cast<float>(Rand(360));
        init.alpha = 0.0f;
        // The waits are 0, 12, 24, 36, 48 and 60 updates.
        init.counter = IconInterval * j;
        init.state = PictureWaiting;
        EffectImagePtr icon = MakeImage(path, PieceSize, PieceSize, init);
        ApplyImageByMiddle(*icon, PieceHalf);
        // The pointer is empty after the move, so the board has to be placed before this line.
        images_.push_back(std::move(icon));
    }

    // Without a sound manager the effect runs on in silence.
    if (auto* sounds = Audio::SoundManager::GetInstance()) {
        sounds->LoadSound(Audio::SoundManager::Se, Sound(), Sound());
        sounds->PlaySound(Audio::SoundManager::Se, Sound());
    }
}

void LoveUpEffect::Update() {
    for (const auto& s : sprites_) UpdateRising(*s);
    for (const auto& icon : images_) {
        switch (icon->state) {
            case PictureWaiting:
                if (icon->counter > 0) {
                    --icon->counter;
                    // Inside the switch this continues the loop over the icons, so a waiting icon
                    // skips the move below. The break that follows the change to PictureGrowing
                    // does not, so an icon moves in the same update in which its wait ends.
                    continue;
                }
                icon->state = PictureGrowing;
                break;
            case PictureGrowing:
                // Alpha reaches 200 after 20 updates, well before growth ends: from 0.1 in steps
                // of 0.01, a target of 0.5 takes about 40 updates and a target of 1 about 90.
                if (icon->alpha < IconAlpha) icon->alpha += 10.0f;
                if (icon->scale >= icon->targetScale)
                    icon->state = PictureFading;
                else
                    icon->scale += 0.01f;
                break;
            case PictureFading:
                // From 200 the fade takes 20 updates, and the next one marks the icon done. It
                // keeps rising and turning meanwhile.
                if (icon->alpha > 0.0f) {
                    icon->alpha -= 10.0f;
                } else {
                    icon->alpha = 0.0f;
                    icon->state = PictureDone;
                }
                break;
            default:
                continue;
        }
        MovePicture(*icon);
        ApplyImageByMiddle(*icon, PieceHalf);
    }
}

// ---- the character's death ----

const char* const TovanDeadEffect::StarAnimation = "hoshi_black01";

std::string TovanDeadEffect::FeatherPath() { return EffectPicturePath(std::string(kTovanFolder) + kFeather); }

void TovanDeadEffect::Load() {
    Unload();
    const std::string where = GetPosition();
    if (where.empty()) return;
    const int standingX = StandingLayerX(where);

    const std::string path = FeatherPath();
    for (int j = 0; j < FeatherCount; ++j) {
        EffectImage init;
        init.vx = 0.0f;
        // Speeds run from -15 to -8. Even the slowest feather from the lowest start, 561, passes
        // the top on its 71st move (71 * 8 = 568), so the effect comes to an end.
        init.vy = static_cast<float>(Rand(8) - 15);
        init.x = Around(standingX, 200);
        init.y = Rand(100) + 462;
        init.scale = PieceScale;
        init.targetScale = PieceScale;
        init.rotation = static_cast<float>(Rand(360));
        init.alpha = 0.0f;
        init.counter = FeatherInterval * j;
        init.state = PictureWaiting;
        EffectImagePtr feather = MakeImage(path, PieceSize, PieceSize, init);
        ApplyImageByMiddle(*feather, PieceHalf);
        images_.push_back(std::move(feather));
    }

    for (int i = 0; i < StarCount; ++i) {
        EffectSprite* s = WaitingSprite(sprites_, StarAnimation);
        // Stars rise faster than the affection sparkles: draws weaker than -6 become -6, so speeds
        // are -11 to -6.
        int vy = -Rand(12);
        if (vy > -6) vy = -6;
        s->SetVelocity(0.0f, static_cast<float>(vy));
        const int atX = Around(standingX, 300);
        s->SetReference(atX, Rand(300) + 202);
        s->SetDelay(Rand(90));
        Settle(*s, PieceScale);
    }
}

void TovanDeadEffect::Update() {
    for (const auto& s : sprites_) UpdateRising(*s);
    for (const auto& feather : images_) {
        if (feather->state == PictureWaiting) {
            // The counter drops before it is tested, so a feather with 0 shows in the first
            // update, one with 4 in the fourth and one with 8 in the eighth. It only appears in
            // that update and starts to move in the next.
            if (--feather->counter > 0) continue;
            feather->alpha = FeatherAlpha;
            feather->state = PictureGrowing;
            ApplyImageByMiddle(*feather, PieceHalf);
        } else if (feather->state == PictureGrowing) {
            MovePicture(*feather);
            feather->alpha = FeatherAlpha;
            ApplyImageByMiddle(*feather, PieceHalf);
            // As with the sprites, y is the middle, so the board is hidden to remove the half that
            // may still show.
            if (feather->y < 0) {
                Parts::BoardOps::SetAlpha(feather->board, 0);
                feather->state = PictureDone;
            }
        }
    }
}

// ---- the virus spray ----

const char* const VirusFlyEffect::Animations[3] = {"LoveUp02", "LoveUp02", "LoveUp01"};

// Unlike the other two, this reads neither position nor argument: the sparkles are spread by fixed
// ranges, x from -256 to 767 and y from 288 to 587.
void VirusFlyEffect::Load() {
    Unload();
    for (int i = 0; i < SparkleCount; ++i) {
        EffectSprite* s = WaitingSprite(sprites_, Animations[Rand(3)]);
        // Draws of 0, 1 and 2 all give 2, so speeds are 2 to 5 to the right and, in the same way,
        // 2 to 5 upward.
        int vx = Rand(6);
        if (vx < 2) vx = 2;
        int vy = -Rand(6);
        if (vy > -2) vy = -2;
        s->SetVelocity(static_cast<float>(vx), static_cast<float>(vy));
        const int atX = Rand(1024) - 256;
        s->SetReference(atX, Rand(300) + 288);
        s->SetDelay(Rand(90));
        Settle(*s, 1.0f);
    }
}

void VirusFlyEffect::Update() {
    for (const auto& s : sprites_) {
        if (s->GetState() == SpriteWaiting) {
            // The animation loops here because a sparkle is used again and again, while the rising
            // sprites play theirs once.
            if (CountDown(*s, Parts::Animator::Looping)) s->SetState(SpriteDrifting);
        } else if (s->GetState() == SpriteDrifting) {
            MoveSprite(*s, PieceHalf);
            s->Update();
            if (s->GetRefY() < 0) {
                // Starts over lower down, hidden until its wait is over; it keeps its speed.
                const int atX = Rand(1024) - 512;
                // The new x is -512 to 511, further left than at Load, which leaves room for the
                // drift to the right. The new y is 277 to 576.
                s->SetReference(atX, 576 - Rand(300));
                // Only the board is hidden; CountDown sets full alpha again when the wait is over.
                Parts::BoardOps::SetAlpha(s->GetBoard(), 0);
                PlaceSpriteByMiddle(*s, PieceHalf);
                s->SetDelay(RestartDelay);
                // Back in the waiting state, the sparkle goes through CountDown again, which also
                // restarts its animation.
                s->SetState(SpriteWaiting);
            }
        }
    }
}

}  // namespace Effect
