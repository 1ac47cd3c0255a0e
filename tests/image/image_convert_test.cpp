// Mipmaps, resizing, block decoding, normal maps and grey conversion.
#include "tests/image/test_util.h"

#include <gtest/gtest.h>

namespace {

// Builds small images from hand-written bytes, converts them in place and compares the resulting
// bytes with values worked out by hand. Typically makeImage fills an Image, one conversion runs on
// it, and levelBytes or the raw pixels pointer shows the result, which may have a new format, size
// or level count. Refused conversions must return false and leave the checked properties as they
// were. Integer results are compared exactly, so a change in rounding, truncation or channel order
// makes a test fail.
TEST(ImageConvert, MipMapsOfEightBitImage) {
    // 4 × 2 Rgba8: levels 4 × 2, 2 × 1, 1 × 1. Per byte: 0,0,0,1 → 0;
    // 0,0,1,1 → 1; 1,1,1,2 → 1 (rounded average).
    Bytes data = {0, 0, 1, 1, 0, 0, 1, 1, 9, 9, 9, 9, 0, 0, 0, 0,
                  0, 1, 1, 1, 0, 1, 1, 2, 9, 9, 9, 9, 4, 4, 4, 4};
    Image image;
    makeImage(image, 4, 2, Rgba8, data);
    ASSERT_TRUE(image.createMipMaps());
    EXPECT_EQ(image.levelCount, 3);
    EXPECT_EQ(levelBytes(image, 0), data);
    EXPECT_EQ(levelBytes(image, 1), (Bytes{0, 1, 1, 1, 6, 6, 6, 6}));
    // The 1 × 1 level: each 2 × 1 pixel counted twice.
    EXPECT_EQ(levelBytes(image, 2), (Bytes{3, 4, 4, 4}));

    // A wider row takes the vector path; compare it with the formula.
    const int w = 64, h = 4;
    Bytes big = noise(w * h * 4, 7);
    Image wide;
    makeImage(wide, w, h, Rgba8, big);
    ASSERT_TRUE(wide.createMipMaps());
    Bytes level1 = levelBytes(wide, 1);
    for (int y = 0; y < h / 2; y++)
        for (int x = 0; x < w / 2; x++)
            for (int k = 0; k < 4; k++) {
                auto at = [&](int xx, int yy) { return int(big[size_t((yy * w + xx) * 4 + k)]); };
                // Adding 2 before the shift rounds to nearest with halves going up: 9, 0, 9 and 4
                // sum to 22, and 24 >> 2 gives 6.
                int expected = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                                at(2 * x + 1, 2 * y + 1) + 2) >>
                               2;
                ASSERT_EQ(level1[size_t((y * w / 2 + x) * 4 + k)], expected)
                    << x << "," << y << "," << k;
            }

    // One channel, one pixel high.
    Image grey;
    // The single row is averaged with itself: 0 and 2 give (4 + 2) >> 2 = 1, while 10 and 11 give
    // (42 + 2) >> 2 = 11.
    makeImage(grey, 4, 1, Intensity8, Bytes{0, 2, 10, 11});
    ASSERT_TRUE(grey.createMipMaps());
    EXPECT_EQ(levelBytes(grey, 1), (Bytes{1, 11}));
    EXPECT_EQ(levelBytes(grey, 2), (Bytes{6}));
}

TEST(ImageConvert, MipMapsOfFloatAnd565) {
    float values[] = {1.0f, 2.0f, 3.0f, 6.0f};
    Bytes data(sizeof values);
    memcpy(data.data(), values, sizeof values);
    Image image;
    makeImage(image, 2, 2, Intensity32F, data);
    ASSERT_TRUE(image.createMipMaps());
    float mean;
    memcpy(&mean, image.getPixels(1), 4);
    EXPECT_FLOAT_EQ(mean, 3.0f);

    // Fields averaged separately, truncated: red 31,31,0,0 → 15; green 63,0,0,0 → 15; blue 1,1,1,0 → 0.
    Bytes words;
    // Words are stored low byte first. The values tell truncation from rounding: field sums of 62,
    // 63 and 3 give 15, 15 and 0, where adding 2 first would give 16, 16 and 1.
    for (uint32_t v : {0xFFE1u, 0xF801u, 0x0001u, 0x0000u}) {
        words.push_back(uint8_t(v));
        words.push_back(uint8_t(v >> 8));
    }
    Image packed;
    makeImage(packed, 2, 2, Rgb565, words);
    ASSERT_TRUE(packed.createMipMaps());
    EXPECT_EQ(get16(levelBytes(packed, 1), 0), (15u << 11) | (15u << 5) | 0u);
}

TEST(ImageConvert, MipMapsRefuseOtherFormats) {
    // 256 bytes cover 4 × 4 pixels even at the 8 bytes each of Rgba16F. The unchanged pointer
    // shows that a refusal leaves the buffer in place.
    for (ImageFormat format : {Dxt1, Dxt5, Ati2, Intensity16, Rgba16F, Mono24, None}) {
        Image image;
        makeImage(image, 4, 4, format, Bytes(256, 1));
        unsigned char *before = image.pixels;
        EXPECT_FALSE(image.createMipMaps()) << getFormatName(format);
        EXPECT_EQ(image.pixels, before);
        EXPECT_EQ(image.levelCount, 1);
    }
}

TEST(ImageConvert, MipMapsOfBorrowedBufferCopyIt) {
    // The array lives on the stack, so the image must not free it. Its four bytes have no room for
    // a second level, so the chain needs a buffer of its own; (100 + 2) >> 2 gives 25.
    unsigned char borrowed[4] = {10, 20, 30, 40};
    Image image;
    image.setPixels(borrowed, 2, 2, Intensity8, false, false);
    ASSERT_TRUE(image.createMipMaps());
    EXPECT_TRUE(image.ownsPixels);
    EXPECT_NE(image.pixels, borrowed);
    EXPECT_EQ(levelBytes(image, 1), (Bytes{25}));
}

TEST(ImageConvert, ResizeFilters) {
    // Bilinear 2 × 2 → 3 × 3: rows 0, 127, 254; the last column equals the source's.
    Image image;
    makeImage(image, 2, 2, Intensity8, Bytes{0, 0, 255, 255});
    // Corners map to corners: target pixel x reads position x * (2 - 1) / (3 - 1), so 0, 0.5 and
    // 1. Halfway between 0 and 255 is 127.5, cut to 127. The last row comes out as 254, while the
    // last column in the next case is exactly 200.
    ASSERT_TRUE(image.resize(3, 3, Bilinear));
    EXPECT_EQ(levelBytes(image), (Bytes{0, 0, 0, 127, 127, 127, 254, 254, 254}));
    makeImage(image, 2, 2, Intensity8, Bytes{0, 200, 0, 200});
    ASSERT_TRUE(image.resize(3, 3, Bilinear));
    EXPECT_EQ(levelBytes(image), (Bytes{0, 100, 200, 0, 100, 200, 0, 100, 200}));

    // Nearest: integer positions.
    makeImage(image, 3, 1, Rgb8, Bytes{1, 1, 1, 2, 2, 2, 3, 3, 3});
    ASSERT_TRUE(image.resize(5, 2, Nearest));
    EXPECT_EQ(levelBytes(image), (Bytes{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3,
                                        1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3}));

    // Target side of 1 maps to position 0; a one-row source widened stays in bounds.
    makeImage(image, 4, 1, Intensity8, Bytes{8, 16, 24, 32});
    // Corner-to-corner spacing divides by the target side minus 1, which is zero here, so such a
    // side needs its own rule.
    ASSERT_TRUE(image.resize(1, 3, Bilinear));
    EXPECT_EQ(levelBytes(image), (Bytes{8, 8, 8}));
    makeImage(image, 1, 1, Intensity8, Bytes{77});
    for (ResizeFilter filter : {Nearest, Bilinear, Bicubic}) {
        makeImage(image, 1, 1, Intensity8, Bytes{77});
        ASSERT_TRUE(image.resize(4, 4, filter));
        EXPECT_EQ(levelBytes(image), Bytes(16, 77)) << filter;
    }

    // Bicubic: exact at the sample positions, overshoot clamped.
    makeImage(image, 4, 1, Intensity8, Bytes{0, 0, 255, 255});
    // Seven columns over four samples step by 3 / 6 = 0.5, so even columns land on samples 0 to 3
    // and odd ones fall halfway between.
    ASSERT_TRUE(image.resize(7, 1, Bicubic));
    Bytes row = levelBytes(image);
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[2], 0);
    EXPECT_EQ(row[4], 255);
    EXPECT_EQ(row[6], 255);
    EXPECT_EQ(row[3], 127); // t = 0.5 between 0 and 255 with flat neighbours: 127.5 truncated
    makeImage(image, 4, 1, Intensity8, Bytes{255, 0, 255, 0});
    ASSERT_TRUE(image.resize(7, 1, Bicubic));
    row = levelBytes(image);
    EXPECT_EQ(row[0], 255);
    EXPECT_EQ(row[6], 0);

    EXPECT_EQ(image.levelCount, 1);
    makeImage(image, 4, 4, Dxt1, Bytes(8));
    EXPECT_FALSE(image.resize(2, 2, Bilinear));
    EXPECT_EQ(image.width, 4);
    makeImage(image, 2, 2, Intensity8, Bytes(4));
    EXPECT_FALSE(image.resize(0, 2, Bilinear));
    EXPECT_FALSE(image.resize(2, 40000, Bilinear));
    EXPECT_EQ(image.width, 2);
}

// Lays out one Dxt1 colour block: two 5-6-5 endpoints, then two index bits per pixel, lowest bits
// first from the top left. 0xE4 is 11 10 01 00 in binary, so the first row reads 0, 1, 2, 3 and
// the other rows read 0.
Bytes colourBlock(uint16_t c0, uint16_t c1, uint32_t indices) {
    Bytes b(8);
    put16(b, 0, c0);
    put16(b, 2, c1);
    put32(b, 4, indices);
    return b;
}

TEST(ImageConvert, DecompressDxt1Palettes) {
    // Row 0 picks indices 0, 1, 2, 3.
    Image image;
    // c0 > c1 selects four colours, and endpoints expand by shifting, so 31 becomes 248 and 63
    // becomes 252. Index 2 is (2 * 248 + 0 + 1) / 3 = 165, index 3 is (248 + 0 + 1) / 3 = 83.
    makeImage(image, 4, 4, Dxt1, colourBlock(0xFFFF, 0x0000, 0xE4));
    ASSERT_TRUE(image.decompress(true));
    EXPECT_EQ(image.format, Rgb8);
    Bytes row(image.pixels, image.pixels + 12);
    EXPECT_EQ(row, (Bytes{248, 252, 248, 0, 0, 0, 165, 168, 165, 83, 84, 83}));
    EXPECT_EQ(Bytes(image.pixels + 12, image.pixels + 24),
              (Bytes{248, 252, 248, 248, 252, 248, 248, 252, 248, 248, 252, 248}));

    // c0 = c1: three colours and black.
    makeImage(image, 4, 4, Dxt1, colourBlock(0x001F, 0x001F, 0xE4));
    ASSERT_TRUE(image.decompress(true));
    EXPECT_EQ(Bytes(image.pixels, image.pixels + 12),
              (Bytes{0, 0, 248, 0, 0, 248, 0, 0, 248, 0, 0, 0}));
    // c0 < c1 also selects three colours: index 2 is the average (0 + 248) / 2 = 124 and index 3
    // is black. Decoded blue first, red lands in the third byte.
    makeImage(image, 4, 4, Dxt1, colourBlock(0x0000, 0xF800, 0xE4));
    ASSERT_TRUE(image.decompress(false));
    EXPECT_EQ(Bytes(image.pixels, image.pixels + 12),
              (Bytes{0, 0, 0, 0, 0, 248, 0, 0, 124, 0, 0, 0}));
}

TEST(ImageConvert, DecompressAlphaBlocks) {
    // Dxt5 with a0 = 255, a1 = 0: code 2 → 218, code 7 → 36; row 0 codes 0, 1, 2, 7.
    Bytes block = {255, 0};
    // Codes take three bits each, lowest first, in the 48 bits after the two endpoints. As a0 >
    // a1, six values lie in between, in sevenths: code 2 is 6 * 255 / 7 = 218 and code 7 is 255 /
    // 7 = 36, both truncated.
    uint64_t codes = 0 | (1 << 3) | (2 << 6) | (7 << 9);
    for (int i = 0; i < 6; i++)
        block.push_back(uint8_t(codes >> (8 * i)));
    Bytes colour = colourBlock(0x0000, 0x0000, 0);
    block.insert(block.end(), colour.begin(), colour.end());
    Image image;
    makeImage(image, 4, 4, Dxt5, block);
    ASSERT_TRUE(image.decompress(true));
    EXPECT_EQ(image.format, Rgba8);
    EXPECT_EQ(image.pixels[3], 255);
    EXPECT_EQ(image.pixels[7], 0);
    EXPECT_EQ(image.pixels[11], 218);
    EXPECT_EQ(image.pixels[15], 36);

    // a0 = 0, a1 = 255: code 2 → 51, 5 → 204, 6 → 0, 7 → 255.
    block[0] = 0;
    block[1] = 255;
    // With a0 <= a1 just four values lie in between, in fifths: code 2 is 255 / 5 and code 5 is 4
    // * 255 / 5. Codes 6 and 7 are fixed at 0 and 255.
    codes = 2 | (5 << 3) | (6 << 6) | (7 << 9);
    for (int i = 0; i < 6; i++)
        block[size_t(2 + i)] = uint8_t(codes >> (8 * i));
    makeImage(image, 4, 4, Dxt5, block);
    ASSERT_TRUE(image.decompress(true));
    EXPECT_EQ(image.pixels[3], 51);
    EXPECT_EQ(image.pixels[7], 204);
    EXPECT_EQ(image.pixels[11], 0);
    EXPECT_EQ(image.pixels[15], 255);

    // Dxt3: nibbles 15 → 255, 8 → 136; colours always in four-colour mode.
    Bytes dxt3 = {0x8F, 0x00, 0, 0, 0, 0, 0, 0};
    // 0x0E gives the first two pixels indices 2 and 3. Dxt1 would read these endpoints in
    // three-colour mode, with blue 124 and black.
    colour = colourBlock(0x0000, 0x001F, 0x0E);
    dxt3.insert(dxt3.end(), colour.begin(), colour.end());
    makeImage(image, 4, 4, Dxt3, dxt3);
    ASSERT_TRUE(image.decompress(true));
    EXPECT_EQ(image.pixels[3], 255);
    EXPECT_EQ(image.pixels[7], 136);
    // c0 < c1 still interpolates: blue of index 2 is (0 + 248 + 1) / 3, of index 3 (0 + 496 + 1) / 3.
    EXPECT_EQ(image.pixels[2], 83);
    EXPECT_EQ(image.pixels[6], 165);
}

TEST(ImageConvert, DecompressAti2) {
    // Both halves constant: a0 = a1 = v, all codes 0.
    auto ati2 = [](uint8_t green, uint8_t red) {
        Bytes b = {green, green, 0, 0, 0, 0, 0, 0, red, red, 0, 0, 0, 0, 0, 0};
        return b;
    };
    Image image;
    makeImage(image, 4, 4, Ati2, ati2(128, 128));
    ASSERT_TRUE(image.decompress(true));
    EXPECT_EQ(image.format, Rgb8);
    EXPECT_EQ(levelBytes(image), [] {
        Bytes b;
        for (int i = 0; i < 16; i++) {
            b.push_back(128);
            b.push_back(128);
            b.push_back(254);
        }
        return b;
    }());
    // Z is what a unit normal has left beside X and Y. X at 255 uses up the full length, so Z is
    // 0, stored as 127; X and Y near the middle leave Z near 1, stored as 254.
    makeImage(image, 4, 4, Ati2, ati2(128, 255));
    ASSERT_TRUE(image.decompress(true));
    EXPECT_EQ(Bytes(image.pixels, image.pixels + 3), (Bytes{255, 128, 127}));
    makeImage(image, 4, 4, Ati2, ati2(128, 255));
    ASSERT_TRUE(image.decompress(false));
    EXPECT_EQ(Bytes(image.pixels, image.pixels + 3), (Bytes{127, 128, 255}));
}

TEST(ImageConvert, DecompressLevelsAndSmallSides) {
    // 8 × 2 with two levels: 2 blocks, then 1 block for 4 × 1.
    Bytes blocks;
    for (uint16_t c : {0xF800, 0x07E0, 0x001F}) {
        Bytes b = colourBlock(c, c, 0);
        blocks.insert(blocks.end(), b.begin(), b.end());
    }
    Image image;
    makeImage(image, 8, 2, Dxt1, blocks);
    image.setPixels(image.pixels, 8, 2, Dxt1, true, false);
    // Set by hand, because a full chain of 8 × 2 would have four levels and the buffer holds
    // blocks for two.
    image.levelCount = 2;
    ASSERT_TRUE(image.decompress(true));
    EXPECT_EQ(image.getDataSize(0, 2), 8 * 2 * 3 + 4 * 1 * 3);
    EXPECT_EQ(Bytes(image.pixels, image.pixels + 3), (Bytes{248, 0, 0}));
    EXPECT_EQ(Bytes(image.pixels + 12, image.pixels + 15), (Bytes{0, 252, 0}));
    EXPECT_EQ(levelBytes(image, 1), (Bytes{0, 0, 248, 0, 0, 248, 0, 0, 248, 0, 0, 248}));

    Image plain;
    makeImage(plain, 2, 2, Rgb8, Bytes(12, 3));
    unsigned char *before = plain.pixels;
    EXPECT_TRUE(plain.decompress(true));
    EXPECT_EQ(plain.pixels, before);
}

TEST(ImageConvert, NormalMap) {
    Image image;
    makeImage(image, 4, 4, Intensity8, Bytes(16, 90));
    // Equal heights give the normal (0, 0, 1). A component of 0 is stored as 127 and a component
    // of 1 as 254.
    ASSERT_TRUE(image.toNormalMap(true, false));
    EXPECT_EQ(image.format, Rgb8);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(Bytes(image.pixels + 3 * i, image.pixels + 3 * i + 3), (Bytes{127, 127, 254}));

    makeImage(image, 2, 2, Intensity8, Bytes(4, 90));
    image.setPixels(image.pixels, 2, 2, Intensity8, true, false);
    ASSERT_TRUE(image.toNormalMap(true, true));
    EXPECT_EQ(image.format, Rgba8);
    EXPECT_EQ(levelBytes(image),
              (Bytes{127, 127, 254, 90, 127, 127, 254, 90, 127, 127, 254, 90, 127, 127, 254, 90}));

    // A 1-pixel-wide map: left and right neighbours are the same column, dx = 0.
    makeImage(image, 1, 3, Intensity8, Bytes{0, 100, 200});
    ASSERT_TRUE(image.toNormalMap(true, false));
    for (int y = 0; y < 3; y++)
        EXPECT_EQ(image.pixels[3 * y], 127);
    EXPECT_NE(image.pixels[1], 127);

    // A slope rising to the right tilts X below the middle; blue first puts Z first.
    makeImage(image, 3, 1, Intensity8, Bytes{0, 50, 100});
    ASSERT_TRUE(image.toNormalMap(false, false));
    Image red;
    makeImage(red, 3, 1, Intensity8, Bytes{0, 50, 100});
    ASSERT_TRUE(red.toNormalMap(true, false));
    // Byte 3 is X of the middle pixel, whose neighbours 0 and 100 both exist, so the result does
    // not depend on how edges are treated.
    EXPECT_LT(red.pixels[3], 127);
    EXPECT_EQ(image.pixels[3], red.pixels[5]);
    EXPECT_EQ(image.pixels[5], red.pixels[3]);

    makeImage(image, 2, 2, Rgb8, Bytes(12));
    EXPECT_FALSE(image.toNormalMap(true, false));
    EXPECT_EQ(image.format, Rgb8);
}

TEST(ImageConvert, Grayscale) {
    Image image;
    makeImage(image, 2, 1, Rgb8, Bytes{255, 0, 0, 10, 200, 30});
    ASSERT_TRUE(image.toGrayscale(true, false));
    EXPECT_EQ(image.format, Intensity8);
    // The weights 77, 151 and 28 add up to 256, so white stays 255. Pure red gives (77 * 255 +
    // 128) >> 8 = 77.
    EXPECT_EQ(image.pixels[0], 77);
    EXPECT_EQ(image.pixels[1], (77 * 10 + 151 * 200 + 28 * 30 + 128) >> 8);
    makeImage(image, 1, 1, Rgba8, Bytes{255, 0, 0, 99});
    ASSERT_TRUE(image.toGrayscale(false, true));
    EXPECT_EQ(image.pixels[0], 28);
    EXPECT_EQ(image.getDataSize(0, 1), 1);

    // Every stored level.
    makeImage(image, 2, 2, Rgb8, Bytes(15, 255));
    image.setPixels(image.pixels, 2, 2, Rgb8, true, true);
    ASSERT_TRUE(image.toGrayscale(true, true));
    EXPECT_EQ(Bytes(image.pixels, image.pixels + 5), Bytes(5, 255));

    makeImage(image, 1, 1, Intensity8, Bytes{5});
    EXPECT_FALSE(image.toGrayscale(true, true));
}

} // namespace
