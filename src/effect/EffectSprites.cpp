/*
 * Supplies the helpers with which effects build, move, fade and release their sprites and
 * pictures. MakeSprite puts a new sprite on a list the effect owns, and DrawSprites and
 * ReleaseSprites work through that list. An image record keeps its values as plain fields, which
 * reach the board through ApplyImage, so a changed field shows after the next call. A sprite's
 * alpha likewise waits for ApplySpriteAlpha, while its scale goes to the board at once.
 */
#include "effect/EffectSprites.h"

#include <cmath>

#include "drawing/TextureBoard.h"
#include "parts/BoardOps.h"
#include "parts/ObjectManager.h"
#include "parts/Resources.h"
#include "platform/geometry.h"
#include "platform/image.h"

namespace Effect {

using platform::kScreenSize;

namespace {

// The x at which the scenario stands characters on layers 3 to 13.
constexpr int kFirstStandingLayer = 3;
// Indexed by layer minus 3: layer 3 gives entry 0, x 0; layer 9 gives entry 6, x 512; layer 13
// gives the last entry, x 800.
constexpr int kStandingLayerX[] = {0, 1024, 224, 800, 340, 684, 512, 200, 400, 600, 800};
constexpr int kScreenMiddleX = 512;

std::uint8_t ClampAlpha(float alpha) {
    const float t = std::trunc(alpha);
    // The negated test also catches NaN, which a plain t <= 0 check would let through; converting
    // NaN to an integer is undefined.
    if (!(t > 0.0f)) return 0;
    if (t >= 255.0f) return 255;
    return static_cast<std::uint8_t>(t);
}

}  // namespace

std::uint8_t EffectAlpha(float alpha) { return ClampAlpha(alpha); }

void StartSprite(EffectSprite& sprite, int playMode) { sprite.Start(playMode, platform::clock::Now()); }

void StopSprite(EffectSprite& sprite) { sprite.Stop(); }

// The fraction is lost at each call and not carried over: from refX 10, a vx of 0.5 gives 10
// again, while -0.5 gives 9. A slow rightward drift therefore stands still at positive
// coordinates.
void EffectSprite::StepReference() {
    // Float to int drops the fraction toward zero.
    refX = static_cast<std::int32_t>(static_cast<float>(refX) + vx);
    refY = static_cast<std::int32_t>(static_cast<float>(refY) + vy);
}

void EffectSprite::SetScale(float value) {
    scale = value;
    if (board) board->scale = value;
}

void SetSpriteScale(EffectSprite& sprite, float scale) { sprite.SetScale(scale); }

void PlaceSpriteBoard(EffectSprite& sprite, int x, int y) { Parts::BoardOps::SetPosition(sprite.GetBoard(), x, y); }

// A scale of 0.25 gives 576 / 0.25 = 2304. The scale must not be 0.
float ScaledScreenBottom(float scale) { return static_cast<float>(kScreenSize.height) / scale; }

int StandingLayerX(int layer) {
    const int i = layer - kFirstStandingLayer;
    if (i < 0 || i >= static_cast<int>(std::size(kStandingLayerX))) return kScreenMiddleX;
    return kStandingLayerX[i];
}

int StandingLayerX(const std::string& position) {
    return StandingLayerX(Parts::ObjectManager::GetLayerIndex(position));
}

std::string EffectPicturePath(const std::string& folderAndFile) {
    return Parts::Resources::TextureFolder() + "Effect\\" + folderAndFile;
}

EffectSprite* MakeSprite(std::vector<std::unique_ptr<EffectSprite>>& sprites, const std::string& animation) {
    auto sprite = std::make_unique<EffectSprite>();
    sprite->Load();
    sprite->LoadAnimation(animation);
    sprites.push_back(std::move(sprite));
    // The pointer survives later growth of the list, because the vector moves the unique_ptrs and
    // not the sprites.
    return sprites.back().get();
}

void DrawSprites(const std::vector<std::unique_ptr<EffectSprite>>& sprites) {
    for (const auto& s : sprites) s->Draw();
}

void ReleaseSprites(std::vector<std::unique_ptr<EffectSprite>>& sprites) {
    for (const auto& s : sprites) s->Unload();
    sprites.clear();
}

void ApplySpriteAlpha(EffectSprite& sprite) {
    if (Drawing::TextureBoard* board = sprite.GetBoard())
        Parts::BoardOps::SetAlpha(board, ClampAlpha(sprite.GetAlpha()));
}

void EffectImageDeleter::operator()(EffectImage* image) const {
    if (!image) return;
    // The board pointer lives in the record, so the board goes back before the record is deleted.
    Parts::BoardOps::Destroy(image->board);
    std::default_delete<EffectImage>()(image);
}

EffectImagePtr NewImage(const EffectImage& init) {
    EffectImagePtr image(std::make_unique<EffectImage>(init).release());
    // init may carry a board; keeping the copied pointer would make two records refer to one
    // board.
    image->board = nullptr;
    return image;
}

EffectImagePtr MakeImage(const std::string& path, int width, int height, const EffectImage& init) {
    EffectImagePtr image = NewImage(init);
    image->board = Parts::BoardOps::Create(width, height, path);
    image->width = width;
    image->height = height;
    ApplyImage(*image);
    return image;
}

// width and height are written on success alone, so a failure leaves the caller's values as they
// were.
bool PictureSize(const std::string& path, int& width, int& height) {
    std::vector<std::uint8_t> bytes;
    if (!Parts::Resources::ReadResource(path, bytes) || bytes.empty()) return false;
    const auto info = platform::image::GetInfo(bytes.data(), bytes.size());
    if (!info || info->width <= 0 || info->height <= 0) return false;
    width = static_cast<int>(info->width);
    height = static_cast<int>(info->height);
    return true;
}

EffectImagePtr MakeImageAtOwnSize(const std::string& path, const EffectImage& init) {
    int width = 0;
    int height = 0;
    if (!PictureSize(path, width, height)) {
        EffectImagePtr image = NewImage(init);
        // The copied init may hold a size, which must not stand for a picture that was not read.
        image->width = image->height = 0;
        return image;
    }
    return MakeImage(path, width, height, init);
}

void ApplyImage(const EffectImage& image) {
    Drawing::TextureBoard* b = image.board;
    if (!b) return;
    b->x = image.x;
    b->y = image.y;
    b->scale = image.scale;
    b->rotationX = 0.0f;
    b->rotationY = 0.0f;
    b->rotationZ = image.rotation;
    Parts::BoardOps::SetAlpha(b, ClampAlpha(image.alpha));
}

void DrawImage(const EffectImage& image) {
    if (image.board) image.board->Draw(nullptr);
}

void ReleaseImage(EffectImagePtr& image) { image.reset(); }

void ReleaseImages(std::vector<EffectImagePtr>& images) { images.clear(); }

}  // namespace Effect
