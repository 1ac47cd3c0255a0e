// CPU cost of the scene's parts: the flame's update and vertex array per
// frame, reading the candle model, and a whole drawFrame issued into the
// counting GL table (no driver).
#include <candles/render/gl_recorder.h>
#include <candles/render/render_device.h>
#include <candles/scene/candle_app.h>
#include <candles/scene/model.h>
#include <candles/scene/particle_system.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace candles;

namespace {

// Measures three CPU-side costs: stepping the flame and building its vertices, parsing a model
// held in memory, and issuing a complete frame of GL calls into a recorder. Each benchmark does
// its setup before the timed loop, so loading and file reading stay out of the figures, and
// reports a count or a byte rate beside the time. The frame benchmark also changes process-wide
// state (the recorder, the extension flags, the working directory), and it is registered last.
void BM_FlameFrame(benchmark::State &state) {
    CandleApp scene;
    scene.init();
    float t = 0;
    // Sixty steps of 0.0166 are about one second of flame time, so timing does not start on the
    // flame as init() left it. The timed loop goes on from the same t, which keeps time rising.
    for (int i = 0; i < 60; i++)
        scene.flame->update(t += 0.0166f);
    for (auto _ : state) {
        scene.flame->update(t += 0.0166f);
        // Built twice per frame: the glow pass and the final pass.
        benchmark::DoNotOptimize(scene.flame->getVertexArray({1, 0, 0}, {0, 1, 0}));
        benchmark::DoNotOptimize(scene.flame->getVertexArray({1, 0, 0}, {0, 1, 0}));
    }
    state.counters["particles"] = scene.flame->particles.count;
    scene.exit();
}
BENCHMARK(BM_FlameFrame);

void BM_ReadCandleModel(benchmark::State &state) {
    std::vector<unsigned char> bytes;
    FILE *f = std::fopen(CANDLES_BIN_DIR "/../Models/Candle.omdl", "rb");
    if (!f) {
        state.SkipWithError("no Candle.omdl in the build tree");
        return;
    }
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    // A new model each time, so every parse starts from an empty object; its destruction is inside
    // the timed loop too.
    for (auto _ : state) {
        VBOModel model;
        benchmark::DoNotOptimize(model.loadFromMemory(bytes.data(), bytes.size()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadCandleModel);

void BM_DrawFrameIntoCountingTable(benchmark::State &state) {
    GLRecorder rec;
    installGLRecorder(rec);
    const char *extensions =
        "GL_ARB_multitexture GL_ARB_shader_objects GL_ARB_vertex_shader "
        "GL_ARB_fragment_shader GL_ARB_shading_language_100 GL_EXT_blend_color "
        "GL_ARB_vertex_buffer_object GL_EXT_framebuffer_object";
    rec.glStrings[GL_EXTENSIONS] = extensions;
    rec.integers[GL_MAX_TEXTURE_UNITS_ARB] = {4};
    loadExtensions(extensions, &glRecorderProcAddress);
    if (chdir(CANDLES_BIN_DIR) != 0) {
        state.SkipWithError("no bin folder");
        return;
    }
    CandleApp scene;
    scene.renderer = new GLRenderDevice();
    scene.init();
    scene.resetCamera();
    clientWidth = 800;
    clientHeight = 600;
    scene.onSize(clientWidth, clientHeight);
    if (!scene.load()) {
        state.SkipWithError("load failed");
        return;
    }
    // Loading is over. From here the calls are only counted, so a long run does not build up a
    // list of them.
    rec.recordCalls = false;
    float t = 0;
    // Loading has already raised the total, so the loop's share is the difference from this value.
    uint64_t before = rec.totalCalls;
    for (auto _ : state) {
        sceneTime = t += 0.0166f;
        scene.drawFrame();
    }
    state.counters["GL calls/frame"] = double(rec.totalCalls - before) / double(state.iterations());
    // The recorder is removed after the scene and the device are gone, because there is no driver
    // underneath to take the GL calls their teardown may make.
    scene.exit();
    scene.renderer->finish();
    delete scene.renderer;
    removeGLRecorder();
    clearExtensionFlags();
}
BENCHMARK(BM_DrawFrameIntoCountingTable);

} // namespace

BENCHMARK_MAIN();
