// The platform layer over SDL2: one window with an OpenGL context, its
// events turned into the shell's, SDL keys turned into Windows virtual-key
// codes, display modes of display 0, cursor, clipboard, message boxes and
// the clocks. The only file besides the tests that sees SDL.
#include <candles/platform/platform.h>

#include <candles/platform/keys.h>

#include <candles/core/messages.h>
#include <candles/core/error_log.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <dlfcn.h>
#include <link.h>
#include <cstring>
#include <string>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace candles {

namespace {

// Runs one SDL window and its OpenGL context behind the Platform interface. registerWindowClass
// starts SDL and must succeed before createWindow; createGLContext then settles the visual,
// replacing the window if the request differs from what it was built with. After that pumpEvents
// polls SDL and dispatch turns each event of interest into a WindowEvent, which deliver hands to
// the handler synchronously, so a handler can call back into the platform in the middle of a call.
// Helpers at the top translate keys and text, and keep driver libraries mapped.
struct KeyMapping {
    SDL_Keycode sym;
    unsigned virtualKey;
};

// Letters and digits are mapped arithmetically; everything else is here.
const KeyMapping keyTable[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},
    {SDLK_APPLICATION, VK_APPS},
    {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_KP_1, VK_NUMPAD1},
    {SDLK_KP_2, VK_NUMPAD2},
    {SDLK_KP_3, VK_NUMPAD3},
    {SDLK_KP_4, VK_NUMPAD4},
    {SDLK_KP_5, VK_NUMPAD5},
    {SDLK_KP_6, VK_NUMPAD6},
    {SDLK_KP_7, VK_NUMPAD7},
    {SDLK_KP_8, VK_NUMPAD8},
    {SDLK_KP_9, VK_NUMPAD9},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_COMMA, VK_SEPARATOR},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_F1, VK_F1},
    {SDLK_F2, VK_F2},
    {SDLK_F3, VK_F3},
    {SDLK_F4, VK_F4},
    {SDLK_F5, VK_F5},
    {SDLK_F6, VK_F6},
    {SDLK_F7, VK_F7},
    {SDLK_F8, VK_F8},
    {SDLK_F9, VK_F9},
    {SDLK_F10, VK_F10},
    {SDLK_F11, VK_F11},
    {SDLK_F12, VK_F12},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};
// Catches an entry lost or added by accident. It checks the count alone, so a duplicate or wrong
// pairing still compiles; change the number together with the table.
static_assert(sizeof(keyTable) / sizeof(keyTable[0]) == 69, "one entry per mapped key");

// Translates through the offset from the start of a run: SDLK_c is 99, so 99 - 97 + 65 = 67, VK
// 'C'.
unsigned virtualKeyOf(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return unsigned(sym - SDLK_a) + VK_A;
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return unsigned(sym - SDLK_0) + VK_0;
    // Several SDL keys may share one virtual key, but each SDL key should appear once, because the
    // first match wins.
    for (const KeyMapping &k : keyTable)
        if (k.sym == sym)
            return k.virtualKey;
    // Zero means unmapped; dispatch drops such keys instead of delivering them.
    return 0;
}

// The UTF-8 text of an input event as character bytes; code points above
// 255 (and malformed sequences) are dropped.
template <typename Emit> void decodeText(const char *text, Emit emit) {
    // Read as unsigned, or bytes from 0x80 up could be negative and pass the ASCII test below.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (*p) {
        // The lead byte tells how many continuation bytes follow; the masks leave only its payload
        // bits in c.
        unsigned c = *p, extra = 0;
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0)
            c &= 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0)
            c &= 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0)
            c &= 0x07, extra = 3;
        else {
            // A stray continuation byte or an invalid lead byte: skip just this one and start
            // again at the next.
            p++;
            continue;
        }
        p++;
        bool ok = true;
        for (unsigned i = 0; i < extra; i++) {
            // The terminating zero also fails this test, so a sequence cut off at the end never
            // reads past the string. The offending byte is not consumed; the outer loop takes it
            // as a new start.
            if ((*p & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits. For C3 A9 the lead leaves 3, and 3 << 6 | 0x29
            // is 0xE9, the Latin-1 e acute.
            c = (c << 6) | (*p & 0x3F);
            p++;
        }
        // Zero can still arise here, from the overlong form C0 80, and must not pass as a
        // character.
        if (ok && c >= 1 && c <= 255)
            emit(static_cast<unsigned char>(c));
    }
}

// Callback of dl_iterate_phdr, run for each loaded object. RTLD_NOLOAD keeps dlopen from loading
// anything new; on a library already present the call just adds the RTLD_NODELETE flag, which
// outlasts later closes.
int pinDriver(struct dl_phdr_info *info, size_t, void *) {
    const char *name = info->dlpi_name;
    if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libEGL")))
        dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    // A nonzero result would end the walk before the remaining libraries were seen.
    return 0;
}

// Keeps the DRI driver (and, off-screen, the EGL libraries that load it)
// mapped until exit. Unloaded with the last context, its
// allocations that live to the end would show in leak reports without a
// module to attribute them to.
void pinDriverLibraries() { dl_iterate_phdr(pinDriver, nullptr); }

// Counterpart of decodeText for bytes 1 to 255. The text must be non-null and zero-terminated.
std::string latin1ToUtf8(const char *bytes) {
    std::string out;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes); *p; p++) {
        if (*p < 0x80) {
            out += char(*p);
        } else {
            // Two bytes are enough for any Latin-1 code above 0x7F: 0xE9 gives 0xC0 | 3 = C3 and
            // 0x80 | 0x29 = A9.
            out += char(0xC0 | (*p >> 6));
            out += char(0x80 | (*p & 0x3F));
        }
    }
    return out;
}

// Tells createGLContext whether the window's present visual will do. A new buffer size in the
// request has to be compared here too, or a change in it alone would keep the old window.
bool sameRequest(const GLContextRequest &a, const GLContextRequest &b) {
    return a.redBits == b.redBits && a.greenBits == b.greenBits && a.blueBits == b.blueBits &&
           a.alphaBits == b.alphaBits && a.depthBits == b.depthBits &&
           a.stencilBits == b.stencilBits && a.accumBits == b.accumBits &&
           a.multisampleBuffers == b.multisampleBuffers &&
           a.multisampleSamples == b.multisampleSamples && a.doubleBuffer == b.doubleBuffer;
}

// Owns the SDL window, the context and the video subsystem. A null window or context means there
// is none, and the methods that need one test for that, so many calls do nothing between two
// windows.
class SDLPlatform : public Platform {
public:
    SDL_Window *window = nullptr;
    // Made for the current window and deleted before it.
    SDL_GLContext context = nullptr;
    // Set as soon as SDL_Init succeeds, even if registerWindowClass then rejects the driver, so
    // the destructor still shuts SDL down.
    bool videoReady = false;
    // Raised by postQuit and consumed by pumpEvents.
    bool quitPosted = false;
    // The mode that was asked for; it stays true if SDL refused fullscreen and the window came up
    // framed.
    bool fullscreenWindow = false;
    // The window is mapped once its visual is settled (createGLContext) or
    // at the first event pump, so that a window re-created for another
    // visual never shows.
    bool shown = false;
    // Meaningful only while haveFullscreenMode is set. changeDisplayMode fills it and openWindow
    // applies it.
    SDL_DisplayMode fullscreenMode{};
    bool haveFullscreenMode = false;
    // The request the current window was built for. It outlives the window, so the next
    // createWindow starts with the last visual and usually needs no replacement.
    GLContextRequest windowAttributes{};
    std::string glxExtensions;
    // Event type number obtained from SDL at run time for postClose, hence tested in dispatch's
    // default branch and not as a case label.
    Uint32 closeEvent = 0;
    // Modifiers as of the key event being dispatched (or the last one).
    // SDL_GetModState() holds the state after the whole pumped batch, which
    // misses a Ctrl released in the same batch as the C it was pressed with.
    SDL_Keymod keyMod = KMOD_NONE;
    // False until the first key event; until then modifiers() asks SDL.
    bool haveKeyMod = false;

    // Releases in reverse order of creation: context, window, then SDL itself. Unlike
    // destroyWindow it delivers no event.
    ~SDLPlatform() override {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        if (videoReady)
            SDL_Quit();
    }

    // Starts SDL video. The hint and environment variables have to be in place before SDL_Init,
    // which reads them while choosing and starting the driver.
    bool registerWindowClass() override {
        if (headless) {
            // Override priority makes headless win over an SDL_VIDEODRIVER set in the environment.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        } else if (!hasDisplay()) {
            addError("no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "--headless renders off-screen");
            return false;
        }
        // The window's class (X11) and app id (Wayland), unless the user set them.
        if (windowClass) {
            // The final 0 means do not overwrite, which is what lets the user's own value stand.
            SDL_setenv("SDL_VIDEO_X11_WMCLASS", windowClass, 0);
            SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass, 0);
        }
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            addError((std::string("Could not initialise SDL video: ") + SDL_GetError()).c_str());
            return false;
        }
        videoReady = true;
        // Without a usable display SDL falls back to drivers that show
        // nothing, and the program would run unseen.
        const char *driver = SDL_GetCurrentVideoDriver();
        // Also refuses these two drivers when the user picked one through SDL_VIDEODRIVER, which
        // hasDisplay lets through; without headless the window has to be visible.
        if (!headless && driver &&
            (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            const char *display = std::getenv("DISPLAY");
            std::string text = "no display (";
            // With DISPLAY set to ":5" the message reads "no display (DISPLAY=:5 cannot be
            // opened)"; with it unset or empty the driver is named instead.
            text += display && display[0] ? std::string("DISPLAY=") + display + " cannot be opened"
                                          : std::string("only SDL's ") + driver + " driver works";
            text += "); --headless renders off-screen";
            addError(text.c_str());
            return false;
        }
        closeEvent = SDL_RegisterEvents(1);
        // The default visual of a new window; createGLContext re-creates the
        // window when a request needs another one.
        windowAttributes = GLContextRequest{8, 8, 8, 8, 24, 0, 0, 0, 0, true};
        // Makes SDL send SDL_TEXTINPUT, the source of EVENT_CHAR for printable characters.
        SDL_StartTextInput();
        return true;
    }

    // A display to show the window on, or a video driver the user chose.
    static bool hasDisplay() {
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            const char *value = std::getenv(name);
            // A variable that is set but empty counts as unset.
            if (value && value[0])
                return true;
        }
        return false;
    }

    // SDL keeps these attributes as global state and reads them both when a window is created and
    // when a context is, so this has to run before either.
    static void applyAttributes(const GLContextRequest &r) {
        // Clears what an earlier request left behind. Otherwise the 3.0 version of an ES request
        // would carry over to a desktop one, which sets only the profile.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, r.redBits);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, r.greenBits);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, r.blueBits);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, r.alphaBits);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, r.depthBits);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, r.stencilBits);
        // One number serves all four channels: accumBits 16 asks for a 64-bit accumulation buffer.
        SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, r.accumBits);
        SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, r.accumBits);
        SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, r.accumBits);
        SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, r.accumBits);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, r.multisampleBuffers);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, r.multisampleSamples);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, r.doubleBuffer ? 1 : 0);
        if (r.gles) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        } else {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        }
    }

    // A new hidden SDL window in the given state, not yet announced to the shell.
    SDL_Window *openWindow(int x, int y, int width, int height, bool fullscreen) {
        // Sizes of zero or less are raised to one pixel.
        if (width < 1)
            width = 1;
        if (height < 1)
            height = 1;
        Uint32 flags =
            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | (fullscreen ? 0 : SDL_WINDOW_RESIZABLE);
        // The title is a placeholder; setWindowTitle sets the real one, and createGLContext copies
        // it to a replacement window.
        SDL_Window *w = SDL_CreateWindow("Title", x, y, width, height, flags);
        if (!w)
            return nullptr;
        pinDriverLibraries(); // choosing the visual loaded the driver
        if (fullscreen) {
            // The mode must be set before the switch to fullscreen below, which uses it. With none
            // remembered, SDL chooses for itself.
            if (haveFullscreenMode)
                SDL_SetWindowDisplayMode(w, &fullscreenMode);
            // A refusal is only a warning: the caller still gets a usable window.
            if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) != 0)
                printWarning(
                    (std::string("fullscreen refused, staying in a window: ") + SDL_GetError())
                        .c_str());
        }
        return w;
    }

    // Acts once per window, so createGLContext, pumpEvents and swapBuffers can all call it freely.
    void show() {
        if (window && !shown) {
            SDL_ShowWindow(window);
            shown = true;
        }
    }

    // Reads the geometry as it is now instead of the numbers in the SDL event, so when several
    // moves are queued each one reports the latest place and size.
    void dispatchGeometry(bool sizeChanged) {
        WindowEvent e{};
        e.type = EVENT_POS_CHANGED;
        SDL_GetWindowPosition(window, &e.x, &e.y);
        SDL_GetWindowSize(window, &e.width, &e.height);
        e.sizeChanged = sizeChanged;
        deliver(e);
    }

    // Opens the window hidden and announces it. On failure window stays null and no event is
    // delivered.
    bool createWindow(int x, int y, int width, int height, bool fullscreen) override {
        applyAttributes(windowAttributes);
        window = openWindow(x, y, width, height, fullscreen);
        if (!window) {
            addError(SDL_GetError());
            return false;
        }
        // All state is set before the first deliver, because the handler runs inside it and may
        // call createGLContext, which reads fullscreenWindow and sets shown. Clearing quitPosted
        // later would also lose a quit posted by the handler.
        fullscreenWindow = fullscreen;
        shown = false;
        quitPosted = false;
        WindowEvent create{};
        create.type = EVENT_CREATE;
        create.window = window;
        deliver(create);
        dispatchGeometry(true);
        return true;
    }

    // The members are null by the time EVENT_DESTROY is delivered, so a handler asking for the
    // client size gets zeros. The event is sent even if there was no window.
    void destroyWindow() override {
        if (context) {
            SDL_GL_DeleteContext(context);
            context = nullptr;
        }
        if (window) {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        // What the old window still had queued is not for the next one.
        SDL_PumpEvents();
        // The pump above moves pending system events into SDL's queue, where this can reach them.
        // Only window events are dropped; a posted close is filtered by window ID in dispatch.
        SDL_FlushEvents(SDL_WINDOWEVENT, SDL_WINDOWEVENT);
        WindowEvent e{};
        e.type = EVENT_DESTROY;
        deliver(e);
    }

    void postClose() override {
        if (!window)
            return;
        SDL_Event e{};
        e.type = closeEvent;
        // Ties the close to this window, so that it cannot close a later one.
        e.user.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&e);
    }

    // Only raises the flag; the exit code is not kept here.
    void postQuit(int) override { quitPosted = true; }

    // Called for key-down and key-up before the key is looked up, so even an unmapped key updates
    // the modifiers.
    void noteModifiers(const SDL_Event &ev) {
        keyMod = SDL_Keymod(ev.key.keysym.mod);
        haveKeyMod = true;
    }

    SDL_Keymod modifiers() const { return haveKeyMod ? keyMod : SDL_GetModState(); }

    // Translates one SDL event and delivers none, one or several shell events. Handlers run inside
    // deliver and may destroy the window, so nothing after a deliver should assume it still
    // exists.
    void dispatch(const SDL_Event &ev) {
        WindowEvent e{};
        switch (ev.type) {
        case SDL_WINDOWEVENT:
            // Skips events that belong to no window of ours, such as leftovers of one already
            // replaced.
            if (!window || ev.window.windowID != SDL_GetWindowID(window))
                return;
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                e.type = EVENT_CLOSE;
                deliver(e);
                return;
            case SDL_WINDOWEVENT_MOVED:
                dispatchGeometry(false);
                return;
            // SDL sends this for size changes by the user and by the program alike.
            // SDL_WINDOWEVENT_RESIZED accompanies it for outside changes and falls to the default,
            // so a resize is not reported twice.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                dispatchGeometry(true);
                return;
            default:
                return;
            }
        case SDL_QUIT: // an interrupt, or the last window closed
            if (!window)
                return;
            e.type = EVENT_CLOSE;
            deliver(e);
            return;
        case SDL_KEYDOWN: {
            noteModifiers(ev);
            unsigned vk = virtualKeyOf(ev.key.keysym.sym);
            if (!vk)
                return;
            // A system key as Windows has it: Alt held without Ctrl (Ctrl+Alt
            // is AltGr on many layouts and types characters).
            Uint16 mod = ev.key.keysym.mod;
            // Alt+F4 is a system key; Ctrl+Alt+Q is an ordinary key-down. The Alt key itself
            // counts as a system key even with Ctrl held.
            bool alt = ((mod & KMOD_ALT) != 0 && (mod & KMOD_CTRL) == 0) || vk == VK_MENU;
            e.type = alt ? EVENT_SYS_KEY_DOWN : EVENT_KEY_DOWN;
            e.key = vk;
            e.altDown = alt;
            deliver(e);
            // SDL's text events carry no control characters; Windows types
            // these keys' own codes after the key-down, so they come here too.
            if (!alt && (mod & KMOD_CTRL) == 0 &&
                (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE)) {
                // The key code doubles as the character, since 8, 9, 13 and 27 are the same in
                // ASCII. Keypad Enter types 13 too, as it maps to VK_RETURN.
                WindowEvent ch{};
                ch.type = EVENT_CHAR;
                ch.key = vk;
                deliver(ch);
            }
            return;
        }
        case SDL_KEYUP: {
            noteModifiers(ev);
            unsigned vk = virtualKeyOf(ev.key.keysym.sym);
            if (!vk)
                return;
            // There is no system variant for releases: a key pressed with Alt also ends in a plain
            // EVENT_KEY_UP.
            e.type = EVENT_KEY_UP;
            e.key = vk;
            deliver(e);
            return;
        }
        case SDL_TEXTINPUT:
            // Left Alt with a key is a system key, which types nothing. The
            // text follows its key-down, whose modifiers are the ones noted.
            if ((modifiers() & KMOD_LALT) != 0 && (modifiers() & KMOD_CTRL) == 0)
                return;
            // One SDL text event can hold several characters; each becomes its own EVENT_CHAR with
            // a Latin-1 code.
            decodeText(ev.text.text, [this](unsigned char c) {
                WindowEvent ch{};
                ch.type = EVENT_CHAR;
                ch.key = c;
                deliver(ch);
            });
            return;
        case SDL_MOUSEMOTION:
            // Off-screen there is no pointer: the cursor is never warped back,
            // so the positions would turn the camera.
            if (headless)
                return;
            e.type = EVENT_MOUSE_MOVE;
            e.x = ev.motion.x;
            e.y = ev.motion.y;
            deliver(e);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (headless)
                return;
            // The shell knows only buttons 0 and 1, so the middle and extra buttons stop here.
            if (ev.button.button != SDL_BUTTON_LEFT && ev.button.button != SDL_BUTTON_RIGHT)
                return;
            e.type = ev.type == SDL_MOUSEBUTTONDOWN ? EVENT_BUTTON_DOWN : EVENT_BUTTON_UP;
            e.button = ev.button.button == SDL_BUTTON_LEFT ? 0 : 1;
            deliver(e);
            return;
        default:
            // A close posted for an earlier window is dropped.
            if (ev.type == closeEvent && window && ev.user.windowID == SDL_GetWindowID(window)) {
                e.type = EVENT_CLOSE;
                deliver(e);
            }
            return;
        }
    }

    bool pumpEvents() override {
        show();
        SDL_Event ev;
        // The flag is tested before polling, so once a handler posts a quit no further event is
        // taken; the rest stay queued.
        while (!quitPosted && SDL_PollEvent(&ev))
            dispatch(ev);
        if (quitPosted) {
            // Consumed here, so the quit is reported once and a later loop can run again.
            quitPosted = false;
            return false;
        }
        return true;
    }

    void setWindowTitle(const char *text) override {
        if (window)
            SDL_SetWindowTitle(window, text);
    }

    // What the context draws into, which is what the viewport must cover.
    void getClientSize(int &width, int &height) override {
        // Without a window the size is 0 by 0, which callers must expect before dividing by it.
        width = height = 0;
        if (window)
            SDL_GL_GetDrawableSize(window, &width, &height);
    }

    void getWindowRect(int &x, int &y, int &width, int &height) override {
        x = y = width = height = 0;
        if (window) {
            SDL_GetWindowPosition(window, &x, &y);
            SDL_GetWindowSize(window, &width, &height);
        }
    }

    void setWindowSize(int width, int height) override {
        if (window)
            SDL_SetWindowSize(window, width, height);
    }

    void setCursorPos(int screenX, int screenY) override {
        if (headless)
            return;
        if (window) {
            // SDL warps relative to the window, so its origin is subtracted: screen (500, 400)
            // with the window at (100, 50) becomes (400, 350). This undoes clientToScreen.
            int x, y;
            SDL_GetWindowPosition(window, &x, &y);
            SDL_WarpMouseInWindow(window, screenX - x, screenY - y);
        } else {
            SDL_WarpMouseGlobal(screenX, screenY);
        }
    }

    void clientToScreen(int &x, int &y) override {
        // Without a window the coordinates are left as they came in.
        if (!window)
            return;
        int wx, wy;
        SDL_GetWindowPosition(window, &wx, &wy);
        x += wx;
        y += wy;
    }

    void showCursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

    // Modifiers come from the key event being dispatched, other keys from SDL's current keyboard
    // state, which already reflects the whole pumped batch.
    bool isKeyDown(int virtualKey) override {
        SDL_Keymod mod = modifiers();
        if (unsigned(virtualKey) == VK_SHIFT)
            return (mod & KMOD_SHIFT) != 0;
        if (unsigned(virtualKey) == VK_CONTROL)
            return (mod & KMOD_CTRL) != 0;
        if (unsigned(virtualKey) == VK_MENU)
            return (mod & KMOD_ALT) != 0;
        int count;
        const Uint8 *state = SDL_GetKeyboardState(&count);
        // SDL's state is indexed by physical key, so each held one is translated through the
        // current layout. A key with two positions, such as Return and keypad Enter, counts as
        // down if either is.
        for (int sc = 0; sc < count; sc++)
            if (state[sc] &&
                virtualKeyOf(SDL_GetKeyFromScancode(SDL_Scancode(sc))) == unsigned(virtualKey))
                return true;
        return false;
    }

    void messageBox(const char *text, const char *caption) override {
        // Only the text is converted from Latin-1; the caption goes to SDL as it is and has to be
        // valid UTF-8, which plain ASCII is.
        if (interactive)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, latin1ToUtf8(text).c_str(),
                                     nullptr);
    }

    bool setClipboardText(const char *bytes) override {
        return SDL_SetClipboardText(latin1ToUtf8(bytes).c_str()) == 0;
    }

    // On x86 these ticks do not run at counterFrequency, so time in seconds has to come from
    // readCounter.
    uint64_t readTimeStamp() override {
#if defined(__x86_64__) || defined(__i386__)
        return __rdtsc();
#else
        return SDL_GetPerformanceCounter();
#endif
    }

    // Ticks per second of readCounter: at 1000000, a difference of 16000 is 16 ms.
    uint64_t counterFrequency() override { return SDL_GetPerformanceFrequency(); }
    uint64_t readCounter() override { return SDL_GetPerformanceCounter(); }

    bool enumDisplayMode(int index, PlatformDisplayMode &out) override {
        SDL_DisplayMode m;
        // SDL returns a negative count on error, which makes any index too large and ends the
        // enumeration. On failure out is untouched.
        if (index < 0 || index >= SDL_GetNumDisplayModes(0) ||
            SDL_GetDisplayMode(0, index, &m) != 0)
            return false;
        // Whole bytes are counted, padding included: a format with 24 colour bits stored in four
        // bytes gives 32.
        out = PlatformDisplayMode{
            m.w, m.h, int32_t(SDL_BYTESPERPIXEL(m.format) * 8), m.refresh_rate, m.format, index};
        return true;
    }

    // Does not switch the screen; it remembers the mode for the next fullscreen openWindow.
    bool changeDisplayMode(const PlatformDisplayMode &mode) override {
        SDL_DisplayMode m;
        // The index alone is not enough, since the list may have changed after it was enumerated;
        // the mode found there must still match. Bits per pixel need no check, as they derive from
        // the format.
        if (SDL_GetDisplayMode(0, mode.index, &m) != 0 || m.w != mode.width || m.h != mode.height ||
            m.format != mode.format || m.refresh_rate != mode.refreshRate)
            return false;
        fullscreenMode = m;
        haveFullscreenMode = true;
        return true;
    }

    bool restoreDisplayMode() override {
        // Forgotten in any case, so a later fullscreen window does not take the old mode. A
        // windowed one has nothing else to undo.
        haveFullscreenMode = false;
        if (window && fullscreenWindow)
            return SDL_SetWindowFullscreen(window, 0) == 0;
        return true;
    }

    // Creates the context and makes it current, rebuilding the window first if needed. An earlier
    // context must already have been released through destroyGLContext, because the member is
    // overwritten.
    bool createGLContext(const GLContextRequest &request) override {
        if (!window)
            return false;
        if (!sameRequest(request, windowAttributes)) {
            // The visual is fixed when a window is created, so the attributes must be set before
            // openWindow.
            applyAttributes(request);
            int x, y, w, h;
            SDL_GetWindowPosition(window, &x, &y);
            SDL_GetWindowSize(window, &w, &h);
            // Opened while the old window still exists: if this fails, the old window and
            // windowAttributes are unchanged and the caller can try another request.
            SDL_Window *replacement = openWindow(x, y, w, h, fullscreenWindow);
            if (!replacement)
                return false;
            // The string belongs to the old window, so it is copied to the new one before that is
            // destroyed.
            const char *title = SDL_GetWindowTitle(window);
            SDL_SetWindowTitle(replacement, title);
            SDL_DestroyWindow(window);
            window = replacement;
            if (shown)
                SDL_ShowWindow(window);
            // Recorded even if the context fails below, because the window now really has this
            // visual.
            windowAttributes = request;
            SDL_PumpEvents();
            // Drops the window events caused by the exchange, which the shell is not to see.
            SDL_FlushEvents(SDL_WINDOWEVENT, SDL_WINDOWEVENT);
        }
        // Needed also when the window was kept, since creating the context reads the attributes as
        // well.
        applyAttributes(request);
        context = SDL_GL_CreateContext(window);
        if (!context)
            return false;
        if (SDL_GL_MakeCurrent(window, context) != 0) {
            // Leaves no half-made context behind, so a retry starts from null.
            SDL_GL_DeleteContext(context);
            context = nullptr;
            return false;
        }
        // Creating a context can load more driver libraries than opening the window did.
        pinDriverLibraries();
        show();
        return true;
    }

    void destroyGLContext() override {
        if (context) {
            // Detaches the context from the thread before deleting it. The window stays, and a
            // second call does nothing.
            SDL_GL_MakeCurrent(window, nullptr);
            SDL_GL_DeleteContext(context);
            context = nullptr;
        }
    }

    void *getProcAddress(const char *name) override { return SDL_GL_GetProcAddress(name); }

    // Answers only under X11; on Wayland or off-screen the result is null.
    const char *windowSystemExtensions() override {
        if (!window)
            return nullptr;
        SDL_SysWMinfo info;
        // SDL checks this version to know the layout of the structure, so it must be filled in
        // before the call.
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
            return nullptr;
        typedef const char *(*QueryExtensions)(Display *, int);
        // Looked up at run time, so the program needs no direct link to GLX.
        QueryExtensions query =
            reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
        if (!query)
            return nullptr;
        const char *s = query(info.info.x11.display, DefaultScreen(info.info.x11.display));
        if (!s)
            return nullptr;
        // Kept in a member so the returned pointer stays valid after this call; the next
        // successful call may invalidate it.
        glxExtensions = s;
        return glxExtensions.c_str();
    }

    void swapBuffers() override {
        // Makes sure the first frame is not swapped into a window that is still hidden.
        show();
        if (window)
            SDL_GL_SwapWindow(window);
    }

    // False when the driver does not support the interval asked for.
    bool setSwapInterval(int interval) override { return SDL_GL_SetSwapInterval(interval) == 0; }
};

} // namespace

// The caller owns the object. Construction makes no SDL call; that begins with
// registerWindowClass.
Platform *createSDLPlatform() { return new SDLPlatform(); }

} // namespace candles
