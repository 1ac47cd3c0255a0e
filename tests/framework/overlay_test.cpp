// Text widths, the frame-rate filter and the overlay's layout.
#include "test_app.h"

namespace {

using OverlayTest = InteractionTest;

TEST_F(OverlayTest, TextWidth) {
    a->giveFont();
    EXPECT_FLOAT_EQ(a->textWidth("aWa_", -1), 5.5f);
    EXPECT_FLOAT_EQ(a->textWidth("aWa_", 2), 2.5f);
    EXPECT_FLOAT_EQ(a->textWidth("aW", 10), 2.5f); // stops at the terminator
    EXPECT_FLOAT_EQ(a->textWidth("a\xC8", -1), 1); // no glyph: no width
}

TEST_F(OverlayTest, FpsEstimateOverItsFirstFrames) {
    // Frame k (1-based) runs at 10 * k frames per second.
    for (int k = 1; k <= 20; k++) {
        frameTime = 1.0f / float(10 * k);
        float fps = a->fpsEstimate();
        SCOPED_TRACE(k);
        if (k < 8)
            EXPECT_EQ(fps, FPS_NONE);
        else if (k < 15)
            EXPECT_NEAR(fps, 80, 1e-3); // the eighth smallest so far
        else
            EXPECT_NEAR(fps, 10 * (k - 7), 1e-3); // the median of the last 15
    }
}

TEST_F(OverlayTest, FpsEstimateOfASteadyRateIsThatRate) {
    // Equal samples each count: a search for the eighth distinct one found
    // none, and a steady 100 fps read 0.
    frameTime = 0.01f;
    for (int k = 1; k <= 20; k++) {
        SCOPED_TRACE(k);
        float fps = a->fpsEstimate();
        if (k < 8)
            EXPECT_EQ(fps, FPS_NONE);
        else
            EXPECT_NEAR(fps, 100, 1e-3);
    }
    // Two rates, nine of one and six of the other: the median is the first.
    for (int k = 0; k < 15; k++) {
        frameTime = k % 5 < 2 ? 0.02f : 0.01f;
        a->fpsEstimate();
    }
    EXPECT_NEAR(a->fpsEstimate(), 100, 1e-3);
}

TEST_F(OverlayTest, FpsEstimateUnderAFrozenSceneReadsTheClock) {
    frameTime = 0; // --fixed-step 0
    clockFrameTime = 0.025f;
    for (int k = 0; k < 7; k++)
        a->fpsEstimate();
    EXPECT_NEAR(a->fpsEstimate(), 40, 1e-3);
}

} // namespace
