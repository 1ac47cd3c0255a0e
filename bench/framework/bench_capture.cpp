// --capture's path against the PNG encoder alone, on the same 800 x 600
// frames: frames per second written to files through FrameCapture (a copy of
// each frame as the read-back makes it, the queue, the workers, the files)
// and frames per second encoded to memory by as many threads with nothing
// else to do.
#include <candles/image/image.h>
#include <candles/framework/frame_capture.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace candles;

namespace fs = std::filesystem;

namespace {

const int WIDTH = 800, HEIGHT = 600;
const int FRAME_COUNT = 8;
// Frames handed to the capture per timed batch.
const int BATCH = 48;

// Frames that compress like the demo's: a dark room, four warm glows that
// move from frame to frame, wax-coloured shapes under them.
const std::vector<std::vector<unsigned char>> &frames() {
    static std::vector<std::vector<unsigned char>> all = [] {
        std::vector<std::vector<unsigned char>> list(FRAME_COUNT);
        for (int f = 0; f < FRAME_COUNT; f++) {
            std::vector<unsigned char> &p = list[size_t(f)];
            p.resize(size_t(WIDTH) * HEIGHT * 3);
            for (int y = 0; y < HEIGHT; y++)
                for (int x = 0; x < WIDTH; x++) {
                    float r = 4, g = 3, b = 6;
                    for (int c = 0; c < 4; c++) {
                        float cx = 130 + 180 * c + 12 * std::sin(f * 0.7f + c);
                        float cy = 260 + 20 * std::cos(f * 0.5f + c * 2);
                        float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                        float glow = 220 * std::exp(-d2 / 1800);
                        r += glow;
                        g += glow * 0.55f;
                        b += glow * 0.15f;
                        if (std::fabs(x - cx) < 22 && y > cy + 30 && y < cy + 120) {
                            r += 150;
                            g += 110;
                            b += 60;
                        }
                    }
                    unsigned char *q = &p[(size_t(y) * WIDTH + size_t(x)) * 3];
                    q[0] = (unsigned char)std::min(r, 255.0f);
                    q[1] = (unsigned char)std::min(g, 255.0f);
                    q[2] = (unsigned char)std::min(b, 255.0f);
                }
        }
        return list;
    }();
    return all;
}

// The encoder alone: every thread of the benchmark encodes frames to memory.
void pngEncoder(benchmark::State &state) {
    const auto &source = frames();
    std::vector<unsigned char> out;
    int f = state.thread_index();
    for (auto _ : state) {
        Image image;
        image.setPixels(const_cast<unsigned char *>(source[size_t(f++ % FRAME_COUNT)].data()),
                        WIDTH, HEIGHT, Rgb8, false, false);
        if (!image.savePNGToMemory(out, true))
            state.SkipWithError("encoding failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(pngEncoder)->Name("png_encoder")->Threads(1)->Threads(4)->UseRealTime();

// The capture: per batch, a capture into a fresh folder, BATCH frames copied
// out as the read-back would and submitted, and the wait for the last file.
void capturePath(benchmark::State &state) {
    const auto &source = frames();
    int threads = int(state.range(0));
    std::string root = (fs::temp_directory_path() / "candles-bench-capture").string();
    fs::remove_all(root);
    int batch = 0;
    for (auto _ : state) {
        std::string dir = root + "/" + std::to_string(batch++);
        FrameCapture capture;
        String error;
        if (!capture.start(dir.c_str(), threads, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        for (int i = 0; i < BATCH; i++) {
            const std::vector<unsigned char> &frame = source[size_t(i % FRAME_COUNT)];
            unsigned char *copy = new unsigned char[frame.size()];
            std::memcpy(copy, frame.data(), frame.size());
            Image image;
            image.setPixels(copy, WIDTH, HEIGHT, Rgb8, true, false);
            capture.submit(image);
        }
        if (!capture.finish(error))
            state.SkipWithError(error.c_str());
        state.PauseTiming();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    fs::remove_all(root);
    state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(capturePath)->Name("capture_to_files")->Arg(1)->Arg(4)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
