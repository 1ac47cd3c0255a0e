// The Win32 platform on its own (under Wine on the test run's X display):
// the window's messages turned into the events a recording handler sees,
// the message loop, the clipboard, display modes and the clocks.
#include <candles/platform/platform.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace candles;

namespace {

// Every event as one line, e.g. "key down 65", "pos 0 0 800 600 sized".
class Recorder : public WindowEventHandler {
public:
    // In order of arrival; tests clear it before the step they want to look at.
    std::vector<std::string> events;
    void handleWindowEvent(const WindowEvent &e) override {
        char line[96];
        switch (e.type) {
        case EVENT_CREATE:
            std::snprintf(line, sizeof line, "create");
            break;
        case EVENT_DESTROY:
            std::snprintf(line, sizeof line, "destroy");
            break;
        case EVENT_CLOSE:
            std::snprintf(line, sizeof line, "close");
            break;
        case EVENT_POS_CHANGED:
            std::snprintf(line, sizeof line, "pos %d %d %d %d%s", e.x, e.y, e.width, e.height,
                          e.sizeChanged ? " sized" : "");
            break;
        case EVENT_SIZE:
            std::snprintf(line, sizeof line, "size %d %d", e.width, e.height);
            break;
        case EVENT_KEY_DOWN:
            std::snprintf(line, sizeof line, "key down %u", e.key);
            break;
        case EVENT_KEY_UP:
            std::snprintf(line, sizeof line, "key up %u", e.key);
            break;
        case EVENT_CHAR:
            std::snprintf(line, sizeof line, "char %u", e.key);
            break;
        case EVENT_SYS_KEY_DOWN:
            std::snprintf(line, sizeof line, "sys key down %u%s", e.key, e.altDown ? " alt" : "");
            break;
        case EVENT_MOUSE_MOVE:
            std::snprintf(line, sizeof line, "mouse %d %d", e.x, e.y);
            break;
        case EVENT_BUTTON_DOWN:
            std::snprintf(line, sizeof line, "button down %d", e.button);
            break;
        case EVENT_BUTTON_UP:
            std::snprintf(line, sizeof line, "button up %d", e.button);
            break;
        }
        events.push_back(line);
    }
    // Compares only the start of each line, so "pos 40 30 400 300" also finds the same line with "
    // sized" after it.
    bool has(const std::string &prefix) const {
        for (const std::string &e : events)
            if (e.compare(0, prefix.size(), prefix) == 0)
                return true;
        return false;
    }
};

class PlatformWin32 : public ::testing::Test {
protected:
    std::unique_ptr<Platform> p;
    Recorder recorder;
    HWND window = nullptr;

    void SetUp() override {
        p.reset(createWin32Platform());
        p->interactive = false;
        // Set before createWindow, because the first events arrive while the window is being
        // created.
        p->eventHandler = &recorder;
        ASSERT_TRUE(p->registerWindowClass());
        ASSERT_TRUE(p->createWindow(40, 30, 400, 300, false));
        // Looked up by its class name so that the tests can send messages to the window and ask
        // Windows about it without going through Platform.
        window = FindWindowA("Demo", nullptr);
        ASSERT_NE(window, nullptr);
    }
    // Runs even when an assertion in SetUp failed, when the handle may still be null. The IsWindow
    // check covers the test that has destroyed the window itself.
    void TearDown() override {
        if (window && IsWindow(window))
            p->destroyWindow();
    }
};

TEST_F(PlatformWin32, CreationDeliversTheWindowItsPlaceAndSize) {
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events[0], "create");
    EXPECT_TRUE(recorder.has("pos 40 30 400 300")) << testing::PrintToString(recorder.events);
    int w, h;
    p->getClientSize(w, h);
    // The size may be reported by a size event of its own or as part of the position event; either
    // is enough.
    EXPECT_TRUE(recorder.has("size " + std::to_string(w) + " " + std::to_string(h)) ||
                recorder.has("pos 40 30 400 300 sized"))
        << testing::PrintToString(recorder.events);
    EXPECT_GT(w, 0);
    EXPECT_LE(w, 400); // the borders are the window's, not the client's
}

TEST_F(PlatformWin32, MessagesBecomeTheShellsEvents) {
    // Bit 29 of lParam is the context code, which Windows sets when Alt is held during a key
    // message.
    const LPARAM ALT = LPARAM(1) << 29;
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char *event; // "" for none
    } cases[] = {
        {WM_KEYDOWN, 'A', 0, "key down 65"},
        {WM_KEYUP, 'A', 0, "key up 65"},
        {WM_SYSKEYDOWN, VK_RETURN, ALT, "sys key down 13 alt"},
        {WM_SYSKEYDOWN, VK_F4, ALT, "sys key down 115 alt"}, // consumed by the shell, not closing
        {WM_SYSKEYDOWN, VK_F10, 0, "key down 121"},          // F10 without Alt: an ordinary key
        {WM_SYSKEYUP, 'W', ALT, "key up 87"},                // let go while Alt is held
        {WM_CHAR, 'a', 0, "char 97"},
        {WM_CHAR, 0xE9, 0, "char 233"},
        {WM_CHAR, 13, 0, ""}, // control characters come as their keys
        {WM_CHAR, 127, 0, ""},
        {WM_SYSCHAR, 'x', ALT, ""},
        {WM_MOUSEMOVE, 0, MAKELPARAM(10, 20), "mouse 10 20"},
        {WM_LBUTTONDOWN, 0, 0, "button down 0"},
        {WM_LBUTTONUP, 0, 0, "button up 0"},
        {WM_RBUTTONDOWN, 0, 0, "button down 1"},
        {WM_RBUTTONUP, 0, 0, "button up 1"},
        {WM_CLOSE, 0, 0, "close"},
    };
    for (const auto &c : cases) {
        recorder.events.clear();
        // SendMessageA runs the window procedure and returns when it is done, so the events are
        // there without pumping. The message does not pass through the queue, so no WM_CHAR is
        // generated from a key press and each case sees only its own event.
        SendMessageA(window, c.message, c.wParam, c.lParam);
        std::vector<std::string> expected;
        // An empty event string leaves the expected list empty: the message must produce nothing
        // at all. Comparing whole lists also catches an event delivered twice.
        if (c.event[0])
            expected.push_back(c.event);
        EXPECT_EQ(recorder.events, expected) << "message " << c.message << " " << c.wParam;
    }
    EXPECT_TRUE(IsWindow(window)); // the shell decides what a close does
}

TEST_F(PlatformWin32, TheMessageLoop) {
    // Works off the messages left from creating the window. None of them may end the loop, so
    // every call must return true.
    for (int i = 0; i < 20; i++)
        ASSERT_TRUE(p->pumpEvents());
    recorder.events.clear();
    // The close is queued, not delivered on the spot: the event is expected only after the next
    // pumpEvents, and it does not end the loop.
    p->postClose();
    EXPECT_TRUE(p->pumpEvents());
    EXPECT_EQ(recorder.events, std::vector<std::string>{"close"});
    recorder.events.clear();
    // Destroying, in contrast, delivers its event before the call returns, with no pumping in
    // between.
    p->destroyWindow();
    EXPECT_EQ(recorder.events, std::vector<std::string>{"destroy"});
    EXPECT_FALSE(IsWindow(window));
    p->postClose(); // no window: nothing to close
    p->postQuit(0);
    bool running = true;
    // Other messages may still be handled before the quit is seen, so several rounds are allowed.
    // The limit makes a lost quit fail the test instead of looping forever.
    for (int i = 0; i < 20 && running; i++)
        running = p->pumpEvents();
    EXPECT_FALSE(running);
}

// Windows moves a minimised window to about -32000, -32000. If that reached the handler as a
// position, it could be taken for the window's real place, so no position event may carry such an
// x.
TEST_F(PlatformWin32, AMinimisedWindowIsNoPlaceToSave) {
    p->pumpEvents();
    recorder.events.clear();
    ShowWindow(window, SW_MINIMIZE);
    p->pumpEvents();
    for (const std::string &e : recorder.events) {
        int x = 0, y = 0;
        // Only lines of the form "pos x y" yield two numbers; all other events are passed over.
        if (std::sscanf(e.c_str(), "pos %d %d", &x, &y) == 2) {
            EXPECT_GT(x, -30000) << e;
        }
    }
}

TEST_F(PlatformWin32, ClipboardTitleModesAndClocks) {
    // Contains CRLF line ends and a byte above 127, which must both come back unchanged. The
    // backslash after \xe9 ends the hex escape.
    ASSERT_TRUE(p->setClipboardText(">pos\r\n0, 170, -210 \xe9\r\n"));
    ASSERT_TRUE(OpenClipboard(window));
    HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    // Copied into a string while the memory is locked. The handle belongs to the clipboard, so it
    // is unlocked but not freed.
    std::string text(static_cast<const char *>(GlobalLock(data)));
    GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(text, ">pos\r\n0, 170, -210 \xe9\r\n");

    p->setWindowTitle("320x200");
    char title[32];
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "320x200");

    PlatformDisplayMode mode;
    ASSERT_TRUE(p->enumDisplayMode(0, mode));
    EXPECT_GT(mode.width, 0);
    EXPECT_GT(mode.bitsPerPixel, 0);
    EXPECT_EQ(mode.index, 0);
    // An index past the last mode returns false, which is how a caller listing the modes knows
    // where to stop.
    EXPECT_FALSE(p->enumDisplayMode(100000, mode));
    // Succeeds although no mode was changed before, so it can be called without keeping track of
    // that.
    EXPECT_TRUE(p->restoreDisplayMode());

    EXPECT_GT(p->counterFrequency(), 0u);
    // Both clocks are read before the pause and must have moved on after it; only the direction is
    // checked, since Sleep gives no exact duration.
    uint64_t c0 = p->readCounter(), t0 = p->readTimeStamp();
    Sleep(5);
    EXPECT_GT(p->readCounter(), c0);
    EXPECT_GT(p->readTimeStamp(), t0);
}

TEST_F(PlatformWin32, AContextWithItsEntryPoints) {
    GLContextRequest request{{8, 8, 8, 8, 24, 0}, 0, 0, 0, true};
    ASSERT_TRUE(p->createGLContext(request));
    // OpenGL 1.1 itself comes from opengl32, later functions from the driver.
    EXPECT_NE(p->getProcAddress("glClear"), nullptr);
    EXPECT_NE(p->getProcAddress("glGetString"), nullptr);
    EXPECT_NE(p->getProcAddress("glActiveTextureARB"), nullptr);
    // An unknown name must give null, so that a caller can tell a missing function from one it may
    // call.
    EXPECT_EQ(p->getProcAddress("glNoSuchFunction"), nullptr);
    const char *wgl = p->windowSystemExtensions();
    ASSERT_NE(wgl, nullptr);
    EXPECT_NE(std::string(wgl).find("WGL_ARB_pixel_format"), std::string::npos) << wgl;
    EXPECT_TRUE(p->setSwapInterval(1));
    p->swapBuffers();
    p->destroyGLContext();
    // A window's format is set once: later requests reuse it.
    request.legacyChooser = true;
    // The same window gets a second context after the first is destroyed, with only legacyChooser
    // changed in the request.
    EXPECT_TRUE(p->createGLContext(request));
    p->destroyGLContext();
}

} // namespace
