// GLApplication on the fake platform with the recording table: the pixel
// format fallback, the accumulation-buffer width rule, present and the
// device's life from initGraphics to exitGraphics.
#include <candles/framework/gl_application.h>
#include <candles/render/gl_recorder.h>
#include <candles/render/render_device.h>
#include <candles/core/error_log.h>
#include <candles/framework/command_line.h>
#include <candles/platform/fake_platform.h>
#include <candles/platform/window_system_extensions.h>
#include <candles/framework/settings_store.h>
#include <candles/framework/shell.h>
#include "tests/support/test_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace candles;

namespace {

// The fake platform, but with the recorder's stubs as the driver.
class RecordingPlatform : public FakePlatform {
public:
    // The recorder hands out the entry points by name, so a device built on this platform calls
    // its stubs, and the tests read the calls back from the GLRecorder that SetUp installed.
    void *getProcAddress(const char *name) override { return glRecorderProcAddress(name); }
};

class TestApp : public GLApplication {
public:
    // Set before initGraphics, which asks selectPixelFormat for the value; 0 requests no
    // accumulation buffer.
    int accumBits = 0;
    void selectPixelFormat(PixelFormatRequest &request) override { request.accumBits = accumBits; }
};

class GLApplicationTest : public ::testing::Test {
protected:
    RecordingPlatform fake;
    GLRecorder rec;
    TestApp app;

    void SetUp() override {
        platform = &fake;
        installGLRecorder(rec);
        // The extension string and the unit limit have to be in the recorder before a test calls
        // initGraphics, since the device takes its abilities from them: the 4 here comes back as
        // textureUnitCount.
        rec.glStrings[GL_EXTENSIONS] =
            "GL_ARB_multitexture GL_EXT_framebuffer_object GL_ARB_shader_objects";
        rec.integers[GL_MAX_TEXTURE_UNITS_ARB] = {4};
        clearErrors();
        clientWidth = 640;
        clientHeight = 480;
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT can leave a device behind. It is released first,
        // while the recorder and the platform it calls into are still installed.
        if (app.renderer)
            app.exitGraphics();
        removeGLRecorder();
        // The extension flags are global and outlive the fixture, so a later test would start with
        // this one's extensions if they were not cleared.
        clearExtensionFlags();
        clearWindowSystemExtensionFlags();
        clearErrors();
        platform = nullptr;
    }

    // Filters the platform's call log by its first 15 characters, the length of "setSwapInterval",
    // so the argument stays in the returned text and the order of calls is kept.
    std::vector<std::string> swapIntervalCalls() const {
        std::vector<std::string> out;
        for (const std::string &c : fake.calls)
            if (c.compare(0, 15, "setSwapInterval") == 0)
                out.push_back(c);
        return out;
    }

    std::vector<std::string> contextCalls() const {
        std::vector<std::string> out;
        for (const std::string &c : fake.calls)
            if (c.compare(0, 15, "createGLContext") == 0)
                out.push_back(c);
        return out;
    }
};

// Each refused request is followed by one with two samples fewer, ending at 0: level 4 gives 4, 2,
// 0 and level 3 gives 3, 1, 0. With a platform limit of 2, level 4 stops at its second attempt.
// The last row gets its samples but lacks GLX_ARB_multisample, so multisampling must not be
// enabled in GL.
TEST_F(GLApplicationTest, MultisampleFallback) {
    struct Case {
        int level, maxSamples;
        const char *glx;
        std::vector<int> attempts;
        bool multisampleEnabled;
    };
    const std::vector<Case> cases = {
        {4, 0, "GLX_ARB_multisample", {4, 2, 0}, false},
        {3, 0, "GLX_ARB_multisample", {3, 1, 0}, false},
        {0, 0, "GLX_ARB_multisample", {0}, false},
        {4, 2, "GLX_ARB_multisample", {4, 2}, true},
        {4, 4, "GLX_ARB_multisample", {4}, true},
        {4, 2, "GLX_EXT_swap_control", {4, 2}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", max " << c.maxSamples);
        fake.calls.clear();
        fake.glRequests.clear();
        fake.maxSamples = c.maxSamples;
        fake.extensions = c.glx;
        fsaaLevel = c.level;
        // Cleared before initGraphics so that the glEnable looked up below belongs to this case
        // and not to the one before.
        rec.clear();
        ASSERT_TRUE(app.initGraphics());
        std::vector<std::string> expected;
        for (int n : c.attempts)
            expected.push_back("createGLContext " + std::to_string(n) + " samples");
        EXPECT_EQ(contextCalls(), expected);
        // The count is tested first because && then skips the lookup, whose result is
        // dereferenced, when no glEnable was recorded.
        EXPECT_EQ(rec.count("glEnable") > 0 && rec.find("glEnable")->arg(0) == GL_MULTISAMPLE_ARB,
                  c.multisampleEnabled);
        // The last request is the one that succeeded, so its multisample flag must match the last
        // sample count tried: 1 for 4 or 2 samples, 0 for none.
        const GLContextRequest &r = fake.glRequests.back();
        EXPECT_EQ(r.multisampleBuffers, c.attempts.back() > 0 ? 1 : 0);
        EXPECT_EQ(r.depthBits, 24);
        EXPECT_EQ(r.alphaBits, 8);
        EXPECT_TRUE(r.doubleBuffer);
        ASSERT_NE(app.renderer, nullptr);
        EXPECT_EQ(app.renderer->textureUnitCount, 4);
        app.exitGraphics();
        EXPECT_EQ(app.renderer, nullptr);
        // The context has to go last, after the device has released its objects through it.
        EXPECT_EQ(fake.calls.back(), "destroyGLContext");
    }
    // fsaaLevel is a global that the fixture does not restore.
    fsaaLevel = 4;
}

// Level 2 is tried as 2 and then 0 samples. The third request, again with 0, is the final legacy
// one. After that initGraphics gives up with a single logged error and without a renderer.
TEST_F(GLApplicationTest, NoContextAtAllIsAFailure) {
    fake.glContextResult = false;
    fsaaLevel = 2;
    EXPECT_FALSE(app.initGraphics());
    EXPECT_EQ(contextCalls(),
              (std::vector<std::string>{"createGLContext 2 samples", "createGLContext 0 samples",
                                        "createGLContext 0 samples"}));
    ASSERT_EQ(errorCount(), 1u);
    EXPECT_STREQ(errorLine(0), "Couldn't create an OpenGL context");
    EXPECT_EQ(app.renderer, nullptr);
    fsaaLevel = 4;
}

TEST_F(GLApplicationTest, TheLegacyRequestIsTheFirstInitGraphicsOne) {
    fake.glContextResult = false;
    // Without samples there is one ordinary attempt, so two requests in all: index 0 is the
    // ordinary one and index 1 the legacy one.
    fsaaLevel = 0;
    EXPECT_FALSE(app.initGraphics());
    ASSERT_EQ(fake.glRequests.size(), 2u);
    EXPECT_EQ(fake.glRequests[1].accumBits, 0);
    EXPECT_EQ(fake.glRequests[1].multisampleBuffers, 0);
    // Only the last request leaves the choice to the legacy chooser.
    EXPECT_FALSE(fake.glRequests[0].legacyChooser);
    EXPECT_TRUE(fake.glRequests[1].legacyChooser);

    // The request carries a quarter of the number the application chose: 64 becomes 16 here, and
    // 32 becomes 8 in the width test. The legacy request drops the accumulation buffer altogether.
    app.accumBits = 64;
    fake.glRequests.clear();
    EXPECT_FALSE(app.initGraphics());
    ASSERT_EQ(fake.glRequests.size(), 2u);
    EXPECT_EQ(fake.glRequests[0].accumBits, 16);
    EXPECT_EQ(fake.glRequests[1].accumBits, 0);
    fsaaLevel = 4;
}

// With an accumulation buffer the widths 800 to 802 are raised to 803, and 814 and 815 are lowered
// to 813. The rows at 803 and 813 hold the edges of the range that is left alone, and the rows
// without the buffer show that the rule then does not apply.
TEST_F(GLApplicationTest, AccumulationBufferWidthRule) {
    struct Case {
        bool accum;
        int width;
        // Pixels the client width is changed by; 0 means that no resize may be asked for.
        int delta;
    };
    const Case cases[] = {
        {true, 800, 3},  {true, 801, 2},  {true, 802, 1},  {true, 803, 0},  {true, 813, 0},
        {true, 814, -1}, {true, 815, -2}, {false, 800, 0}, {false, 815, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << (c.accum ? " with" : " without")
                                        << " accumulation buffer");
        app.accumBits = c.accum ? 32 : 0;
        ASSERT_TRUE(app.initGraphics());
        EXPECT_EQ(fake.glRequests.back().accumBits, c.accum ? 8 : 0);
        // The window is made 10 pixels wider than its client area and its height differs from the
        // client's, so the test can tell that the correction goes onto the outer size: client 800
        // in a window of 810 asks for 813 by 600.
        fake.windowWidth = c.width + 10;
        fake.windowHeight = 600;
        fake.calls.clear();
        rec.clear();
        app.onSize(c.width, 500);
        std::vector<std::string> expected;
        if (c.delta)
            expected.push_back("setWindowSize " + std::to_string(c.width + 10 + c.delta) + " 600");
        EXPECT_EQ(fake.calls, expected);
        // The whole trace is compared, so the viewport must be the sole GL call. It already uses
        // the corrected width, 803 for 800, without waiting for another size event.
        EXPECT_EQ(rec.trace(), std::vector<std::string>{glCallText(
                                   "glViewport", {0, 0, double(c.width + c.delta), 500})});
        app.exitGraphics();
    }
}

// Size events can arrive before initGraphics, so onSize must make no GL call without a device, and
// a screenshot request then reports failure.
TEST_F(GLApplicationTest, OnSizeBeforeTheContextOnlyAdjusts) {
    app.onSize(800, 600);
    EXPECT_TRUE(rec.calls.empty());
    Image image;
    EXPECT_FALSE(app.captureScreenshot(image));
}

// The inherited frame methods have to work on a live device without being overridden: drawFrame
// answers false, and present swaps exactly once.
TEST_F(GLApplicationTest, PresentSwapsAndFrameDefaults) {
    ASSERT_TRUE(app.initGraphics());
    app.beginFrame();
    EXPECT_FALSE(app.drawFrame());
    app.present();
    EXPECT_EQ(fake.swapCount, 1);
}

// The window's device sets the swap interval through the platform, and only
// when the window system has swap control.
TEST_F(GLApplicationTest, VSyncNeedsSwapControl) {
    ASSERT_TRUE(app.initGraphics());
    app.renderer->setVSync(true);
    EXPECT_EQ(swapIntervalCalls(), std::vector<std::string>{});
    app.exitGraphics();
    // The extension string is changed between two devices, since it takes a new initGraphics to
    // notice swap control.
    fake.extensions = "GLX_EXT_swap_control";
    ASSERT_TRUE(app.initGraphics());
    rec.clear();
    app.renderer->setVSync(true);
    app.renderer->setVSync(false);
    EXPECT_EQ(swapIntervalCalls(),
              (std::vector<std::string>{"setSwapInterval 1", "setSwapInterval 0"}));
    EXPECT_TRUE(rec.calls.empty()) << "the swap interval is no GL call";
}

TEST_F(GLApplicationTest, ExitReleasesEverythingTheDeviceHolds) {
    ASSERT_TRUE(app.initGraphics());
    rec.clear();
    Image *image = new Image();
    // 64 bytes: 4 by 4 pixels at the 4 bytes of Rgba8.
    image->setPixels(new unsigned char[4 * 4 * 4], 4, 4, Rgba8, true, false);
    ASSERT_GE(app.renderer->addTexture(image, 0), 0);
    ASSERT_GE(app.renderer->addRenderTarget(32, 32, Rgba8, false), 0);
    ShaderRecord s;
    ASSERT_TRUE(app.renderer->createShader(s, "V", "F"));
    app.renderer->insertShader(s);
    // All objects that one texture, one render target and one shader leave in GL together. The
    // number changes when any of the three starts to hold another object.
    EXPECT_EQ(rec.liveObjectCount(), 7u);
    app.exitGraphics();
    EXPECT_EQ(rec.liveObjectCount(), 0u);
}

// The console's vsync through the whole program, twice: the setting reaches
// the swap interval, is saved, and comes back at the next start.
class VSyncApp : public GLApplication {
public:
    // Static because runApplication deletes the application before the test looks at the result.
    static std::vector<std::string> history;
    // The history is copied as text here, on the way out, since the console lines belong to the
    // application and go with it.
    bool exit() override {
        history.clear();
        for (ConsoleLine *l = consoleHistory.head; l; l = l->next)
            history.push_back(l->text.c_str());
        return true;
    }
};
std::vector<std::string> VSyncApp::history;

TEST(VSync, SetFromTheConsoleAndKeptAcrossARestart) {
    TestSettings saved; // the candle demo's settings, in a place of their own
    GLRecorder rec;
    installGLRecorder(rec);
    rec.glStrings[GL_EXTENSIONS] = "GL_ARB_multitexture";
    rec.integers[GL_MAX_TEXTURE_UNITS_ARB] = {4};
    // One call is one start of the program: a new platform with an empty call log, a new
    // application and settings read again, so that what survives from one call to the next has
    // gone through the saved settings.
    auto run = [&](const char *glx, std::vector<const char *> args) {
        RecordingPlatform fake;
        fake.extensions = glx;
        platform = &fake;
        // Drops the settings held in memory; without this a later run could pass without anything
        // having been saved.
        settings.clear();
        app = new VSyncApp();
        // The frame limit ends each run after two swaps, which gives the expected lists their two
        // "swapBuffers".
        args.insert(args.begin(), {"vsync_test", "--frames", "2"});
        EXPECT_EQ(runApplication(int(args.size()), const_cast<char **>(args.data())), 0);
        resetCommandLine();
        // The platform is a local of this lambda, so the global pointer is cleared before it goes
        // out of scope.
        platform = nullptr;
        // The swap-interval calls and the frames around them.
        std::vector<std::string> calls;
        for (const std::string &c : fake.calls)
            if (c.compare(0, 15, "setSwapInterval") == 0 || c == "swapBuffers")
                calls.push_back(c);
        return calls;
    };
    auto settingsText = [&]() { return saved.read(); };

    // Off by default: nothing touches the interval, nothing is saved.
    EXPECT_EQ(run("GLX_EXT_swap_control", {}),
              (std::vector<std::string>{"swapBuffers", "swapBuffers"}));
    EXPECT_EQ(settingsText().find("VSync"), std::string::npos);

    // The command runs before the first frame, so the interval is set ahead of both swaps.
    EXPECT_EQ(run("GLX_EXT_swap_control", {"--exec", "vsync 1"}),
              (std::vector<std::string>{"setSwapInterval 1", "swapBuffers", "swapBuffers"}));
    EXPECT_EQ(VSyncApp::history, (std::vector<std::string>{">vsync 1", "VSync 1"}));
    EXPECT_NE(settingsText().find("VSync=1\n"), std::string::npos);

    // The next start asks for it when the window is made.
    EXPECT_EQ(run("GLX_MESA_swap_control", {}),
              (std::vector<std::string>{"setSwapInterval 1", "swapBuffers", "swapBuffers"}));

    // A driver without swap control: the setting stays, the console says why.
    EXPECT_EQ(run("", {"--exec", "vsync"}),
              (std::vector<std::string>{"swapBuffers", "swapBuffers"}));
    EXPECT_EQ(VSyncApp::history,
              (std::vector<std::string>{">vsync", "VSync 1 (the driver has no swap control)"}));

    // Two calls are expected: the start applies the saved 1, then the command changes it to 0, and
    // the 0 is what gets saved.
    EXPECT_EQ(run("GLX_EXT_swap_control", {"--exec", "vsync 0"}),
              (std::vector<std::string>{"setSwapInterval 1", "setSwapInterval 0", "swapBuffers",
                                        "swapBuffers"}));
    EXPECT_NE(settingsText().find("VSync=0\n"), std::string::npos);

    removeGLRecorder();
    clearExtensionFlags();
    clearWindowSystemExtensionFlags();
    settings.clear();
}

} // namespace
