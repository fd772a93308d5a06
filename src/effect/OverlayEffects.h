// The lasting overlays: pictures laid over the scenario screen for as long as the story wants
// them. Speed lines, a recollection frame, a monitor screen, a virus-infected recollection,
// drifting black fog, drifting sand, running lines and a spinning halo.
//
// None of them ends by itself (IsFinished stays false): each runs until the effect manager clears
// the effects. All but the halo stand on a layer of the scenario screen (kind 0) and are kept in
// saves, so a loaded game shows them again from their start; the halo is drawn by the manager
// above the scene (kind 1) and is not saved. The fog, sand and running lines stand on layer 2,
// under the standing pictures; the others on the effects' default layer 16.
//
// Each picture is one EffectImage (effect/EffectSprites.h): its board, place, speed, alpha and a
// counter. A picture missing from the archives gives a record without a board: the effect still
// runs its schedule, draws nothing for it and never touches the missing board.
//
// Random numbers come from Utility::Random in the order the comments give; a seeded generator
// gives the same effect every time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "effect/EffectSprites.h"
#include "effect/QuarnEffect.h"

namespace Effect {

// Speed lines: three full-screen pictures take turns, four frames each, at alpha 192.
class CenterLineEffect : public QuarnEffect {
public:
    static constexpr const char* Files[3] = {"集中線\\speed01.png", "集中線\\speed02.png", "集中線\\speed03.png"};
    static constexpr int FramesEach = 4;
    static constexpr int ShownAlpha = 192;

    CenterLineEffect() { SetKind(LayerKind); }
    ~CenterLineEffect() override { Unload(); }

    // Three 512 x 288 boards at (256, 144), scale 2.0 (the whole screen), alpha 0.
    void Load() override;
    void Unload() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }

    // Picture i (0 to 2), under the texture folder.
    static std::string PicturePath(int i);
    const std::array<EffectImagePtr, 3>& GetLines() const { return lines_; }
    // Frames of the turn, 0 to 11: picture counter / 4 shows in the next update.
    int GetCounter() const { return counter_; }

private:
    std::array<EffectImagePtr, 3> lines_{};
    std::int32_t counter_ = 0;
};

// A recollection: a dim base picture with a frame over it that brightens and then breathes
// between 255 and 64. In the dream ("夢" as the argument) only the frame shows.
class MemoryEffect : public QuarnEffect {
public:
    static constexpr const char* BaseFile = "回想\\Kaisou_base.png";
    static constexpr const char* FrameFile = "回想\\Kaisou_waku.png";
    static constexpr const char* DreamArgument = "夢";
    enum Direction : std::int32_t { Rising = 0, Falling = 1 };
    static constexpr int StartAlpha = 128;
    static constexpr int BrightestAlpha = 255;
    static constexpr int DimmestAlpha = 64;

    MemoryEffect() { SetKind(LayerKind); }
    ~MemoryEffect() override { Unload(); }

    // Base: 512 x 288 at (256, 144), scale 8.0, alpha 128 (0 in the dream). Frame: 512 x 288 at
    // (256, 144), scale 2.0, alpha 128, rising.
    void Load() override;
    void Unload() override;
    // The frame's alpha moves by one toward the end it is heading for, and turns there.
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }

    static std::string BasePath();
    static std::string FramePath();
    const EffectImage* GetBase() const { return base_.get(); }
    const EffectImage* GetFrame() const { return frame_.get(); }
    bool IsDream() const { return dream_; }
    // The frame's alpha (also without a board) and where it is heading.
    int GetFrameAlpha() const { return frameAlpha_; }
    int GetDirection() const { return direction_; }

private:
    EffectImagePtr base_;
    EffectImagePtr frame_;
    bool dream_ = false;
    std::int32_t frameAlpha_ = StartAlpha;
    std::int32_t direction_ = Rising;
};

// A monitor screen: a grid of half-transparent tiles that jitter together by one pixel every 30
// to 59 frames, and a scan line that runs down the screen again and again.
class TVEffect : public QuarnEffect {
public:
    static constexpr const char* TileFile = "モニター\\monita_gamen.png";
    static constexpr const char* LineFile = "モニター\\monita_line1.png";
    static constexpr int Columns = 8;
    static constexpr int Rows = 5;
    static constexpr int TileSize = 256;
    static constexpr int LineWidth = 1024;
    static constexpr int LineHeight = 32;
    // The line starts above the screen and starts again there once it is past 606.
    static constexpr int LineStartY = -30;
    static constexpr int LineLastY = 606;
    static constexpr int Alpha = 128;
    // A tile waits max(r mod 60, 30) frames between two moves.
    static constexpr int WaitRange = 60;
    static constexpr int ShortestWait = 30;

    TVEffect() { SetKind(LayerKind); }
    ~TVEffect() override { Unload(); }

    // 40 tiles in rows of 8 from (0, 0), 256 apart, alpha 128, wait 0; the line at (0, -30).
    void Load() override;
    void Unload() override;
    // The line moves down one pixel. One random number r is drawn; every tile whose wait runs
    // out waits max(r mod 60, 30) again and moves one pixel: up from an even y, down from an odd.
    void Update() override;
    // The line, then the tiles.
    void Draw() override;
    bool IsFinished() override { return false; }

    static std::string TilePath();
    static std::string LinePath();
    const EffectImage* GetLine() const { return line_.get(); }
    // Row by row; each tile's counter is its wait.
    const std::vector<EffectImagePtr>& GetTiles() const { return tiles_; }

private:
    EffectImagePtr line_;
    std::vector<EffectImagePtr> tiles_;
};

// A virus-infected recollection: four large veils that fade in to 128 and breathe between 128
// and 64, and 30 sparkles that rise from the lower half of the screen, each appearing after its
// own wait and coming back from below after it has left the top.
class VirusMemoryEffect : public QuarnEffect {
public:
    static constexpr const char* VeilFile = "ウイルス\\virus_memory.png";
    // The sparkles' animations, one picked at random for each (all the same animation).
    static constexpr const char* Animations[3] = {"LoveUp02", "LoveUp02", "LoveUp02"};
    static constexpr int VeilCount = 4;
    static constexpr int VeilSize = 512;
    static constexpr int ParticleCount = 30;
    // Half the sparkle's 64 x 64 cell: its board's corner is this far up and left of its point.
    static constexpr int ParticleHalf = 32;
    // Frames a sparkle waits, unseen, after leaving the top of the screen.
    static constexpr int ReturnWait = 60;
    enum ParticleState : std::int32_t { Waiting = 0, Rising = 2 };
    enum VeilDirection : std::int32_t { Brightening = 0, Dimming = 1 };
    static constexpr float VeilBrightest = 128.0f;
    static constexpr float VeilDimmest = 64.0f;

    VirusMemoryEffect() { SetKind(LayerKind); }
    ~VirusMemoryEffect() override { Unload(); }

    // Veil b at ((b mod 2) x 512, (b div 2) x 512 - 256), alpha 0, brightening. Then for each
    // sparkle: its animation (rand() mod 3), speed up -(rand() mod 10) but at least 4, x =
    // rand() mod 1024, y = rand() mod 300 + 288, wait rand() mod 90; unseen and stopped.
    void Load() override;
    void Unload() override;
    void Update() override;
    // The sparkles, then the veils.
    void Draw() override;
    bool IsFinished() override { return false; }

    static std::string VeilPath();
    // Each sparkle's point is refX, refY; delay is its wait, state Waiting or Rising.
    const std::vector<std::unique_ptr<EffectSprite>>& GetParticles() const { return particles_; }
    std::vector<std::unique_ptr<EffectSprite>>& GetParticles() { return particles_; }
    // Each veil's state is its direction.
    const std::vector<EffectImagePtr>& GetVeils() const { return veils_; }

private:
    void UpdateParticle(EffectSprite& p);

    std::vector<std::unique_ptr<EffectSprite>> particles_;
    std::vector<EffectImagePtr> veils_;
};

// Ten wisps that drift right, two or three pixels a frame, and come back from the left once past
// the right edge. The black fog and the sand differ only in picture, size and rows.
class DriftEffect : public QuarnEffect {
public:
    static constexpr int WispCount = 10;
    static constexpr float Scale = 2.0f;
    // A wisp at this x or more is put back to WrapX.
    static constexpr int WrapAt = 1536;
    static constexpr int WrapX = -1024;

    ~DriftEffect() override { Unload(); }

    // Each wisp: speed rand() mod 2 + 1, x = rand() mod 2048 - 1024, its row's y; scale 2.0.
    void Load() override;
    void Unload() override;
    // x moves by trunc(speed) + 1, and wraps.
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }
    // Under the standing pictures ("エフェクト１").
    int GetLayer() override { return 2; }

    // Each wisp's vx is its speed.
    const std::vector<EffectImagePtr>& GetWisps() const { return wisps_; }
    std::vector<EffectImagePtr>& GetWisps() { return wisps_; }

protected:
    // The picture (under the effect pictures' folder); a width of 0 takes the picture's own size.
    // Wisp i stands on row y rows[i mod rowCount].
    DriftEffect(const char* file, int width, int height, const int* rows, int rowCount);

private:
    const char* file_;
    int width_;
    int height_;
    const int* rows_;
    int rowCount_;
    std::vector<EffectImagePtr> wisps_;
};

// Drifting black fog, at the picture's own size, on five rows from the top of the screen to its
// middle.
class FogEffect : public DriftEffect {
public:
    static constexpr const char* File = "黒い霧\\fog_s.png";
    static constexpr int RowY[5] = {-288, 0, 72, 144, 288};
    FogEffect();
    static std::string PicturePath();
};

// Drifting sand along the ground: 256 x 256 wisps, all at y 400.
class SandFogEffect : public DriftEffect {
public:
    static constexpr const char* File = "砂煙\\sand_s.png";
    static constexpr int Size = 256;
    static constexpr int RowY[1] = {400};
    SandFogEffect();
    static std::string PicturePath();
};

// Running lines: 30 streaks that race right at 45 pixels a frame and come back from the left.
// An effect without a position makes nothing and shows nothing.
class RunEffect : public QuarnEffect {
public:
    static constexpr const char* File = "疾走\\line32.png";
    static constexpr int LineCount = 30;
    static constexpr int Width = 256;
    static constexpr int Height = 32;
    static constexpr float Speed = 45.0f;
    static constexpr int Alpha = 200;
    // A line past this x is put back to WrapX.
    static constexpr int WrapAfter = 1024;
    static constexpr int WrapX = -256;
    enum LineState : std::int32_t { Waiting = 0, Running = 1 };

    RunEffect() { SetKind(LayerKind); }
    ~RunEffect() override { Unload(); }

    // Unless the position is empty, each line: one number drawn and dropped, x = rand() mod
    // 1024, y = rand() mod 512 + 32; scale 2.0, alpha 200, wait 0.
    void Load() override;
    void Unload() override;
    // A waiting line counts its wait down and runs once it is out, in the same frame.
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }
    // Under the standing pictures ("エフェクト１").
    int GetLayer() override { return 2; }

    static std::string PicturePath();
    // Each line's counter is its wait and its state Waiting or Running; the board's corner is
    // 128 left of and 16 above its point.
    const std::vector<EffectImagePtr>& GetLines() const { return lines_; }

private:
    std::vector<EffectImagePtr> lines_;
};

// A halo drawn over the whole scene by the effect manager: the picture turned one way, the same
// picture turned the other way, and that second one again at half size, spinning half a radian
// each frame.
class GokouEffect : public QuarnEffect {
public:
    static constexpr const char* File = "後光\\backlight01.png";
    static constexpr float Step = 0.5f;
    static constexpr float SmallScale = 0.5f;

    GokouEffect() { SetKind(ManagerKind); }
    ~GokouEffect() override { Unload(); }

    // Boards A and B at the picture's own size, opaque, at the effect's origin; angle 0.
    void Load() override;
    void Unload() override;
    // The angle grows by half a radian; both boards follow the effect's x and y.
    void Update() override;
    // A turned by +angle; B by -angle; B again by +angle at scale 0.5, its scale then back to 1.
    void Draw() override;
    bool IsFinished() override { return false; }

    static std::string PicturePath();
    const EffectImage* GetA() const { return a_.get(); }
    const EffectImage* GetB() const { return b_.get(); }
    float GetAngle() const { return angle_; }

private:
    EffectImagePtr a_;
    EffectImagePtr b_;
    float angle_ = 0.0f;
};

}  // namespace Effect
