// Three effects that send animated sprites and small pictures upward, each waiting a moment of its
// own before it starts:
//
// - LoveUpEffect ("好感度上昇", kind 1): over the standing picture its position names, 40 sparkles
//   rise and six small icons of the character named by the argument appear one after another,
//   grow, turn and fade; the affection sound plays once. It ends when the last icon has faded
//   (sparkles still rising go with it).
// - TovanDeadEffect ("トヴァン死亡", kind 0, on layer 16): from the standing picture its position
//   names, 40 black stars and 20 feathers rise; it ends when the last feather has left the top.
// - VirusFlyEffect ("ウイルス噴射", kind 1, kept in saves): 20 sparkles drift up and to the right
//   over the whole screen, each starting over lower down once it leaves the top; it never ends.
//
// Every sprite and picture here is 64 x 64 and is placed by its middle: its reference point
// (x, y) puts its board at (x - 32, y - 32), from the moment it is made. Draw shows the sprites
// in order, then the pictures. An empty position makes nothing (and the first two are finished
// at once). A missing animation gives sprites that never show; missing pictures show nothing but
// keep their timetable, so the effect still ends when it would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "effect/EffectSprites.h"
#include "effect/QuarnEffect.h"

namespace Effect {

// The sprite list and the picture list of the three, released and drawn alike.
class RisingSpritesEffect : public QuarnEffect {
public:
    // Sprite steps.
    enum SpriteState : std::int32_t { SpriteWaiting = 0, SpriteRising = 1, SpriteDrifting = 2, SpriteDone = 3 };
    // Picture steps.
    enum PictureState : std::int32_t { PictureWaiting = 0, PictureGrowing = 1, PictureFading = 2, PictureDone = 3 };

    // Sprites and pictures are 64 x 64, placed by their middle.
    static constexpr int PieceHalf = 32;
    static constexpr int PieceSize = 64;

    ~RisingSpritesEffect() override;

    // The sprites, then the pictures.
    void Unload() override;
    // Every sprite in list order, then every picture in list order.
    void Draw() override;

    const std::vector<std::unique_ptr<EffectSprite>>& GetSprites() const { return sprites_; }
    const std::vector<EffectImagePtr>& GetImages() const { return images_; }

protected:
    // True when every picture has reached PictureDone (also when there are none).
    bool AllPicturesDone() const;

    std::vector<std::unique_ptr<EffectSprite>> sprites_;
    std::vector<EffectImagePtr> images_;
};

class LoveUpEffect : public RisingSpritesEffect {
public:
    static constexpr int SparkleCount = 40;
    static constexpr int IconCount = 6;
    // Frames between one icon's start and the next's.
    static constexpr int IconInterval = 12;
    static constexpr float SparkleScale = 0.8f;
    static constexpr float IconStartScale = 0.1f;
    // The icons reach this alpha while they grow.
    static constexpr float IconAlpha = 200.0f;
    static const char* const SparkleAnimation;  // "LoveUp01"
    static const char* const DefaultCharacter;  // "ザルファ"

    // The characters' icons, searched in order by exact name.
    struct IconRow {
        const char* name;
        const char* picture;
    };
    static const IconRow Icons[9];
    // The icon picture of a character: the first icon for an empty or unknown name.
    static std::string IconOf(const std::string& character);
    // Its full path under the texture folder.
    static std::string IconPath(const std::string& character);
    // The sound played once as the effect starts, on the sound-effect channel.
    static const std::string& Sound();

    void Load() override;
    void Update() override;
    // When the six icons have faded out (at once when nothing was made).
    bool IsFinished() override { return AllPicturesDone(); }
};

class TovanDeadEffect : public RisingSpritesEffect {
public:
    static constexpr int StarCount = 40;
    static constexpr int FeatherCount = 20;
    // Frames between one feather's start and the next's.
    static constexpr int FeatherInterval = 4;
    static constexpr float FeatherAlpha = 180.0f;
    static constexpr float PieceScale = 0.8f;
    static const char* const StarAnimation;  // "hoshi_black01"
    // The feather picture, full path under the texture folder.
    static std::string FeatherPath();

    TovanDeadEffect() { SetKind(LayerKind); }

    void Load() override;
    void Update() override;
    // When the twenty feathers have left the top (at once when nothing was made).
    bool IsFinished() override { return AllPicturesDone(); }
};

class VirusFlyEffect : public RisingSpritesEffect {
public:
    static constexpr int SparkleCount = 20;
    // Frames a sparkle that left the top waits before it shows again.
    static constexpr int RestartDelay = 60;
    // The two animations, picked as rand() mod 3: 0 and 1 the first, 2 the second.
    static const char* const Animations[3];  // "LoveUp02", "LoveUp02", "LoveUp01"

    void Load() override;
    void Update() override;
    bool IsFinished() override { return false; }
};

}  // namespace Effect
