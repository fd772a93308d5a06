// The demo game's archives hold the sparkle sheets and the click marker's images, each large
// enough for every frame the code cuts from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "effect/ClickSystemEffect.h"
#include "effect/GlitterFlower.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "parts/Resources.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "support/demo_game.h"

using Effect::GlitterFlower;

namespace {

std::optional<platform::image::Info> InfoOf(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!Parts::Resources::ReadResource(path, bytes)) return std::nullopt;
    return platform::image::GetInfo(bytes.data(), bytes.size());
}

class DemoEffects : public testsupport::DemoGameTest<> {};

}  // namespace

TEST_F(DemoEffects, EverySparkleFrameLiesInsideItsSheet) {
    for (int sheet = 0; sheet < GlitterFlower::SheetCount; ++sheet) {
        const std::optional<platform::image::Info> info = InfoOf(GlitterFlower::SheetPath(sheet));
        ASSERT_TRUE(info) << GlitterFlower::SheetPath(sheet);
        EXPECT_TRUE(info->hasAlpha) << sheet;
        for (int animation = 0; animation < GlitterFlower::AnimationCount(sheet); ++animation) {
            for (const platform::Cell& c : GlitterFlower::Frames(sheet, animation)) {
                EXPECT_LE(c.x + c.width, info->width) << sheet << "/" << animation;
                EXPECT_LE(c.y + c.height, info->height) << sheet << "/" << animation;
            }
        }
    }
}

TEST_F(DemoEffects, TheClickMarkersImagesAreThere) {
    const std::optional<platform::image::Info> ring = InfoOf(Effect::ClickSystemEffect::RingPath());
    const std::optional<platform::image::Info> caption = InfoOf(Effect::ClickSystemEffect::CaptionPath());
    ASSERT_TRUE(ring);
    ASSERT_TRUE(caption);
    // The ring is placed 128 up and left of the spot and the caption 64 in from the ring's side:
    // images of these sizes sit centred on the spot.
    EXPECT_EQ(ring->width, 2 * Effect::ClickSystemEffect::RingHalf);
    EXPECT_EQ(ring->height, 2 * Effect::ClickSystemEffect::RingHalf);
    EXPECT_EQ(caption->width, ring->width - 2 * Effect::ClickSystemEffect::CaptionOffsetX);
}
