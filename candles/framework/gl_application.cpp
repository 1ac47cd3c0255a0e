// The OpenGL context of the window: the pixel format with its multisample
// fallback, the entry points and extensions, the render device, presenting,
// the viewport, text drawing and the frame capture.
#include <candles/framework/gl_application.h>

#include <candles/core/error_log.h>
#include <candles/framework/command_line.h>
#include <candles/image/image.h>
#include <candles/platform/platform.h>
#include <candles/platform/window_system_extensions.h>
#include <candles/render/gl_api.h>
#include <candles/render/overlay_shapes.h>
#include <candles/render/render_device.h>

#include <cstring>

namespace candles {

namespace {

// The request the platform's legacy chooser gets, built from the first
// request of the process and reused by every later initGraphics.
struct LegacyDescriptor {
    bool filled;
    int colorBits;
    int alphaBits;
    int accumBits;
    int accumChannelBits;
    int depthBits;
    int stencilBits;
} legacyDescriptor;

// Handed to the loaders as a plain function pointer, hence a free function that reads the global
// platform.
void *platformProcAddress(const char *name) {
    return platform ? platform->getProcAddress(name) : nullptr;
}

// The window's device: the swap interval is the window system's, so the
// platform sets it.
template <class Device> class WindowDevice : public Device {
public:
    void setVSync(bool on) override {
        // Without the extension the call does nothing and the driver's setting stays.
        if (WGL_EXT_swap_control && platform)
            platform->setSwapInterval(on ? 1 : 0);
    }
};

// accumBits covers four channels, so 64 becomes 16 for each. A samples value of 4 asks for one
// multisample buffer with 4 samples; zero or a negative value asks for none.
GLContextRequest contextRequest(const PixelFormatRequest &r, int samples) {
    return GLContextRequest{r, r.accumBits >> 2, samples > 0 ? 1 : 0, samples > 0 ? samples : 0,
                            true, false};
}

GLContextRequest legacyRequest() {
    const LegacyDescriptor &d = legacyDescriptor;
    GLContextRequest c;
    // 32 colour bits include alpha, so dividing by 3 would give 10; both 32 and 24 yield 8 bits
    // per channel.
    int channelBits = d.colorBits == 32 ? 8 : d.colorBits / 3;
    c.redBits = c.greenBits = c.blueBits = channelBits;
    c.alphaBits = d.alphaBits;
    c.depthBits = d.depthBits;
    c.stencilBits = d.stencilBits;
    c.accumBits = d.accumChannelBits;
    c.multisampleBuffers = 0;
    c.multisampleSamples = 0;
    c.doubleBuffer = true;
    c.legacyChooser = true;
    return c;
}

} // namespace

GLApplication::GLApplication()
    : accumBufferRequested(false), contextCreated(false), fsaaLevelUsed(0) {}

// The order is fixed: context, entry points, extensions, then the device, since each step uses
// what the one before provides. On false no context is left behind and contextCreated is false.
bool GLApplication::initGraphics() {
    // The last two values are this struct's own fields: no accumulation buffer, and the sample
    // count the settings ask for. selectPixelFormat may change any of them before the context is
    // requested.
    PixelFormatRequest request = {8, 8, 8, 8, 24, 0, 0, fsaaLevel};
    selectPixelFormat(request);
    accumBufferRequested = request.accumBits != 0;
    if (!legacyDescriptor.filled) {
        legacyDescriptor.filled = true;
        legacyDescriptor.colorBits = request.alphaBits > 0 ? 32 : 24;
        legacyDescriptor.alphaBits = request.alphaBits;
        legacyDescriptor.accumBits = request.accumBits;
        legacyDescriptor.accumChannelBits = request.accumBits >> 2;
        legacyDescriptor.depthBits = request.depthBits;
        legacyDescriptor.stencilBits = request.stencilBits;
    }

    // The platform chooses by attributes: 4, 2, then no samples (3, 1, none),
    // and the legacy request last.
    bool created = false;
    int level = request.fsaaLevel;
    for (;;) {
        GLContextRequest attempt = contextRequest(request, level);
        attempt.gles = commandLine.gles;
        if (platform->createGLContext(attempt)) {
            created = true;
            break;
        }
        // Reached only when the attempt without samples has failed too. The legacy request carries
        // no multisampling, so level becomes 0 to match.
        if (level <= 0) {
            GLContextRequest legacy = legacyRequest();
            legacy.gles = commandLine.gles;
            created = platform->createGLContext(legacy);
            level = 0;
            break;
        }
        level -= 2;
    }
    if (!created) {
        addError("Couldn't create an OpenGL context");
        return false;
    }
    // An odd start such as 3 goes through 1 to -1, which contextRequest treats as no samples;
    // fsaaLevelUsed must report that as 0.
    if (level < 0)
        level = 0;
    contextCreated = true;
    fsaaLevelUsed = level;

    // The core functions come first because glGetString, used next for the extension list, is one
    // of them. It is tested for null in case the lookup failed.
    loadCoreEntryPoints(&platformProcAddress);
    const char *glExtensions =
        glGetString ? reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS)) : nullptr;
    loadExtensions(glExtensions, &platformProcAddress);
    loadWindowSystemExtensions(platform->windowSystemExtensions(), glExtensions);
    if (commandLine.gles) {
        loadGLES3EntryPoints(&platformProcAddress);
        // Three functions stand for the whole ES 3.0 set. The context is destroyed here and the
        // flag cleared, so a later exitGraphics does not destroy it a second time.
        if (!glCreateShader || !glUseProgram || !glBindFramebuffer) {
            addError("The OpenGL ES context has no OpenGL ES 3.0 entry points");
            platform->destroyGLContext();
            contextCreated = false;
            return false;
        }
    } else if (WGL_ARB_multisample && level > 0) {
        glEnable(GL_MULTISAMPLE_ARB);
    }
    // Size events of the window's creation came before the context.
    glViewport(0, 0, clientWidth, clientHeight);
    if (commandLine.gles)
        renderer = new WindowDevice<GLESRenderDevice>();
    else
        renderer = new WindowDevice<GLRenderDevice>();
    // onSize passes sizes on only once a renderer exists, so the current size is handed over here.
    renderer->backBufferWidth = clientWidth;
    renderer->backBufferHeight = clientHeight;
    // Left as the driver has it unless asked for.
    if (vsync)
        renderer->setVSync(true);
    return true;
}

// The device is finished and deleted while its context still exists, because its OpenGL calls need
// one. Each step is guarded, so calling this twice or after a failed initGraphics does no harm.
bool GLApplication::exitGraphics() {
    if (renderer) {
        renderer->finish();
        delete renderer;
        renderer = nullptr;
    }
    fontTexture = -1; // a handle of the device just deleted
    if (contextCreated) {
        platform->destroyGLContext();
        contextCreated = false;
    }
    return true;
}

// Changed shaders are reloaded between frames, and each line the reload yields is reported.
void GLApplication::beginFrame() {
    if (!renderer)
        return;
    std::vector<std::string> lines;
    renderer->reloadChangedShaders(lines);
    for (const std::string &line : lines)
        reportLine(line.c_str());
}

// The base layer draws nothing; derived applications override this.
bool GLApplication::drawFrame() { return false; }

void GLApplication::present() { platform->swapBuffers(); }

// May arrive before the context or the renderer exists, so each use is guarded.
void GLApplication::onSize(int width, int height) {
    if (renderer) {
        renderer->backBufferWidth = width;
        renderer->backBufferHeight = height;
    }
    if (accumBufferRequested) {
        // With an accumulation buffer the width modulo 16 is kept within 3 to 13. Width 1024 has
        // remainder 0 and grows by 3 to 1027; 1023 has 15 and shrinks by 2 to 1021; 1029 has 5 and
        // stays. A size event for the corrected width finds delta 0, so the correction does not
        // repeat.
        int r = width & 15;
        int delta = r < 3 ? 3 - r : r > 13 ? 13 - r : 0;
        if (delta != 0) {
            int x, y, w, h;
            // The window rectangle may include borders, so the difference is added to its width
            // instead of setting the client width directly.
            platform->getWindowRect(x, y, w, h);
            platform->setWindowSize(w + delta, h);
            width += delta;
        }
    }
    if (contextCreated)
        glViewport(0, 0, width, height);
}

bool GLApplication::captureScreenshot(Image &image) {
    int w = clientWidth, h = clientHeight;
    if (!contextCreated || !renderer || w <= 0 || h <= 0)
        return false;
    // Three bytes per pixel with no room for row padding: a width of 5 takes 15 bytes.
    size_t row = size_t(w) * 3;
    unsigned char *bottomUp = new unsigned char[row * size_t(h)];
    renderer->readPixels(w, h, bottomUp);
    unsigned char *topDown = new unsigned char[row * size_t(h)];
    // OpenGL returns the bottom row first and images here start at the top; with h = 3, row 0 is
    // copied from row 2.
    for (int y = 0; y < h; y++)
        memcpy(topDown + size_t(y) * row, bottomUp + size_t(h - 1 - y) * row, row);
    delete[] bottomUp;
    // topDown is not freed here, as the image takes it over.
    image.setPixels(topDown, w, h, Rgb8, true, false);
    return true;
}

// A line (or lines, at LF) of bitmap-font glyphs as one batch of quads in
// overlay coordinates.
void GLApplication::drawText(const char *text, float x, float y, float charWidth, float charHeight,
                             float r, float g, float b) {
    // Needs the renderer, so it is valid only after initGraphics. The font texture and blending
    // are not set here; the caller must have applied them.
    RenderDevice &d = *renderer;
    d.setOverlayMatrices();
    d.setColor(r, g, b);
    d.beginPrimitives(GL_QUADS);
    float lineStart = x;
    // Read as unsigned, so bytes from 128 up index the upper half of the 256 glyphs instead of
    // going negative.
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(text); *c; c++) {
        if (*c == '\n') {
            y += charHeight;
            x = lineStart;
            continue;
        }
        const FontGlyph &glyph = fontGlyphs[*c];
        // A ratio of 0.5 with charWidth 0.02 gives a quad 0.01 wide and the same advance. A
        // character the font lacks has ratio 0 and takes no space.
        float w = glyph.ratio * charWidth;
        d.texCoord(glyph.s0, glyph.t0);
        d.vertex(x, y);
        d.texCoord(glyph.s1, glyph.t0);
        d.vertex(x + w, y);
        d.texCoord(glyph.s1, glyph.t1);
        d.vertex(x + w, y + charHeight);
        d.texCoord(glyph.s0, glyph.t1);
        d.vertex(x, y + charHeight);
        x += w;
    }
    d.endPrimitives();
}

} // namespace candles
