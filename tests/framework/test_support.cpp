/*
 * Records the calls made on a TestApp as text entries in the global appLog, so that a test can
 * check their order and number. The overrides append their entry first, then return the result the
 * test set, pass the call on to Application or close the window in a chosen frame. logOf and
 * logCount read the entries back. Nothing here empties the log, so entries of an earlier TestApp
 * stay until a test clears them.
 */
#include "test_support.h"

#include <candles/framework/shell.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace candles;

std::vector<std::string> appLog;

TestApp::~TestApp() { appLog.push_back("destructor"); }
void TestApp::createMenus() { appLog.push_back("createMenus"); }
bool TestApp::init() {
    appLog.push_back("init");
    // A message is added only for a failure that has one: with initError null, init still fails
    // but adds no error itself.
    if (!initResult && initError)
        addError(initError);
    return initResult;
}
bool TestApp::exit() {
    appLog.push_back("exit");
    return true;
}
bool TestApp::initGraphics() {
    appLog.push_back("initGraphics");
    if (!initGraphicsResult && initGraphicsError)
        addError(initGraphicsError);
    return initGraphicsResult;
}
bool TestApp::exitGraphics() {
    appLog.push_back("exitGraphics");
    return true;
}
bool TestApp::load() {
    appLog.push_back("load");
    if (!loadResult && loadError)
        addError(loadError);
    return loadResult;
}
bool TestApp::unload() {
    appLog.push_back("unload");
    return true;
}
void TestApp::beginFrame() { appLog.push_back("beginFrame"); }
bool TestApp::drawFrame() {
    appLog.push_back("drawFrame");
    return true;
}
void TestApp::present() {
    appLog.push_back("present");
    // Raised before the callback, so onFrame gets 1 for the first frame.
    frames++;
    if (onFrame)
        onFrame(frames);
}
void TestApp::onSize(int width, int height) {
    appLog.push_back("onSize " + std::to_string(width) + "x" + std::to_string(height));
}
void TestApp::resetCamera() {
    appLog.push_back("resetCamera");
    Application::resetCamera();
}
void TestApp::processControls() {
    appLog.push_back("processControls");
    // frames counts the frames already presented, so the current one is frames + 1. The default of
    // 0 never matches.
    if (frames + 1 == closeInFrame)
        closeWindow();
    if (frames + 1 == toggleInFrame) {
        toggleFullscreen();
        closeWindow();
    }
}
void TestApp::drawOverlay() { appLog.push_back("drawOverlay"); }
void TestApp::onKey(unsigned key, bool pressed) {
    appLog.push_back("onKey " + std::to_string(key) + (pressed ? " down" : " up"));
    Application::onKey(key, pressed);
}
void TestApp::onMouseButton(int button, bool pressed) {
    appLog.push_back("onMouseButton " + std::to_string(button) + (pressed ? " down" : " up"));
    Application::onMouseButton(button, pressed);
}
bool TestApp::captureScreenshot(Image &image) {
    appLog.push_back("captureScreenshot");
    if (captureResult) {
        // 2 x 1, its bytes the number of this capture; room for any format.
        unsigned char *pixels = new unsigned char[16];
        // This capture is already logged, so the first fills its bytes with 1.
        std::memset(pixels, logCount("captureScreenshot"), 16);
        image.setPixels(pixels, 2, 1, captureFormat, true, false);
    }
    return captureResult;
}

std::string logOf(const std::vector<std::string> &prefixes) {
    std::string out;
    for (const std::string &e : appLog)
        for (const std::string &p : prefixes)
            if (e.compare(0, p.size(), p) == 0) {
                if (!out.empty())
                    out += ' ';
                out += e;
                // An entry that matches several prefixes is listed once.
                break;
            }
    return out;
}

// Matches whole entries, unlike logOf: "onSize" does not count "onSize 640x480".
int logCount(const std::string &entry) {
    int n = 0;
    for (const std::string &e : appLog)
        n += e == entry;
    return n;
}
bool TestApp::processCommand(String &) {
    appLog.push_back(std::string("command ") + consoleLine.c_str());
    return std::strncmp(consoleLine.c_str(), "bogus", 5) != 0; // "Unknown command"
}
