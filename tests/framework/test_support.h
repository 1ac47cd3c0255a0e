// Shared pieces of the shell tests: a temporary settings folder and an
// application that records its virtual calls.
#pragma once

#include <candles/image/image.h>
#include <candles/framework/application.h>
#include <candles/core/error_log.h>
#include <candles/platform/fake_platform.h>
#include "tests/support/test_settings.h"

#include <string>
#include <vector>

using namespace candles;

// Everything a TestApp did, across its destruction.
extern std::vector<std::string> appLog;

class TestApp : public Application {
public:
    bool initResult = true, initGraphicsResult = true, loadResult = true, captureResult = false;
    ImageFormat captureFormat = Rgb8; // of the frame a working capture gives
    const char *initError = nullptr;
    const char *initGraphicsError = nullptr;
    const char *loadError = nullptr;
    // Called from present() with the frame number (1 for the first frame).
    void (*onFrame)(int frame) = nullptr;
    // Calls closeWindow from processControls in this frame (1 for the first).
    int closeInFrame = 0;
    // Calls toggleFullscreen and closeWindow from processControls in this frame.
    int toggleInFrame = 0;
    int frames = 0;

    ~TestApp() override;
    void createMenus() override;
    bool init() override;
    bool exit() override;
    bool initGraphics() override;
    bool exitGraphics() override;
    bool load() override;
    bool unload() override;
    void beginFrame() override;
    bool drawFrame() override;
    void present() override;
    void onSize(int width, int height) override;
    void resetCamera() override;
    void processControls() override;
    void drawOverlay() override;
    void onKey(unsigned key, bool pressed) override;
    void onMouseButton(int button, bool pressed) override;
    void drawText(const char *, float, float, float, float, float, float, float) override {}
    bool captureScreenshot(Image &image) override;
    bool processCommand(String &response) override;
};

// The appLog entries that start with one of the prefixes, joined by spaces.
std::string logOf(const std::vector<std::string> &prefixes);
int logCount(const std::string &entry);
