// The render device on the real driver, in a real window of the SDL
// platform: textures read back from OpenGL, decompression, a render target
// drawn into and sampled, shader errors from the compiler, the frame
// capture, present, a context re-creation that leaves no object behind, and
// the whole of OpenGL 1.1 loaded from the driver.
#include <candles/framework/shell.h>
#include <candles/framework/gl_application.h>
#include <candles/render/gl_recorder.h>
#include <candles/render/render_device.h>
#include <candles/core/error_log.h>
#include <candles/platform/platform.h>
#include <candles/platform/window_system_extensions.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#if !defined(_WIN32)
#include <dlfcn.h>
#endif
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace candles;

namespace {

// It adds nothing to GLApplication; a single global instance serves the suite, because the static
// suite functions need an application before the first test object exists.
class TestApp : public GLApplication {};
TestApp testApp;

// The window is square, and the tests derive their sample positions from this size. The render
// target test draws a 256 pixel square into it, so the size must not fall below that.
const int WINDOW_SIZE = 512;

// The suite's scratch folder, made at the first use and removed with the
// suite's window.
std::string tempDir;

// mkdtemp overwrites the six X characters in place, so templ has to be a writable array and not a
// pointer to a literal. Later calls find tempDir set and reuse the same folder.
std::string tempPath(const char *name) {
    if (tempDir.empty()) {
        char templ[] = "/tmp/render_gl_XXXXXX";
        if (mkdtemp(templ))
            tempDir = templ;
    }
    return tempDir + "/" + name;
}

// Binary mode writes the newlines unchanged.
void writeFile(const std::string &path, const char *text) {
    FILE *f = fopen(path.c_str(), "wb");
    fputs(text, f);
    fclose(f);
}

// The lines are copied into strings, so a result stays valid after clearErrors() and can be
// compared at leisure.
std::vector<std::string> errorLines() {
    std::vector<std::string> out;
    for (unsigned i = 0; i < errorCount(); i++)
        out.push_back(errorLine(i));
    return out;
}

// One window and one context serve the whole suite, so GL state set directly by one test is still
// there in the next. A test that changes the viewport, scissor, colour or bindings therefore puts
// them back itself, while TearDown has the renderer drop its objects.
class RenderGLTest : public ::testing::Test {
public:
    // True once initGraphics() has succeeded. It decides whether tests run or skip, and whether
    // there is a renderer to finish and a context to shut down.
    static bool ready;

    // Each early return leaves ready false, which turns the tests into skips instead of failures.
    // TearDownTestSuite therefore has to cope with a set-up that stopped at any of these points.
    static void SetUpTestSuite() {
        if (!getenv("DISPLAY"))
            return;
        app = &testApp;
        platform = createSDLPlatform();
        platform->eventHandler = &shellEvents();
        platform->interactive = false;
        if (!platform->registerWindowClass() ||
            !platform->createWindow(40, 40, WINDOW_SIZE, WINDOW_SIZE, false))
            return;
        ready = testApp.initGraphics();
    }

    // The order is the reverse of the set-up: graphics need the window, and the window needs the
    // platform.
    static void TearDownTestSuite() {
        if (!tempDir.empty()) {
            std::filesystem::remove_all(tempDir);
            tempDir.clear();
        }
        if (!platform)
            return;
        if (ready)
            testApp.exitGraphics();
        // Checked apart from ready, since the window can exist although initGraphics() failed.
        if (testApp.window)
            platform->destroyWindow();
        delete platform;
        platform = nullptr;
        app = nullptr;
    }

    RenderDevice *dev = nullptr;

    void SetUp() override {
        if (!ready)
            GTEST_SKIP() << "no X display or no OpenGL context";
        // Fetched anew for each test, because the context re-creation test replaces the renderer
        // and an older pointer would dangle.
        dev = testApp.renderer;
        // The log is shared by the process; emptying it makes errorLine(0) the first error of the
        // current test.
        clearErrors();
    }

    void TearDown() override {
        // googletest calls TearDown even when SetUp skipped the test, and then there may be no
        // renderer to finish.
        if (ready) {
            testApp.renderer->finish();
            glBindTexture(GL_TEXTURE_1D, 0);
        }
        clearErrors();
    }

    // Levels that exist in the bound texture, by their widths.
    static int levelCount(GLenum target) {
        int n = 0;
        for (;; n++) {
            GLint w = 0;
            glGetTexLevelParameteriv(target, n, GL_TEXTURE_WIDTH, &w);
            // A level that was never defined reports width 0, so the first such n is the count: a
            // 256 pixel texture has widths 256, 128 and so on to 1 at levels 0 to 8, and the loop
            // returns 9. The limit on n ends the loop if no width ever reads 0.
            if (w == 0 || n > 20)
                return n;
        }
    }

    static GLint texParameter(GLenum target, GLenum pname) {
        GLint v = 0;
        glGetTexParameteriv(target, pname, &v);
        return v;
    }

    // Each call overwrites the same texture.png, so a test must load the file before it asks for
    // another size. The bytes step by 13 and wrap at 256, which gives neighbouring pixels
    // different values.
    static std::string writeTestPng(int size) {
        std::string path = tempPath("texture.png");
        Image image;
        unsigned char *pixels = new unsigned char[size * size * 3];
        for (int i = 0; i < size * size * 3; i++)
            pixels[i] = (unsigned char)(i * 13);
        image.setPixels(pixels, size, size, Rgb8, true, false);
        // A fatal ASSERT compiles only in a function returning void, so a failed save is recorded
        // here and the test goes on.
        EXPECT_TRUE(image.savePNG(path.c_str(), true));
        return path;
    }
};

bool RenderGLTest::ready = false;

TEST_F(RenderGLTest, ContextAndExtensions) {
    EXPECT_TRUE(GL_ARB_shader_objects && GL_ARB_vertex_shader && GL_ARB_fragment_shader);
    EXPECT_TRUE(GL_EXT_blend_color);
    EXPECT_TRUE(GL_EXT_framebuffer_object);
    EXPECT_TRUE(WGL_ARB_pixel_format);
    EXPECT_EQ(clientWidth, WINDOW_SIZE);
    EXPECT_EQ(clientHeight, WINDOW_SIZE);
    EXPECT_GE(dev->textureUnitCount, 2);
    EXPECT_GE(testApp.fsaaLevelUsed, 0);
    GLint viewport[4];
    // The query fills x, y, width and height, so index 2 is the width.
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], WINDOW_SIZE);
    // An error flag stays set until it is read, so one check at the end also catches an error
    // raised by an earlier call.
    EXPECT_EQ(glGetError(), 0u);
}

TEST_F(RenderGLTest, EveryOpenGL11EntryPointResolvesAndWorks) {
    // initGraphics loaded the core table through the platform.
    for (int i = 0; i < glCoreEntryPointCount; i++)
        EXPECT_NE(*glCoreEntryPoints[i].pointer, nullptr) << glCoreEntryPoints[i].name;
#if !defined(_WIN32)
    // ... and each is an export of libGL itself, not only a name the
    // window system's lookup made up.
    void *libGL = dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD gives a handle only if the library is already in the process; otherwise it is
    // loaded here. Either way one reference was taken, which the dlclose below returns.
    if (!libGL)
        libGL = dlopen("libGL.so.1", RTLD_NOW);
    ASSERT_NE(libGL, nullptr) << dlerror();
    for (int i = 0; i < glCoreEntryPointCount; i++)
        EXPECT_NE(dlsym(libGL, glCoreEntryPoints[i].name), nullptr) << glCoreEntryPoints[i].name;
    dlclose(libGL);
#endif

    // A few that the tree itself never calls, doing their work.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glLineWidth(3);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 3.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // The driver may write two values for this query, one for front and one for back faces, so a
    // single integer would be overrun.
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GLint(GL_LINE));
    // Restores the fill mode and line width saved above. Without it the rectangle below would be
    // drawn as an outline and its inner sample would stay black.
    glPopAttrib();
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GLint(GL_FILL));
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), GLboolean(0));

    // glRectf over the lower left quarter, read back.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With both matrices set to identity, coordinates run from -1 to 1 across the window. The
    // rectangle from -1 to 0 then covers pixels 0 to 255 of 512, so the sample at 128 lies inside
    // it and the one at 384 outside.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    dev->setDepthFunc(-1);
    dev->apply();
    glColor3ub(255, 0, 0);
    glRectf(-1, -1, 0, 0);
    unsigned char inside[3] = {}, outside[3] = {};
    glReadPixels(WINDOW_SIZE / 4, WINDOW_SIZE / 4, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, inside);
    glReadPixels(3 * WINDOW_SIZE / 4, 3 * WINDOW_SIZE / 4, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, outside);
    EXPECT_EQ((std::vector<int>{inside[0], inside[1], inside[2]}), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ((std::vector<int>{outside[0], outside[1], outside[2]}), (std::vector<int>{0, 0, 0}));
    dev->apply();
    // The current colour outlasts the drawing, so it is set back to white.
    glColor4f(1, 1, 1, 1);
    EXPECT_EQ(glGetError(), 0u);
}

TEST_F(RenderGLTest, TextureFlagsReadBack) {
    std::string png = writeTestPng(256);
    // The limit depends on the driver, so the table takes its expected value from the device
    // instead of a constant.
    GLint maxAnisotropy = dev->maxAnisotropy;
    struct Case {
        unsigned flags;
        GLenum target;
        int levels;
        GLint minFilter, magFilter, wrapS, wrapT;
        GLint anisotropy;
    };
    const GLint R = GL_REPEAT, C = GL_CLAMP_TO_EDGE;
    // All rows load the same 256 pixel image, hence 9 levels with mipmaps and 1 without.
    // TF_NEAREST changes both filters when there are no mipmaps, but with them it changes just the
    // magnification filter.
    const Case cases[] = {
        {0, GL_TEXTURE_2D, 9, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, R, R, maxAnisotropy},
        // One level: nothing for anisotropy to choose among.
        {TF_NO_MIPMAPS, GL_TEXTURE_2D, 1, GL_LINEAR, GL_LINEAR, R, R, 1},
        {TF_NO_MIPMAPS | TF_NEAREST, GL_TEXTURE_2D, 1, GL_NEAREST, GL_NEAREST, R, R, 1},
        {TF_NEAREST, GL_TEXTURE_2D, 9, GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST, R, R, maxAnisotropy},
        {TF_CLAMP_S | TF_NO_ANISOTROPY, GL_TEXTURE_2D, 9, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, C, R,
         1},
        {TF_CLAMP_T, GL_TEXTURE_2D, 9, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, R, C, maxAnisotropy},
        {TF_1D | TF_CLAMP_S, GL_TEXTURE_1D, 9, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, C, R, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        TextureHandle t = dev->loadTexture(png.c_str(), c.flags);
        // A negative handle means failure, and cast to unsigned it would index far outside the
        // texture table, so the test must stop here.
        ASSERT_GE(t, 0);
        glBindTexture(c.target, dev->textures[unsigned(t)].glTexture);
        EXPECT_EQ(levelCount(c.target), c.levels);
        EXPECT_EQ(texParameter(c.target, GL_TEXTURE_MIN_FILTER), c.minFilter);
        EXPECT_EQ(texParameter(c.target, GL_TEXTURE_MAG_FILTER), c.magFilter);
        EXPECT_EQ(texParameter(c.target, GL_TEXTURE_WRAP_S), c.wrapS);
        // A 1D texture has no T direction, so wrapping in T is compared for 2D targets alone, as
        // is anisotropy.
        if (c.target == GL_TEXTURE_2D) {
            EXPECT_EQ(texParameter(c.target, GL_TEXTURE_WRAP_T), c.wrapT);
            GLfloat a = 0;
            glGetTexParameterfv(c.target, GL_TEXTURE_MAX_ANISOTROPY_EXT, &a);
            EXPECT_EQ(GLint(a), c.anisotropy);
        }
        GLint internal = 0;
        glGetTexLevelParameteriv(c.target, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
        EXPECT_EQ(internal, GLint(GL_RGB8));
        glBindTexture(c.target, 0);
        dev->deleteTexture(t);
    }
    EXPECT_EQ(glGetError(), 0u);
}

// A 64 × 64 DXT5 image with its whole chain: every block opaque red.
Image *redDxt5() {
    // The probe holds no pixels; it exists to ask for the size of the chain. DXT5 stores 4 × 4
    // pixels in 16 bytes, and levels smaller than a block still take a whole one: 256 + 64 + 16 +
    // 4 + 1 + 1 + 1 = 343 blocks, or 5488 bytes.
    Image probe;
    probe.width = probe.height = 64;
    probe.format = Dxt5;
    int size = probe.getDataSize(0, ALL_LEVELS, Dxt5);
    unsigned char *data = new unsigned char[size];
    for (int b = 0; b < size / 16; b++) {
        unsigned char *block = data + b * 16;
        memset(block, 0, 16);
        block[0] = 255;  // alpha 0; every index 0
        block[8] = 0x00; // colour 0 = 0xF800, red
        // The colour is 5-6-5 bits with the low byte first, so 0x00 then 0xF8 gives red 31, green
        // 0 and blue 0. The zeroed index bits make each pixel pick colour 0 and the first alpha
        // value.
        block[9] = 0xF8;
    }
    Image *image = new Image();
    image->setPixels(data, 64, 64, Dxt5, true, true);
    return image;
}

TEST_F(RenderGLTest, Dxt5WithAndWithoutTheCompressionExtension) {
    ASSERT_TRUE(GL_EXT_texture_compression_s3tc && GL_ARB_texture_compression);
    TextureHandle compressed = dev->addTexture(redDxt5(), 0);
    ASSERT_GE(compressed, 0);
    glBindTexture(GL_TEXTURE_2D, dev->textures[unsigned(compressed)].glTexture);
    GLint internal = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    EXPECT_EQ(internal, GLint(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT));
    EXPECT_EQ(levelCount(GL_TEXTURE_2D), 7);

    // The extension flag is an ordinary variable, so clearing it sends the same image down the
    // path without S3TC support. It is set again before the assertion, because a failure there
    // would otherwise leave it off for the tests that follow.
    GL_EXT_texture_compression_s3tc = false;
    TextureHandle plain = dev->addTexture(redDxt5(), 0);
    GL_EXT_texture_compression_s3tc = true;
    ASSERT_GE(plain, 0);
    const TextureRecord &r = dev->textures[unsigned(plain)];
    EXPECT_EQ(r.images[0]->format, Rgba8);
    EXPECT_EQ(r.images[0]->levelCount, 7);
    glBindTexture(GL_TEXTURE_2D, r.glTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    EXPECT_EQ(internal, GLint(GL_RGBA8));
    EXPECT_EQ(levelCount(GL_TEXTURE_2D), 7);
    // Level 4 of a 64 pixel texture is 64 >> 4 = 4 pixels wide, at 4 bytes each. glGetTexImage
    // writes the whole level, so the buffer must hold all of it.
    std::vector<unsigned char> level(4 * 4 * 4);
    glGetTexImage(GL_TEXTURE_2D, 4, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    // The library expands 5-bit red by shifting: 248.
    EXPECT_GE(level[0], 248);
    EXPECT_EQ((std::vector<int>{level[1], level[2], level[3]}), (std::vector<int>{0, 0, 255}));
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(glGetError(), 0u);
}

struct Rgb {
    unsigned char r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

// Quadrant colours by GL coordinates (x, y from the bottom left).
Rgb quadrant(int x, int y, int size) {
    static const Rgb colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    // Bit 0 of the index is the right half and bit 1 the upper half. For size 256, (200, 10) gives
    // 1, green; (10, 200) gives 2, blue; and (128, 128) gives 3, yellow.
    return colours[(x >= size / 2 ? 1 : 0) + (y >= size / 2 ? 2 : 0)];
}

TEST_F(RenderGLTest, RenderTargetDrawnSampledAndReadBack) {
    // The target, the viewport used for the quad and the area read back all have this size, so one
    // texel falls on one pixel. Filtering then has nothing to blend and the quadrant edges can be
    // compared exactly.
    const int S = 256;
    TextureHandle rt = dev->addRenderTarget(S, S, Rgba8, false);
    ASSERT_GE(rt, 0);
    dev->changeRenderTarget(rt);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], S);
    // glClear ignores the viewport but obeys the scissor box, which is what confines each clear to
    // its quadrant. For q = 2 the box starts at (0, 128).
    glEnable(GL_SCISSOR_TEST);
    for (int q = 0; q < 4; q++) {
        int x = (q & 1) * S / 2, y = (q >> 1) * S / 2;
        Rgb c = quadrant(x, y, S);
        glScissor(x, y, S / 2, S / 2);
        glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Left enabled, the scissor would cut the later clear and the quad down to the last quadrant.
    glDisable(GL_SCISSOR_TEST);
    dev->changeToBackBuffer();
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], WINDOW_SIZE);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Set directly in OpenGL, so the test itself has to restore the full client area at its end.
    glViewport(0, 0, S, S);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    dev->setTexture(0, rt);
    dev->apply();
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    // A row takes 256 * 3 = 768 bytes, a multiple of 4, so the default pack alignment adds no
    // padding and the rows lie end to end as the index below expects.
    std::vector<unsigned char> pixels(S * S * 3);
    glReadPixels(0, 0, S, S, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // Counting gives one failure with a total, where an expectation per pixel could print up to
    // 65536.
    int wrong = 0;
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            const unsigned char *p = &pixels[(y * S + x) * 3];
            if (!(Rgb{p[0], p[1], p[2]} == quadrant(x, y, S)))
                wrong++;
        }
    EXPECT_EQ(wrong, 0);
    dev->apply();
    glViewport(0, 0, clientWidth, clientHeight);
    EXPECT_EQ(glGetError(), 0u);
}

TEST_F(RenderGLTest, MipmappedRenderTargetLevelsFollowTheDrawing) {
    TextureHandle rt = dev->addRenderTarget(64, 64, Rgba8, true);
    ASSERT_GE(rt, 0);
    dev->changeRenderTarget(rt);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    dev->changeToBackBuffer();
    glBindTexture(GL_TEXTURE_2D, dev->textures[unsigned(rt)].glTexture);
    EXPECT_EQ(texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GLint(GL_LINEAR_MIPMAP_LINEAR));
    // Level 3 of a 64 pixel texture is 64 >> 3 = 8 pixels wide. Finding the clear colour there
    // shows that the smaller levels were updated after the drawing, not merely allocated.
    std::vector<unsigned char> level(8 * 8 * 4);
    glGetTexImage(GL_TEXTURE_2D, 3, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    EXPECT_EQ((std::vector<int>{level[0], level[1], level[2], level[3]}),
              (std::vector<int>{255, 0, 0, 255}));
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(glGetError(), 0u);
}

TEST_F(RenderGLTest, CaptureScreenshotTopRowFirst) {
    glEnable(GL_SCISSOR_TEST);
    // OpenGL counts rows from the bottom, so this box is the lower half, blue, and the next is the
    // upper half, red. A capture with its top row first must begin with red.
    glScissor(0, 0, clientWidth, clientHeight / 2);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Subtracting the lower half from the height also covers the middle row of an odd height: 513
    // would split into 256 and 257.
    glScissor(0, clientHeight / 2, clientWidth, clientHeight - clientHeight / 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    Image image;
    ASSERT_TRUE(testApp.captureScreenshot(image));
    EXPECT_EQ(image.width, clientWidth);
    EXPECT_EQ(image.height, clientHeight);
    EXPECT_EQ(image.format, Rgb8);
    EXPECT_EQ(image.levelCount, 1);
    const unsigned char *top = image.pixels;
    // Start of the last row, with rows packed at three bytes a pixel. The cast makes the whole
    // product size_t, so it is not limited to the range of int.
    const unsigned char *bottom = image.pixels + size_t(clientHeight - 1) * clientWidth * 3;
    EXPECT_EQ((std::vector<int>{top[0], top[1], top[2]}), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ((std::vector<int>{bottom[0], bottom[1], bottom[2]}), (std::vector<int>{0, 0, 255}));
}

// What the X server shows at the window's centre, read by ImageMagick.
bool screenPixel(int x, int y, int rgb[3]) {
    char command[160];
    snprintf(command, sizeof command,
             "import -silent -window root -crop 1x1+%d+%d -depth 8 rgb:- 2>/dev/null", x, y);
    // The command writes one raw pixel to its output, three bytes with no header, so a shorter
    // read means that no pixel came back.
    FILE *p = popen(command, "r");
    if (!p)
        return false;
    unsigned char bytes[3];
    size_t n = fread(bytes, 1, 3, p);
    pclose(p);
    for (int i = 0; i < 3; i++)
        rgb[i] = bytes[i];
    return n == 3;
}

TEST_F(RenderGLTest, PresentShowsTheClearedFrame) {
    if (system("command -v import >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ImageMagick import";
    // The crop is taken from the root window, so the window's position on the screen has to be
    // added to the offset of its centre.
    int x, y, w, h;
    platform->getWindowRect(x, y, w, h);
    for (int frame = 0; frame < 2; frame++) {
        platform->pumpEvents();
        // The back buffer's contents are undefined after a swap, so each frame is cleared anew
        // before it is presented.
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        testApp.present();
    }
    // Another process reads the screen next, so the drawing has to be complete before that process
    // starts.
    glFinish();
    int rgb[3] = {0, 0, 0};
    ASSERT_TRUE(screenPixel(x + w / 2, y + h / 2, rgb));
    EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2]}), (std::vector<int>{0, 255, 0}));
}

TEST_F(RenderGLTest, CompilerAndLinkerErrorsReachTheLog) {
    std::string compileError = tempPath("compile.shd");
    writeFile(compileError, "// the error is on line 4\n"
                            "[Vertex shader]\n"
                            "void main() {\n"
                            "    gl_Position = ;\n"
                            "}\n"
                            "[Fragment shader]\n"
                            "void main() { gl_FragColor = vec4(1.0); }\n");
    EXPECT_EQ(dev->loadShader(compileError.c_str(), nullptr), -1);
    std::vector<std::string> lines = errorLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], compileError + ": Vertex shader error:");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(lines[1].rfind(compileError + ":4:", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("error"), std::string::npos) << lines[1];

    clearErrors();
    std::string linkError = tempPath("link.shd");
    // Both sections compile, but the fragment shader has no main, so the failure comes at the
    // link.
    writeFile(linkError, "[Vertex shader]\nvoid main() { gl_Position = gl_Vertex; }\n"
                         "[Fragment shader]\nvec4 colour() { return vec4(1.0); }\n");
    EXPECT_EQ(dev->loadShader(linkError.c_str(), nullptr), -1);
    lines = errorLines();
    ASSERT_FALSE(lines.empty());
    // A compile failure would add a heading that ends this way; its absence shows that the error
    // came from the linker.
    for (const std::string &l : lines)
        EXPECT_EQ(l.find("shader error:"), std::string::npos) << l;
    EXPECT_NE(lines[0].find("error"), std::string::npos) << lines[0];
    // Neither failed load may leave an entry in the shader table.
    EXPECT_EQ(dev->shaders.count, 0u);
}

TEST_F(RenderGLTest, SamplersByNameHoldTheirUnits) {
    std::string path = tempPath("samplers.shd");
    // GLSL has no lerp or saturate, so the load succeeds only if those names are supplied to the
    // source. Both samplers contribute to the result, since a linker may drop an unused uniform,
    // which would then have no location to query.
    writeFile(path, "[Vertex shader]\nvoid main() { gl_Position = gl_Vertex; }\n"
                    "[Fragment shader]\nuniform sampler2D a; uniform sampler2D b;\n"
                    "void main() { gl_FragColor = texture2D(a, vec2(0.5)) + lerp(texture2D(b, "
                    "vec2(0.5)), vec4(0.0), saturate(0.25)); }\n");
    ShaderHandle s = dev->loadShader(path.c_str(), "#define UNUSED 1\n");
    ASSERT_GE(s, 0) << (errorCount() ? errorLine(0) : "");
    std::string png = writeTestPng(8);
    TextureHandle t0 = dev->loadTexture(png.c_str(), 0), t1 = dev->loadTexture(png.c_str(), 0);
    dev->setShader(s);
    // Units follow the order of these calls, not the order of declaration: b is set first and gets
    // unit 0, a gets unit 1.
    dev->setTexture("b", t0);
    dev->setTexture("a", t1);
    dev->apply();
    GLhandleARB program = dev->shaders[unsigned(s)].program;
    GLint a = -1, b = -1;
    glGetUniformivARB(program, glGetUniformLocationARB(program, "a"), &a);
    glGetUniformivARB(program, glGetUniformLocationARB(program, "b"), &b);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(a, 1);
    dev->apply();
    EXPECT_EQ(glGetError(), 0u);
}

TEST_F(RenderGLTest, ContextRecreationLeavesNoObjectBehind) {
    std::string png = writeTestPng(64);
    std::string shd = tempPath("cycle.shd");
    writeFile(shd, "[Vertex shader]\nvoid main() { gl_Position = gl_Vertex; }\n"
                   "[Fragment shader]\nvoid main() { gl_FragColor = vec4(1.0); }\n");
    // The second pass runs on the context made at the end of the first, so it shows that a
    // re-created renderer works and cleans up just as well.
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        GLRecorder rec;
        installGLRecorder(rec, true);
        RenderDevice *d = testApp.renderer;
        ASSERT_GE(d->loadTexture(png.c_str(), 0), 0);
        ASSERT_GE(d->addRenderTarget(256, 256, Rgba8, false), 0);
        ASSERT_GE(d->addRenderTarget(256, 256, Rgba8, false), 0);
        ASSERT_GE(d->loadShader(shd.c_str(), "#define H 1\n"), 0);
        ASSERT_GE(d->loadShader(shd.c_str(), "#define V 1\n"), 0);
        // One image and two render targets make three textures, and each target brings a
        // framebuffer and a renderbuffer. The two loads of one file with different defines make
        // two programs, each with a vertex and a fragment shader: six objects.
        EXPECT_EQ(rec.liveTextures.size(), 3u);
        EXPECT_EQ(rec.liveFramebuffers.size(), 2u);
        EXPECT_EQ(rec.liveRenderbuffers.size(), 2u);
        EXPECT_EQ(rec.liveObjects.size(), 6u);
        // Copied now because finish() empties the recorder's sets, and the names are needed
        // afterwards to question the driver.
        std::set<GLuint> textures = rec.liveTextures, framebuffers = rec.liveFramebuffers;

        // A render target is still selected when finish() runs, so the clean-up has to manage with
        // one in use.
        d->changeRenderTarget(1);
        d->finish();
        EXPECT_EQ(rec.liveObjectCount(), 0u);
        EXPECT_EQ(d->liveObjectCount(), 0);
        // With the recorder gone, the checks below ask the driver itself whether the names still
        // exist, independently of the recorder's bookkeeping.
        removeGLRecorder();
        for (GLuint t : textures)
            EXPECT_FALSE(glIsTexture(t)) << t;
        for (GLuint f : framebuffers)
            EXPECT_FALSE(glIsFramebufferEXT(f)) << f;

        // What the fullscreen switch does between two windows.
        ASSERT_TRUE(testApp.exitGraphics());
        EXPECT_EQ(testApp.renderer, nullptr);
        ASSERT_TRUE(testApp.initGraphics());
        // The renderer that SetUp stored no longer exists, so the fixture's pointer has to follow
        // the new one.
        dev = testApp.renderer;
    }
    EXPECT_EQ(glGetError(), 0u);
}

} // namespace
