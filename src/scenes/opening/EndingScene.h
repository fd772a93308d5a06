// The ending screen the "ending" command opens: one of nine ending movies full screen. Late in
// the movie the ending's still fades in over it; then the movie picture goes and a click prompt
// marks a spot of the still. A click on that spot bursts glitter and fades the still out, and the
// screen hands back to the scenario screen. A left click while the movie plays skips it: the
// picture darkens to black while the movie's sound falls silent, then the screen hands back.
//
// Times come from the movie's own position. A movie that ends before the still's time shows the
// still and the prompt at its end; one that cannot be opened shows nothing and waits for the
// skip. An ending number outside the table has nothing to show: the screen hands back at once.
#pragma once

#include <cstdint>

#include "drawing/BoardHandle.h"
#include "effect/ClickSystemEffect.h"
#include "effect/GlitterFlower.h"
#include "platform/geometry.h"
#include "platform/region.h"
#include "scenes/opening/MoviePlayback.h"
#include "scenes/Scene.h"

namespace Drawing {
class TextureBoard;
}
namespace Parts {
class BoardImages;
}

namespace Scenes {

class EndingScene : public Scene {
public:
    static constexpr int EndingCount = 9;
    enum State : std::int32_t { Movie = 0, Prompt = 1, Leaving = 2, Skipping = 3 };

    struct Ending {
        const char* movie;  // in the movie folder, without its extension
        const char* still;  // in the texture folder's "ED\"
    };
    static const Ending Endings[EndingCount];
    // The spot the player clicks, by the route character (ending number mod 3).
    static const platform::Rect ClickRegions[3];

    // Movie times (ms) at which the still starts to fade in and the prompt comes.
    static constexpr int StillTimeMs = 250000;
    static constexpr int PromptTimeMs = 255000;
    static constexpr int StillFadeIn = 10;
    static constexpr int StillFadeOut = 2;
    // Below this alpha of the fading still the glitter stops emitting.
    static constexpr int GlitterStopAlpha = 150;
    static constexpr int CoverStep = 2;
    // Hundredths of a decibel per frame while skipping.
    static constexpr int VolumeStep = 500;
    static constexpr int StillLayer = 18;
    static constexpr const char* StillFolder = "ED\\";

    EndingScene(SceneManager* manager, std::int32_t number) : Scene(manager), number_(number) {}
    ~EndingScene() override;

    void Load() override;
    // Closes the movie and deletes the boards, the prompt's, the glitter and every layer; a
    // second call does nothing.
    void Unload() override;
    // 1, or 0 in the frame it hands back.
    int Update() override;
    // The movie under its lock, the layers, then the prompt (state 1), the glitter (state 2) or
    // the black cover (state 3).
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    std::int32_t GetNumber() const { return number_; }
    // Null outside the table.
    const Ending* GetEnding() const { return ending_; }
    int GetState() const { return state_; }
    // The middle of the click region of the ending's route character.
    platform::Point PromptCentre() const;
    const platform::Rect& ClickRegion() const;

    Parts::BoardImages* GetStill() const { return still_; }
    Drawing::TextureBoard* GetCover() const { return cover_.get(); }
    int GetCoverAlpha() const { return coverAlpha_; }
    MoviePlayback& GetPlayback() { return playback_; }
    Effect::ClickSystemEffect& GetPrompt() { return prompt_; }
    Effect::GlitterFlower& GetGlitter() { return glitter_; }
    // The movie position the last Update read (ms).
    int GetPositionMs() const { return positionMs_; }

private:
    void UpdateMovie();
    void UpdatePrompt();
    // True once the screen has handed back.
    bool UpdateLeaving();
    bool UpdateSkipping();
    void MakeStill();
    void ShowPrompt();
    void HandBack();

    std::int32_t number_;
    std::int32_t state_ = Movie;
    const Ending* ending_ = nullptr;
    bool loaded_ = false;
    int positionMs_ = 0;
    MoviePlayback playback_;
    Parts::BoardImages* still_ = nullptr;
    Effect::ClickSystemEffect prompt_;
    bool promptLoaded_ = false;
    Effect::GlitterFlower glitter_;
    Drawing::BoardHandle cover_;
    // Kept here and given to the board, so the skip keeps its timing also without the board.
    int coverAlpha_ = 0;
};

}  // namespace Scenes
