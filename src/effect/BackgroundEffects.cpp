#include "effect/BackgroundEffects.h"

#include <algorithm>
#include <vector>

#include "drawing/TextureBoard.h"
#include "effect/EffectManager.h"
#include "parts/BoardImages.h"
#include "parts/Boards.h"
#include "parts/ObjectManager.h"

namespace Effect {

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
    Parts::BoardImages* image = FirstImage(*objects, position);
    // An image without its picture would never reach its end alpha: there is nothing to fade.
    if (!image || !image->GetBoard()) return;
    target_ = Parts::ObjectRef::Of(image);
    if (argument == "in") {
        image->SetAlpha(0);
        image->fadeMode = Parts::BoardImages::FadingIn;
    } else {
        image->SetAlpha(255);
        image->fadeMode = Parts::BoardImages::FadingOut;
    }
    image->fadeStep = FadeStep;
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
    if (!image || !image->GetBoard() || image->fadeMode == Parts::BoardImages::NoFade) {
        target_.Reset();
        return true;
    }
    return false;
}

void GaussEffect::Update() {
    if (position.empty()) return;
    Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent();
    if (!objects) return;
    Parts::BoardImages* image = FirstImage(*objects, position);
    if (!image) return;
    Control::Boards::WriteTexels(image->GetBoard(), [](std::uint8_t* bits, int width, int height, int pitch) {
        Blur(bits, std::min(width, MaxWidth), std::min(height, MaxHeight), pitch);
    });
}

void GaussEffect::Blur(std::uint8_t* texels, int width, int height, int pitch) {
    if (!texels || width <= 0 || height <= 0) return;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    const auto rowBytes = static_cast<std::size_t>(pitch);
    constexpr auto r = static_cast<std::size_t>(Radius);
    // The box is separable: the sums of each row's 5-pixel runs first (taken from the unblurred
    // texels), then the sums of 5 of those down each column. Only pixels inside the area count,
    // so the divisor is the number of columns times the number of rows the window covers there.
    std::vector<std::uint16_t> rowSums(w * h * 3);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* row = texels + y * rowBytes;
        std::uint16_t* out = &rowSums[y * w * 3];
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t from = x >= r ? x - r : 0;
            const std::size_t to = std::min(x + r, w - 1);
            unsigned sum[3] = {0, 0, 0};
            for (std::size_t i = from; i <= to; ++i) {
                for (int c = 0; c < 3; ++c) sum[c] += row[i * 4 + static_cast<std::size_t>(c)];
            }
            for (int c = 0; c < 3; ++c) out[x * 3 + static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(sum[c]);
        }
    }
    for (std::size_t y = 0; y < h; ++y) {
        const std::size_t from = y >= r ? y - r : 0;
        const std::size_t to = std::min(y + r, h - 1);
        const std::size_t rows = to - from + 1;
        std::uint8_t* row = texels + y * rowBytes;
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t columns = std::min(x + r, w - 1) - (x >= r ? x - r : 0) + 1;
            const std::size_t count = rows * columns;
            for (int c = 0; c < 3; ++c) {
                std::size_t sum = 0;
                for (std::size_t i = from; i <= to; ++i) sum += rowSums[(i * w + x) * 3 + static_cast<std::size_t>(c)];
                row[x * 4 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(std::min<std::size_t>(sum / count, 255));
            }
        }
    }
}

}  // namespace Effect
