// The window system as the shell sees it: one window, its events, the cursor,
// message boxes, the clipboard, the clocks, display modes and the OpenGL
// context. platform_sdl.cpp implements it over SDL2, platform_win32.cpp over
// Win32 and WGL; tests use FakePlatform.
#pragma once

#include <cstdint>

namespace candles {

// One screen mode as the platform describes it. The four numbers are what the
// shell chooses by; the rest is handed back unchanged to switch to the mode.
struct PlatformDisplayMode {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
    int32_t refreshRate;
    uint32_t format; // the platform's own pixel-format code
    int32_t index;   // enumeration index on the display
};

// Colour, depth and stencil sizes in bits, as the application asks for them
// and as the platform is asked for them. A zero size asks for none.
struct BufferBits {
    int32_t redBits;
    int32_t greenBits;
    int32_t blueBits;
    int32_t alphaBits;
    int32_t depthBits;
    int32_t stencilBits;
};

// Buffer sizes for the OpenGL context.
struct GLContextRequest : BufferBits {
    int32_t accumBits;          // per colour channel of the accumulation buffer
    int32_t multisampleBuffers; // 0 or 1
    int32_t multisampleSamples;
    bool doubleBuffer;
    // The last request, after every attribute request failed: the window
    // system's closest legacy format decides instead (ChoosePixelFormat).
    bool legacyChooser = false;
    // An OpenGL ES 3.0 context instead of a desktop compatibility one.
    bool gles = false;
};

// The events of the window, in the shell's terms (the Win32 messages the
// shell was written against). Key codes are Windows virtual-key codes.
enum WindowEventType {
    EVENT_CREATE, // window
    EVENT_DESTROY,
    EVENT_CLOSE,
    EVENT_POS_CHANGED,  // x, y, width, height (outer rectangle), sizeChanged
    EVENT_SIZE,         // width, height (client area)
    EVENT_KEY_DOWN,     // key
    EVENT_KEY_UP,       // key
    EVENT_CHAR,         // key = the character byte, 1..255
    EVENT_SYS_KEY_DOWN, // key, altDown
    EVENT_MOUSE_MOVE,   // x, y (client coordinates)
    EVENT_BUTTON_DOWN,  // button: 0 left, 1 right
    EVENT_BUTTON_UP,    // button
};

struct WindowEvent {
    WindowEventType type;
    int32_t x, y, width, height;
    unsigned key;
    int button;
    bool sizeChanged;
    bool altDown;
    void *window;
};

// Where a platform delivers the window's events. The shell hands its own to
// the platform (runApplication); a test can hand another to see what a
// platform delivers. The platform never calls up into the shell otherwise.
class WindowEventHandler {
public:
    virtual ~WindowEventHandler() {}
    // Every event, also synchronously from inside createWindow and
    // destroyWindow.
    virtual void handleWindowEvent(const WindowEvent &event) = 0;
};

class Platform {
public:
    // False in scripted runs: no message boxes then.
    bool interactive = true;
    // Render off-screen without a display; the mouse gives no input then.
    bool headless = false;
    // The window's class (X11 WM_CLASS, Wayland app id), read by
    // registerWindowClass; null leaves the window system's default.
    const char *windowClass = nullptr;
    // Receives every event; without one the events are dropped.
    WindowEventHandler *eventHandler = nullptr;

    virtual ~Platform() {}

    // Window. A failure says why in the error log.
    virtual bool registerWindowClass() = 0;
    // Delivers EVENT_CREATE, EVENT_POS_CHANGED and EVENT_SIZE before it
    // returns. With fullscreen set the window takes the mode last passed to
    // changeDisplayMode.
    virtual bool createWindow(int x, int y, int width, int height, bool fullscreen) = 0;
    // Delivers EVENT_DESTROY before it returns.
    virtual void destroyWindow() = 0;
    // Queues EVENT_CLOSE behind the pending events.
    virtual void postClose() = 0;
    // Ends the current message loop: pumpEvents returns false once it has
    // retrieved the quit.
    virtual void postQuit(int exitCode) = 0;
    // Dispatches every pending event; false once the quit was retrieved.
    virtual bool pumpEvents() = 0;
    virtual void setWindowTitle(const char *text) = 0;
    virtual void getClientSize(int &width, int &height) = 0;
    virtual void getWindowRect(int &x, int &y, int &width, int &height) = 0;
    virtual void setWindowSize(int width, int height) = 0;

    // Cursor and keys.
    virtual void setCursorPos(int screenX, int screenY) = 0;
    virtual void clientToScreen(int &x, int &y) = 0;
    virtual void showCursor(bool visible) = 0;
    // Current state of a key (virtual-key code), e.g. Ctrl for Ctrl+C.
    virtual bool isKeyDown(int virtualKey) = 0;

    // Messages and clipboard.
    // Shows a box when interactive; the caller has written the text to
    // standard error already, since a box can fail to show.
    virtual void messageBox(const char *text, const char *caption) = 0;
    // bytes are Latin-1; the clipboard gets them as UTF-8.
    virtual bool setClipboardText(const char *bytes) = 0;

    // Time.
    // The processor's time-stamp counter on x86, else readCounter().
    virtual uint64_t readTimeStamp() = 0;
    virtual uint64_t counterFrequency() = 0;
    virtual uint64_t readCounter() = 0;

    // Display modes of the primary display.
    virtual bool enumDisplayMode(int index, PlatformDisplayMode &out) = 0;
    virtual bool changeDisplayMode(const PlatformDisplayMode &mode) = 0;
    virtual bool restoreDisplayMode() = 0;

    // OpenGL. createGLContext may re-create the window (same place and size,
    // no events) when the request needs another visual; false when no such
    // format exists, so the caller can retry with fewer samples.
    virtual bool createGLContext(const GLContextRequest &request) = 0;
    virtual void destroyGLContext() = 0;
    virtual void *getProcAddress(const char *name) = 0;
    // The window system's extension string (GLX), or null.
    virtual const char *windowSystemExtensions() = 0;
    virtual void swapBuffers() = 0;
    virtual bool setSwapInterval(int interval) = 0;

    // The frame loop: frame() until it returns false, then finish(), whose
    // status is the run's. A browser owns its loop: the web platform runs
    // one frame per animation frame and ends the program with finish()'s
    // status from there, never returning.
    virtual int runFrames(bool (*frame)(), int (*finish)()) {
        while (frame()) {
        }
        return finish();
    }

    // A file written for the user to keep (a screenshot). The browser
    // downloads it; a desktop leaves it where it was written.
    virtual void offerFile(const char * /* path */) {}

protected:
    void deliver(const WindowEvent &event) {
        if (eventHandler)
            eventHandler->handleWindowEvent(event);
    }
};

extern Platform *platform;

// The SDL2 implementation (platform_sdl.cpp), created by runApplication.
Platform *createSDLPlatform();
// The Win32 implementation (platform_win32.cpp), created by runApplication
// in the Windows build.
Platform *createWin32Platform();
// The browser's (platform_web.cpp): the page's canvas with WebGL 2.
Platform *createWebPlatform();

} // namespace candles
