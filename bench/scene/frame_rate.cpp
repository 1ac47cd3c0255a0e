// candles_frame_rate [clear] --frames N --fixed-step S: the demo's frame
// rate and GL calls per frame, counted by the recording table passing every
// call on to the driver. With "clear" the frame is only a clear and the
// present: the floor the scene is measured against.
#include "render/gl_api.h"
#include "render/gl_recorder.h"
#include "scene/candle_app.h"
#include "shell/shell.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

GLRecorder recorder;
int frames;
std::chrono::steady_clock::time_point firstFrame, lastFrame;
uint64_t callsAtFirstFrame;
GLint samples;

bool installCounter(bool graphicsReady) {
    if (graphicsReady) {
        glGetIntegerv(GL_SAMPLES, &samples);
        recorder.recordCalls = false;
        installGLRecorder(recorder, true);
    }
    return graphicsReady;
}

void frameDone() {
    auto now = std::chrono::steady_clock::now();
    if (frames == 0) {
        firstFrame = now;
        callsAtFirstFrame = recorder.totalCalls;
    }
    lastFrame = now;
    frames++;
}

class MeasuredCandles : public CandleApp {
public:
    bool initGraphics() override { return installCounter(CandleApp::initGraphics()); }
    void present() override {
        CandleApp::present();
        frameDone();
    }
};

class ClearOnly : public GLApplication {
public:
    bool initGraphics() override { return installCounter(GLApplication::initGraphics()); }
    bool drawFrame() override {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return true;
    }
    void present() override {
        GLApplication::present();
        frameDone();
    }
};

} // namespace

int main(int argc, char **argv) {
    bool clearOnly = argc > 1 && std::strcmp(argv[1], "clear") == 0;
    if (clearOnly) {
        argv[1] = argv[0];
        argv++;
        argc--;
    }
    app = clearOnly ? static_cast<Application *>(new ClearOnly) : new MeasuredCandles;
    int status = runApplication(argc, argv);
    removeGLRecorder();
    if (frames < 2) {
        std::fprintf(stderr, "no frames measured\n");
        return 1;
    }
    double seconds = std::chrono::duration<double>(lastFrame - firstFrame).count();
    // The first frame pays for start-up; the rate is over the frames after it.
    std::printf(
        "%s: %d frames at %dx%d, %d samples, %.1f frames per second, %.1f GL calls per frame\n",
        clearOnly ? "clear and present" : "candle scene", frames, clientWidth, clientHeight,
        samples, (frames - 1) / seconds,
        double(recorder.totalCalls - callsAtFirstFrame) / (frames - 1));
    return status;
}
