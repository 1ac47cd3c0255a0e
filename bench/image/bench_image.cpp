// The image library against its peers on the same input in the same run:
// libpng called directly, memcpy, libsquish and stb_image_resize.
#include <candles/image/image.h>

#include <benchmark/benchmark.h>
#include <png.h>
#include <squish.h>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

using namespace candles;

namespace {

using Bytes = std::vector<unsigned char>;
// The gradients in testPicture() depend on this size: x / 4 runs from 0 to 255 across 1024 pixels.
// It is also a multiple of 4, so the 4 x 4 blocks of Dxt1 and Dxt5 cover the picture with no
// partial block.
const int SIDE = 1024;

// A picture that compresses like a photograph: gradients with some noise.
const Bytes &testPicture() {
    // Built by the first call and kept for the whole run. Benchmarks call this before their loop,
    // so making the picture is not timed.
    static Bytes pixels = [] {
        Bytes p(size_t(SIDE) * SIDE * 4);
        uint32_t seed = 1;
        for (int y = 0; y < SIDE; y++)
            for (int x = 0; x < SIDE; x++) {
                // Unsigned arithmetic wraps modulo 2^32, and the seed is fixed, so every run gets
                // the same noise.
                seed = seed * 1664525u + 1013904223u;
                unsigned char *q = &p[(size_t(y) * SIDE + size_t(x)) * 4];
                // The top three bits give noise from 0 to 7.
                int n = int(seed >> 29);
                // The sum may pass 255 and wraps in the cast: at x = 1023 with n = 7 it is 262,
                // stored as 6.
                q[0] = uint8_t(x / 4 + n);
                q[1] = uint8_t(y / 4 + n);
                q[2] = uint8_t((x + y) / 8 + n);
                q[3] = uint8_t(255 - n);
            }
        return p;
    }();
    return pixels;
}

const Bytes &testPng() {
    // Encoded once by the library itself; both PNG readers then decode these same bytes.
    static Bytes file = [] {
        Image image;
        // setPixels takes a non-const pointer, hence the cast. The first false goes with pixels
        // the caller keeps; BM_MipMaps_Library passes true for a new[] buffer that it does not
        // delete itself.
        image.setPixels(const_cast<unsigned char *>(testPicture().data()), SIDE, SIDE, Rgba8, false,
                        false);
        Bytes out;
        image.savePNGToMemory(out, true);
        return out;
    }();
    return file;
}

// The read position for pngRead; offset must stay at or below data->size(), or the subtraction
// there would wrap.
struct PngInput {
    const Bytes *data;
    size_t offset;
};

void pngRead(png_structp png, png_bytep out, png_size_t n) {
    PngInput *in = static_cast<PngInput *>(png_get_io_ptr(png));
    // Comparing with what is left, rather than adding n to offset, cannot overflow. png_error does
    // not return: it jumps to the caller's setjmp, so the copy below runs only when enough bytes
    // remain.
    if (n > in->data->size() - in->offset)
        png_error(png, "short");
    memcpy(out, in->data->data() + in->offset, n);
    in->offset += n;
}

void pngWrite(png_structp png, png_bytep data, png_size_t n) {
    Bytes *out = static_cast<Bytes *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

void BM_PngRead_Library(benchmark::State &state) {
    const Bytes &file = testPng();
    for (auto _ : state) {
        // Constructed inside the loop, so the Image's creation and destruction are timed, as are
        // new and delete[] in the libpng version.
        Image image;
        bool ok = image.loadPNGFromMemory(file.data(), file.size(), true, false);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(image.pixels);
    }
}

void BM_PngRead_Libpng(benchmark::State &state) {
    const Bytes &file = testPng();
    for (auto _ : state) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        unsigned char *pixels = nullptr;
        // The pointer itself is volatile because it is set after setjmp and read after a possible
        // longjmp; without that its value would be indeterminate at png_free.
        png_bytep *volatile rows = nullptr;
        // Returns 0 at first and non-zero when libpng or pngRead reports an error; both paths then
        // reach the same cleanup.
        if (setjmp(png_jmpbuf(png)))
            state.SkipWithError("libpng failed");
        else {
            // Reading starts behind the 8-byte PNG signature, and png_set_sig_bytes below tells
            // libpng that those bytes are already consumed. The two numbers must agree, or libpng
            // would look for the signature in the wrong place.
            PngInput in = {&file, 8};
            png_set_read_fn(png, &in, pngRead);
            png_set_sig_bytes(png, 8);
            png_read_info(png, info);
            png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
            // Must come before png_get_rowbytes so the row size reflects the final output layout.
            // No conversion is requested, so 8-bit RGBA at 1024 pixels gives 4096 bytes a row.
            png_read_update_info(png, info);
            size_t rowBytes = png_get_rowbytes(png, info);
            pixels = new unsigned char[rowBytes * h];
            // libpng wants one pointer per row; they all point into the single block above.
            rows = static_cast<png_bytep *>(png_malloc(png, sizeof(png_bytep) * h));
            for (png_uint_32 y = 0; y < h; y++)
                rows[y] = pixels + y * rowBytes;
            png_read_image(png, rows);
            // Reads on through the closing chunk, so the whole file is processed; the null info
            // discards any trailing metadata.
            png_read_end(png, nullptr);
            (void)w;
        }
        benchmark::DoNotOptimize(pixels);
        // Needs png alive, so it precedes the destroy call; a null rows, left by an early error,
        // is ignored.
        png_free(png, rows);
        png_destroy_read_struct(&png, &info, nullptr);
        delete[] pixels;
    }
}

void BM_PngWrite_Library(benchmark::State &state) {
    Image image;
    image.setPixels(const_cast<unsigned char *>(testPicture().data()), SIDE, SIDE, Rgba8, false,
                    false);
    for (auto _ : state) {
        // A new vector each time, so growing the output is part of the cost here and in the libpng
        // version.
        Bytes out;
        image.savePNGToMemory(out, true);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_PngWrite_Libpng(benchmark::State &state) {
    const unsigned char *pixels = testPicture().data();
    for (auto _ : state) {
        Bytes out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png)))
            state.SkipWithError("libpng failed");
        else {
            png_set_write_fn(png, &out, pngWrite, nullptr);
            // Describes the picture's own layout, 8 bits in each of four channels, so rows go in
            // unconverted. Compression level and filter choice stay at libpng's defaults.
            png_set_IHDR(png, info, SIDE, SIDE, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_write_info(png, info);
            for (int y = 0; y < SIDE; y++)
                png_write_row(png, pixels + size_t(y) * SIDE * 4);
            png_write_end(png, info);
        }
        png_destroy_write_struct(&png, &info);
        benchmark::DoNotOptimize(out.data());
    }
}

// The whole Rgba8 chain, level 0 filled; rebuilt in place every iteration.
void BM_MipMaps_Library(benchmark::State &state) {
    Image image;
    // Holds no pixels; it only carries the dimensions and format from which getDataSize works out
    // the chain's size.
    Image sizer;
    sizer.width = SIDE;
    sizer.height = SIDE;
    sizer.format = Rgba8;
    size_t chain = size_t(sizer.getDataSize(0, ALL_LEVELS, None));
    // A tightly packed chain from 1024 down to 1 takes 5592404 bytes, a third more than level 0's
    // 4194304.
    unsigned char *buffer = new unsigned char[chain]();
    memcpy(buffer, testPicture().data(), testPicture().size());
    image.setPixels(buffer, SIDE, SIDE, Rgba8, true, true);
    for (auto _ : state) {
        // Level 0 stays the source, so each iteration repeats the same work over the previous
        // result.
        image.createMipMaps();
        benchmark::DoNotOptimize(image.pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(chain));
}

void BM_MipMaps_Memcpy(benchmark::State &state) {
    Image sizer;
    sizer.width = SIDE;
    sizer.height = SIDE;
    sizer.format = Rgba8;
    size_t chain = size_t(sizer.getDataSize(0, ALL_LEVELS, None));
    // Filling both buffers here touches their pages before timing starts.
    Bytes from(chain, 1), to(chain, 0);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), chain);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    // Counts the same chain size as BM_MipMaps_Library, so the two throughputs compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(chain));
}

// Blocks made by squish from the test picture, so both decode the same data.
const Bytes &testBlocks(ImageFormat format) {
    static Bytes dxt1, dxt5;
    Bytes &blocks = format == Dxt1 ? dxt1 : dxt5;
    // An empty vector means this format has not been requested yet; each format is compressed
    // once.
    if (blocks.empty()) {
        int flags = (format == Dxt1 ? squish::kDxt1 : squish::kDxt5) | squish::kColourRangeFit;
        // Dxt1 takes 8 bytes per 4 x 4 block and Dxt5 takes 16: 256 x 256 blocks make 524288 or
        // 1048576 bytes.
        blocks.resize(size_t(squish::GetStorageRequirements(SIDE, SIDE, flags)));
        squish::CompressImage(testPicture().data(), SIDE, SIDE, blocks.data(), flags);
    }
    return blocks;
}

void decompressLibrary(benchmark::State &state, ImageFormat format) {
    const Bytes &blocks = testBlocks(format);
    for (auto _ : state) {
        // decompress works on the Image itself, so each iteration starts again from one holding
        // compressed blocks.
        Image image;
        image.setPixels(const_cast<unsigned char *>(blocks.data()), SIDE, SIDE, format, false,
                        false);
        image.decompress(true);
        benchmark::DoNotOptimize(image.pixels);
    }
    // An item is a pixel, 1048576 per iteration; the cast comes first to keep the product in 64
    // bits.
    state.SetItemsProcessed(int64_t(state.iterations()) * SIDE * SIDE);
}

void decompressSquish(benchmark::State &state, ImageFormat format) {
    const Bytes &blocks = testBlocks(format);
    Bytes out(size_t(SIDE) * SIDE * 4);
    // The range-fit flag used for compressing matters only to the encoder, so it is left out.
    int flags = format == Dxt1 ? squish::kDxt1 : squish::kDxt5;
    for (auto _ : state) {
        squish::DecompressImage(out.data(), SIDE, SIDE, blocks.data(), flags);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * SIDE * SIDE);
}

void BM_DecompressDxt1_Library(benchmark::State &state) { decompressLibrary(state, Dxt1); }
void BM_DecompressDxt1_Squish(benchmark::State &state) { decompressSquish(state, Dxt1); }
void BM_DecompressDxt5_Library(benchmark::State &state) { decompressLibrary(state, Dxt5); }
void BM_DecompressDxt5_Squish(benchmark::State &state) { decompressSquish(state, Dxt5); }

void BM_ResizeBilinear_Library(benchmark::State &state) {
    const Bytes &picture = testPicture();
    for (auto _ : state) {
        Image image;
        image.setPixels(const_cast<unsigned char *>(picture.data()), SIDE, SIDE, Rgba8, false,
                        false);
        image.resize(640, 480, Bilinear);
        benchmark::DoNotOptimize(image.pixels);
    }
}

void BM_ResizeBilinear_Stb(benchmark::State &state) {
    const Bytes &picture = testPicture();
    Bytes out(640 * 480 * 4);
    for (auto _ : state) {
        // Strides of 0 mean tightly packed rows. With no alpha channel named and a linear colour
        // space, all four channels are filtered alike, without alpha weighting or sRGB conversion.
        stbir_resize_uint8_generic(picture.data(), SIDE, SIDE, 0, out.data(), 640, 480, 0, 4,
                                   STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                                   STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_LINEAR, nullptr);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_PngRead_Library)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngRead_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngWrite_Library)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngWrite_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MipMaps_Library)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MipMaps_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecompressDxt1_Library)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecompressDxt1_Squish)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecompressDxt5_Library)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecompressDxt5_Squish)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResizeBilinear_Library)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResizeBilinear_Stb)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    // libsquish runs its image loops under OpenMP; the comparison is with
    // its single-threaded decoding, and the runtime reads this only at start.
    const char *threads = getenv("OMP_NUM_THREADS");
    // The test also ends the restart: the second process finds "1" and goes on to the benchmarks.
    if (!threads || strcmp(threads, "1") != 0) {
        setenv("OMP_NUM_THREADS", "1", 1);
        // Returns only on failure, in which case the run continues in this process. argv is still
        // complete because Initialize has not yet removed its own options.
        execv("/proc/self/exe", argv);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
