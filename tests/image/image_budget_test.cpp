// The memory limit: every reader and every growing conversion refuses an
// image past it before allocating, with one error-log line that names the
// file, the bytes needed and the limit.
#include "tests/image/test_util.h"

#include <candles/core/error_log.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <string>

using namespace candles;

// Writes one PNG chunk: the length of the data alone, the four letters of the type, the data, and
// a checksum. Numbers are stored high byte first, as PNG requires.
static void appendChunk(Bytes &png, const char *type, const Bytes &data) {
    Bytes length(4);
    uint32_t n = uint32_t(data.size());
    for (int i = 0; i < 4; i++)
        length[size_t(i)] = uint8_t(n >> (24 - 8 * i));
    png.insert(png.end(), length.begin(), length.end());
    // Marks the type, because the checksum covers type and data but not the length before them.
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    uLong crc = crc32(0, png.data() + start, uInt(png.size() - start));
    for (int i = 0; i < 4; i++)
        png.push_back(uint8_t(crc >> (24 - 8 * i)));
}

// The rows are deflated one at a time, so building it never holds the raw image.
Bytes paletteWithTransparency(uint32_t w, uint32_t h) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr(13, 0);
    for (int i = 0; i < 4; i++) {
        ihdr[size_t(i)] = uint8_t(w >> (24 - 8 * i));
        ihdr[size_t(4 + i)] = uint8_t(h >> (24 - 8 * i));
    }
    ihdr[8] = 1; // bit depth
    ihdr[9] = 3; // palette
    appendChunk(png, "IHDR", ihdr);
    appendChunk(png, "PLTE", Bytes{255, 0, 0, 0, 0, 255});
    // One alpha value for two palette entries; PNG treats the entries beyond the list as opaque.
    appendChunk(png, "tRNS", Bytes{128});

    z_stream z = {};
    deflateInit(&z, 9);
    // A filter byte of 0 and then 8 pixels per byte, rounded up: a width of 100 needs 1 + 13
    // bytes. The row stays zero, so the same buffer serves for each y.
    Bytes row(1 + (w + 7) / 8, 0), idat, buffer(1 << 16);
    for (uint32_t y = 0; y < h; y++) {
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        int flush = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer means deflate may have more to give, so it is called again until it
        // leaves room. On the last row this also drains what it had held back.
        do {
            z.next_out = buffer.data();
            z.avail_out = uInt(buffer.size());
            deflate(&z, flush);
            idat.insert(idat.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    appendChunk(png, "IDAT", idat);
    appendChunk(png, "IEND", Bytes());
    return png;
}

namespace {

// Restores the default limit and empties the error log around each test.
class ImageBudget : public ::testing::Test {
protected:
    // The limit and the log are shared by the whole process, so they are reset before a test as
    // well as after it: the tests count the log lines exactly.
    void SetUp() override {
        setImageMemoryLimit(DEFAULT_IMAGE_MEMORY_LIMIT);
        clearErrors();
    }
    void TearDown() override {
        setImageMemoryLimit(DEFAULT_IMAGE_MEMORY_LIMIT);
        clearErrors();
    }

    static std::string lastError() {
        return errorCount() ? errorLine(errorCount() - 1) : std::string();
    }
};

// Bytes of the first `levels` levels of a w × h image of `format`.
int64_t bytesOf(int w, int h, ImageFormat format, int levels) {
    Image sizer;
    sizer.width = w;
    sizer.height = h;
    sizer.format = format;
    return sizer.getDataSize(0, levels, None);
}

bool startsWith(const std::string &text, const std::string &start) {
    return text.compare(0, start.size(), start) == 0;
}

// Makes the peak resident size (VmHWM) the current one (Linux's clear_refs).
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A size field of /proc/self/status ("VmHWM", "VmRSS") in bytes.
int64_t statusBytes(const std::string &field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024;
    }
    return -1;
}

TEST_F(ImageBudget, SmallPngOfTwoGibibytesIsRefusedBeforeAllocating) {
    // 32768 × 16383 × 4 is 2147352576 bytes, just below 2^31. The size still fits a signed 32-bit
    // number, so the refusal must come from the limit and not from an overflow.
    Bytes png = paletteWithTransparency(32768, 16383);
    EXPECT_LT(png.size(), size_t(80000));
    std::string dir = makeTempDir();
    std::string file = dir + "/huge.png";
    ASSERT_TRUE(writeBytes(file, png));

    for (MipMapMode mode : {NoMipMaps, BuildMipMaps}) {
        clearErrors();
        // The current size is read and the peak brought down to it just before the load, so the
        // difference afterwards belongs to the load. Where /proc is missing both readings are -1,
        // the growth is 0 and the check passes without measuring.
        int64_t before = statusBytes("VmRSS");
        resetPeakMemory();
        Image image;
        EXPECT_FALSE(image.loadImage(file.c_str(), true, mode));
        int64_t growth = statusBytes("VmHWM") - before;
        EXPECT_EQ(image.pixels, nullptr);
        // 16 MiB is also well below the 64 MiB or so of unpacked rows, so the reader cannot have
        // inflated them all into memory before refusing.
        EXPECT_LT(growth, int64_t(16) << 20) << "peak grew by " << growth << " bytes";
        ASSERT_EQ(errorCount(), 1u);
        EXPECT_EQ(lastError(),
                  "\"" + file + "\": a 32768 x 16383 Rgba8 image" +
                      (mode == NoMipMaps ? "" : " of 16 levels") + " needs " +
                      (mode == NoMipMaps ? "2147352576 bytes (2047.9 MiB)"
                                         : "2863049404 bytes (2730.4 MiB)") +
                      ", over the image memory limit of 1073741824 bytes (1024.0 MiB)");
    }
    removeTree(dir);
}

// A buffer inside the limit that the process cannot have is refused, with
// its line in the log, rather than end the program: a 32-bit Windows
// process has 2 GiB of address space, never a free block of nearly all of it.
TEST_F(ImageBudget, BufferThatCannotBeAllocatedIsRefused) {
#if defined(_WIN32) && !defined(_WIN64)
    // 2047 MiB is 2146435072 bytes, and the image needs 2146283520. It passes the limit, so only
    // the allocation itself can fail.
    setImageMemoryLimit(int64_t(2047) << 20);
    Bytes png = paletteWithTransparency(23168, 23160);
    Image image;
    EXPECT_FALSE(image.loadImageFromMemory(png.data(), png.size(), IMAGE_FILE_PNG, true, NoMipMaps,
                                           "huge.png"));
    EXPECT_EQ(image.pixels, nullptr);
    ASSERT_EQ(errorCount(), 1u);
    EXPECT_EQ(lastError(), "\"huge.png\": a 23168 x 23160 Rgba8 image needs 2146283520 bytes "
                           "(2046.9 MiB), more than the process could allocate");
#else
    GTEST_SKIP() << "needs a 32-bit Windows process, whose address space has no 2 GiB block";
#endif
}

// A small valid file of each kind, made by the writers (the PNG by hand, for
// a palette that reads as Rgba8).
struct LimitCase {
    const char *name;
    ImageFileType type;
    ImageFormat written;
    int width, height;
    MipMapMode mode;
    ImageFormat held; // the format the reader gives
};

Bytes writeCase(const LimitCase &c) {
    if (c.type == IMAGE_FILE_PNG && c.held == Rgba8 && c.written == None)
        return paletteWithTransparency(uint32_t(c.width), uint32_t(c.height));
    Image image;
    // Of these files only the DDS ones carry their smaller levels, so only they need noise for the
    // whole chain.
    bool mipmapped = c.type == IMAGE_FILE_DDS && c.mode != NoMipMaps;
    makeImage(image, c.width, c.height, c.written,
              noise(size_t(bytesOf(c.width, c.height, c.written, mipmapped ? ALL_LEVELS : 1))));
    // The level count has to be raised before saving, so that the writer sees the chain already in
    // the buffer.
    if (mipmapped)
        image.levelCount = image.getFullLevelCount();
    Bytes file;
    image.saveImageToMemory(file, c.type, true);
    return file;
}

TEST_F(ImageBudget, EachReaderLoadsJustUnderTheLimitAndRefusesJustOver) {
    const LimitCase cases[] = {
        {"dds rgba", IMAGE_FILE_DDS, Rgba8, 64, 32, NoMipMaps, Rgba8},
        {"dds dxt1 mipmapped", IMAGE_FILE_DDS, Dxt1, 64, 64, ReserveMipMaps, Dxt1},
        {"dds rgb reserved chain", IMAGE_FILE_DDS, Rgb8, 32, 32, ReserveMipMaps, Rgb8},
        {"png grey", IMAGE_FILE_PNG, Intensity8, 100, 30, NoMipMaps, Intensity8},
        {"png palette with transparency", IMAGE_FILE_PNG, None, 64, 64, NoMipMaps, Rgba8},
        {"png rgb reserved chain", IMAGE_FILE_PNG, Rgb8, 64, 16, ReserveMipMaps, Rgb8},
        {"tga grey written with a map", IMAGE_FILE_TGA, Intensity8, 64, 32, NoMipMaps, Rgb8},
        {"tga rgba", IMAGE_FILE_TGA, Rgba8, 32, 32, ReserveMipMaps, Rgba8},
        {"bmp rgb", IMAGE_FILE_BMP, Rgb8, 50, 20, NoMipMaps, Rgb8},
        {"bmp rgba reserved chain", IMAGE_FILE_BMP, Rgba8, 16, 64, ReserveMipMaps, Rgba8},
        {"pcx grey", IMAGE_FILE_PCX, Intensity8, 64, 32, NoMipMaps, Rgb8},
        {"pcx rgb reserved chain", IMAGE_FILE_PCX, Rgb8, 32, 32, ReserveMipMaps, Rgb8},
    };
    for (const LimitCase &c : cases) {
        Bytes file = writeCase(c);
        ASSERT_FALSE(file.empty()) << c.name;
        // Counted in the format the reader holds, not the one written: the 64 × 32 grey TGA needs
        // 6144 bytes as Rgb8, not 2048. The cases with a chain have sides that are powers of two,
        // so rounding does not change the need.
        int64_t need = bytesOf(c.width, c.height, c.held, c.mode == NoMipMaps ? 1 : ALL_LEVELS);

        // The limit itself is still allowed. The 64 × 32 Rgba8 DDS loads at 8192 and is refused at
        // 8191.
        setImageMemoryLimit(need);
        clearErrors();
        Image image;
        EXPECT_TRUE(image.loadImageFromMemory(file.data(), file.size(), c.type, true, c.mode))
            << c.name;
        EXPECT_EQ(image.format, c.held) << c.name;
        EXPECT_EQ(errorCount(), 0u) << c.name << ": " << lastError();

        // The image still holds the successful load, so the null pointer below also shows that a
        // refusal drops the earlier pixels.
        setImageMemoryLimit(need - 1);
        EXPECT_FALSE(
            image.loadImageFromMemory(file.data(), file.size(), c.type, true, c.mode, "case.file"))
            << c.name;
        EXPECT_EQ(image.pixels, nullptr) << c.name;
        ASSERT_EQ(errorCount(), 1u) << c.name;
        std::string expected = "\"case.file\": a " + std::to_string(c.width) + " x " +
                               std::to_string(c.height) + " " + getFormatName(c.held) + " image";
        EXPECT_TRUE(startsWith(lastError(), expected)) << c.name << ": " << lastError();
        // The words around the number are part of the search, so a longer number that merely
        // contains these digits does not match.
        EXPECT_NE(lastError().find(" needs " + std::to_string(need) + " bytes"), std::string::npos)
            << lastError();
        EXPECT_NE(lastError().find("limit of " + std::to_string(need - 1) + " bytes"),
                  std::string::npos)
            << lastError();
    }
}

TEST_F(ImageBudget, RoundingUpForMipMapsCountsAgainstTheLimit) {
    // 48 × 48 rounds up to 64 × 64: the load needs the chain of 64 × 64, not
    // the 48 × 48 it reads.
    Image source;
    makeImage(source, 48, 48, Rgb8, noise(48 * 48 * 3));
    Bytes bmp;
    ASSERT_TRUE(source.saveBMPToMemory(bmp, true));
    // 64 × 64 and its smaller levels are 5461 pixels, 16383 bytes at 3 each. The 48 × 48 image
    // needs only 6912, so a check made before rounding would let the load through.
    int64_t need = bytesOf(64, 64, Rgb8, ALL_LEVELS);

    setImageMemoryLimit(need - 1);
    Image image;
    EXPECT_FALSE(image.loadImageFromMemory(bmp.data(), bmp.size(), IMAGE_FILE_BMP, true,
                                           BuildMipMaps, "tile.bmp"));
    EXPECT_EQ(image.pixels, nullptr);
    ASSERT_EQ(errorCount(), 1u);
    EXPECT_TRUE(startsWith(lastError(), "\"tile.bmp\": a 64 x 64 Rgb8 image of 7 levels needs "
                                        "16383 bytes, over the image memory limit of 16382 bytes"))
        << lastError();
    // One byte more and the same image object loads, so the refusal left nothing behind that
    // blocks a later load.
    setImageMemoryLimit(need);
    ASSERT_TRUE(image.loadImageFromMemory(bmp.data(), bmp.size(), IMAGE_FILE_BMP, true,
                                          BuildMipMaps, "tile.bmp"));
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.levelCount, 7);
}

TEST_F(ImageBudget, GrowingConversionsRefuseAndLeaveTheImageUntouched) {
    // Describes the image before and after, so the need can be worked out from the result. `run`
    // is a plain function pointer, which the lambdas convert to because they capture nothing.
    struct Conversion {
        const char *name;
        ImageFormat format;
        int width, height;
        ImageFormat result;
        int resultWidth, resultHeight;
        bool mipmapped;
        bool (*run)(Image &);
        const char *line;
    };
    const Conversion conversions[] = {
        {"mipmaps", Rgba8, 16, 8, Rgba8, 16, 8, true, [](Image &i) { return i.createMipMaps(); },
         "Building mipmaps: a 16 x 8 Rgba8 image of 5 levels needs 684 bytes"},
        {"resize", Rgb8, 4, 4, Rgb8, 10, 6, false,
         [](Image &i) { return i.resize(10, 6, Bilinear); },
         "Resizing: a 10 x 6 Rgb8 image needs 180 bytes"},
        {"decompress", Dxt1, 8, 8, Rgb8, 8, 8, false, [](Image &i) { return i.decompress(true); },
         "Decompressing: a 8 x 8 Rgb8 image needs 192 bytes"},
        {"normal map", Intensity8, 8, 4, Rgba8, 8, 4, false,
         [](Image &i) { return i.toNormalMap(true, true); },
         "Making a normal map: a 8 x 4 Rgba8 image needs 128 bytes"},
    };
    for (const Conversion &c : conversions) {
        // Only the mipmap case counts a chain: 128 + 32 + 8 + 2 + 1 pixels of 4 bytes make its
        // 684.
        int64_t need =
            bytesOf(c.resultWidth, c.resultHeight, c.result, c.mipmapped ? ALL_LEVELS : 1);
        Bytes data = noise(size_t(bytesOf(c.width, c.height, c.format, 1)));

        Image image;
        makeImage(image, c.width, c.height, c.format, data);
        setImageMemoryLimit(need - 1);
        clearErrors();
        // Keeping the address shows that a refused conversion did not swap the buffer; the
        // comparison of the bytes further down shows that it did not write into it either.
        const unsigned char *before = image.pixels;
        EXPECT_FALSE(c.run(image)) << c.name;
        EXPECT_EQ(image.pixels, before) << c.name;
        EXPECT_EQ(image.format, c.format) << c.name;
        EXPECT_EQ(image.width, c.width) << c.name;
        EXPECT_EQ(levelBytes(image), data) << c.name;
        ASSERT_EQ(errorCount(), 1u) << c.name;
        EXPECT_TRUE(startsWith(lastError(), c.line)) << lastError();

        // The conversion is repeated on the image that was refused, which shows that it is still
        // usable and that exactly `need` bytes are enough.
        setImageMemoryLimit(need);
        clearErrors();
        EXPECT_TRUE(c.run(image)) << c.name;
        EXPECT_EQ(image.format, c.result) << c.name;
        EXPECT_EQ(errorCount(), 0u) << c.name;
    }
}

TEST_F(ImageBudget, LimitStaysWithinThirtyTwoBitSizes) {
    EXPECT_EQ(getImageMemoryLimit(), int64_t(1) << 30);
    // Values out of range are not rejected but moved to the nearest bound: 8 GiB becomes
    // 2147483647, and 0 becomes 1.
    setImageMemoryLimit(int64_t(8) << 30);
    EXPECT_EQ(getImageMemoryLimit(), int64_t(INT32_MAX));
    setImageMemoryLimit(0);
    EXPECT_EQ(getImageMemoryLimit(), 1);
    // Decoding a 32768 × 32768 Dxt1 image would need 3 GiB, past what the
    // 32-bit sizes hold: refused at any limit.
    setImageMemoryLimit(int64_t(8) << 30);
    Image image;
    // One block of 4 × 4 pixels stands behind an image that claims 2^30 of them. The refusal
    // therefore has to come from the sizes, before any pixel beyond the block is read.
    static unsigned char block[8];
    image.setPixels(block, 32768, 32768, Dxt1, false, false);
    EXPECT_FALSE(image.decompress(true));
    EXPECT_EQ(image.format, Dxt1);
    EXPECT_TRUE(
        startsWith(lastError(), "Decompressing: a 32768 x 32768 Rgb8 image needs 3221225472 bytes"))
        << lastError();
}

} // namespace
