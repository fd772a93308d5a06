#include "effect/BackgroundEffects.h"

#include <algorithm>
#include <vector>

#include "drawing/TextureBoard.h"
#include "effect/EffectManager.h"
#include "parts/BoardImages.h"
#include "parts/Boards.h"
#include "parts/ObjectManager.h"
#include "platform/geometry.h"

namespace Effect {

using platform::kScreenSize;

namespace {

// The first image of the named layer that is not an effect's own picture (a transition's
// pictures are images too, on the top layer an empty position names).
Parts::BoardImages* FirstImage(const Parts::ObjectManager& objects, const std::string& layerName) {
    std::vector<Parts::Object*> snapshot;
    objects.CopyLayer(Parts::ObjectManager::GetLayerIndex(layerName), snapshot);
    for (Parts::Object* o : snapshot) {
        auto* image = dynamic_cast<Parts::BoardImages*>(o);
        if (image && !image->IsEffect()) return image;
    }
    return nullptr;
}

// The objects of the registered scenario screen, else the current ones.
Parts::ObjectManager* ScenarioObjects() {
    if (EffectManager* effects = EffectManager::GetInstance()) {
        if (IScenarioScene* scene = effects->GetScenarioScene()) {
            if (Parts::ObjectManager* objects = scene->GetEffectObjects()) return objects;
        }
    }
    return Parts::ObjectManager::GetCurrent();
}

}  // namespace

void BackgroundFadeEffect::Load() {
    target_.Reset();
    Parts::ObjectManager* objects = ScenarioObjects();
    if (!objects) return;
    Parts::BoardImages* image = FirstImage(*objects, GetPosition());
    // An image without its picture would never reach its end alpha: there is nothing to fade.
    if (!image || !image->GetBoard()) return;
    target_ = Parts::ObjectRef::Of(image);
    if (GetArgument() == "in") {
        image->SetAlpha(0);
        image->SetFade(Parts::BoardImages::FadingIn, FadeStep);
    } else {
        image->SetAlpha(255);
        image->SetFade(Parts::BoardImages::FadingOut, FadeStep);
    }
}

Parts::BoardImages* BackgroundFadeEffect::Resolve() const {
    if (!target_) return nullptr;
    Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent();
    return objects ? objects->ResolveAs<Parts::BoardImages>(target_) : nullptr;
}

void BackgroundFadeEffect::Update() {
    if (target_ && !Resolve()) target_.Reset();
}

bool BackgroundFadeEffect::IsFinished() {
    Parts::BoardImages* image = Resolve();
    // A picture taken away during the fade leaves an alpha that can no longer move.
    if (!image || !image->GetBoard() || image->GetFadeMode() == Parts::BoardImages::NoFade) {
        target_.Reset();
        return true;
    }
    return false;
}

void GaussEffect::Update() {
    if (GetPosition().empty()) return;
    Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent();
    if (!objects) return;
    Parts::BoardImages* image = FirstImage(*objects, GetPosition());
    if (!image) return;
    Control::Boards::WriteTexels(image->GetBoard(), [](std::uint8_t* bits, int width, int height, int pitch) {
        Blur(bits, std::min(width, kScreenSize.width), std::min(height, kScreenSize.height), pitch);
    });
}

void GaussEffect::Blur(std::uint8_t* texels, int width, int height, int pitch) {
    if (!texels || width <= 0 || height <= 0) return;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    const auto rowBytes = static_cast<std::size_t>(pitch);
    constexpr auto r = static_cast<std::size_t>(Radius);
    // The box is separable, and its sums slide: each row's sums of 5-pixel runs first, all taken
    // from the unblurred texels, then running sums of 5 of those down each column. Only pixels
    // inside the area count, so the divisor is the number of columns times the number of rows
    // the window covers there.
    std::vector<std::uint16_t> rowSums(w * h * 3);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* row = texels + y * rowBytes;
        std::uint16_t* out = &rowSums[y * w * 3];
        unsigned sum[3] = {0, 0, 0};
        for (std::size_t i = 0; i <= std::min(r, w - 1); ++i)
            for (std::size_t c = 0; c < 3; ++c) sum[c] += row[i * 4 + c];
        for (std::size_t x = 0; x < w; ++x) {
            for (std::size_t c = 0; c < 3; ++c) out[x * 3 + c] = static_cast<std::uint16_t>(sum[c]);
            if (x + r + 1 < w)
                for (std::size_t c = 0; c < 3; ++c) sum[c] += row[(x + r + 1) * 4 + c];
            if (x >= r)
                for (std::size_t c = 0; c < 3; ++c) sum[c] -= row[(x - r) * 4 + c];
        }
    }
    std::vector<std::size_t> columns(w);
    for (std::size_t x = 0; x < w; ++x) columns[x] = std::min(x + r, w - 1) - (x >= r ? x - r : 0) + 1;
    std::vector<std::uint32_t> sums(w * 3, 0);
    for (std::size_t i = 0; i <= std::min(r, h - 1); ++i)
        for (std::size_t k = 0; k < w * 3; ++k) sums[k] += rowSums[i * w * 3 + k];
    for (std::size_t y = 0; y < h; ++y) {
        const std::size_t rows = std::min(y + r, h - 1) - (y >= r ? y - r : 0) + 1;
        std::uint8_t* row = texels + y * rowBytes;
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t count = rows * columns[x];
            for (std::size_t c = 0; c < 3; ++c)
                row[x * 4 + c] = static_cast<std::uint8_t>(std::min<std::size_t>(sums[x * 3 + c] / count, 255));
        }
        if (y + r + 1 < h)
            for (std::size_t k = 0; k < w * 3; ++k) sums[k] += rowSums[(y + r + 1) * w * 3 + k];
        if (y >= r)
            for (std::size_t k = 0; k < w * 3; ++k) sums[k] -= rowSums[(y - r) * w * 3 + k];
    }
}

}  // namespace Effect
