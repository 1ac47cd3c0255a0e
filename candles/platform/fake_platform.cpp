// The recording platform for tests.
#include <candles/platform/fake_platform.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace candles {

namespace {

// Stands in for the window system in tests: it logs calls as text, keeps window, display mode and
// GL state in plain fields, and lets a test script results and input. Queued events wait until
// pumpEvents hands them to deliver, while creating or destroying a window delivers its events at
// once. Calls that a result flag can refuse are logged before the flag is checked, so refused
// attempts show up in the log too. Plain queries such as getClientSize or readCounter leave no
// entry.
std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char *fmt, ...) {
    // Longer text is cut to 511 characters, so a log entry may be shorter than the value stored
    // beside it.
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    return buffer;
}

WindowEvent makeEvent(WindowEventType type) {
    // Zeroes the whole event, so the callers set only the fields their type uses.
    WindowEvent e{};
    e.type = type;
    return e;
}

} // namespace

void FakePlatform::addMode(int width, int height, int bits, int refresh) {
    // The last value is the mode's position in the list, taken before the push: 0 for the first
    // mode.
    PlatformDisplayMode m{width, height, bits, refresh, 0, int32_t(modes.size())};
    modes.push_back(m);
}

void FakePlatform::queueEvent(const WindowEvent &event) { events.push_back(event); }

void FakePlatform::queueKeyDown(unsigned key) {
    WindowEvent e = makeEvent(EVENT_KEY_DOWN);
    e.key = key;
    events.push_back(e);
}

void FakePlatform::queueKeyUp(unsigned key) {
    WindowEvent e = makeEvent(EVENT_KEY_UP);
    e.key = key;
    events.push_back(e);
}

void FakePlatform::queueChar(unsigned char c) {
    WindowEvent e = makeEvent(EVENT_CHAR);
    e.key = c;
    events.push_back(e);
}

void FakePlatform::queueSysKeyDown(unsigned key, bool alt) {
    WindowEvent e = makeEvent(EVENT_SYS_KEY_DOWN);
    e.key = key;
    e.altDown = alt;
    events.push_back(e);
}

void FakePlatform::queueMouseMove(int x, int y) {
    WindowEvent e = makeEvent(EVENT_MOUSE_MOVE);
    e.x = x;
    e.y = y;
    events.push_back(e);
}

void FakePlatform::queueButton(int button, bool pressed) {
    WindowEvent e = makeEvent(pressed ? EVENT_BUTTON_DOWN : EVENT_BUTTON_UP);
    e.button = button;
    events.push_back(e);
}

void FakePlatform::queueMove(int x, int y, int width, int height, bool sizeChanged) {
    // The stored rectangle changes at once, but the event arrives only with the next pump, so
    // getWindowRect can be ahead of what the event handler has seen.
    windowX = x;
    windowY = y;
    windowWidth = width;
    windowHeight = height;
    WindowEvent e = makeEvent(EVENT_POS_CHANGED);
    e.x = x;
    e.y = y;
    e.width = width;
    e.height = height;
    e.sizeChanged = sizeChanged;
    events.push_back(e);
}

void FakePlatform::queueClose() { events.push_back(makeEvent(EVENT_CLOSE)); }

// Matches by prefix: "setWindow" counts both setWindowTitle and setWindowSize, and an empty prefix
// counts every call.
int FakePlatform::count(const std::string &prefix) const {
    return int(std::count_if(calls.begin(), calls.end(), [&](const std::string &c) {
        return c.compare(0, prefix.size(), prefix) == 0;
    }));
}

// Passing the last result plus 1 finds the next match, which lets a test check the order of calls.
// A negative start is taken as 0.
int FakePlatform::find(const std::string &prefix, int from) const {
    for (size_t i = size_t(std::max(from, 0)); i < calls.size(); i++)
        if (calls[i].compare(0, prefix.size(), prefix) == 0)
            return int(i);
    return -1;
}

bool FakePlatform::registerWindowClass() {
    calls.push_back("registerWindowClass");
    return registerResult;
}

bool FakePlatform::createWindow(int x, int y, int width, int height, bool fullscreen) {
    calls.push_back(format("createWindow %d %d %d %d %s", x, y, width, height,
                           fullscreen ? "fullscreen" : "windowed"));
    if (!createWindowResult)
        return false;
    windowSerial++;
    // The handle is a serial number in pointer form, different from the previous window's. It must
    // only be compared, never dereferenced.
    window = reinterpret_cast<void *>(intptr_t(windowSerial));
    windowX = x;
    windowY = y;
    windowWidth = width;
    windowHeight = height;
    windowFullscreen = fullscreen;
    WindowEvent create = makeEvent(EVENT_CREATE);
    create.window = window;
    // Sent before createWindow returns and ahead of anything queued. The fields are set first, so
    // a handler that queries the window already sees the new rectangle.
    deliver(create);
    WindowEvent pos = makeEvent(EVENT_POS_CHANGED);
    pos.x = x;
    pos.y = y;
    pos.width = width;
    pos.height = height;
    pos.sizeChanged = true;
    deliver(pos);
    return true;
}

void FakePlatform::destroyWindow() {
    calls.push_back("destroyWindow");
    // Cleared before the event goes out, so events still queued are dropped by the next pump
    // unless a new window exists by then.
    window = nullptr;
    deliver(makeEvent(EVENT_DESTROY));
}

void FakePlatform::postClose() {
    calls.push_back("postClose");
    if (window)
        events.push_back(makeEvent(EVENT_CLOSE));
}

void FakePlatform::postQuit(int exitCode) {
    calls.push_back(format("postQuit %d", exitCode));
    quitCode = exitCode;
    quitPosted = true;
}

bool FakePlatform::pumpEvents() {
    calls.push_back("pumpEvents");
    // Runs before the queue is drained, so input queued by the hook is delivered in this same
    // pump.
    if (onPump)
        onPump(pumpCount);
    pumpCount++;
    while (!events.empty()) {
        // Copied and removed before delivery, so a handler may queue more events; this loop
        // delivers those as well.
        WindowEvent e = events.front();
        events.pop_front();
        // Messages for a destroyed window are dropped, as the window system does.
        if (!window)
            continue;
        deliver(e);
    }
    // Checked after the queue is empty, so a quit posted by a handler ends this pump. The flag is
    // cleared, so the quit is reported once; quitCode remains.
    if (quitPosted) {
        quitPosted = false;
        return false;
    }
    return true;
}

void FakePlatform::setWindowTitle(const char *text) {
    calls.push_back(format("setWindowTitle %s", text));
    title = text;
}

void FakePlatform::getClientSize(int &width, int &height) {
    // The border sizes are totals for both sides. A window smaller than its borders has a client
    // size of 0, not a negative one.
    width = std::max(windowWidth - borderWidth, 0);
    height = std::max(windowHeight - borderHeight, 0);
}

void FakePlatform::getWindowRect(int &x, int &y, int &width, int &height) {
    x = windowX;
    y = windowY;
    width = windowWidth;
    height = windowHeight;
}

void FakePlatform::setWindowSize(int width, int height) {
    calls.push_back(format("setWindowSize %d %d", width, height));
    // Takes a client size and adds the borders that getClientSize subtracts. With a borderWidth of
    // 16, a width of 800 makes the window 816 wide.
    queueMove(windowX, windowY, width + borderWidth, height + borderHeight, true);
}

void FakePlatform::setCursorPos(int screenX, int screenY) {
    calls.push_back(format("setCursorPos %d %d", screenX, screenY));
    cursorX = screenX;
    cursorY = screenY;
}

void FakePlatform::clientToScreen(int &x, int &y) {
    x += windowX;
    y += windowY;
}

void FakePlatform::showCursor(bool visible) {
    calls.push_back(format("showCursor %d", visible ? 1 : 0));
    cursorShown = visible;
}

bool FakePlatform::isKeyDown(int virtualKey) {
    return std::find(keysDown.begin(), keysDown.end(), virtualKey) != keysDown.end();
}

void FakePlatform::messageBox(const char *text, const char *caption) {
    // The log holds only the caption; the text goes to messages.
    calls.push_back(format("messageBox %s", caption));
    messages.push_back(std::string(caption) + ": " + text);
}

bool FakePlatform::setClipboardText(const char *bytes) {
    calls.push_back("setClipboardText");
    if (!clipboardResult)
        return false;
    clipboard = bytes;
    return true;
}

uint64_t FakePlatform::readTimeStamp() {
    // Time moves only when it is read: from 100 with a step of 10, successive reads give 100, 110
    // and 120.
    uint64_t v = timeStamp;
    timeStamp += timeStampStep;
    return v;
}

uint64_t FakePlatform::counterFrequency() { return frequency; }

uint64_t FakePlatform::readCounter() {
    uint64_t v = counter;
    counter += counterStep;
    return v;
}

bool FakePlatform::enumDisplayMode(int index, PlatformDisplayMode &out) {
    // Failing past the last mode is what ends a caller's enumeration.
    if (index < 0 || size_t(index) >= modes.size())
        return false;
    out = modes[size_t(index)];
    return true;
}

bool FakePlatform::changeDisplayMode(const PlatformDisplayMode &mode) {
    calls.push_back(format("changeDisplayMode %dx%d %d %dHz", mode.width, mode.height,
                           mode.bitsPerPixel, mode.refreshRate));
    // Holds refused modes too, whereas currentMode changes only on success.
    modesSet.push_back(mode);
    if (!changeModeResult)
        return false;
    currentMode = mode;
    modeChanged = true;
    return true;
}

bool FakePlatform::restoreDisplayMode() {
    calls.push_back("restoreDisplayMode");
    restoreCount++;
    modeChanged = false;
    return restoreModeResult;
}

bool FakePlatform::createGLContext(const GLContextRequest &request) {
    calls.push_back(format("createGLContext %d samples", request.multisampleSamples));
    glRequests.push_back(request);
    // With maxSamples 4, a request for 8 fails and one for 4 succeeds, so a test can drive a retry
    // with fewer samples; glRequests keeps both.
    if (!glContextResult || request.multisampleSamples > maxSamples)
        return false;
    glContext = true;
    return true;
}

void FakePlatform::destroyGLContext() {
    calls.push_back("destroyGLContext");
    glContext = false;
}

void *FakePlatform::getProcAddress(const char *) { return nullptr; }

const char *FakePlatform::windowSystemExtensions() {
    // An empty list is reported as null. Otherwise the pointer refers to the member string and
    // holds only until that string changes.
    return extensions.empty() ? nullptr : extensions.c_str();
}

void FakePlatform::swapBuffers() {
    calls.push_back("swapBuffers");
    swapCount++;
}

bool FakePlatform::setSwapInterval(int interval) {
    calls.push_back(format("setSwapInterval %d", interval));
    swapInterval = interval;
    return true;
}

} // namespace candles
