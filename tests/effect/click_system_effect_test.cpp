// The click marker: the ring's growth and hold, the caption's pulse, and the close that ends
// both. The timing is the same with or without the images, so most of it is checked without a
// device; the boards' sizes, places and alphas are checked on the drawing path.
#include <gtest/gtest.h>

#include <vector>

#include "drawing/TextureBoard.h"
#include "effect/ClickSystemEffect.h"
#include "parts/ObjectsGlFixture.h"

using Effect::ClickSystemEffect;

namespace {

// Updates until the marker reports finished; the number of updates it took (-1 past the limit).
int UpdatesToFinish(ClickSystemEffect& marker, int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
        marker.Update();
        if (marker.IsFinished()) return i;
    }
    return -1;
}

}  // namespace

TEST(ClickSystemEffect, TheCaptionPulsesBetweenNoneAndThreeHundred) {
    ClickSystemEffect marker;
    marker.Load();  // no images here: no boards, the same timing
    EXPECT_EQ(marker.GetRingBoard(), nullptr);
    std::vector<float> values;
    for (int i = 0; i < 120; ++i) {
        marker.Update();
        values.push_back(marker.GetCaptionValue());
    }
    // 245 ... 5, 0 (25 updates), up to 300 and a second 300 (the bounce), down to 0 twice over.
    EXPECT_FLOAT_EQ(values[0], 245.0f);
    EXPECT_FLOAT_EQ(values[24], 5.0f);
    EXPECT_FLOAT_EQ(values[25], 0.0f);
    EXPECT_FLOAT_EQ(values[26], 10.0f);
    EXPECT_FLOAT_EQ(values[55], 300.0f);
    EXPECT_FLOAT_EQ(values[56], 300.0f);
    EXPECT_FLOAT_EQ(values[57], 290.0f);
    EXPECT_FLOAT_EQ(values[86], 0.0f);
    EXPECT_FLOAT_EQ(values[87], 0.0f);
    EXPECT_FLOAT_EQ(values[88], 10.0f);
    EXPECT_FALSE(marker.IsFinished());
}

TEST(ClickSystemEffect, TheRingGrowsHoldsAndStartsAgain) {
    ClickSystemEffect marker;
    marker.Load();
    std::vector<float> scales;
    for (int i = 0; i < 60; ++i) {
        marker.Update();
        scales.push_back(marker.GetRingScale());
    }
    EXPECT_FLOAT_EQ(scales[0], 1.15f);
    EXPECT_LT(scales[34], 2.5f);
    EXPECT_GE(scales[35], 2.5f);  // reaches full size in the 36th update
    for (int i = 36; i < 55; ++i) EXPECT_GT(scales[i], scales[i - 1]) << i;  // still growing, unseen
    EXPECT_FLOAT_EQ(scales[55], 1.0f);  // after 20 held updates it starts again
    EXPECT_FLOAT_EQ(scales[56], 1.15f);
    EXPECT_FALSE(marker.IsFinished());
}

TEST(ClickSystemEffect, ClosingFadesTheCaptionAndFinishesTheRingThenReportsFinished) {
    struct Case {
        const char* when;
        int updatesBeforeClose;
        int updatesToFinish;
    };
    // The later of the two parts ends it. Closed at once: the ring needs 36 updates, the caption 27
    // (255 down to -5, then done). Closed in the hold (s above 2.5) the ring is done at once and the
    // caption (at 140) takes 15; closed as the ring starts again the ring's 36 outlast the caption's
    // 31 from 300.
    for (Case c : {Case{"at once", 0, 36}, Case{"caption near 0", 24, 12}, Case{"in the hold", 40, 15},
                   Case{"ring starting again", 56, 36}}) {
        ClickSystemEffect marker;
        marker.Load();
        for (int i = 0; i < c.updatesBeforeClose; ++i) marker.Update();
        marker.Close();
        EXPECT_EQ(marker.GetMode(), ClickSystemEffect::Closing);
        EXPECT_FALSE(marker.IsFinished());
        EXPECT_EQ(UpdatesToFinish(marker), c.updatesToFinish) << c.when;
        EXPECT_FLOAT_EQ(marker.GetRingScale(), 2.5f) << c.when;
        EXPECT_LE(marker.GetCaptionValue(), 0.0f) << c.when;
        marker.Update();
        EXPECT_TRUE(marker.IsFinished()) << c.when;  // stays finished
    }
}

namespace {

class ClickMarkerDrawing : public objectstest::ObjectsGlTest {
protected:
    void SetUp() override {
        ObjectsGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        AddEntry("Texture\\Effect\\クリックシステム\\click02.png", Sheet(256, 256, {{0, 0, 256, 256, 0xFF2060FF}}));
        AddEntry("Texture\\Effect\\クリックシステム\\click03.png", Sheet(128, 32, {{0, 0, 128, 32, 0xFFFFD040}}));
    }
};

}  // namespace

TEST_F(ClickMarkerDrawing, BoardsAreTheImagesSizeAroundTheCentreWithTheirAlphas) {
    ClickSystemEffect marker;
    marker.SetCentre(500, 300);
    marker.Load();
    Drawing::TextureBoard* ring = marker.GetRingBoard();
    Drawing::TextureBoard* caption = marker.GetCaptionBoard();
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(ring->vertex->width, 256);
    EXPECT_EQ(caption->vertex->height, 32);
    EXPECT_EQ(ring->x, 372);
    EXPECT_EQ(ring->y, 172);
    EXPECT_EQ(caption->x, 436);
    EXPECT_EQ(caption->y, 284);
    EXPECT_EQ(ring->vertex->alpha, 255);
    EXPECT_EQ(caption->vertex->alpha, 255);

    marker.Update();
    EXPECT_EQ(ring->vertex->alpha, 140);  // 255 - 100 x 1.15
    EXPECT_FLOAT_EQ(ring->scale, 1.15f);
    EXPECT_EQ(caption->vertex->alpha, 245);
    for (int i = 1; i < 36; ++i) marker.Update();
    // Full size (in single precision a hair above 2.5): all but gone.
    EXPECT_GE(ring->vertex->alpha, 4);
    EXPECT_LE(ring->vertex->alpha, 5);
    for (int i = 36; i < 56; ++i) marker.Update();
    EXPECT_EQ(caption->vertex->alpha, 255);  // value 290 and more is shown fully
    EXPECT_EQ(ring->vertex->alpha, 0);
    EXPECT_FLOAT_EQ(ring->scale, 1.0f);

    // A close from a caption value above 255 shows it fully until the value falls below.
    marker.Close();
    marker.Update();
    EXPECT_EQ(caption->vertex->alpha, 255);
    while (!marker.IsFinished()) marker.Update();
    EXPECT_EQ(caption->vertex->alpha, 0);
    EXPECT_EQ(ring->vertex->alpha, 5);
    EXPECT_EQ(ring->x, 372);  // placed again every update, whatever the scale

    marker.Unload();
    EXPECT_EQ(marker.GetRingBoard(), nullptr);
    EXPECT_TRUE(boards->GetBoards().empty());
}
