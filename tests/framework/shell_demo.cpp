// A minimal application on the shell alone: an OpenGL context that is
// cleared to a dark blue every frame. The real-window tests drive it, so they
// do not depend on the render device or the scene.
//   SHELL_DEMO_TOGGLE_AT=a,b,...  toggle fullscreen after these frames
//   SHELL_DEMO_STALL_EXIT=S       exit() says so on standard error, then
//                                 takes S seconds (a shutdown that is stuck)
#include <candles/framework/application.h>
#include <candles/platform/platform.h>
#include <candles/framework/shell.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace candles;

namespace {

typedef void (*ClearColorFn)(float, float, float, float);
typedef void (*ClearFn)(unsigned);
typedef void (*ViewportFn)(int, int, int, int);

class ShellDemo : public Application {
public:
    ClearColorFn clearColor = nullptr;
    ClearFn clear = nullptr;
    ViewportFn viewport = nullptr;
    std::vector<int> toggles;
    int frame = 0;
    double stallSeconds = 0;

    bool exit() override {
        if (stallSeconds > 0) {
            std::fprintf(stderr, "shell_demo: stalling in exit\n");
            std::fflush(stderr);
            // Signals cut a sleep short; the stall lasts all the same.
            auto end = std::chrono::steady_clock::now() +
                       std::chrono::duration<double>(stallSeconds);
            while (std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    bool initGraphics() override {
        GLContextRequest request{8, 8, 8, 8, 24, 0, 0, 0, 0, true};
        if (!platform->createGLContext(request))
            return false;
        clearColor = reinterpret_cast<ClearColorFn>(platform->getProcAddress("glClearColor"));
        clear = reinterpret_cast<ClearFn>(platform->getProcAddress("glClear"));
        viewport = reinterpret_cast<ViewportFn>(platform->getProcAddress("glViewport"));
        return clearColor && clear && viewport;
    }
    bool exitGraphics() override {
        platform->destroyGLContext();
        return true;
    }
    void beginFrame() override {}
    bool drawFrame() override {
        viewport(0, 0, clientWidth, clientHeight);
        clearColor(0.1f, 0.2f, 0.4f, 1);
        clear(0x00004000); // colour buffer
        return true;
    }
    void present() override {
        platform->swapBuffers();
        frame++;
        for (int t : toggles)
            if (t == frame) {
                toggleFullscreen();
                closeWindow();
            }
    }
    void onSize(int, int) override {}
    void drawOverlay() override {}
    void drawText(const char *, float, float, float, float, float, float, float) override {}
    bool captureScreenshot(Image &) override { return false; }
};

ShellDemo *makeDemo() {
    ShellDemo *demo = new ShellDemo();
    if (const char *stall = std::getenv("SHELL_DEMO_STALL_EXIT"))
        demo->stallSeconds = std::atof(stall);
    if (const char *list = std::getenv("SHELL_DEMO_TOGGLE_AT")) {
        const char *p = list;
        while (*p) {
            demo->toggles.push_back(std::atoi(p));
            while (*p && *p != ',')
                p++;
            if (*p)
                p++;
        }
    }
    return demo;
}

} // namespace

int main(int argc, char **argv) {
    // The settings folder the window tests share with the candle demo.
    setApplicationName("shell_demo", "Orvax");
    app = makeDemo();
    return runApplication(argc, argv);
}
