// Base of the screen transitions: a screen object that covers the change of picture in one or
// two halves. The scenario screen holds the running one and deletes it once it is finished.
//
// The script starts a transition by its kind and later tells it to end; what "end" means is the
// transition's own (uncover the new picture, fade the black away, or just stop), so the command
// knows only this base. The transition classes register one maker for every kind.
//
// A transition draws nothing itself: Load puts full-screen pictures on the top layer (19) of the
// current object manager and Update changes their alpha or texels. Every transition starts from a
// capture of the picture on screen at Load. The pictures stay the transition's own (unique_ptr
// members) while they are shown on the layer, which holds them without owning them (they answer
// IsEffect as well, so a save leaves them out); Unload takes them off the manager they were put on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "parts/BoardImages.h"
#include "parts/Object.h"

namespace Drawing {
class TextureBoard;
}
namespace Parts {
class ObjectManager;
}

namespace Effect {

// A full-screen picture of a transition: 1024 x 576 at (0, 0), one held frame.
class TransitionImage : public Parts::BoardImages {
public:
    // Shows the board (taken over; null leaves the image without one) at the alpha.
    TransitionImage(Drawing::TextureBoard* board, std::uint8_t alpha, const std::string& objectName);
    bool IsEffect() const override { return true; }
};

class ExchangeEffect : public Parts::Object {
public:
    enum State : std::int32_t { Running = 0, Settled = 1, SecondHalf = 2 };

    // The transitions the script names, in the order of its keyword pairs.
    enum Kind : std::int32_t {
        ScreenExchange = 0,  // the mask covers the screen, then uncovers the new picture
        FadeOut = 1,         // the picture darkens slowly, then the black fades away
        LeftFadeOut = 2,     // a wipe to black from the left, then a wipe back
        ColorFadeOut = 3,    // the picture fades to a colour; ending shows the picture at once
        ColorFadeIn = 4,     // a board of a colour fades away
        KindCount = 5,
        NoKind = -1,
    };

    static constexpr int TopLayer = 19;

    ExchangeEffect() = default;
    // Runs this base's Unload: the capture goes (each class's destructor runs its own Unload
    // first).
    ~ExchangeEffect() override;

    // Captures the picture on screen into the captured board and image (named "BackBufferBoard",
    // opaque) without placing it; the object manager current now becomes the one every picture
    // of the transition is put on. A capture that cannot be made leaves the image without a board.
    void Load() override;
    // Takes the captured image off the top layer, unloads and deletes it and forgets both
    // pointers; a second call does nothing.
    void Unload() override;

    // 0 running, 1 settled (the half that was started has finished), 2 second half running.
    std::int32_t GetState() const { return state; }
    // The capture of the screen taken at Load (the transition keeps both).
    Drawing::TextureBoard* GetCapturedBoard() const { return capturedBoard; }
    TransitionImage* GetCapturedImage() const { return capturedImage.get(); }
    virtual bool IsFinished() { return false; }

    // Which transition this is; NoKind for one the script cannot name.
    virtual Kind GetKind() const { return NoKind; }
    // After Load: starts the first half (the mask transition takes its mask here; the others
    // start running from Load).
    virtual void StartFirstHalf() {}
    // The script's end keyword for this kind: the second half starts, or the transition is
    // marked finished. Returns what the script then waits for: true when it waits until the
    // transition settles (or is gone), false when it goes on at once.
    virtual bool RequestEnd() { return false; }

    // A new transition of the kind (colour: the script's argument, hexadecimal RRGGBB, for the
    // colour fades), not loaded; null while that kind is not built.
    using Maker = std::unique_ptr<ExchangeEffect> (*)(const std::string& colour);
    static std::unique_ptr<ExchangeEffect> Make(Kind kind, const std::string& colour);
    // Installs the maker of a kind; null takes it away. Returns the one it replaced.
    static Maker SetMaker(Kind kind, Maker maker);

protected:
    // Each transition moves its own state through its halves.
    std::int32_t state = Running;
    // The capture of the screen taken at Load (the captured image's board) and its image.
    Drawing::TextureBoard* capturedBoard = nullptr;
    std::unique_ptr<TransitionImage> capturedImage;

    // Puts the image on the top layer of the manager taken at Load; null does nothing.
    void Show(Parts::BoardImages* image);
    // Takes the image off that layer; null does nothing.
    void Hide(Parts::BoardImages* image);
    // Takes the image off the layer, unloads and deletes it.
    template <class Image>
    void Discard(std::unique_ptr<Image>& image) {
        if (!image) return;
        Hide(image.get());
        image->Unload();
        image.reset();
    }

private:
    Parts::ObjectManager* host_ = nullptr;
};

}  // namespace Effect
