// The demo's frames on an OpenGL ES 3.0 context, every GL call recorded on
// its way to the driver: the scene's passes, the counter, the frame graph,
// the menu and the console call nothing that ES 3.0 (and so WebGL 2) lacks
// (no fixed-function matrices or texture environment, no immediate mode,
// no client arrays, no ARB or EXT entry point) and leave no GL error.
#include <candles/core/vec.h>
#include <candles/framework/command_line.h>
#include <candles/framework/frame_graph.h>
#include <candles/framework/shell.h>
#include <candles/platform/platform.h>
#include <candles/render/gl_recorder.h>
#include <candles/render/render_device.h>
#include <candles/scene/candle_app.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace candles;

namespace {

// The OpenGL 1.1 functions that OpenGL ES 3.0 has as well; with the ES 3.0
// group of the entry-point list they are all an ES path may call.
const std::set<std::string> &es3Core() {
    static const std::set<std::string> names = {
        "glBindTexture",  "glBlendFunc",       "glClear",         "glClearColor",
        "glClearStencil", "glColorMask",       "glCopyTexImage2D", "glCopyTexSubImage2D",
        "glCullFace",     "glDeleteTextures",  "glDepthFunc",     "glDepthMask",
        "glDisable",      "glDrawArrays",      "glDrawElements",  "glEnable",
        "glFinish",       "glFlush",           "glFrontFace",     "glGenTextures",
        "glGetBooleanv",  "glGetError",        "glGetFloatv",     "glGetIntegerv",
        "glGetString",    "glGetTexParameterfv", "glGetTexParameteriv", "glHint",
        "glIsEnabled",    "glIsTexture",       "glLineWidth",     "glPixelStorei",
        "glPolygonOffset", "glReadPixels",     "glScissor",       "glStencilFunc",
        "glStencilMask",  "glStencilOp",       "glTexImage2D",    "glTexParameterf",
        "glTexParameterfv", "glTexParameteri", "glTexParameteriv", "glTexSubImage2D",
        "glViewport",
    };
    return names;
}

bool allowedOnES3(const std::string &name) {
    if (es3Core().count(name))
        return true;
    for (int i = 0; i < glExtensionEntryPointCount; i++)
        if (name == glExtensionEntryPoints[i].name)
            return std::strcmp(glExtensionEntryPoints[i].group, "GL_ES_VERSION_3_0") == 0;
    return false;
}

// Capabilities glEnable and glDisable take on ES 3.0.
bool es3Capability(GLenum cap) {
    const GLenum caps[] = {GL_BLEND,  GL_CULL_FACE, GL_DEPTH_TEST, GL_DITHER, GL_POLYGON_OFFSET_FILL,
                           GL_SCISSOR_TEST, GL_STENCIL_TEST};
    for (GLenum c : caps)
        if (c == cap)
            return true;
    return false;
}

// One window with an ES context for the suite; the demo object lives as
// long as the process, as the demo's own does.
CandleApp demo;

class GLESContext : public ::testing::Test {
public:
    static bool ready;

    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY"))
            return;
        std::filesystem::current_path(CANDLES_BIN_DIR); // the demo's assets are relative to bin/
        commandLine.gles = true;
        app = &demo;
        platform = createSDLPlatform();
        platform->eventHandler = &shellEvents();
        platform->interactive = false;
        clientWidth = 800;
        clientHeight = 600;
        ready = platform->registerWindowClass() &&
                platform->createWindow(40, 40, 800, 600, false) && demo.initGraphics();
    }

    static void TearDownTestSuite() {
        if (platform) {
            demo.exitGraphics();
            delete platform;
            platform = nullptr;
        }
        commandLine.gles = false;
    }

    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (the suite runs under xvfb-run)";
        ASSERT_TRUE(ready);
    }
};
bool GLESContext::ready = false;

TEST_F(GLESContext, SceneAndOverlayCallOnlyOpenGLES3) {
    const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::strncmp(version, "OpenGL ES 3", 11), 0) << version;
    ASSERT_TRUE(demo.renderer->gles);

    // The device is made again under the recorder, so its own set-up is
    // traced with the rest.
    demo.renderer->finish();
    delete demo.renderer;
    GLRecorder rec;
    installGLRecorder(rec, true);
    demo.renderer = new GLESRenderDevice();
    demo.onSize(800, 600);
    ASSERT_TRUE(demo.init());
    demo.resetCamera();
    ASSERT_TRUE(demo.load());
    demo.createMenus();
    showFPS = true;
    frameGraph.visible = true;
    for (int frame = 0; frame < 6; frame++) {
        sceneTime += 0.0166f;
        frameTime = 0.0166f;
        // The menu on one frame, the console on the next.
        menuOpen = frame == 3;
        consoleOpen = frame == 4;
        ASSERT_TRUE(demo.drawFrame());
        demo.drawOverlay();
    }
    GLenum error = glGetError();
    Image shot;
    EXPECT_TRUE(demo.captureScreenshot(shot));
    removeGLRecorder();
    menuOpen = consoleOpen = false;
    frameGraph.visible = false;

    EXPECT_EQ(error, GLenum(GL_NO_ERROR));
    std::map<std::string, int> forbidden;
    std::set<double> badCaps;
    for (const GLCall &c : rec.calls) {
        if (!allowedOnES3(c.name))
            forbidden[c.name]++;
        else if ((c.is("glEnable") || c.is("glDisable")) && !es3Capability(GLenum(c.arg(0))))
            badCaps.insert(c.arg(0));
    }
    for (const auto &f : forbidden)
        ADD_FAILURE() << f.first << " called " << f.second << " times on the ES path";
    for (double cap : badCaps)
        ADD_FAILURE() << "glEnable/glDisable of " << cap << ", which ES 3.0 does not have";
    // Everything was drawn: the passes, the overlay's quads and the capture.
    EXPECT_GT(rec.count("glDrawElements") + rec.count("glDrawArrays"), 6u * 20);
    EXPECT_EQ(rec.count("glReadPixels"), 1u);
    demo.unload();
    demo.exit();
}

// The colour the window shows at (x, y) of the read-back (bottom row first)
// after texture t fills it, blended by its alpha over black when `alpha`.
struct Rgb {
    int r, g, b;
};
Rgb drawn(RenderDevice &d, TextureHandle t, bool alpha, int x, int y) {
    d.changeToBackBuffer();
    d.changeMask(MASK_ALL);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    d.setTexture(0, t);
    d.setDepthFunc(-1);
    if (alpha)
        d.setBlending(BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA);
    d.apply();
    d.setIdentityMatrices();
    d.setColor(1, 1, 1, 1);
    d.beginPrimitives(GL_QUADS);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto &c : corners) {
        d.texCoord(c[0], c[1]);
        d.vertex(2 * c[0] - 1, 2 * c[1] - 1);
    }
    d.endPrimitives();
    std::vector<unsigned char> rgb(800 * 600 * 3);
    d.readPixels(800, 600, rgb.data());
    const unsigned char *p = &rgb[(size_t(y) * 800 + size_t(x)) * 3];
    return Rgb{p[0], p[1], p[2]};
}

Image *image(int w, int h, ImageFormat f, std::initializer_list<unsigned char> bytes) {
    unsigned char *pixels = new unsigned char[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), pixels);
    Image *img = new Image();
    img->setPixels(pixels, w, h, f, true, false);
    return img;
}

TEST_F(GLESContext, TexturesReadAsOnTheDesktop) {
    RenderDevice &d = *demo.renderer;
    const unsigned nearest = TF_NEAREST | TF_NO_MIPMAPS | TF_CLAMP_S | TF_CLAMP_T;
    // Intensity is grey in every channel, alpha included.
    TextureHandle intensity = d.addTexture(image(2, 1, Intensity8, {200, 60}), nearest);
    // Luminance-alpha: grey colour, its own alpha.
    TextureHandle grey = d.addTexture(image(1, 1, IntensityAlpha8, {200, 128}), nearest);
    // A one-dimensional texture is as wide as its image and one texel high.
    TextureHandle line = d.addTexture(
        image(4, 1, Rgba8, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}),
        nearest | TF_1D);
    ASSERT_GE(intensity, 0);
    ASSERT_GE(grey, 0);
    ASSERT_GE(line, 0);
    Rgb a = drawn(d, intensity, false, 200, 300), b = drawn(d, intensity, false, 600, 300);
    EXPECT_EQ(a.r, 200);
    EXPECT_EQ(a.g, 200);
    EXPECT_EQ(a.b, 200);
    EXPECT_EQ(b.r, 60);
    Rgb blended = drawn(d, intensity, true, 200, 300); // 200 * 200 / 255
    EXPECT_NEAR(blended.r, 157, 2);
    Rgb halfGrey = drawn(d, grey, true, 400, 300); // 200 * 128 / 255
    EXPECT_NEAR(halfGrey.r, 100, 2);
    EXPECT_NEAR(halfGrey.g, 100, 2);
    const Rgb expected[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int i = 0; i < 4; i++) {
        Rgb c = drawn(d, line, false, 100 + 200 * i, 300);
        EXPECT_EQ(c.r, expected[i].r) << i;
        EXPECT_EQ(c.g, expected[i].g) << i;
        EXPECT_EQ(c.b, expected[i].b) << i;
    }

    // DXT1 as the driver takes it, and decompressed where it cannot: red
    // either way (colour 0 pure red, every index 0), 248 from the image
    // library, whose 5-6-5 expansion leaves the low bits 0.
    for (bool s3tc : {true, false}) {
        SCOPED_TRACE(s3tc);
        bool had = GL_EXT_texture_compression_s3tc;
        GL_EXT_texture_compression_s3tc = s3tc && had;
        TextureHandle dxt =
            d.addTexture(image(4, 4, Dxt1, {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}), nearest);
        GL_EXT_texture_compression_s3tc = had;
        ASSERT_GE(dxt, 0);
        EXPECT_EQ(isCompressedFormat(d.textures[unsigned(dxt)].format), s3tc && had);
        Rgb c = drawn(d, dxt, false, 400, 300);
        EXPECT_EQ(c.r, s3tc && had ? 255 : 248);
        EXPECT_EQ(c.g, 0);
        EXPECT_EQ(c.b, 0);
        d.deleteTexture(dxt);
    }
    for (TextureHandle t : {intensity, grey, line})
        d.deleteTexture(t);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
