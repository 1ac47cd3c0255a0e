// The screenshot numbering in the desktop folder.
#include <candles/interaction/screenshot.h>
#include <candles/shell/keys.h>
#include "tests/core/saved_env.h"
#include "temp_dir.h"
#include "test_app.h"

#include <sys/stat.h>

using namespace candles;

namespace {

// Every test runs with HOME and the working directory both set to one fresh folder, so the
// numbered files written by takeScreenshot can be looked up through shot. SetUp runs the base
// fixture first and then changes the environment, which the SavedEnv members have already been
// constructed to hold.
class ScreenshotTest : public InteractionTest {
protected:
    TempDir dir;
    SavedEnv home{"HOME"}, config{"XDG_CONFIG_HOME"};

    void SetUp() override {
        InteractionTest::SetUp();
        setenv("HOME", dir.path.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }

    static bool exists(const std::string &path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }
    // Pads to two digits: 5 gives Screenshot05.png, and 99 is the last number that fits the
    // pattern.
    std::string shot(int n) const {
        char name[32];
        snprintf(name, sizeof name, "Screenshot%02d.png", n);
        return dir.file(name);
    }
};

TEST_F(ScreenshotTest, FirstFreeNumber) {
    for (int n = 0; n < 5; n++)
        writeFile(shot(n), "old");
    a->takeScreenshot();
    ASSERT_TRUE(exists(shot(5)));
    Image image;
    ASSERT_TRUE(image.loadPNG(shot(5).c_str(), true, false));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.format, Rgb8);
    // Rgb8 takes three bytes a pixel, so index 3 is the first channel of the second pixel.
    EXPECT_EQ(image.pixels[3], 3); // first row: the top of the frame, as captured

    // Freeing 2 while 0, 1 and 3 to 5 stay taken shows that the lowest gap is filled, not the
    // number after the last.
    unlink(shot(2).c_str());
    a->takeScreenshot();
    EXPECT_TRUE(exists(shot(2)));
    EXPECT_EQ(readFile(shot(0)), "old");
    EXPECT_FALSE(exists(shot(6)));
}

TEST_F(ScreenshotTest, AllNamesTakenDoesNothing) {
    for (int n = 0; n < 100; n++)
        writeFile(shot(n), "old");
    a->takeScreenshot();
    // With no name free, not even a capture is attempted; the counter also counts failed ones, as
    // the next test shows.
    EXPECT_EQ(a->screenshots, 0);
    for (int n = 0; n < 100; n++)
        EXPECT_EQ(readFile(shot(n)), "old");
}

TEST_F(ScreenshotTest, FailedCaptureWritesNothing) {
    a->captureWorks = false;
    a->takeScreenshot();
    EXPECT_EQ(a->screenshots, 1);
    EXPECT_FALSE(exists(shot(0)));
}

TEST_F(ScreenshotTest, ScreenshotKey) {
    a->onKeyDown(VK_F9);
    a->onKeyDown(VK_F9);
    EXPECT_TRUE(exists(shot(0)));
    EXPECT_TRUE(exists(shot(1)));
}

TEST(NewFile, NeverOverwrites) {
    TempDir dir;
    // Relative names land in the temporary folder because TempDir has made it the working
    // directory.
    writeFile("taken", "keep");
    EXPECT_EQ(writeNewFile("taken", "new", 3), NEW_FILE_EXISTS);
    EXPECT_EQ(readFile("taken"), "keep");
    EXPECT_EQ(writeNewFile("fresh", "new", 3), NEW_FILE_WRITTEN);
    EXPECT_EQ(readFile("fresh"), "new");
    EXPECT_EQ(writeNewFile("no/such/folder/x", "new", 3), NEW_FILE_FAILED);
}

} // namespace
