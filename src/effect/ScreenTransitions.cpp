/*
 * Runs five screen transitions as small state machines stepped once per Update, each starting from
 * the captured picture that the base class Load makes. Load stacks the pictures in drawing order,
 * Update moves an alpha toward its end and settles the state, and the end request starts the
 * second half or finishes the effect. The mask and wipe transitions write alpha into texels under
 * a lock, while the plain fades set one alpha for a whole picture. Timing is kept in members
 * rather than read from boards, so states still advance where no device texture exists. The makers
 * at the end connect each kind to its class.
 */
#include "effect/ScreenTransitions.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "drawing/Texture.h"
#include "drawing/TextureBoard.h"
#include "parts/BoardOps.h"
#include "parts/Resources.h"
#include "platform/geometry.h"
#include "platform/gfx.h"

namespace Effect {

using platform::kScreenSize;

namespace {

// Relative and ending in a separator, so it can stand directly between the texture folder and a
// file name.
constexpr const char* kFolder = "Effect\\画面転換\\";

// The device texture of a board; null without one.
platform::gfx::Texture* DeviceTexture(const Drawing::TextureBoard* board) {
    if (!board || !board->texture) return nullptr;
    // A borrowed pointer: the board's texture object keeps ownership, so do not hold it past the
    // board's life.
    return board->texture->texture.get();
}

// The part of a texture a pass over the screen's 1024 x 576 texels may touch.
int ClampedWidth(const platform::gfx::Texture& texture) {
    return std::min(kScreenSize.width, texture.Width());
}
int ClampedHeight(const platform::gfx::Texture& texture) {
    return std::min(kScreenSize.height, texture.Height());
}

// Byte offsets of a texel's green and alpha (texels are blue, green, red, alpha).
constexpr int kGreen = 1;
constexpr int kAlpha = 3;

// Rows are pitch bytes apart, which may be more than width * 4. With pitch 4352, column 2 of row 1
// lies at byte 4360. Nothing is checked here, so callers keep column and row inside the clamped
// size.
std::uint8_t* TexelAt(std::uint8_t* texels, int pitch, int column, int row) {
    return texels + static_cast<std::size_t>(row) * static_cast<std::size_t>(pitch) +
           static_cast<std::size_t>(column) * 4;
}

// Clamps before narrowing: -5 becomes 0, where a bare cast would give 251.
std::uint8_t ClampAlpha(std::int32_t alpha) { return static_cast<std::uint8_t>(std::clamp(alpha, 0, 255)); }

}  // namespace

// ---- ScreenExchangeEffect ------------------------------------------------------------------

ScreenExchangeEffect::~ScreenExchangeEffect() { ScreenExchangeEffect::Unload(); }

std::string ScreenExchangeEffect::CoverPath() { return Parts::Resources::TextureFolder() + kFolder + "screen.png"; }
std::string ScreenExchangeEffect::MaskPath() { return Parts::Resources::TextureFolder() + kFolder + "mask.png"; }

void ScreenExchangeEffect::Load() {
    // Comes before the base Load so that the captured picture hidden here is still the one this
    // effect showed.
    ScreenExchangeEffect::Unload();
    ExchangeEffect::Load();
    // Size 0 x 0: the frame gives the drawn size.
    coverImage = std::make_unique<TransitionImage>(Parts::BoardOps::Create(0, 0, CoverPath()), 255, std::string());
    alphaOffset_ = 0;
    // -1 can never be a real alpha, so it tells Update to measure the cover unless ApplyMask has
    // filled in both extremes first.
    lowestAlpha_ = highestAlpha_ = -1;
    // The cover above the captured picture.
    Show(capturedImage.get());
    Show(coverImage.get());
}

void ScreenExchangeEffect::Unload() {
    // The cover doubles as the loaded flag: without it, the captured picture is not touched
    // either.
    if (!coverImage) return;
    Hide(capturedImage.get());
    Discard(coverImage);
}

void ScreenExchangeEffect::StartExchange() {
    state = Running;
    ApplyMask(false);
}

void ScreenExchangeEffect::FinishExchange() {
    state = SecondHalf;
    ApplyMask(true);
}

// Starts a half by writing fresh alphas into the cover. It also collects their lowest and highest
// value, so Update can tell when the half is over without reading texels back.
void ScreenExchangeEffect::ApplyMask(bool inverted) {
    Drawing::TextureBoard* board = coverImage ? coverImage->GetBoard() : nullptr;
    platform::gfx::Texture* cover = DeviceTexture(board);
    if (!cover) return;
    // Without a device the mask cannot be loaded either: nothing changes but the steps taken
    // so far, which go into the texels.
    Drawing::Texture mask;
    const bool masked = mask.LoadFromArchive(MaskPath()) && mask.texture;
    // With no mask and no steps pending, the texels would come out unchanged. With steps pending
    // the pass still runs, to move them from the board's offset into the texels.
    if (!masked && alphaOffset_ == 0) return;
    const int coverWidth = ClampedWidth(*cover);
    const int coverHeight = ClampedHeight(*cover);
    // Without a mask both sizes are 0, which sends every texel to the branch that applies the
    // pending steps.
    const int width = masked ? std::min(coverWidth, mask.texture->Width()) : 0;
    const int height = masked ? std::min(coverHeight, mask.texture->Height()) : 0;
    platform::gfx::TexelLock coverLock(*cover);
    std::optional<platform::gfx::TexelLock> maskLock;
    if (masked) maskLock.emplace(*mask.texture);
    // Leaves before anything is written, so after a failed lock the offset and the extremes still
    // match the texels.
    if (!coverLock.Texels() || (maskLock && !maskLock->Texels())) return;
    // Starting from the opposite ends means a cover with no texels yields 255 and 0, and then
    // neither half has a step to take.
    std::int32_t lowest = 255;
    std::int32_t highest = 0;
    for (int row = 0; row < coverHeight; ++row) {
        for (int column = 0; column < coverWidth; ++column) {
            std::uint8_t& alpha = TexelAt(coverLock.Texels(), coverLock.Pitch(), column, row)[kAlpha];
            if (column < width && row < height) {
                const std::uint8_t green = TexelAt(maskLock->Texels(), maskLock->Pitch(), column, row)[kGreen];
                // A mask green of 200 gives alpha 200 in the first half, opaque after 6 steps of
                // 10, and 55 in the second half, gone after 6 steps. High green therefore leads in
                // both directions.
                alpha = inverted ? static_cast<std::uint8_t>(255 - green) : green;
            } else {
                // Beyond the mask the texels go on from where the steps so far took them.
                alpha = ClampAlpha(alpha + alphaOffset_);
            }
            lowest = std::min<std::int32_t>(lowest, alpha);
            highest = std::max<std::int32_t>(highest, alpha);
        }
    }
    lowestAlpha_ = lowest;
    highestAlpha_ = highest;
    // The steps are now in the texels or overwritten by the mask. Keeping either offset would
    // apply them a second time.
    alphaOffset_ = 0;
    board->alphaOffset = 0;
}

// Fallback for a cover whose alphas ApplyMask did not write. Both extremes leave -1 even without a
// texture, so the measurement is not repeated.
void ScreenExchangeEffect::MeasureCover() {
    lowestAlpha_ = 255;
    highestAlpha_ = 0;
    platform::gfx::Texture* cover = coverImage ? DeviceTexture(coverImage->GetBoard()) : nullptr;
    if (!cover) return;
    // One copy of the texels is read and then indexed with the texture's own pitch.
    const std::vector<std::uint8_t> texels = cover->ReadTexels();
    for (int row = 0; row < ClampedHeight(*cover); ++row) {
        for (int column = 0; column < ClampedWidth(*cover); ++column) {
            const std::int32_t alpha = texels[static_cast<std::size_t>(row) * static_cast<std::size_t>(cover->Pitch()) +
                                              static_cast<std::size_t>(column) * 4 + kAlpha];
            lowestAlpha_ = std::min(lowestAlpha_, alpha);
            highestAlpha_ = std::max(highestAlpha_, alpha);
        }
    }
}

void ScreenExchangeEffect::Update() {
    // A settled transition waits here until FinishExchange sets the state to SecondHalf.
    if (finished || state == Settled || !coverImage) return;
    Drawing::TextureBoard* board = coverImage->GetBoard();
    bool changed = false;
    // Without a device texture nothing can change, so the running half ends on this very call.
    if (DeviceTexture(board)) {
        if (lowestAlpha_ < 0) MeasureCover();
        // A pass over the texels would change one exactly when the lowest is still below 255
        // (first half) or the highest still above 0 (second half): every texel moves together.
        if (state == Running && lowestAlpha_ + alphaOffset_ < 255) {
            // From a lowest alpha of 0 the offset climbs to 260 in 26 steps. Overshooting 255 does
            // no harm because the sum is clamped when it is applied.
            alphaOffset_ += AlphaStep;
            changed = true;
        } else if (state == SecondHalf && highestAlpha_ + alphaOffset_ > 0) {
            alphaOffset_ -= AlphaStep;
            changed = true;
        }
        board->alphaOffset = alphaOffset_;
    }
    // A half ends on the first call that takes no step, one Update after its last step, so the
    // final alpha is set on the board before the state changes.
    if (changed) return;
    if (state == SecondHalf) {
        finished = 1;
        state = Settled;
    } else {
        // The cover hides the old picture by itself now.
        Hide(capturedImage.get());
        state = Settled;
    }
}

// ---- FadeOutExchangeEffect -----------------------------------------------------------------

FadeOutExchangeEffect::~FadeOutExchangeEffect() { FadeOutExchangeEffect::Unload(); }

void FadeOutExchangeEffect::Load() {
    FadeOutExchangeEffect::Unload();
    ExchangeEffect::Load();
    blackBoard = Parts::BoardOps::CreateColor(kScreenSize.width, kScreenSize.height);
    Parts::BoardOps::SetColour(blackBoard, 0x000000);
    blackImage = std::make_unique<TransitionImage>(blackBoard, 255, "FadeOutBlackBoard");
    // The counters restart together with the request flag, so a reloaded effect does not jump
    // straight into fading the black away.
    pictureAlpha_ = 255;
    blackAlpha_ = 255;
    fadeInRequested = 0;
    // The captured picture above the black.
    Show(blackImage.get());
    Show(capturedImage.get());
    state = Running;
}

void FadeOutExchangeEffect::Unload() {
    Discard(blackImage);
    blackBoard = nullptr;
}

void FadeOutExchangeEffect::FinishExchange() {
    // Requests made while the picture is still fading are dropped, not queued.
    if (state == Settled && blackImage) fadeInRequested = 1;
}

void FadeOutExchangeEffect::Update() {
    if (finished) return;
    // The flag stays set, so from the request on each Update takes this branch until finished
    // stops it.
    if (fadeInRequested) {
        state = SecondHalf;
        blackAlpha_ -= step;
        // Tests below 0, not at 0: from 255 in steps of 5 the 51st Update reaches 0 and the 52nd
        // finishes. The picture fade below counts the same way.
        if (blackAlpha_ < 0) {
            blackAlpha_ = 0;
            finished = 1;
            state = Settled;
        }
        if (blackImage) blackImage->SetAlpha(ClampAlpha(blackAlpha_));
        return;
    }
    // The picture is fully faded: hold the black until the end is requested.
    if (state == Settled) return;
    pictureAlpha_ -= step;
    if (pictureAlpha_ < 0) {
        pictureAlpha_ = 0;
        state = Settled;
    }
    if (capturedImage) capturedImage->SetAlpha(ClampAlpha(pictureAlpha_));
}

// ---- LeftFadeOutExchangeEffect -------------------------------------------------------------

LeftFadeOutExchangeEffect::~LeftFadeOutExchangeEffect() { LeftFadeOutExchangeEffect::Unload(); }

std::string LeftFadeOutExchangeEffect::DarkPath() {
    return Parts::Resources::TextureFolder() + kFolder + "黒演出.png";
}

// Alpha rises from 0 at a full edge behind the wipe to nearly opaque just behind it. At position
// 200, column 100 gives 0, column 150 gives 255 - 127 = 128 and column 199 gives 253. Column must
// be below position: one column ahead would compute 257 and wrap to 1.
std::uint8_t LeftFadeOutExchangeEffect::WipeAlpha(int wipePosition, int column) {
    const int behind = wipePosition - column;
    if (behind >= EdgeWidth) return 0;
    return static_cast<std::uint8_t>(255 - static_cast<int>(behind / 100.0 * 255.0));
}

void LeftFadeOutExchangeEffect::Load() {
    LeftFadeOutExchangeEffect::Unload();
    ExchangeEffect::Load();
    darkBoard = Parts::BoardOps::Create(kScreenSize.width, kScreenSize.height, DarkPath());
    // The board can be null when the picture cannot be made. The image is then left out and the
    // second half runs on position alone.
    if (darkBoard) darkImage = std::make_unique<TransitionImage>(darkBoard, 255, "LeftFadeOutBlackBoard");
    position = 0;
    // A new texture may reuse the old one's address, so forgetting it makes the first pass begin
    // at column 0.
    wipedTexture_ = nullptr;
    // The captured picture above the dark one.
    Show(darkImage.get());
    Show(capturedImage.get());
    state = Running;
}

void LeftFadeOutExchangeEffect::Unload() {
    Discard(darkImage);
    darkBoard = nullptr;
}

void LeftFadeOutExchangeEffect::Update() {
    if (done || state == Settled) return;
    // The first half wipes the capture, the second the dark picture that it uncovered.
    const Drawing::TextureBoard* target = state == Running ? capturedBoard : darkBoard;
    bool cleared = false;
    if (platform::gfx::Texture* texture = DeviceTexture(target)) {
        const int width = ClampedWidth(*texture);
        const int height = ClampedHeight(*texture);
        platform::gfx::TexelLock lock(*texture);
        // Returns before position advances, so the same frame of the wipe is tried again next
        // time.
        if (!lock.Texels()) return;
        // Position runs on past the right border, while the columns written stop at the texture's
        // width.
        const int wiped = std::min(position, width);
        // Columns a whole edge behind the last frame's wipe of this texture are 0 already and
        // stay 0: only the two edges' worth of columns change.
        const bool followsLast = wipedTexture_ == texture && wipedPosition_ == position - EdgeWidth;
        // At position 300 following 200, columns below 100 were already 0, so writing starts at
        // 100 and ends at 299. After a change of texture it starts at 0. The clamp covers narrow
        // textures: width 150 at position 400 gives 150 and an empty pass.
        const int first = followsLast ? std::clamp(position - 2 * EdgeWidth, 0, wiped) : 0;
        // Column alphas are the same in each row, so they are computed once. Indices stay in range
        // because wiped never exceeds the clamped width.
        std::uint8_t alphas[kScreenSize.width];
        for (int column = first; column < wiped; ++column) alphas[column] = WipeAlpha(position, column);
        // Row by row, as the texels lie.
        for (int row = 0; row < height; ++row) {
            std::uint8_t* texel = TexelAt(lock.Texels(), lock.Pitch(), first, row);
            for (int column = first; column < wiped; ++column, texel += 4) texel[kAlpha] = alphas[column];
        }
        wipedTexture_ = texture;
        wipedPosition_ = position;
        // The last column is the last to clear. For an opaque 1024-wide picture, column 1023 still
        // has alpha 59 at position 1100 and reaches 0 at 1200, the 13th Update.
        cleared = width > 0 && height > 0 && TexelAt(lock.Texels(), lock.Pitch(), width - 1, height - 1)[kAlpha] == 0;
    } else {
        // No picture to wipe: the same frames pass as over a full screen.
        cleared = position > kScreenSize.width - 1 && WipeAlpha(position, kScreenSize.width - 1) == 0;
    }
    position += EdgeWidth;
    if (!cleared) return;
    if (state == Running) {
        state = Settled;
        // Must follow the advance above, so that the wipe of the dark picture starts again from
        // the left border.
        position = 0;
    } else {
        done = 1;
        finished = 1;
        state = Settled;
    }
}

// ---- the colour fades ----------------------------------------------------------------------

ColorFadeExchangeEffect::ColorFadeExchangeEffect(std::uint8_t startAlpha, bool showCapture)
    : startAlpha_(startAlpha), showCapture_(showCapture), alpha_(startAlpha) {}

ColorFadeExchangeEffect::~ColorFadeExchangeEffect() { ColorFadeExchangeEffect::Unload(); }

// For example, "FF8000" gives 0xFF8000, "0x12" gives 0x000012 and "-1" gives 0xFFFFFF. Parsing
// stops quietly at the first character that is not a hexadecimal digit.
std::uint32_t ColorFadeExchangeEffect::ParseColour(const std::string& text) {
    // As "%x" reads it: blanks, a sign, "0x", then hexadecimal digits (wrapping at 32 bits).
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // The index moves past either sign, but only a minus is remembered.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The prefix is skipped only when a digit follows it. Otherwise the leading 0 is read as the
    // number and parsing stops at the x.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2])))
        i += 2;
    std::uint32_t value = 0;
    for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
        const char c = text[i];
        const int lower = std::tolower(static_cast<unsigned char>(c));
        // Only hexadecimal digits get here, and 0 to 9 sort before the letters, so one comparison
        // separates them.
        const std::uint32_t digit = static_cast<std::uint32_t>(c <= '9' ? c - '0' : lower - 'a' + 10);
        value = value * 16u + digit;
    }
    if (negative) value = 0u - value;
    // Drops whatever lies above the three colour bytes, including the high bits a negated value
    // sets.
    return value & 0xFFFFFFu;
}

// The colour text is parsed here, so SetColor has to come before Load; a later change has no
// effect until the next Load.
void ColorFadeExchangeEffect::LoadColour() {
    ColorFadeExchangeEffect::Unload();
    ExchangeEffect::Load();
    Drawing::TextureBoard* board = Parts::BoardOps::CreateColor(kScreenSize.width, kScreenSize.height);
    Parts::BoardOps::SetColour(board, ParseColour(colour));
    colourImage = std::make_unique<TransitionImage>(board, startAlpha_, std::string());
    alpha_ = startAlpha_;
    if (showCapture_) Show(capturedImage.get());
    Show(colourImage.get());
    state = Running;
}

void ColorFadeExchangeEffect::Unload() { Discard(colourImage); }

void ColorFadeExchangeEffect::Update() {
    if (state == Settled) return;
    // The start alpha also selects the direction: 0 climbs to 255, and 255 falls to 0.
    if (startAlpha_ == 0) {
        alpha_ += step;
        // Settles in the same call that reaches the end: 250 after 25 steps, then 260 is cut to
        // 255 on the 26th. The falling fade also takes 26. Settling leaves finished alone, so the
        // last alpha stays on show until FinishExchange.
        if (alpha_ >= 255) {
            alpha_ = 255;
            state = Settled;
        }
    } else {
        alpha_ -= step;
        if (alpha_ <= 0) {
            alpha_ = 0;
            state = Settled;
        }
    }
    if (colourImage) colourImage->SetAlpha(ClampAlpha(alpha_));
}

// ---- makers ----------------------------------------------------------------------------------

namespace {

// The text parameter is unused here; it is there because makers share one signature and the colour
// fades need it.
std::unique_ptr<ExchangeEffect> MakeScreenExchange(const std::string&) { return std::make_unique<ScreenExchangeEffect>(); }
std::unique_ptr<ExchangeEffect> MakeFadeOut(const std::string&) { return std::make_unique<FadeOutExchangeEffect>(); }
std::unique_ptr<ExchangeEffect> MakeLeftFadeOut(const std::string&) { return std::make_unique<LeftFadeOutExchangeEffect>(); }

// One instantiation per fade class. The colour is set before the effect is handed out, ready for
// Load to parse.
template <class Fade>
std::unique_ptr<ExchangeEffect> MakeColourFade(const std::string& colour) {
    auto fade = std::make_unique<Fade>();
    fade->SetColor(colour);
    return fade;
}

}  // namespace

// Only function pointers are registered, so no effect or picture is created here, and each call of
// a maker builds a new effect that its caller owns.
void InstallTransitionMakers() {
    ExchangeEffect::SetMaker(ExchangeEffect::ScreenExchange, &MakeScreenExchange);
    ExchangeEffect::SetMaker(ExchangeEffect::FadeOut, &MakeFadeOut);
    ExchangeEffect::SetMaker(ExchangeEffect::LeftFadeOut, &MakeLeftFadeOut);
    ExchangeEffect::SetMaker(ExchangeEffect::ColorFadeOut, &MakeColourFade<ColorFadeOutExchangeEffect>);
    ExchangeEffect::SetMaker(ExchangeEffect::ColorFadeIn, &MakeColourFade<ColorFadeInExchangeEffect>);
}

}  // namespace Effect
