// The platform layer in a web page (Emscripten): the page's canvas as the
// window with a WebGL 2 context, the DOM's key and mouse events turned into
// the shell's (keys into Windows virtual-key codes), pointer lock, the
// Fullscreen API, the browser's frame loop, downloads for the files a user
// keeps, and the config folder kept in the browser's storage. The only file
// besides the tests that sees Emscripten.
#include <candles/platform/platform.h>

#include <candles/platform/keys.h>

#include <candles/core/error_log.h>
#include <candles/core/messages.h>

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

// The page's side: the canvas's size and fullscreen state, pointer lock,
// the clipboard, downloads, the error box, and the config folder mirrored
// into localStorage (synchronous, so a closing page still keeps it).
// clang-format off
EM_JS(void, webSetCanvasSize, (int width, int height), {
    var c = Module.canvas;
    c.width = width;
    c.height = height;
    if (!document.fullscreenElement) {
        c.style.width = width + "px";
        c.style.height = height + "px";
    }
});
EM_JS(int, webCanvasWidth, (), { return Module.canvas.width; });
EM_JS(int, webCanvasHeight, (), { return Module.canvas.height; });
// Canvas pixels per CSS pixel across, for mouse positions on a stretched canvas.
EM_JS(double, webCanvasScaleX, (), {
    var c = Module.canvas;
    return c.clientWidth > 0 ? c.width / c.clientWidth : 1;
});
EM_JS(double, webCanvasScaleY, (), {
    var c = Module.canvas;
    return c.clientHeight > 0 ? c.height / c.clientHeight : 1;
});
EM_JS(int, webScreenWidth, (), { return screen.width | 0; });
EM_JS(int, webScreenHeight, (), { return screen.height | 0; });
EM_JS(void, webRequestFullscreen, (), {
    var c = Module.canvas;
    if (document.fullscreenElement === c || !c.requestFullscreen)
        return;
    c.requestFullscreen().catch(function(e) { console.warn("fullscreen refused: " + e.message); });
});
EM_JS(void, webExitFullscreen, (), {
    if (document.fullscreenElement && document.exitFullscreen)
        document.exitFullscreen().catch(function() {});
});
EM_JS(int, webIsFullscreen, (), { return document.fullscreenElement === Module.canvas ? 1 : 0; });
EM_JS(void, webSetPointerLock, (int locked), {
    var c = Module.canvas;
    if (locked && document.pointerLockElement !== c && c.requestPointerLock) {
        var p = c.requestPointerLock();
        if (p && p.catch)
            p.catch(function() {});
    } else if (!locked && document.pointerLockElement === c) {
        document.exitPointerLock();
    }
});
EM_JS(int, webIsPointerLocked, (), { return document.pointerLockElement === Module.canvas ? 1 : 0; });
EM_JS(void, webSetCursorShown, (int shown), { Module.canvas.style.cursor = shown ? "" : "none"; });
EM_JS(void, webSetTitle, (const char *text), { document.title = UTF8ToString(text); });
EM_JS(int, webSetClipboard, (const char *text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText)
        return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
        console.warn("clipboard refused: " + e.message);
    });
    return 1;
});
EM_JS(void, webShowError, (const char *caption, const char *text), {
    var box = document.getElementById("error");
    if (!box) {
        box = document.createElement("pre");
        box.id = "error";
        document.body.appendChild(box);
    }
    box.textContent += UTF8ToString(caption) + ": " + UTF8ToString(text) + "\n";
    box.hidden = false;
});
EM_JS(void, webDownload, (const char *path), {
    var name = UTF8ToString(path);
    var bytes;
    try {
        bytes = FS.readFile(name);
    } catch (e) {
        console.error("cannot offer " + name + ": " + e);
        return;
    }
    var url = URL.createObjectURL(new Blob([bytes], {type: "application/octet-stream"}));
    var a = document.createElement("a");
    a.href = url;
    a.download = name.substring(name.lastIndexOf("/") + 1);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
});
// Every file under the folder, as "candles-fs:" + path -> its bytes as a
// Latin-1 string; entries of files no longer there are removed.
EM_JS(void, webStoreFolder, (const char *folder), {
    var root = UTF8ToString(folder);
    var prefix = "candles-fs:";
    var seen = {};
    function walk(dir) {
        var names;
        try { names = FS.readdir(dir); } catch (e) { return; }
        names.forEach(function(n) {
            if (n === "." || n === "..")
                return;
            var p = dir + "/" + n;
            var st = FS.stat(p);
            if (FS.isDir(st.mode)) {
                walk(p);
            } else if (FS.isFile(st.mode)) {
                var b = FS.readFile(p);
                var s = "";
                for (var i = 0; i < b.length; i += 4096)
                    s += String.fromCharCode.apply(null, b.subarray(i, i + 4096));
                seen[prefix + p] = true;
                try { localStorage.setItem(prefix + p, s); } catch (e) { console.warn("cannot keep " + p + ": " + e.message); }
            }
        });
    }
    try {
        walk(root);
        for (var i = localStorage.length - 1; i >= 0; i--) {
            var k = localStorage.key(i);
            if (k.indexOf(prefix + root + "/") === 0 && !seen[k])
                localStorage.removeItem(k);
        }
    } catch (e) {
        console.warn("cannot keep " + root + ": " + e.message);
    }
});
EM_JS(void, webLoadFolder, (const char *folder), {
    var root = UTF8ToString(folder);
    var prefix = "candles-fs:";
    try {
        for (var i = 0; i < localStorage.length; i++) {
            var k = localStorage.key(i);
            if (k.indexOf(prefix + root + "/") !== 0)
                continue;
            var p = k.substring(prefix.length);
            var s = localStorage.getItem(k);
            var b = new Uint8Array(s.length);
            for (var j = 0; j < s.length; j++)
                b[j] = s.charCodeAt(j) & 255;
            FS.mkdirTree(p.substring(0, p.lastIndexOf("/")));
            FS.writeFile(p, b);
        }
    } catch (e) {
        console.warn("cannot restore " + root + ": " + e.message);
    }
});
// The current context's state back to a new context's, for a context kept
// across window passes; Emscripten's own notes of the bindings with it.
EM_JS(void, webResetContextState, (), {
    var gl = GLctx;
    if (!gl)
        return;
    [gl.BLEND, gl.CULL_FACE, gl.DEPTH_TEST, gl.POLYGON_OFFSET_FILL, gl.SAMPLE_ALPHA_TO_COVERAGE,
     gl.SAMPLE_COVERAGE, gl.SCISSOR_TEST, gl.STENCIL_TEST, gl.RASTERIZER_DISCARD]
        .forEach(function(cap) { gl.disable(cap); });
    gl.enable(gl.DITHER);
    gl.blendColor(0, 0, 0, 0);
    gl.blendEquation(gl.FUNC_ADD);
    gl.blendFunc(gl.ONE, gl.ZERO);
    gl.colorMask(true, true, true, true);
    gl.depthMask(true);
    gl.depthFunc(gl.LESS);
    gl.depthRange(0, 1);
    gl.stencilMask(0xFFFFFFFF);
    gl.stencilFunc(gl.ALWAYS, 0, 0xFFFFFFFF);
    gl.stencilOp(gl.KEEP, gl.KEEP, gl.KEEP);
    gl.clearColor(0, 0, 0, 0);
    gl.clearDepth(1);
    gl.clearStencil(0);
    gl.cullFace(gl.BACK);
    gl.frontFace(gl.CCW);
    gl.lineWidth(1);
    gl.polygonOffset(0, 0);
    gl.hint(gl.GENERATE_MIPMAP_HINT, gl.DONT_CARE);
    gl.useProgram(null);
    gl.bindVertexArray(null);
    var attributes = gl.getParameter(gl.MAX_VERTEX_ATTRIBS);
    for (var i = 0; i < attributes; i++) {
        gl.disableVertexAttribArray(i);
        gl.vertexAttribDivisor(i, 0);
        gl.vertexAttrib4f(i, 0, 0, 0, 1);
    }
    [gl.ARRAY_BUFFER, gl.ELEMENT_ARRAY_BUFFER, gl.COPY_READ_BUFFER, gl.COPY_WRITE_BUFFER,
     gl.PIXEL_PACK_BUFFER, gl.PIXEL_UNPACK_BUFFER, gl.TRANSFORM_FEEDBACK_BUFFER, gl.UNIFORM_BUFFER]
        .forEach(function(target) { gl.bindBuffer(target, null); });
    gl.currentArrayBufferBinding = gl.currentElementArrayBufferBinding = 0;
    gl.currentPixelPackBufferBinding = gl.currentPixelUnpackBufferBinding = 0;
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.bindRenderbuffer(gl.RENDERBUFFER, null);
    for (var u = gl.getParameter(gl.MAX_COMBINED_TEXTURE_IMAGE_UNITS) - 1; u >= 0; u--) {
        gl.activeTexture(gl.TEXTURE0 + u);
        [gl.TEXTURE_2D, gl.TEXTURE_CUBE_MAP, gl.TEXTURE_3D, gl.TEXTURE_2D_ARRAY]
            .forEach(function(target) { gl.bindTexture(target, null); });
        gl.bindSampler(u, null);
    }
    gl.pixelStorei(gl.PACK_ALIGNMENT, 4);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);
    gl.pixelStorei(gl.PACK_ROW_LENGTH, 0);
    gl.pixelStorei(gl.UNPACK_ROW_LENGTH, 0);
    gl.viewport(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);
    gl.scissor(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);
});
// clang-format on

namespace candles {

namespace {

struct KeyMapping {
    const char *code; // KeyboardEvent.code
    unsigned virtualKey;
};

// Letters and digits are mapped arithmetically; everything else is here.
const KeyMapping keyTable[] = {
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},
    {"Pause", VK_PAUSE},
    {"CapsLock", VK_CAPITAL},
    {"Escape", VK_ESCAPE},
    {"Space", VK_SPACE},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"End", VK_END},
    {"Home", VK_HOME},
    {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},
    {"PrintScreen", VK_SNAPSHOT},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"MetaLeft", VK_LWIN},
    {"MetaRight", VK_RWIN},
    {"ContextMenu", VK_APPS},
    {"Numpad0", VK_NUMPAD0},
    {"Numpad1", VK_NUMPAD1},
    {"Numpad2", VK_NUMPAD2},
    {"Numpad3", VK_NUMPAD3},
    {"Numpad4", VK_NUMPAD4},
    {"Numpad5", VK_NUMPAD5},
    {"Numpad6", VK_NUMPAD6},
    {"Numpad7", VK_NUMPAD7},
    {"Numpad8", VK_NUMPAD8},
    {"Numpad9", VK_NUMPAD9},
    {"NumpadMultiply", VK_MULTIPLY},
    {"NumpadAdd", VK_ADD},
    {"NumpadComma", VK_SEPARATOR},
    {"NumpadSubtract", VK_SUBTRACT},
    {"NumpadDecimal", VK_DECIMAL},
    {"NumpadDivide", VK_DIVIDE},
    {"F1", VK_F1},
    {"F2", VK_F2},
    {"F3", VK_F3},
    {"F4", VK_F4},
    {"F5", VK_F5},
    {"F6", VK_F6},
    {"F7", VK_F7},
    {"F8", VK_F8},
    {"F9", VK_F9},
    {"F10", VK_F10},
    {"F11", VK_F11},
    {"F12", VK_F12},
    {"NumLock", VK_NUMLOCK},
    {"ScrollLock", VK_SCROLL},
    {"Semicolon", VK_OEM_1},
    {"Equal", VK_OEM_PLUS},
    {"Comma", VK_OEM_COMMA},
    {"Minus", VK_OEM_MINUS},
    {"Period", VK_OEM_PERIOD},
    {"Slash", VK_OEM_2},
    {"Backquote", VK_OEM_3},
    {"BracketLeft", VK_OEM_4},
    {"Backslash", VK_OEM_5},
    {"BracketRight", VK_OEM_6},
    {"Quote", VK_OEM_7},
};
static_assert(sizeof(keyTable) / sizeof(keyTable[0]) == 69, "one entry per mapped key");

// A letter by what the layout types (as Windows maps it), anything else by
// its place on the keyboard.
unsigned virtualKeyOf(const EmscriptenKeyboardEvent &e) {
    const char *key = e.key;
    if (key[0] && !key[1]) {
        if (key[0] >= 'a' && key[0] <= 'z')
            return unsigned(key[0] - 'a') + VK_A;
        if (key[0] >= 'A' && key[0] <= 'Z')
            return unsigned(key[0] - 'A') + VK_A;
    }
    const char *code = e.code;
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && !code[4])
        return unsigned(code[3] - 'A') + VK_A;
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && !code[6])
        return unsigned(code[5] - '0') + VK_0;
    for (const KeyMapping &k : keyTable)
        if (std::strcmp(k.code, code) == 0)
            return k.virtualKey;
    return 0;
}

// The character a key types: one code point of 32..255 in KeyboardEvent.key
// ("a", "é"; not "Enter"), none while Ctrl, Alt or Meta make it a shortcut
// (Ctrl with Alt is AltGr, which types).
unsigned typedCharacter(const EmscriptenKeyboardEvent &e) {
    if (e.metaKey || (e.ctrlKey != e.altKey))
        return 0;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(e.key);
    unsigned c;
    if (p[0] < 0x80 && p[0] && !p[1])
        c = p[0];
    else if ((p[0] & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80 && !p[2])
        c = unsigned(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    else
        return 0;
    return c >= 32 && c != 127 && c <= 255 ? c : 0;
}

// Keys the browser keeps: reload, developer tools, and Ctrl or Meta
// combinations that work on the tab or the window.
bool browserKey(const EmscriptenKeyboardEvent &e, unsigned vk) {
    if (e.metaKey || vk == VK_F5 || vk == VK_F11 || vk == VK_F12)
        return true;
    return e.ctrlKey && !e.altKey &&
           (vk == 'R' || vk == 'T' || vk == 'W' || vk == 'N' || vk == 'L' || vk == VK_TAB);
}

// Where the user's settings live (HOME is Emscripten's /home/web_user).
std::string configFolder() {
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return config;
    const char *home = std::getenv("HOME");
    return std::string(home && home[0] ? home : "/home/web_user") + "/.config";
}

const char *const CANVAS = "#canvas";

class WebPlatform : public Platform {
public:
    std::deque<WindowEvent> pending;
    bool windowOpen = false;
    bool fullscreenWindow = false;
    bool quitPosted = false;
    // The context lives as long as the page: a canvas has one WebGL context
    // in its life, so a fullscreen switch keeps it (and the canvas).
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    int windowX = 0, windowY = 0;
    // The cursor as the shell moves it: under pointer lock the DOM gives
    // only movements, which move this position; setCursorPos sets it.
    int cursorX = 0, cursorY = 0;
    bool cursorHidden = false;
    bool held[256] = {};
    bool shift = false, ctrl = false, alt = false;
    int displayWidth = 0, displayHeight = 0;
    bool haveMode = false;
    std::string folder;
    bool (*frameFunction)() = nullptr;
    int (*finishFunction)() = nullptr;

    WebPlatform() {
        folder = configFolder();
        webLoadFolder(folder.c_str());
    }

    ~WebPlatform() override {
        emscripten_html5_remove_all_event_listeners();
        webStoreFolder(folder.c_str());
    }

    bool registerWindowClass() override {
        displayWidth = webScreenWidth();
        displayHeight = webScreenHeight();
        const char *window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
        emscripten_set_keydown_callback(window, this, true, &onKey);
        emscripten_set_keyup_callback(window, this, true, &onKey);
        emscripten_set_blur_callback(window, this, true, &onBlur);
        emscripten_set_mousemove_callback(CANVAS, this, true, &onMouse);
        emscripten_set_mousedown_callback(CANVAS, this, true, &onMouse);
        emscripten_set_mouseup_callback(CANVAS, this, true, &onMouse);
        emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true,
                                                 &onFullscreenChange);
        emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true,
                                                  &onPointerLockChange);
        emscripten_set_webglcontextlost_callback(CANVAS, this, true, &onContextLost);
        emscripten_set_beforeunload_callback(this, &onBeforeUnload);
        return true;
    }

    void queue(const WindowEvent &e) { pending.push_back(e); }

    void queueGeometry() {
        WindowEvent e{};
        e.type = EVENT_POS_CHANGED;
        e.x = windowX;
        e.y = windowY;
        e.width = webCanvasWidth();
        e.height = webCanvasHeight();
        e.sizeChanged = true;
        deliver(e);
    }

    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent *e, void *user) {
        WebPlatform *self = static_cast<WebPlatform *>(user);
        unsigned vk = virtualKeyOf(*e);
        if (!vk)
            return false;
        WindowEvent w{};
        w.key = vk;
        // Modifiers travel with their event, to be current when it is dispatched.
        w.x = (e->shiftKey ? 1 : 0) | (e->ctrlKey ? 2 : 0) | (e->altKey ? 4 : 0);
        if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
            bool sys = (e->altKey && !e->ctrlKey) || vk == VK_MENU;
            w.type = sys ? EVENT_SYS_KEY_DOWN : EVENT_KEY_DOWN;
            w.altDown = sys;
            self->queue(w);
            if (unsigned c = sys ? 0 : typedCharacter(*e)) {
                WindowEvent ch{};
                ch.type = EVENT_CHAR;
                ch.key = c;
                ch.x = w.x;
                self->queue(ch);
            }
        } else {
            w.type = EVENT_KEY_UP;
            self->queue(w);
        }
        return !browserKey(*e, vk);
    }

    // Keys held when the page loses the focus are never released to it.
    static EM_BOOL onBlur(int, const EmscriptenFocusEvent *, void *user) {
        WebPlatform *self = static_cast<WebPlatform *>(user);
        for (unsigned vk = 1; vk < 256; vk++) {
            if (!self->held[vk])
                continue;
            WindowEvent w{};
            w.type = EVENT_KEY_UP;
            w.key = vk;
            self->queue(w);
        }
        return false;
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent *e, void *user) {
        WebPlatform *self = static_cast<WebPlatform *>(user);
        if (self->headless || !self->windowOpen)
            return false;
        WindowEvent w{};
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            w.type = EVENT_MOUSE_MOVE;
            if (webIsPointerLocked()) {
                self->cursorX += int(e->movementX);
                self->cursorY += int(e->movementY);
            } else {
                self->cursorX = int(double(e->targetX) * webCanvasScaleX());
                self->cursorY = int(double(e->targetY) * webCanvasScaleY());
            }
            w.x = self->cursorX;
            w.y = self->cursorY;
            self->queue(w);
            return true;
        }
        if (e->button != 0 && e->button != 2)
            return false;
        w.type = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EVENT_BUTTON_DOWN : EVENT_BUTTON_UP;
        w.button = e->button == 0 ? 0 : 1;
        self->queue(w);
        return true;
    }

    // The browser left fullscreen itself (Escape, or the page hidden): the
    // shell switches back to the window as it does for Alt+Enter.
    static EM_BOOL onFullscreenChange(int, const EmscriptenFullscreenChangeEvent *e, void *user) {
        WebPlatform *self = static_cast<WebPlatform *>(user);
        if (!e->isFullscreen && self->fullscreenWindow && self->windowOpen) {
            WindowEvent w{};
            w.type = EVENT_SYS_KEY_DOWN;
            w.key = VK_RETURN;
            w.altDown = true;
            self->queue(w);
        }
        return false;
    }

    // Pointer lock ended by the browser (Escape): the cursor shows again,
    // as the shell's Escape shows it.
    static EM_BOOL onPointerLockChange(int, const EmscriptenPointerlockChangeEvent *e,
                                       void *user) {
        WebPlatform *self = static_cast<WebPlatform *>(user);
        if (!e->isActive && self->cursorHidden && !self->fullscreenWindow && self->windowOpen &&
            !self->held[VK_ESCAPE]) {
            WindowEvent w{};
            w.type = EVENT_KEY_DOWN;
            w.key = VK_ESCAPE;
            self->queue(w);
            w.type = EVENT_KEY_UP;
            self->queue(w);
        }
        return false;
    }

    static EM_BOOL onContextLost(int, const void *, void *) {
        printError("the browser lost the WebGL context");
        return true;
    }

    // The page is going: the window closes as its close box closes it, and
    // the rest of the run (saving the settings) happens now, since no frame
    // comes after this.
    static const char *onBeforeUnload(int, const void *, void *user) {
        WebPlatform *self = static_cast<WebPlatform *>(user);
        if (self->windowOpen && self->frameFunction && self->finishFunction) {
            bool (*frame)() = self->frameFunction;
            int (*finish)() = self->finishFunction;
            WindowEvent w{};
            w.type = EVENT_CLOSE;
            self->pending.clear();
            self->queue(w);
            emscripten_cancel_main_loop();
            while (frame()) {
            }
            finish(); // deletes the platform
        }
        return nullptr;
    }

    void noteModifiers(const WindowEvent &e) {
        shift = (e.x & 1) != 0;
        ctrl = (e.x & 2) != 0;
        alt = (e.x & 4) != 0;
    }

    bool createWindow(int x, int y, int width, int height, bool fullscreen) override {
        if (width < 1)
            width = 1;
        if (height < 1)
            height = 1;
        windowX = x;
        windowY = y;
        fullscreenWindow = fullscreen;
        if (fullscreen)
            webRequestFullscreen();
        webSetCanvasSize(width, height);
        windowOpen = true;
        quitPosted = false;
        WindowEvent create{};
        create.type = EVENT_CREATE;
        create.window = this;
        deliver(create);
        queueGeometry();
        return true;
    }

    void destroyWindow() override {
        // The canvas stays, with the last frame on it.
        windowOpen = false;
        for (auto it = pending.begin(); it != pending.end();)
            it = it->type == EVENT_CLOSE ? pending.erase(it) : it + 1;
        WindowEvent e{};
        e.type = EVENT_DESTROY;
        deliver(e);
    }

    void postClose() override {
        if (!windowOpen)
            return;
        WindowEvent e{};
        e.type = EVENT_CLOSE;
        queue(e);
    }

    void postQuit(int) override { quitPosted = true; }

    bool pumpEvents() override {
        while (!quitPosted && !pending.empty()) {
            WindowEvent e = pending.front();
            pending.pop_front();
            if (e.type == EVENT_KEY_DOWN || e.type == EVENT_SYS_KEY_DOWN ||
                e.type == EVENT_KEY_UP) {
                noteModifiers(e);
                held[e.key & 0xFF] = e.type != EVENT_KEY_UP;
                e.x = 0;
            } else if (e.type == EVENT_CHAR) {
                e.x = 0;
            }
            if (e.type == EVENT_CLOSE && !windowOpen)
                continue;
            deliver(e);
        }
        if (quitPosted) {
            quitPosted = false;
            return false;
        }
        return true;
    }

    void setWindowTitle(const char *text) override { webSetTitle(text); }

    void getClientSize(int &width, int &height) override {
        width = webCanvasWidth();
        height = webCanvasHeight();
    }

    void getWindowRect(int &x, int &y, int &width, int &height) override {
        x = windowX;
        y = windowY;
        width = webCanvasWidth();
        height = webCanvasHeight();
    }

    void setWindowSize(int width, int height) override {
        webSetCanvasSize(width < 1 ? 1 : width, height < 1 ? 1 : height);
        queueGeometry();
    }

    // The page has no screen coordinates: the window's place is where the
    // shell put it, and the cursor is the one the shell moves.
    void setCursorPos(int screenX, int screenY) override {
        cursorX = screenX - windowX;
        cursorY = screenY - windowY;
    }

    void clientToScreen(int &x, int &y) override {
        x += windowX;
        y += windowY;
    }

    // A hidden cursor is a locked pointer: the mouse then turns the camera
    // without leaving the canvas.
    void showCursor(bool visible) override {
        cursorHidden = !visible;
        webSetCursorShown(visible ? 1 : 0);
        webSetPointerLock(visible ? 0 : 1);
    }

    bool isKeyDown(int virtualKey) override {
        if (unsigned(virtualKey) == VK_SHIFT)
            return shift;
        if (unsigned(virtualKey) == VK_CONTROL)
            return ctrl;
        if (unsigned(virtualKey) == VK_MENU)
            return alt;
        return virtualKey > 0 && virtualKey < 256 && held[virtualKey];
    }

    // Never alert(): it would stop the page (and a scripted run) until
    // someone answers. The text shows in the page instead.
    void messageBox(const char *text, const char *caption) override {
        webShowError(caption, latin1ToUtf8(text).c_str());
    }

    bool setClipboardText(const char *bytes) override {
        return webSetClipboard(latin1ToUtf8(bytes).c_str()) != 0;
    }

    static std::string latin1ToUtf8(const char *bytes) {
        std::string out;
        for (const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes); *p; p++) {
            if (*p < 0x80) {
                out += char(*p);
            } else {
                out += char(0xC0 | (*p >> 6));
                out += char(0x80 | (*p & 0x3F));
            }
        }
        return out;
    }

    // Microseconds of the page's clock.
    uint64_t readTimeStamp() override { return readCounter(); }
    uint64_t counterFrequency() override { return 1000000; }
    uint64_t readCounter() override { return uint64_t(emscripten_get_now() * 1000.0); }

    // One mode: the screen as it is. The browser changes no display mode;
    // fullscreen stretches the canvas over the screen.
    bool enumDisplayMode(int index, PlatformDisplayMode &out) override {
        if (index != 0 || displayWidth <= 0 || displayHeight <= 0)
            return false;
        out = PlatformDisplayMode{displayWidth, displayHeight, 32, 60, 0, 0};
        return true;
    }

    bool changeDisplayMode(const PlatformDisplayMode &mode) override {
        haveMode = mode.index == 0 && mode.width == displayWidth && mode.height == displayHeight;
        return haveMode;
    }

    bool restoreDisplayMode() override {
        haveMode = false;
        webExitFullscreen();
        return true;
    }

    bool createGLContext(const GLContextRequest &request) override {
        if (!windowOpen)
            return false;
        if (!context) {
            EmscriptenWebGLContextAttributes a;
            emscripten_webgl_init_context_attributes(&a);
            a.majorVersion = 2;
            a.minorVersion = 0;
            // An opaque canvas, as a window is: what the scene leaves in
            // alpha must not let the page show through.
            a.alpha = false;
            a.depth = request.depthBits > 0;
            a.stencil = request.stencilBits > 0;
            a.antialias = request.multisampleSamples > 0;
            a.premultipliedAlpha = false;
            // Readable after the frame (page tests, the last frame left on
            // the canvas when the run ends).
            a.preserveDrawingBuffer = true;
            a.explicitSwapControl = false;
            a.enableExtensionsByDefault = true;
            context = emscripten_webgl_create_context(CANVAS, &a);
            if (context <= 0) {
                context = 0;
                addError("the browser gives no WebGL 2 context");
                return false;
            }
        } else {
            // The canvas keeps the context it was first given (a canvas has
            // one in its life), so a later window pass gets it back as a new
            // context would start.
            if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS)
                return false;
            webResetContextState();
            return true;
        }
        return emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
    }

    // The render device has released what it made; the context stays.
    void destroyGLContext() override {}

    void *getProcAddress(const char *name) override {
        return emscripten_webgl_get_proc_address(name);
    }

    const char *windowSystemExtensions() override { return nullptr; }

    // The browser shows the frame when the animation callback returns.
    void swapBuffers() override {}

    // The browser's animation frames follow the display.
    bool setSwapInterval(int interval) override { return interval == 1; }

    void offerFile(const char *path) override { webDownload(path); }

    static void animationFrame(void *user) {
        WebPlatform *self = static_cast<WebPlatform *>(user);
        if (self->frameFunction())
            return;
        int (*finish)() = self->finishFunction;
        emscripten_cancel_main_loop();
        // An exit from inside an event callback throws in the page; this is
        // the loop's callback.
        std::exit(finish());
    }

    // Never returns: the page calls animationFrame once per display frame.
    int runFrames(bool (*frame)(), int (*finish)()) override {
        frameFunction = frame;
        finishFunction = finish;
        emscripten_set_main_loop_arg(&animationFrame, this, 0, 1);
        return 0;
    }
};

} // namespace

Platform *createWebPlatform() { return new WebPlatform(); }

} // namespace candles
