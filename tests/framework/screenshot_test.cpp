// The screenshot numbering in the desktop folder.
#include <candles/framework/screenshot.h>
#include <candles/core/user_folders.h>
#include <candles/platform/keys.h>
#include "tests/core/saved_env.h"
#include "temp_dir.h"
#include "test_app.h"

#include <cstdio>
#include <filesystem>

using namespace candles;

namespace {

// The desktop is a fresh HOME; on Windows it is the shell's own desktop
// folder (the test run's throw-away one), emptied of screenshots before and
// after each test.
class ScreenshotTest : public InteractionTest {
protected:
    TempDir dir;
    SavedEnv home{"HOME"}, config{"XDG_CONFIG_HOME"};
    std::string desktop;

    // HOME is set after the base set-up and XDG_CONFIG_HOME is cleared, so a value from the
    // caller's environment plays no part in where the desktop is looked up.
    void SetUp() override {
        InteractionTest::SetUp();
#ifdef _WIN32
        desktop = desktopFolder().c_str();
        removeShots();
#else
        setEnv("HOME", dir.path.c_str());
        unsetEnv("XDG_CONFIG_HOME");
        desktop = dir.path;
#endif
    }
    void TearDown() override {
#ifdef _WIN32
        removeShots();
#endif
        InteractionTest::TearDown();
    }

    void removeShots() const {
        for (int n = 0; n < 100; n++)
            std::remove(shot(n).c_str());
    }
    // The error_code overload does not throw; a query that fails counts as a missing file.
    static bool exists(const std::string &path) {
        std::error_code error;
        return std::filesystem::exists(path, error);
    }
    std::string shot(int n) const {
        char name[32];
        // Numbers are padded to two digits, so 5 gives Screenshot05.png.
        snprintf(name, sizeof name, "Screenshot%02d.png", n);
        return desktop + "/" + name;
    }
};

TEST_F(ScreenshotTest, FirstFreeNumber) {
    // With 0 to 4 taken, the first free number is 5.
    for (int n = 0; n < 5; n++)
        writeFile(shot(n), "old");
    a->takeScreenshot();
    ASSERT_TRUE(exists(shot(5)));
    Image image;
    ASSERT_TRUE(image.loadPNG(shot(5).c_str(), true, false));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.format, Rgb8);
    // With three bytes a pixel and values counting up from 0, byte 3 is the second pixel's red.
    // Swapped rows would put 15 here.
    EXPECT_EQ(image.pixels[3], 3); // first row: the top of the frame, as captured

    // The gap at 2 is filled before 6 is used, so the search starts again from the lowest number
    // on each call.
    std::remove(shot(2).c_str());
    a->takeScreenshot();
    EXPECT_TRUE(exists(shot(2)));
    EXPECT_EQ(readFile(shot(0)), "old");
    EXPECT_FALSE(exists(shot(6)));
}

TEST_F(ScreenshotTest, AllNamesTakenDoesNothing) {
    for (int n = 0; n < 100; n++)
        writeFile(shot(n), "old");
    // The counter stays at 0 because no frame is even captured when no name is free.
    a->takeScreenshot();
    EXPECT_EQ(a->screenshots, 0);
    for (int n = 0; n < 100; n++)
        EXPECT_EQ(readFile(shot(n)), "old");
}

TEST_F(ScreenshotTest, FailedCaptureWritesNothing) {
    a->captureWorks = false;
    a->takeScreenshot();
    // TestApp counts the call before it fails, so 1 proves that the capture was tried.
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
    // Relative names land in the temporary folder, which TempDir has made the current one.
    writeFile("taken", "keep");
    EXPECT_EQ(writeNewFile("taken", "new", 3), NEW_FILE_EXISTS);
    EXPECT_EQ(readFile("taken"), "keep");
    EXPECT_EQ(writeNewFile("fresh", "new", 3), NEW_FILE_WRITTEN);
    EXPECT_EQ(readFile("fresh"), "new");
    EXPECT_EQ(writeNewFile("no/such/folder/x", "new", 3), NEW_FILE_FAILED);
}

} // namespace
