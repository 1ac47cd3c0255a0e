// What the frame-time graph costs a frame: the demo's overlay (the frame-rate
// counter, as by default) with the graph off and on, in a real 800 x 600
// window on the driver, each pass finished with glFinish so the driver's
// drawing is counted too. The difference of the two is the graph's cost.
#include <candles/framework/shell.h>
#include <candles/framework/frame_graph.h>
#include <candles/render/gl_api.h>
#include <candles/framework/gl_application.h>
#include <candles/render/render_device.h>
#include <candles/platform/platform.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace candles;

namespace {

class OverlayApp : public GLApplication {};
OverlayApp overlayApp;
bool ready;

bool openWindow() {
    static bool tried;
    if (tried)
        return ready;
    tried = true;
    if (!std::getenv("DISPLAY"))
        return false;
    app = &overlayApp;
    platform = createSDLPlatform();
    platform->eventHandler = &shellEvents();
    platform->interactive = false;
    if (!platform->registerWindowClass() || !platform->createWindow(0, 0, 800, 600, false) ||
        !overlayApp.initGraphics())
        return false;
    ready = overlayApp.loadFont(CANDLES_BIN_DIR "/../Textures/Fonts/Future.font",
                                CANDLES_BIN_DIR "/../Textures/Fonts/Future.dds");
    return ready;
}

void overlay(benchmark::State &state, bool graph) {
    if (!openWindow()) {
        state.SkipWithError("needs an X display and the built font");
        return;
    }
    showFPS = true;
    frameGraph.visible = graph;
    // Frame times that vary like a loaded software renderer's.
    int frame = 0;
    for (auto _ : state) {
        frameTime = 0.012f + 0.004f * float(frame++ % 7);
        overlayApp.drawOverlay();
        glFinish();
    }
    frameGraph.visible = false;
}

void BM_OverlayGraphOff(benchmark::State &state) { overlay(state, false); }
void BM_OverlayGraphOn(benchmark::State &state) { overlay(state, true); }
BENCHMARK(BM_OverlayGraphOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlayGraphOn)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
