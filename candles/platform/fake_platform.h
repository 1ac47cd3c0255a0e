// A platform without a window system, for tests: it records every call in
// `calls`, delivers queued events from pumpEvents, and lets a test set the
// clocks, the display modes, the key states and the results of the calls
// that can fail.
#pragma once

#include <candles/platform/platform.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace candles {

class FakePlatform : public Platform {
public:
    // One line per call, e.g. "createWindow 0 0 800 600 windowed",
    // "showCursor 0", "setWindowTitle 800x600", "swapBuffers".
    std::vector<std::string> calls;
    // Events waiting for pumpEvents (see queue*).
    std::deque<WindowEvent> events;
    // Called at the start of every pumpEvents with the number of earlier
    // calls, so a test can queue events for a given frame.
    std::function<void(int pump)> onPump;
    int pumpCount = 0;

    // Results of the calls that can fail.
    bool registerResult = true;
    bool createWindowResult = true;
    bool changeModeResult = true;
    bool restoreModeResult = true;
    bool clipboardResult = true;
    // createGLContext fails for more samples than this.
    int maxSamples = 16;
    bool glContextResult = true;

    // Window state.
    void *window = nullptr;
    int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
    bool windowFullscreen = false;
    // Client area = outer size less these (a window manager's frame).
    int borderWidth = 0, borderHeight = 0;
    std::string title;
    bool cursorShown = true;
    int cursorX = 0, cursorY = 0;
    std::vector<int> keysDown;

    // Clocks: every read returns the value, then adds the step.
    uint64_t timeStamp = 0, timeStampStep = 0;
    uint64_t counter = 0, counterStep = 0;
    uint64_t frequency = 1000000;

    std::vector<PlatformDisplayMode> modes;
    std::vector<PlatformDisplayMode> modesSet;
    int restoreCount = 0;
    bool modeChanged = false;
    PlatformDisplayMode currentMode{};

    std::vector<std::string> messages; // "caption: text"
    std::string clipboard;

    std::vector<GLContextRequest> glRequests;
    bool glContext = false;
    std::string extensions;
    int swapCount = 0;
    int swapInterval = 0;

    int quitCode = -1;
    bool quitPosted = false;

    // Adds a mode as enumerated: format 0, index = its position.
    void addMode(int width, int height, int bits, int refresh);

    void queueEvent(const WindowEvent &event);
    void queueKeyDown(unsigned key);
    void queueKeyUp(unsigned key);
    void queueChar(unsigned char c);
    void queueSysKeyDown(unsigned key, bool alt);
    void queueMouseMove(int x, int y);
    void queueButton(int button, bool pressed);
    // A user move or resize of the window (outer rectangle).
    void queueMove(int x, int y, int width, int height, bool sizeChanged);
    void queueClose();

    // Number of recorded calls that begin with prefix.
    int count(const std::string &prefix) const;
    // Index in calls of the first call at or after `from` that begins with
    // prefix, or -1.
    int find(const std::string &prefix, int from = 0) const;

    bool registerWindowClass() override;
    bool createWindow(int x, int y, int width, int height, bool fullscreen) override;
    void destroyWindow() override;
    void postClose() override;
    void postQuit(int exitCode) override;
    bool pumpEvents() override;
    void setWindowTitle(const char *text) override;
    void getClientSize(int &width, int &height) override;
    void getWindowRect(int &x, int &y, int &width, int &height) override;
    void setWindowSize(int width, int height) override;
    void setCursorPos(int screenX, int screenY) override;
    void clientToScreen(int &x, int &y) override;
    void showCursor(bool visible) override;
    bool isKeyDown(int virtualKey) override;
    void messageBox(const char *text, const char *caption) override;
    bool setClipboardText(const char *bytes) override;
    uint64_t readTimeStamp() override;
    uint64_t counterFrequency() override;
    uint64_t readCounter() override;
    bool enumDisplayMode(int index, PlatformDisplayMode &out) override;
    bool changeDisplayMode(const PlatformDisplayMode &mode) override;
    bool restoreDisplayMode() override;
    bool createGLContext(const GLContextRequest &request) override;
    void destroyGLContext() override;
    void *getProcAddress(const char *name) override;
    const char *windowSystemExtensions() override;
    void swapBuffers() override;
    bool setSwapInterval(int interval) override;

private:
    int windowSerial = 0;
};

} // namespace candles
