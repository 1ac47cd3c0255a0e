// What a texture's flags cost to draw, on the real driver in an 800 x 600
// window of the SDL platform: one frame is the window covered once by the
// texture, presented and finished. Real time, since the driver's own threads
// (llvmpipe's) do the sampling.
//
//   OneLevelMagnified/flags   a one-level 64 x 64 Rgb8 texture over the window
//   OneLevelFloor/flags       the same texture repeated 16 times over a floor
//                             seen at a grazing angle, minified
//   MipmappedFloor/flags      a 512 x 512 texture with its mip chain on that
//                             floor, where anisotropy filters
//   OneLevelFloorForcedAnisotropy
//                             the one-level floor with the device's maximum
//                             anisotropy forced on, as flags 0 once gave it
#include <candles/framework/gl_application.h>
#include <candles/framework/shell.h>
#include <candles/platform/platform.h>
#include <candles/render/gl_api.h>
#include <candles/render/overlay_shapes.h>
#include <candles/render/render_device.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace candles;

namespace {

class BenchApp : public GLApplication {};
BenchApp benchApp;
bool ready;

bool openWindow() {
    if (!std::getenv("DISPLAY"))
        return false;
    app = &benchApp;
    platform = createSDLPlatform();
    platform->eventHandler = &shellEvents();
    platform->interactive = false;
    clientWidth = 800;
    clientHeight = 600;
    return platform->registerWindowClass() && platform->createWindow(40, 40, 800, 600, false) &&
           benchApp.initGraphics();
}

Image *checkerImage(int size, bool mipmaps) {
    unsigned char *pixels = new unsigned char[size * size * 3];
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            unsigned char v = ((x / 4 + y / 4) & 1) ? 230 : 40;
            unsigned char *p = pixels + (y * size + x) * 3;
            p[0] = v;
            p[1] = (unsigned char)(x * 255 / size);
            p[2] = (unsigned char)(y * 255 / size);
        }
    Image *image = new Image();
    image->setPixels(pixels, size, size, Rgb8, true, false);
    if (mipmaps)
        image->createMipMaps();
    return image;
}

enum Scene { MAGNIFIED, FLOOR };

void drawFrame(TextureHandle texture, Scene scene) {
    RenderDevice *dev = benchApp.renderer;
    dev->setTexture(0, texture);
    dev->apply();
    dev->setColor(1, 1, 1);
    if (scene == MAGNIFIED) {
        dev->setOverlayMatrices();
        dev->beginPrimitives(GL_QUADS);
        dev->texCoord(0, 0);
        dev->vertex(0, 0);
        dev->texCoord(1, 0);
        dev->vertex(1, 0);
        dev->texCoord(1, 1);
        dev->vertex(1, 1);
        dev->texCoord(0, 1);
        dev->vertex(0, 1);
        dev->endPrimitives();
    } else {
        // glFrustum(-0.1, 0.1, -0.075, 0.075, 0.1, 1000): looking down -z.
        const float n = 0.1f, f = 1000;
        mat4 frustum(1, 0, 0, 0, 0, 2 * n / 0.15f, 0, 0, 0, 0, -(f + n) / (f - n),
                     -2 * f * n / (f - n), 0, 0, -1, 0);
        dev->setMatrices(frustum, identity4());
        dev->beginPrimitives(GL_QUADS);
        dev->texCoord(0, 0);
        dev->vertex(-50, -1, -1);
        dev->texCoord(16, 0);
        dev->vertex(50, -1, -1);
        dev->texCoord(16, 16);
        dev->vertex(50, -1, -300);
        dev->texCoord(0, 16);
        dev->vertex(-50, -1, -300);
        dev->endPrimitives();
    }
    platform->swapBuffers();
    glFinish();
    platform->pumpEvents();
}

void runFrames(benchmark::State &state, TextureHandle texture, Scene scene) {
    if (texture < 0) {
        state.SkipWithError("the texture could not be made");
        return;
    }
    drawFrame(texture, scene); // the upload and the driver's first use
    for (auto _ : state)
        drawFrame(texture, scene);
    state.counters["anisotropy"] = benchApp.renderer->textures[unsigned(texture)].anisotropy;
    benchApp.renderer->deleteTexture(texture);
}

TextureHandle makeTexture(int size, bool mipmaps, unsigned flags) {
    return benchApp.renderer->addTexture(checkerImage(size, mipmaps), flags);
}

// Cases by their name's first part: the texture, the scene.
void BM_OneLevelMagnified(benchmark::State &state) {
    if (!ready)
        return state.SkipWithError("no X display or no OpenGL context");
    runFrames(state, makeTexture(64, false, unsigned(state.range(0))), MAGNIFIED);
}

void BM_OneLevelFloor(benchmark::State &state) {
    if (!ready)
        return state.SkipWithError("no X display or no OpenGL context");
    runFrames(state, makeTexture(64, false, unsigned(state.range(0))), FLOOR);
}

void BM_MipmappedFloor(benchmark::State &state) {
    if (!ready)
        return state.SkipWithError("no X display or no OpenGL context");
    runFrames(state, makeTexture(512, true, unsigned(state.range(0))), FLOOR);
}

// Frames here take most of a second on llvmpipe: a few are enough.
void BM_OneLevelFloorForcedAnisotropy(benchmark::State &state) {
    if (!ready)
        return state.SkipWithError("no X display or no OpenGL context");
    RenderDevice *dev = benchApp.renderer;
    TextureHandle t = makeTexture(64, false, TF_NO_ANISOTROPY);
    if (t >= 0 && GL_EXT_texture_filter_anisotropic) {
        dev->textures[unsigned(t)].anisotropy = dev->maxAnisotropy;
        dev->applyAnisotropy(t);
    }
    runFrames(state, t, FLOOR);
}

void flagCases(benchmark::internal::Benchmark *b) {
    b->ArgName("flags")->Arg(0)->Arg(int(TF_NO_ANISOTROPY))->Arg(int(TF_NEAREST));
    b->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OneLevelMagnified)->Apply(flagCases);
BENCHMARK(BM_OneLevelFloor)->Apply(flagCases);
BENCHMARK(BM_MipmappedFloor)->Apply(flagCases);
BENCHMARK(BM_OneLevelFloorForcedAnisotropy)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ready = openWindow();
    if (ready)
        std::printf("device maximum anisotropy: %d\n", benchApp.renderer->maxAnisotropy);
    benchmark::RunSpecifiedBenchmarks();
    if (ready)
        benchApp.exitGraphics();
    if (platform) {
        platform->destroyWindow();
        delete platform;
        platform = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
