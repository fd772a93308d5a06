// The prompt the "asksave" command opens in front of the scenario screen: a black screen that,
// once the scenario screen's picture has faded from it, asks whether to save.
//
// Yes writes the fixed save picture as the pending thumbnail (a capture would show the black
// screen) and opens the save screen over the scenario screen; no goes straight back. Either way
// the prompt is deleted in the frame of the answer, and the script goes on once the scenario
// screen is current again.
#pragma once

#include <cstdint>
#include <string>

#include "control/MessageBoxDialog.h"
#include "drawing/BoardHandle.h"
#include "scenes/Scene.h"

namespace Drawing {
class TextureBoard;
}

namespace Scenes {

class AskSaveScene : public Scene, public Parts::MessageBoxDialog::IMessageBoxListener {
public:
    static constexpr const char* Question = "保存しますか？";
    static constexpr const char* QuestionId = "MessageBox";
    // Under the texture folder.
    static constexpr const char* ThumbnailPicture = "Saveload\\thumbnail.png";
    // The question is asked once the update count is past this: in the 32nd update, about half a
    // second after the switch.
    static constexpr int QuestionDelay = 30;

    explicit AskSaveScene(SceneManager* manager) : Scene(manager) {}
    ~AskSaveScene() override;

    // The opaque black board over the whole screen.
    void Load() override;
    void Unload() override;
    // Asks once the delay has passed, then the objects and the previous picture's fade; 1.
    int Update() override;
    // The black board, then every layer (the fading picture over it).
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    // Yes and no to the question; other ids are not the prompt's. The prompt is deleted before
    // this returns, except after a yes whose picture could not be written, when it stays and
    // asks again.
    void OnMessageBoxResult(const std::string& id, int result) override;

    // Writes the fixed picture as the pending thumbnail ("thumbnail.hle" in the user folder),
    // empty when the archives lack it. False when the file could not be written.
    static bool WriteFixedThumbnail();

    // What the screen holds, read-only (tests look inside through these).
    std::int32_t GetCounter() const { return counter; }

private:
    std::int32_t counter = 0;
    Drawing::BoardHandle blackBoard;
};

}  // namespace Scenes
