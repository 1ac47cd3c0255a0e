// Display-mode list over the fake platform's modes, and the calibration.
#include <candles/framework/display_modes.h>
#include "test_support.h"

#include <gtest/gtest.h>

using namespace candles;

namespace {

// Feeds invented modes to a fake platform and checks which ones the display-mode list keeps, in
// what order, and which one a request selects. The list reads the platform's modes when it is
// built, so give() has to come before initDisplayModes() or the constructor. A list built by the
// constructor alone keeps several refresh rates per resolution, while initDisplayModes() leaves
// one. The last test checks the tick-rate calibration against the fake's counters.
struct Mode {
    int width, height, bits, refresh;
};

class DisplayModesTest : public ::testing::Test {
protected:
    FakePlatform fake;
    TestApp *application = nullptr;
    void SetUp() override {
        platform = &fake;
        application = new TestApp();
        app = application;
    }
    void TearDown() override {
        // The application is deleted while `platform` still points at the fake, which lives as
        // long as the fixture.
        delete application;
        app = nullptr;
        platform = nullptr;
    }
    void give(std::initializer_list<Mode> modes) {
        for (const Mode &m : modes)
            fake.addMode(m.width, m.height, m.bits, m.refresh);
    }
    // Writes each mode as width x height x bits @ rate # index. The index is the position in the
    // platform's order, counted from 0 over the modes given, so it shows which of several similar
    // modes was kept.
    std::string list() const {
        std::string s;
        const DisplayModeList &l = *app->displayModes;
        for (unsigned i = 0; i < l.modes.count; i++) {
            const DisplayMode &m = l.modes[i];
            s += std::to_string(m.width) + "x" + std::to_string(m.height) + "x" +
                 std::to_string(m.bitsPerPixel) + "@" + std::to_string(m.refreshRate) + "#" +
                 std::to_string(m.platformIndex) + " ";
        }
        return s;
    }
};

TEST_F(DisplayModesTest, OneRatePerResolutionSortedBySize) {
    give({{1024, 768, 32, 60},
          {1024, 768, 32, 75},
          {1024, 768, 32, 85},
          {800, 600, 32, 60},
          {800, 600, 32, 72}});
    app->initDisplayModes();
    EXPECT_EQ(list(), "800x600x32@72#4 1024x768x32@85#2 ");
    // The platform's full set of five stays available beside the two modes that were kept.
    EXPECT_EQ(app->displayModes->platformModeCount, 5);
    EXPECT_EQ(app->displayModes->platformModes.count, 5u);
}

TEST_F(DisplayModesTest, EquallyCloseRatesKeepTheFirst) {
    // 90 and 80 both lie 5 from the preferred rate of 85, so the order given decides: 90 wins for
    // 1024x768 and 80 for 800x600.
    give({{1024, 768, 32, 90}, {1024, 768, 32, 80}, {800, 600, 32, 80}, {800, 600, 32, 90}});
    app->initDisplayModes();
    EXPECT_EQ(list(), "800x600x32@80#2 1024x768x32@90#0 ");
}

TEST_F(DisplayModesTest, FilterDropsSmallAndShallowModes) {
    // The first mode fails on depth, the second on height and the last on its 24 bits. The
    // survivor keeps platform index 2 although it is alone in the list.
    give({{640, 480, 16, 60}, {640, 400, 32, 60}, {640, 480, 32, 60}, {1600, 1200, 24, 60}});
    app->initDisplayModes();
    EXPECT_EQ(list(), "640x480x32@60#2 ");
}

TEST_F(DisplayModesTest, SortIsStableForEqualPixelCounts) {
    give({{1280, 1024, 32, 60}, {1024, 1280, 32, 60}, {800, 600, 32, 60}, {1280, 1024, 32, 75}});
    // Built directly to skip the reduction to one rate, so 1280x1024 appears at both 60 and 75.
    // All three large modes have 1310720 pixels and must stay in the order given: 0, 1, 3.
    app->displayModes = new DisplayModeList();
    EXPECT_EQ(list(), "800x600x32@60#2 1280x1024x32@60#0 1024x1280x32@60#1 1280x1024x32@75#3 ");
}

TEST_F(DisplayModesTest, ClosestModeWeighsSizeAboveRefresh) {
    // For 1280x1024 at 85 the first mode matches the rate but is 64 lines short, and the second is
    // 25 Hz off at the exact size. The size decides.
    give({{1280, 960, 32, 85}, {1280, 1024, 32, 60}});
    app->initDisplayModes();
    EXPECT_TRUE(app->setDisplayMode(1280, 1024, 85));
    ASSERT_EQ(fake.modesSet.size(), 1u);
    EXPECT_EQ(fake.modesSet[0].height, 1024);
    EXPECT_EQ(fake.modesSet[0].refreshRate, 60);
    EXPECT_EQ(fake.modesSet[0].index, 1); // the platform's own description is handed back
}

TEST_F(DisplayModesTest, ClosestModePrefersTheFirstOfEqualDistances) {
    give({{800, 600, 32, 60}, {800, 600, 32, 70}});
    app->displayModes = new DisplayModeList();
    EXPECT_TRUE(app->setDisplayMode(800, 600, 65));
    ASSERT_EQ(fake.modesSet.size(), 1u);
    EXPECT_EQ(fake.modesSet[0].refreshRate, 60);
}

TEST_F(DisplayModesTest, FailuresAreReported) {
    app->initDisplayModes();
    EXPECT_FALSE(app->setDisplayMode(1024, 768, 85)); // empty list: the platform is not asked
    EXPECT_EQ(fake.count("changeDisplayMode"), 0);
    EXPECT_FALSE(app->displayModes->setMode(0));

    give({{1024, 768, 32, 85}});
    // The existing list was built while the platform had no modes, so a new one is needed to see
    // the mode just given.
    delete app->displayModes;
    app->initDisplayModes();
    EXPECT_TRUE(app->setDisplayMode(1024, 768, 85));
    EXPECT_EQ(app->displayModes->currentMode, 0); // the window pass sizes the window by it
    fake.changeModeResult = false;
    EXPECT_FALSE(app->setDisplayMode(1024, 768, 85));
    // A failed change forgets the earlier mode too, although that one had been set successfully.
    EXPECT_EQ(app->displayModes->currentMode, -1);
    EXPECT_FALSE(app->displayModes->setMode(1));
    EXPECT_FALSE(app->displayModes->setMode(-1));
    fake.changeModeResult = true;
    EXPECT_TRUE(app->setDisplayMode(1024, 768, 85));
    fake.restoreModeResult = false;
    EXPECT_FALSE(app->resetDisplayMode());
    // The current mode is cleared even when the platform fails to restore the desktop's mode; the
    // failure shows just in the return value.
    EXPECT_EQ(app->displayModes->currentMode, -1);
    EXPECT_EQ(fake.restoreCount, 1);
}

TEST_F(DisplayModesTest, CalibrationRelatesTheTwoCounters) {
    // Both counters advance by one step per read: 3000 ticks while the
    // reference counter at 1 MHz moved 1000 counts (1 ms) gives 3 MHz.
    fake.frequency = 1000000;
    fake.counterStep = 1000;
    fake.timeStampStep = 3000;
    EXPECT_EQ(calibrateTickRate(), 3000000ull);
    fake.counterStep = 0; // a counter that did not move must not divide by zero
    EXPECT_GT(calibrateTickRate(), 0u);
}

} // namespace
