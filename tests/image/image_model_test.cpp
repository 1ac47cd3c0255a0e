// Level geometry, size arithmetic and the format table.
#include "tests/image/test_util.h"

#include <gtest/gtest.h>

#include "tests/support/portable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

// Checks the arithmetic an Image does on its size, format and mipmap levels, and the free
// functions beside it, mostly by comparing results with tables of worked values. A change to level
// rounding or to a format's size therefore shows up as a failing row. The four helpers ahead of
// the tests implement declarations from test_util.h: they make and remove temporary folders and
// move whole files to and from byte vectors.
std::string makeTempDir() { return makeTempFolder("candles_image_"); }

void removeTree(const std::string &path) {
    // Passing an error_code picks the overload that reports file system errors through it instead
    // of throwing, so a file that cannot be deleted does not fail a test during teardown.
    std::error_code error;
    if (!path.empty())
        std::filesystem::remove_all(path, error);
}

bool writeBytes(const std::string &path, const Bytes &data) {
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // A short write, as on a full disk, makes this false. An empty vector compares 0 with 0 and
    // succeeds, leaving an empty file.
    bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose comes first so that the file is closed even when ok is false. Its result counts too,
    // because buffered bytes may fail to reach the disk only at this point.
    return fclose(f) == 0 && ok;
}

bool readBytes(const std::string &path, Bytes &data) {
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    // Cleared only once the file is open, so a failed open leaves the caller's bytes as they were.
    data.clear();
    unsigned char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        data.insert(data.end(), buffer, buffer + n);
    fclose(f);
    return true;
}

namespace {

struct SizeCase {
    int w, h;
    ImageFormat format;
    int firstLevel, count;
    // None stands for the image's own format; another value asks what the same levels would take
    // in that format.
    ImageFormat sizeFormat;
    int expected;
};

TEST(ImageModel, DataSizes) {
    // Uncompressed sizes are the pixels of the chosen levels times the bytes per pixel. Block
    // formats round up to whole 4 x 4 blocks: 8 x 8 Dxt1 takes 4 + 1 + 1 + 1 blocks of 8 bytes, 56
    // in total. The row starting at level 5 of a 4 x 4 image lies past its last level, 2, and
    // still counts one 1 x 1 level of 4 bytes.
    const SizeCase cases[] = {
        {256, 64, Rgba8, 0, ALL_LEVELS, None, 87388},
        {256, 64, Rgba8, 1, 1, None, 16384},
        {256, 64, Rgba8, 0, 1, None, 65536},
        {8, 8, Dxt1, 0, ALL_LEVELS, None, 56},
        {8, 8, Dxt5, 0, ALL_LEVELS, None, 112},
        {8, 8, Dxt1, 0, ALL_LEVELS, Rgb8, (64 + 16 + 4 + 1) * 3},
        {1, 1, Rgba8, 0, ALL_LEVELS, Rgba8, 4},
        {1, 1, Rgb8, 0, ALL_LEVELS, Rgba8, 4},
        {2, 2, Rgba16, 0, 1, None, 32},
        {2, 2, Rgba16F, 0, 1, None, 32},
        {2, 2, Rgb32F, 0, 1, None, 48},
        {4, 4, Rgb565, 0, ALL_LEVELS, None, (16 + 4 + 1) * 2},
        {4, 4, Mono24, 0, 1, None, 48},
        {4, 4, Rgba8, 0, 0, None, 0},
        {4, 4, None, 0, ALL_LEVELS, None, 0},
        {4, 4, Rgba8, 5, ALL_LEVELS, None, 4},
        {640, 480, Rgb8, 0, 3, None, (640 * 480 + 320 * 240 + 160 * 120) * 3},
    };
    for (const SizeCase &c : cases) {
        Image image;
        image.width = c.w;
        image.height = c.h;
        image.format = c.format;
        EXPECT_EQ(image.getDataSize(c.firstLevel, c.count, c.sizeFormat), c.expected)
            << c.w << "x" << c.h << " " << getFormatName(c.format) << " from " << c.firstLevel
            << " count " << c.count;
    }
}

TEST(ImageModel, LevelGeometryAndPixels) {
    Image image;
    // The full chain from 256 x 64 down to 1 x 1 has 21847 pixels, at 4 bytes each.
    Bytes data(87388);
    makeImage(image, 256, 64, Rgba8, data);
    EXPECT_EQ(image.levelCount, 1);
    EXPECT_EQ(image.getFullLevelCount(), 9);
    // Hands the image its own buffer again, now declared to hold the mipmaps as well. This relies
    // on setPixels not freeing a buffer that it is given back.
    image.setPixels(image.pixels, 256, 64, Rgba8, true, true);
    ASSERT_EQ(image.levelCount, 9);
    EXPECT_EQ(image.getPixels(0), image.pixels);
    EXPECT_EQ(image.getPixels(1), image.pixels + 65536);
    // The levels before the last hold 21846 pixels, so the 1 x 1 level starts at byte 87384.
    EXPECT_EQ(image.getPixels(8), image.pixels + 87384);
    EXPECT_EQ(image.getPixels(9), nullptr);
    EXPECT_EQ(image.getPixels(100), nullptr);
    // Sides halve and stop at 1 independently, so the height stays 1 while the width still
    // shrinks. Entry 9 is past the last level: the sides remain 1 there, although getPixels
    // returns null.
    const int widths[] = {256, 128, 64, 32, 16, 8, 4, 2, 1, 1};
    const int heights[] = {64, 32, 16, 8, 4, 2, 1, 1, 1, 1};
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(image.getWidth(i), widths[i]);
        EXPECT_EQ(image.getHeight(i), heights[i]);
    }
    EXPECT_EQ(image.getPixelCount(0, ALL_LEVELS), 87388 / 4);
    EXPECT_EQ(image.getPixelCount(2, 2), 64 * 16 + 32 * 8);

    Image one;
    makeImage(one, 1, 1, Rgba8, Bytes(4));
    EXPECT_EQ(one.getFullLevelCount(), 1);
    Image empty;
    EXPECT_EQ(empty.getFullLevelCount(), 0);
    EXPECT_EQ(empty.getPixels(0), nullptr);
}

TEST(ImageModel, ClearAndBorrowedPixels) {
    unsigned char borrowed[16] = {};
    {
        Image image;
        image.setPixels(borrowed, 2, 2, Rgba8, false, false);
        EXPECT_FALSE(image.ownsPixels);
        image.clear();
        EXPECT_EQ(image.pixels, nullptr);
        // An empty image counts as owning, so clear must reset the flag as well as the pointer.
        EXPECT_TRUE(image.ownsPixels);
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.levelCount, 0);
        EXPECT_EQ(image.format, None);
        // Borrows again so that the destructor, and not just clear, runs on a buffer the image
        // does not own.
        image.setPixels(borrowed, 2, 2, Rgba8, false, false);
    }
    // Destroying an image that borrows leaves the buffer alone (ASan would catch it).
    borrowed[0] = 1;
    EXPECT_EQ(borrowed[0], 1);
}

TEST(ImageModel, FormatTable) {
    struct Row {
        ImageFormat format;
        int channels, bytesPerPixel, bytesPerBlock;
        bool compressed;
    };
    // Block formats have 0 bytes per pixel and the others 0 bytes per block, so callers must
    // choose the measure by isCompressedFormat. Channels do not give the size either: Rgb565 packs
    // three into 2 bytes, and Mono24 has one in 3.
    const Row rows[] = {
        {None, 0, 0, 0, false},
        {Intensity8, 1, 1, 0, false},
        {IntensityAlpha8, 2, 2, 0, false},
        {Rgb8, 3, 3, 0, false},
        {Rgba8, 4, 4, 0, false},
        {Intensity16, 1, 2, 0, false},
        {IntensityAlpha16, 2, 4, 0, false},
        {Rgb16, 3, 6, 0, false},
        {Rgba16, 4, 8, 0, false},
        {Intensity16F, 1, 2, 0, false},
        {IntensityAlpha16F, 2, 4, 0, false},
        {Rgb16F, 3, 6, 0, false},
        {Rgba16F, 4, 8, 0, false},
        {Intensity32F, 1, 4, 0, false},
        {IntensityAlpha32F, 2, 8, 0, false},
        {Rgb32F, 3, 12, 0, false},
        {Rgba32F, 4, 16, 0, false},
        {Rgb565, 3, 2, 0, false},
        {Dxt1, 3, 0, 8, true},
        {Dxt3, 4, 0, 16, true},
        {Dxt5, 4, 0, 16, true},
        {Ati2, 2, 0, 16, true},
        {Mono16, 1, 2, 0, false},
        {Mono24, 1, 3, 0, false},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(getChannelCount(r.format), r.channels) << getFormatName(r.format);
        EXPECT_EQ(getBytesPerPixel(r.format), r.bytesPerPixel) << getFormatName(r.format);
        EXPECT_EQ(getBytesPerBlock(r.format), r.bytesPerBlock) << getFormatName(r.format);
        EXPECT_EQ(isCompressedFormat(r.format), r.compressed) << getFormatName(r.format);
    }
    EXPECT_STREQ(getFormatName(Rgba8), "Rgba8");
    // Values outside the enum, above or below, must fall back to the None entry instead of
    // indexing past the table.
    EXPECT_STREQ(getFormatName(ImageFormat(99)), "None");
    EXPECT_EQ(getChannelCount(ImageFormat(-1)), 0);
}

TEST(ImageModel, PowerOfTwoRounding) {
    // Rounds to the nearer power, with the midpoint going up: 768 lies halfway between 512 and
    // 1024 and gives 1024, while 767 gives 512.
    const int cases[][2] = {{640, 512}, {767, 512}, {768, 1024}, {800, 1024}, {95, 64}, {96, 128},
                            {1, 1},     {2, 2},     {3, 4},      {5, 4},      {6, 8},   {512, 512}};
    for (const auto &c : cases)
        EXPECT_EQ(roundToPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(ImageModel, FastInverseSqrt) {
    for (float x : {1.0f, 2.0f, 65536.0f, 0.01f, 1e6f}) {
        float expected = 1.0f / std::sqrt(x);
        // The tolerance is relative, 0.2 percent, since the results span several magnitudes: for
        // 65536 the expected value is 1/256.
        EXPECT_NEAR(fastInverseSqrt(x), expected, expected * 0.002f) << x;
    }
}

TEST(ImageModel, FileTypeByExtension) {
    // The text after the last dot decides, whatever its case, and must match as a whole: a folder
    // named dir.png has no say, and tgax is not taken for tga.
    EXPECT_EQ(getImageFileType("a.TGA"), IMAGE_FILE_TGA);
    EXPECT_EQ(getImageFileType("dir.png/a.dds"), IMAGE_FILE_DDS);
    EXPECT_EQ(getImageFileType("x.tar.Png"), IMAGE_FILE_PNG);
    EXPECT_EQ(getImageFileType("a.bMp"), IMAGE_FILE_BMP);
    EXPECT_EQ(getImageFileType("a.pcx"), IMAGE_FILE_PCX);
    EXPECT_EQ(getImageFileType("noextension"), IMAGE_FILE_UNKNOWN);
    EXPECT_EQ(getImageFileType("a.jpg"), IMAGE_FILE_UNKNOWN);
    EXPECT_EQ(getImageFileType("a.tgax"), IMAGE_FILE_UNKNOWN);
    EXPECT_EQ(getImageFileType("a."), IMAGE_FILE_UNKNOWN);
}

} // namespace
