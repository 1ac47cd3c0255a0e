// The fullscreen switch through the real shell: windowed, fullscreen and
// windowed again, each window loading textures, render targets and shaders.
// The framework's default font comes with every window. A counting recorder that forwards to the driver sees every GL object the
// device makes and deletes, so each window's exit must leave none.
#include <candles/framework/gl_application.h>
#include <candles/render/gl_recorder.h>
#include <candles/render/render_device.h>
#include <candles/framework/shell.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace candles;

namespace {

struct Pass {
    bool fullscreen;
    uint64_t created;
    uint64_t leftBehind;
    bool font; // the framework's font, loaded since load() named none
};
std::vector<Pass> passes;
std::string assets;

class CycleApp : public GLApplication {
public:
    GLRecorder *rec = nullptr;
    int frame = 0;

    bool load() override {
        rec = new GLRecorder();
        rec->recordCalls = false;
        installGLRecorder(*rec, true);
        if (renderer->loadTexture((assets + "/t.png").c_str(), 0) < 0)
            return false;
        for (int i = 0; i < 2; i++) {
            if (renderer->addRenderTarget(256, 256, Rgba8, false) < 0)
                return false;
            if (renderer->loadShader((assets + "/s.shd").c_str(),
                                     i ? "#define A\n" : "#define B\n") < 0)
                return false;
        }
        passes.push_back(Pass{fullscreen, rec->liveObjectCount(), 0, false});
        return true;
    }

    bool exitGraphics() override {
        GLApplication::exitGraphics();
        if (rec) {
            if (!passes.empty())
                passes.back().leftBehind = rec->liveObjectCount();
            removeGLRecorder();
            delete rec;
            rec = nullptr;
        }
        return true;
    }

    bool drawFrame() override {
        // A texture of this window's device, not the 16 x 16 one load() made
        // (a handle kept from the last window would name a dead texture or
        // another one).
        passes.back().font = fontTexture >= 0 &&
                             unsigned(fontTexture) < renderer->textures.count &&
                             renderer->textures[unsigned(fontTexture)].glTexture != 0 &&
                             !renderer->textures[unsigned(fontTexture)].isRenderTarget &&
                             renderer->textures[unsigned(fontTexture)].width > 16;
        glClearColor(0.2f, 0.1f, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return true;
    }

    void present() override {
        GLApplication::present();
        frame++;
        if (frame == 3 || frame == 6) {
            toggleFullscreen();
            closeWindow();
        } else if (frame == 9) {
            closeWindow();
        }
    }
};

TEST(FullscreenCycle, EveryWindowReleasesWhatItCreated) {
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    char dir[] = "/tmp/render_cycle_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // Removed on every way out of the test, failed assertions included.
    struct Remove {
        const char *dir;
        ~Remove() { std::filesystem::remove_all(dir); }
    } remove{dir};
    assets = dir;
    setenv("XDG_CONFIG_HOME", dir, 1);

    Image image;
    unsigned char *pixels = new unsigned char[16 * 16 * 3]();
    image.setPixels(pixels, 16, 16, Rgb8, true, false);
    ASSERT_TRUE(image.savePNG((assets + "/t.png").c_str(), true));
    FILE *f = fopen((assets + "/s.shd").c_str(), "wb");
    fputs("[Vertex shader]\nvoid main() { gl_Position = gl_Vertex; }\n"
          "[Fragment shader]\nvoid main() { gl_FragColor = vec4(1.0); }\n",
          f);
    fclose(f);

    app = new CycleApp();
    char arg0[] = "fullscreen_cycle", arg1[] = "--frames", arg2[] = "1000";
    char *argv[] = {arg0, arg1, arg2, nullptr};
    EXPECT_EQ(runApplication(3, argv), 0);

    ASSERT_EQ(passes.size(), 3u);
    EXPECT_FALSE(passes[0].fullscreen);
    EXPECT_TRUE(passes[1].fullscreen);
    EXPECT_FALSE(passes[2].fullscreen);
    for (const Pass &p : passes) {
        EXPECT_EQ(p.created,
                  1u + 2 * 3u +
                      2 * 3u); // texture; colour, frame and depth buffers; programs and stages
        EXPECT_EQ(p.leftBehind, 0u);
        EXPECT_TRUE(p.font);
    }
}

} // namespace
