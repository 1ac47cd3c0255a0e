// The state cache's own cost per draw, on the recording table in counting
// mode (no driver underneath): a typical draw's selection and apply, and
// the GL calls it leaves after the cache.
#include <candles/render/gl_recorder.h>
#include <candles/render/render_device.h>

#include <benchmark/benchmark.h>

using namespace candles;

namespace {

struct Device {
    GLRecorder rec;
    GLRenderDevice *dev;
    TextureHandle a, b;
    ShaderHandle s;

    Device() {
        installGLRecorder(rec);
        rec.recordCalls = false;
        rec.integers[GL_MAX_TEXTURE_UNITS_ARB] = {4};
        rec.uniformLocations = {{"Texture", 0}};
        loadExtensions("GL_ARB_multitexture GL_ARB_shader_objects GL_EXT_blend_minmax "
                       "GL_EXT_framebuffer_object",
                       &glRecorderProcAddress);
        dev = new GLRenderDevice();
        TextureRecord r = {};
        r.glTexture = 1;
        r.format = Rgba8;
        a = dev->insertTexture(r);
        r.glTexture = 2;
        b = dev->insertTexture(r);
        s = dev->insertShader(ShaderRecord{10, 11, 12});
    }
    ~Device() {
        delete dev;
        removeGLRecorder();
        clearExtensionFlags();
    }
};

// Flames then lit candles: the selection changes at every draw.
void BM_ApplyAlternating(benchmark::State &state) {
    Device d;
    d.rec.clear();
    for (auto _ : state) {
        d.dev->setTexture(0, d.a);
        d.dev->setBlending(BLEND_ONE, BLEND_ONE);
        d.dev->setMask(30);
        d.dev->apply();
        d.dev->setShader(d.s);
        d.dev->setTexture("Texture", d.b);
        d.dev->apply();
    }
    state.counters["GL calls per pair"] =
        benchmark::Counter(double(d.rec.totalCalls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ApplyAlternating);

// The same selection again and again: only unit switches remain.
void BM_ApplyRepeated(benchmark::State &state) {
    Device d;
    d.rec.clear();
    for (auto _ : state) {
        d.dev->setTexture(0, d.a);
        d.dev->setBlending(BLEND_ONE, BLEND_ONE);
        d.dev->apply();
    }
    state.counters["GL calls per apply"] =
        benchmark::Counter(double(d.rec.totalCalls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ApplyRepeated);

} // namespace

BENCHMARK_MAIN();
