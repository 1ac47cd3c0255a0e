// Frame capture on its worker threads and the timedemo's picture, without a
// window: frames are made in memory, files checked on disk.
#include <candles/image/image.h>
#include <candles/framework/frame_capture.h>
#include <candles/framework/timedemo_plot.h>
#include <candles/framework/application.h>
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

using namespace candles;

namespace fs = std::filesystem;

namespace {

// A 16 x 8 frame whose every byte is `shade`.
void makeFrame(Image &image, unsigned char shade) {
    unsigned char *pixels = new unsigned char[16 * 8 * 3];
    std::memset(pixels, shade, 16 * 8 * 3);
    image.setPixels(pixels, 16, 8, Rgb8, true, false);
}

std::string frameName(const TempDir &dir, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "frames/frame%05d.png", n);
    return dir.file(name);
}

TEST(FrameCapture, AFullQueueWaitsAndEveryFrameIsWrittenInOrder) {
    TempDir dir;
    for (int threads : {0, 1, 3}) {
        SCOPED_TRACE(threads);
        fs::remove_all(dir.file("frames"));
        FrameCapture capture;
        capture.queueLimit = 1; // every submit beyond the first waits for a worker
        String error;
        ASSERT_TRUE(capture.start(dir.file("frames").c_str(), threads, error)) << error.c_str();
        for (int i = 0; i < 40; i++) {
            Image frame;
            makeFrame(frame, (unsigned char)(i * 5));
            ASSERT_TRUE(capture.submit(frame));
            EXPECT_EQ(frame.pixels, nullptr); // handed over
        }
        ASSERT_TRUE(capture.finish(error)) << error.c_str();
        EXPECT_FALSE(capture.running());

        EXPECT_EQ(
            std::distance(fs::directory_iterator(dir.file("frames")), fs::directory_iterator()),
            40);
        for (int i : {0, 17, 39}) {
            Image back;
            ASSERT_TRUE(back.loadPNG(frameName(dir, i).c_str(), true, false)) << i;
            EXPECT_EQ(back.width, 16);
            EXPECT_EQ(back.height, 8);
            EXPECT_EQ(back.pixels[0], i * 5) << "frame " << i << " holds another frame";
        }
    }
}

TEST(FrameCapture, FoldersAndFramesItRefuses) {
    TempDir dir;
    String error;
    {
        FrameCapture capture;
        writeFile(dir.file("plain"), "x");
        EXPECT_FALSE(capture.start(dir.file("plain").c_str(), 2, error));
        EXPECT_NE(std::strstr(error.c_str(), "cannot create the folder"), nullptr);
        EXPECT_FALSE(capture.start(dir.file("plain/sub").c_str(), 2, error));
    }
    {
        // A folder with another run's frames: refused, and they stay.
        fs::create_directories(dir.file("old"));
        writeFile(dir.file("old/frame00000.png"), "kept");
        FrameCapture capture;
        EXPECT_FALSE(capture.start(dir.file("old").c_str(), 2, error));
        EXPECT_NE(std::strstr(error.c_str(), "already holds frames"), nullptr) << error.c_str();
        EXPECT_EQ(readFile(dir.file("old/frame00000.png")), "kept");
        Image frame;
        makeFrame(frame, 1);
        EXPECT_FALSE(capture.submit(frame)); // not started: nothing is taken
        EXPECT_NE(frame.pixels, nullptr);
    }
    {
        // Other files do not matter; a new folder is made with its parents.
        writeFile(dir.file("notes.txt"), "x");
        FrameCapture capture;
        EXPECT_TRUE(capture.start(dir.path.c_str(), 1, error));
        EXPECT_TRUE(capture.finish(error));
        FrameCapture nested;
        EXPECT_TRUE(nested.start(dir.file("a/b/c").c_str(), 1, error)) << error.c_str();
        EXPECT_TRUE(fs::is_directory(dir.file("a/b/c")));
    }
}

TEST(FrameCapture, AFailedWriteEndsTheCaptureWithItsFileName) {
    TempDir dir;
    FrameCapture capture;
    String error;
    ASSERT_TRUE(capture.start(dir.file("frames").c_str(), 2, error));
    // A folder where frame 3 should go: that file cannot be created.
    fs::create_directory(frameName(dir, 3));
    bool refused = false;
    for (int i = 0; i < 200 && !refused; i++) {
        Image frame;
        makeFrame(frame, 9);
        refused = !capture.submit(frame);
        if (refused) {
            EXPECT_NE(frame.pixels, nullptr);
        }
    }
    EXPECT_TRUE(refused) << "submit goes on after a failed write";
    EXPECT_FALSE(capture.finish(error));
    EXPECT_NE(std::strstr(error.c_str(), "frame00003.png"), nullptr) << error.c_str();
    EXPECT_TRUE(fs::exists(frameName(dir, 2)));
}

// A font of solid white cells: every glyph covers its whole quad.
struct SolidFont {
    FontGlyph glyphs[256] = {};
    Image texture;
    SolidFont() {
        unsigned char *pixels = new unsigned char[64 * 64 * 4];
        std::memset(pixels, 255, 64 * 64 * 4);
        texture.setPixels(pixels, 64, 64, Rgba8, true, false);
        for (int c = 32; c < 127; c++)
            glyphs[c] = FontGlyph{0, 0, 1, 1, 0.5f};
    }
};

int brightPixels(const Image &image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            const unsigned char *p = image.pixels + (size_t(y) * size_t(image.width) + x) * 3;
            n += p[0] > 150 && p[1] > 150 && p[2] > 150;
        }
    return n;
}

TEST(TimedemoPlot, SizeLinesAndTitleForAnyRun) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> ramp;
    for (int i = 0; i < 5000; i++)
        ramp.push_back(0.005f + 0.00001f * float(i % 700));
    struct Case {
        const char *name;
        std::vector<float> times;
    };
    const Case cases[] = {
        {"no frames", {}},
        {"one frame", {0.01f}},
        {"all zero", {0, 0, 0}},
        {"a spike", {0.01f, 0.01f, 0.5f, 0.01f}},
        {"odd values", {0.01f, nan, -0.01f, 0.02f}},
        {"long run", ramp},
    };
    SolidFont font;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (bool withFont : {false, true}) {
            Image plot;
            drawTimedemoPlot(plot, c.times.data(), unsigned(c.times.size()), "title",
                             withFont ? font.glyphs : nullptr, withFont ? &font.texture : nullptr);
            ASSERT_EQ(plot.width, TIMEDEMO_PLOT_WIDTH);
            ASSERT_EQ(plot.height, TIMEDEMO_PLOT_HEIGHT);
            ASSERT_EQ(plot.format, Rgb8);
            // The title's corner: written only with a font.
            int title = brightPixels(plot, 0, 0, 200, 40);
            if (withFont)
                EXPECT_GT(title, 100);
            else
                EXPECT_EQ(title, 0);
        }
    }

    // The median line (green) crosses the chart at the median's height: with
    // frames of 10 ms and a 40 ms spike the scale ends at 40, the median
    // stands a quarter of the way up.
    Image plot;
    const float times[] = {0.01f, 0.01f, 0.04f, 0.01f, 0.01f};
    drawTimedemoPlot(plot, times, 5, "", nullptr, nullptr);
    int greenRow = -1;
    for (int y = 0; y < plot.height && greenRow < 0; y++) {
        const unsigned char *p = plot.pixels + (size_t(y) * size_t(plot.width) + 500) * 3;
        if (p[1] > 200 && p[0] < 120 && p[2] < 150)
            greenRow = y;
    }
    ASSERT_GE(greenRow, 0);
    int top = 56, bottom = TIMEDEMO_PLOT_HEIGHT - 40;
    EXPECT_NEAR(greenRow, bottom - (bottom - top) / 4, 2);
}

} // namespace
