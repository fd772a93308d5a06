/*
 * Keeps the screen capture a transition starts from, puts pictures on the top layer and takes them
 * off, and holds the table of makers by kind. Load remembers the current object manager, and Show
 * and Hide use that one even if another becomes current later.
 */
#include "effect/ExchangeEffect.h"

#include <array>

#include "drawing/TextureBoardManager.h"
#include "parts/ObjectManager.h"
#include "platform/geometry.h"

namespace Effect {

using platform::kScreenSize;

namespace {

// A function-local static is built on first use, so makers can be installed during another source
// file's static initialisation; kinds without one stay null.
std::array<ExchangeEffect::Maker, ExchangeEffect::KindCount>& Makers() {
    static std::array<ExchangeEffect::Maker, ExchangeEffect::KindCount> makers{};
    return makers;
}

bool ValidKind(ExchangeEffect::Kind kind) { return kind >= 0 && kind < ExchangeEffect::KindCount; }

}  // namespace

TransitionImage::TransitionImage(Drawing::TextureBoard* newBoard, std::uint8_t alpha, const std::string& objectName) {
    SetName(objectName);
    SetBoard(newBoard);
    SetAlpha(alpha);
    AddFrame(0, 0, kScreenSize.width, kScreenSize.height, 0);
}

ExchangeEffect::~ExchangeEffect() { ExchangeEffect::Unload(); }

std::unique_ptr<ExchangeEffect> ExchangeEffect::Make(Kind kind, const std::string& colour) {
    if (!ValidKind(kind)) return nullptr;
    Maker maker = Makers()[kind];
    return maker ? maker(colour) : nullptr;
}

ExchangeEffect::Maker ExchangeEffect::SetMaker(Kind kind, Maker maker) {
    if (!ValidKind(kind)) return nullptr;
    Maker previous = Makers()[kind];
    Makers()[kind] = maker;
    return previous;
}

void ExchangeEffect::Load() {
    // Must run before host_ changes, so that an earlier capture is taken off the manager it was
    // loaded with.
    ExchangeEffect::Unload();
    host_ = Parts::ObjectManager::GetCurrent();
    auto* boards = Drawing::TextureBoardManager::GetInstance();
    Drawing::TextureBoard* capture = boards ? boards->CreateCaptureBoard() : nullptr;
    capturedImage = std::make_unique<TransitionImage>(capture, 255, "BackBufferBoard");
    capturedBoard = capturedImage->GetBoard();
}

void ExchangeEffect::Unload() {
    Discard(capturedImage);
    capturedBoard = nullptr;
}

void ExchangeEffect::Show(Parts::BoardImages* image) {
    if (image && host_) host_->Show(TopLayer, *image);
}

void ExchangeEffect::Hide(Parts::BoardImages* image) {
    if (image && host_) host_->RemoveObject(image, TopLayer);
}

}  // namespace Effect
