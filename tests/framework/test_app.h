// A small Application for the interaction tests: drawing and capture are
// recorded instead of reaching OpenGL; the shell's fake platform records the
// cursor, clipboard and Ctrl state. The fixture resets the process-wide
// state the layer reads.
#pragma once

#include <candles/framework/shell.h>
#include <candles/image/image.h>
#include <candles/framework/demo.h>
#include <candles/framework/frame_graph.h>
#include <candles/framework/input.h>
#include <candles/framework/menu.h>
#include <candles/framework/overlay.h>
#include <candles/framework/application.h>
#include <candles/framework/command_line.h>
#include <candles/platform/fake_platform.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace candles;

struct DrawnText {
    std::string text;
    float x, y, charWidth, charHeight, r, g, b;
};

class TestApp : public Application {
public:
    std::vector<DrawnText> drawn;
    int resets = 0;
    int screenshots = 0;
    bool captureWorks = true;

    bool initGraphics() override { return true; }
    bool exitGraphics() override { return true; }
    void beginFrame() override {}
    bool drawFrame() override { return true; }
    void present() override {}
    void onSize(int, int) override {}
    void resetCamera() override {
        resets++;
        position = vec3{0, 170, -210};
        pitch = 0.6f;
        yaw = roll = 0;
    }
    void drawText(const char *text, float x, float y, float cw, float ch, float r, float g,
                  float b) override {
        drawn.push_back(DrawnText{text, x, y, cw, ch, r, g, b});
    }
    // A 4 x 2 frame whose pixel bytes count up from 0.
    bool captureScreenshot(Image &image) override {
        screenshots++;
        if (!captureWorks)
            return false;
        unsigned char *pixels = new unsigned char[4 * 2 * 3];
        for (int i = 0; i < 24; i++)
            pixels[i] = (unsigned char)i;
        image.setPixels(pixels, 4, 2, Rgb8, true, false);
        return true;
    }

    // Every character code from 32 to 126 has a glyph of width 1, '_' and 'W'
    // are wider.
    void giveFont() {
        for (int c = 32; c < 127; c++)
            fontGlyphs[c] = FontGlyph{0, 0, 1, 1, 1};
        fontGlyphs[int('_')].ratio = 2;
        fontGlyphs[int('W')].ratio = 1.5f;
        fontTexture = 0;
    }

    std::vector<std::string> history() const {
        std::vector<std::string> lines;
        for (ConsoleLine *l = consoleHistory.head; l; l = l->next)
            lines.push_back(l->text.c_str());
        return lines;
    }

    bool lastResult = true; // runConsoleLine's, for the last line run

    // Types the line into the console and presses Enter.
    std::vector<std::string> run(const char *line) {
        consoleLine.assign(line);
        consoleCursor = consoleLine.length;
        size_t before = consoleHistory.count;
        lastResult = runConsoleLine();
        std::vector<std::string> all = history();
        return std::vector<std::string>(all.begin() + long(before), all.end());
    }
};

class InteractionTest : public ::testing::Test {
protected:
    FakePlatform fakePlatform;

    int closes() const { return fakePlatform.count("postClose"); }
    int cursorMoves() const { return fakePlatform.count("setCursorPos"); }
    TestApp *a = nullptr;

    void SetUp() override {
        fakePlatform.windowX = 100; // client origin on the screen
        fakePlatform.windowY = 50;
        platform = &fakePlatform;
        platform->eventHandler = &shellEvents();
        a = new TestApp;
        app = a;
        resetKeyBindings();
        resetCommandLine();
        mouseSpeed = 5;
        invertMouse = true;
        showFPS = true;
        fullscreen = false;
        fullscreenWidth = 1024;
        fullscreenHeight = 768;
        refreshRate = 85;
        menuOpen = consoleOpen = false;
        waitingForKey = false;
        mouseCaptured = false;
        centreX = 500;
        centreY = 350;
        frameTime = 0.1f;
        clockFrameTime = 0;
        restart = false;
        clientWidth = 800;
        clientHeight = 600;
        lastRecorded = DemoFrame{};
        timedemo = Timedemo{};
        recentreToggle = false;
        std::memset(fpsSamples, 0, sizeof fpsSamples);
        fpsIndex = 0;
        frameGraph = FrameGraph{};
        vsync = false;
        a->resetCamera();
        a->resets = 0;
    }

    void TearDown() override {
        delete a;
        app = nullptr;
        platform = nullptr;
    }

    // A new application and state, for each row of a table.
    void fresh() {
        TearDown();
        SetUp();
    }
};
