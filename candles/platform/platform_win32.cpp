// The platform layer over Win32 and WGL: the window class and window, the
// message loop with its window procedure turning WM_* messages into the
// shell's events (keys are virtual-key codes already), cursor, clipboard
// (CF_TEXT), message boxes, the performance counter and rdtsc, display modes
// through EnumDisplaySettingsA/ChangeDisplaySettingsA, and the OpenGL context
// with its pixel format (a throw-away "PFrmt" window asks the driver for its
// WGL choosers first). The only file that sees <windows.h> besides the
// registry settings.
#include <candles/platform/platform.h>

#include <candles/core/error_log.h>
#include <candles/platform/wgl_pixel_format_internal.h>

#include <windows.h>
#include <windowsx.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <x86intrin.h>

namespace candles {

namespace {

const char *const WINDOW_CLASS = "Demo";
const char *const CHOOSER_CLASS = "PFrmt";
const unsigned GL_EXTENSIONS_NAME = 0x1F03; // glGetString(GL_EXTENSIONS)

typedef BOOL(WINAPI *ChoosePixelFormatARB)(HDC, const int *, const FLOAT *, UINT, int *, UINT *);
typedef const char *(WINAPI *GetExtensionsStringARB)(HDC);
typedef const char *(WINAPI *GetExtensionsStringEXT)();
typedef BOOL(WINAPI *SwapIntervalEXT)(int);
typedef const unsigned char *(WINAPI *GetString)(unsigned);

void addWin32Error(const char *what) {
    char text[160];
    std::snprintf(text, sizeof text, "%s failed (error %lu)", what,
                  static_cast<unsigned long>(GetLastError()));
    addError(text);
}

PIXELFORMATDESCRIPTOR legacyDescriptor(const GLContextRequest &request) {
    LegacyPixelFormat f = legacyPixelFormat(request);
    PIXELFORMATDESCRIPTOR pfd;
    std::memset(&pfd, 0, sizeof pfd);
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = f.colorBits;
    pfd.cAlphaBits = f.alphaBits;
    pfd.cAccumBits = f.accumBits;
    pfd.cAccumRedBits = pfd.cAccumGreenBits = pfd.cAccumBlueBits = pfd.cAccumAlphaBits =
        f.accumChannelBits;
    pfd.cDepthBits = f.depthBits;
    pfd.cStencilBits = f.stencilBits;
    return pfd;
}

// Some drivers answer a failed wglGetProcAddress with these instead of null.
bool validProc(PROC p) {
    intptr_t v = reinterpret_cast<intptr_t>(p);
    return v != 0 && v != 1 && v != 2 && v != 3 && v != -1;
}

class Win32Platform;
Win32Platform *current;

LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class Win32Platform : public Platform {
public:
    HINSTANCE instance = nullptr;
    HMODULE opengl32 = nullptr;
    HWND window = nullptr;
    HDC deviceContext = nullptr;
    HGLRC context = nullptr;
    // Per window: its pixel format is set once, and the choosers are asked
    // for once, on the throw-away window, before the first format is chosen.
    bool formatSet = false;
    bool choosersAsked = false;
    WGLChoosers choosers{false, false};
    ChoosePixelFormatARB choosePixelFormat = nullptr;
    SwapIntervalEXT swapInterval = nullptr;
    std::string wglExtensions;
    // Every mode enumerated so far, by its enumeration index: the record a
    // switch hands back to the system unchanged.
    std::vector<DEVMODEA> enumerated;
    bool modeChanged = false;
    // A size event reached the shell during the window's creation.
    bool sizeSent = false;

    Win32Platform() { current = this; }

    ~Win32Platform() override {
        eventHandler = nullptr; // the shell is gone; nothing more reaches it
        destroyGLContext();
        if (window)
            DestroyWindow(window);
        if (modeChanged)
            ChangeDisplaySettingsA(nullptr, 0);
        if (current == this)
            current = nullptr;
    }

    void send(WindowEventType type) {
        WindowEvent e{};
        e.type = type;
        deliver(e);
    }

    void sendKey(WindowEventType type, WPARAM key, bool altDown = false) {
        WindowEvent e{};
        e.type = type;
        e.key = unsigned(key);
        e.altDown = altDown;
        deliver(e);
    }

    // The outer rectangle in screen pixels, and with a size change the client size.
    void sendPlace(HWND hwnd, bool sized) {
        RECT r;
        GetWindowRect(hwnd, &r);
        WindowEvent e{};
        e.type = EVENT_POS_CHANGED;
        e.x = r.left;
        e.y = r.top;
        e.width = r.right - r.left;
        e.height = r.bottom - r.top;
        e.sizeChanged = sized;
        sizeSent = sizeSent || sized;
        deliver(e);
    }

    LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        WindowEvent e{};
        switch (message) {
        case WM_CREATE:
            window = hwnd;
            e.type = EVENT_CREATE;
            e.window = hwnd;
            deliver(e);
            // Off-screen runs keep the window hidden: nothing another program
            // sends to the screen reaches it.
            if (!headless)
                ShowWindow(hwnd, SW_SHOW);
            return 0;
        case WM_DESTROY:
            send(EVENT_DESTROY);
            return 0;
        case WM_CLOSE:
            send(EVENT_CLOSE);
            return 0;
        case WM_WINDOWPOSCHANGED: {
            const WINDOWPOS *pos = reinterpret_cast<const WINDOWPOS *>(lParam);
            bool sized = (pos->flags & SWP_NOSIZE) == 0;
            // Hidden on its way to destruction: not a place or size of its own.
            if (pos->flags & SWP_HIDEWINDOW)
                return 0;
            // A minimised window sits at -32000: that is no place to save.
            if (IsIconic(hwnd)) {
                if (sized) {
                    e.type = EVENT_SIZE;
                    deliver(e);
                }
                return 0;
            }
            sendPlace(hwnd, sized);
            return 0;
        }
        case WM_SIZE:
            sizeSent = true;
            e.type = EVENT_SIZE;
            e.width = LOWORD(lParam);
            e.height = HIWORD(lParam);
            deliver(e);
            return 0;
        case WM_KEYDOWN:
            sendKey(EVENT_KEY_DOWN, wParam);
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // A key let go while Alt is held comes as a system key; it is
            // released all the same.
            sendKey(EVENT_KEY_UP, wParam);
            return 0;
        case WM_SYSKEYDOWN:
            // Every system key is consumed (Alt+F4 included); F10 alone is one
            // too, but without Alt it is an ordinary key here as on SDL.
            if (lParam & (LPARAM(1) << 29))
                sendKey(EVENT_SYS_KEY_DOWN, wParam, true);
            else
                sendKey(EVENT_KEY_DOWN, wParam);
            return 0;
        case WM_CHAR:
            // Control characters come as their keys already.
            if (wParam >= 32 && wParam <= 255 && wParam != 127)
                sendKey(EVENT_CHAR, wParam & 0xFF);
            return 0;
        case WM_SYSCHAR:
            return 0; // Alt with a letter types nothing, and rings no bell
        case WM_MOUSEMOVE:
            if (headless)
                return 0;
            e.type = EVENT_MOUSE_MOVE;
            e.x = GET_X_LPARAM(lParam);
            e.y = GET_Y_LPARAM(lParam);
            deliver(e);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            if (headless)
                return 0;
            e.type = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ? EVENT_BUTTON_DOWN
                                                                            : EVENT_BUTTON_UP;
            e.button = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ? 0 : 1;
            deliver(e);
            return 0;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }
    }

    bool registerWindowClass() override {
        instance = GetModuleHandleA(nullptr);
        opengl32 = LoadLibraryA("opengl32.dll");
        if (!opengl32) {
            addWin32Error("Loading opengl32.dll");
            return false;
        }
        WNDCLASSA wc;
        std::memset(&wc, 0, sizeof wc);
        wc.lpfnWndProc = windowProcedure;
        wc.hInstance = instance;
        wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(101));
        if (!wc.hIcon)
            wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.lpszClassName = WINDOW_CLASS;
        // A second run in the same process finds the class registered.
        if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            addWin32Error("RegisterClassA");
            return false;
        }
        return true;
    }

    bool createWindow(int x, int y, int width, int height, bool fullscreen) override {
        DWORD style =
            (fullscreen ? WS_POPUP : WS_OVERLAPPEDWINDOW) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        formatSet = false;
        choosersAsked = false;
        sizeSent = false;
        HWND hwnd = CreateWindowExA(0, WINDOW_CLASS, "Title", style, x, y, width, height, nullptr,
                                    nullptr, instance, nullptr);
        if (!hwnd) {
            addWin32Error("CreateWindowExA");
            window = nullptr;
            return false;
        }
        window = hwnd;
        // A window that is not shown (--headless) may have had no size event.
        if (!sizeSent)
            sendPlace(hwnd, true);
        return true;
    }

    void destroyWindow() override {
        destroyGLContext();
        HWND hwnd = window;
        if (hwnd)
            DestroyWindow(hwnd); // WM_DESTROY reaches the shell from in here
        window = nullptr;
    }

    void postClose() override {
        if (window)
            PostMessageA(window, WM_CLOSE, 0, 0);
    }

    void postQuit(int exitCode) override { PostQuitMessage(exitCode); }

    bool pumpEvents() override {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return false;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return true;
    }

    void setWindowTitle(const char *text) override {
        if (window)
            SetWindowTextA(window, text);
    }

    void getClientSize(int &width, int &height) override {
        width = height = 0;
        RECT r;
        if (window && GetClientRect(window, &r)) {
            width = r.right - r.left;
            height = r.bottom - r.top;
        }
    }

    void getWindowRect(int &x, int &y, int &width, int &height) override {
        x = y = width = height = 0;
        RECT r;
        if (window && GetWindowRect(window, &r)) {
            x = r.left;
            y = r.top;
            width = r.right - r.left;
            height = r.bottom - r.top;
        }
    }

    void setWindowSize(int width, int height) override {
        if (window)
            SetWindowPos(window, nullptr, 0, 0, width, height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void setCursorPos(int screenX, int screenY) override {
        if (!headless)
            SetCursorPos(screenX, screenY);
    }

    void clientToScreen(int &x, int &y) override {
        POINT p{x, y};
        if (window && ClientToScreen(window, &p)) {
            x = p.x;
            y = p.y;
        }
    }

    void showCursor(bool visible) override { ShowCursor(visible ? TRUE : FALSE); }

    // The state as of the message being handled, as Ctrl+C needs it.
    bool isKeyDown(int virtualKey) override { return (GetKeyState(virtualKey) & 0x8000) != 0; }

    void messageBox(const char *text, const char *caption) override {
        if (interactive)
            MessageBoxA(nullptr, text, caption, MB_ICONERROR | MB_OK);
    }

    bool setClipboardText(const char *bytes) override {
        size_t length = std::strlen(bytes);
        if (!OpenClipboard(window))
            return false;
        bool ok = false;
        EmptyClipboard();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, length + 1);
        if (block) {
            void *memory = GlobalLock(block);
            if (memory) {
                std::memcpy(memory, bytes, length + 1);
                GlobalUnlock(block);
                ok = SetClipboardData(CF_TEXT, block) != nullptr;
            }
            if (!ok)
                GlobalFree(block); // the clipboard owns it only once handed over
        }
        CloseClipboard();
        return ok;
    }

    uint64_t readTimeStamp() override { return __rdtsc(); }

    uint64_t counterFrequency() override {
        LARGE_INTEGER f;
        return QueryPerformanceFrequency(&f) ? uint64_t(f.QuadPart) : 1;
    }

    uint64_t readCounter() override {
        LARGE_INTEGER c;
        QueryPerformanceCounter(&c);
        return uint64_t(c.QuadPart);
    }

    bool enumDisplayMode(int index, PlatformDisplayMode &out) override {
        if (index < 0)
            return false;
        DEVMODEA dm;
        std::memset(&dm, 0, sizeof dm);
        dm.dmSize = sizeof dm;
        if (!EnumDisplaySettingsA(nullptr, DWORD(index), &dm))
            return false;
        if (enumerated.size() <= size_t(index))
            enumerated.resize(size_t(index) + 1);
        enumerated[size_t(index)] = dm;
        out = PlatformDisplayMode{int32_t(dm.dmPelsWidth),  int32_t(dm.dmPelsHeight),
                                  int32_t(dm.dmBitsPerPel), int32_t(dm.dmDisplayFrequency),
                                  uint32_t(dm.dmFields),    int32_t(index)};
        return true;
    }

    bool changeDisplayMode(const PlatformDisplayMode &mode) override {
        if (mode.index < 0 || size_t(mode.index) >= enumerated.size())
            return false;
        DEVMODEA dm = enumerated[size_t(mode.index)];
        if (ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL)
            return false;
        modeChanged = true;
        return true;
    }

    bool restoreDisplayMode() override {
        bool ok = ChangeDisplaySettingsA(nullptr, 0) == DISP_CHANGE_SUCCESSFUL;
        if (ok)
            modeChanged = false;
        return ok;
    }

    // The throw-away window: a legacy format and a context on it, so the
    // driver can be asked for its WGL extensions and chooser before the
    // real window's format, which can be set only once, is chosen.
    void askChoosers(const GLContextRequest &request) {
        choosersAsked = true;
        choosers = WGLChoosers{false, false};
        choosePixelFormat = nullptr;
        WNDCLASSA wc;
        std::memset(&wc, 0, sizeof wc);
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
        wc.lpszClassName = CHOOSER_CLASS;
        RegisterClassA(&wc); // fails harmlessly when registered before
        HWND hwnd = CreateWindowExA(0, CHOOSER_CLASS, "PFormat",
                                    WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 8, 8,
                                    nullptr, nullptr, wc.hInstance, nullptr);
        if (!hwnd)
            return;
        HDC dc = GetDC(hwnd);
        PIXELFORMATDESCRIPTOR pfd = legacyDescriptor(request);
        int format = ChoosePixelFormat(dc, &pfd);
        HGLRC rc = format && SetPixelFormat(dc, format, &pfd) ? wglCreateContext(dc) : nullptr;
        if (rc && wglMakeCurrent(dc, rc)) {
            const char *wgl = windowSystemExtensionsOf(dc);
            GetString getString = reinterpret_cast<GetString>(getProcAddress("glGetString"));
            const char *gl =
                getString ? reinterpret_cast<const char *>(getString(GL_EXTENSIONS_NAME)) : nullptr;
            choosers = wglChoosers(wgl, gl);
            if (choosers.pixelFormat)
                choosePixelFormat = reinterpret_cast<ChoosePixelFormatARB>(
                    getProcAddress("wglChoosePixelFormatARB"));
            wglMakeCurrent(nullptr, nullptr);
        }
        if (rc)
            wglDeleteContext(rc);
        ReleaseDC(hwnd, dc);
        SendMessageA(hwnd, WM_CLOSE, 0, 0);
    }

    bool createGLContext(const GLContextRequest &request) override {
        if (!window)
            return false;
        if (!choosersAsked)
            askChoosers(request);
        if (!deviceContext)
            deviceContext = GetDC(window);
        PIXELFORMATDESCRIPTOR pfd = legacyDescriptor(request);
        int format = 0;
        if (request.legacyChooser) {
            format = ChoosePixelFormat(deviceContext, &pfd);
        } else if (choosePixelFormat) {
            std::vector<int> attributes = wglPixelFormatAttributes(request, choosers.multisample);
            const FLOAT noFloats[] = {0.0f};
            UINT count = 0;
            if (!choosePixelFormat(deviceContext, attributes.data(), noFloats, 1, &format,
                                   &count) ||
                count == 0)
                format = 0;
        }
        if (format == 0)
            return false;
        if (!formatSet) {
            if (!SetPixelFormat(deviceContext, format, &pfd))
                return false;
            formatSet = true;
        }
        context = wglCreateContext(deviceContext);
        if (!context)
            return false;
        if (!wglMakeCurrent(deviceContext, context)) {
            wglDeleteContext(context);
            context = nullptr;
            return false;
        }
        swapInterval = reinterpret_cast<SwapIntervalEXT>(getProcAddress("wglSwapIntervalEXT"));
        return true;
    }

    void destroyGLContext() override {
        if (context) {
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(context);
            context = nullptr;
        }
        if (deviceContext) {
            ReleaseDC(window, deviceContext);
            deviceContext = nullptr;
        }
        swapInterval = nullptr;
    }

    // wglGetProcAddress knows only what OpenGL 1.1 does not have; the 1.1
    // functions are opengl32's own exports.
    void *getProcAddress(const char *name) override {
        PROC p = wglGetProcAddress(name);
        if (!validProc(p))
            p = opengl32 ? GetProcAddress(opengl32, name) : nullptr;
        return reinterpret_cast<void *>(p);
    }

    const char *windowSystemExtensionsOf(HDC dc) {
        GetExtensionsStringARB arb =
            reinterpret_cast<GetExtensionsStringARB>(getProcAddress("wglGetExtensionsStringARB"));
        const char *s = nullptr;
        if (arb) {
            s = arb(dc);
        } else {
            GetExtensionsStringEXT ext = reinterpret_cast<GetExtensionsStringEXT>(
                getProcAddress("wglGetExtensionsStringEXT"));
            if (ext)
                s = ext();
        }
        if (!s)
            return nullptr;
        wglExtensions = s;
        return wglExtensions.c_str();
    }

    const char *windowSystemExtensions() override {
        return context ? windowSystemExtensionsOf(deviceContext) : nullptr;
    }

    void swapBuffers() override {
        if (deviceContext)
            SwapBuffers(deviceContext);
    }

    bool setSwapInterval(int interval) override { return swapInterval && swapInterval(interval); }
};

LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!current)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return current->handle(hwnd, message, wParam, lParam);
}

} // namespace

Platform *createWin32Platform() { return new Win32Platform(); }

} // namespace candles
