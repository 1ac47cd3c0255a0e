// Writers and readers: round trips, headers byte for byte, channel order and
// the per-format layout cases.
#include "tests/image/test_util.h"

#include <gtest/gtest.h>
#include <png.h>

namespace {

// One writer with one input format, and the format its own reader returns. They differ where the
// file can't say the same thing: grey stored through a colour table comes back as Rgb8, and PCX
// drops the alpha of Rgba8.
struct WriterCase {
    ImageFileType type;
    ImageFormat format;
    ImageFormat readBack; // None: same as written
};

// What each writer accepts, and what the matching reader gives back.
const WriterCase writerCases[] = {
    {IMAGE_FILE_DDS, Intensity8, None}, {IMAGE_FILE_DDS, IntensityAlpha8, None},
    {IMAGE_FILE_DDS, Rgb8, None},       {IMAGE_FILE_DDS, Rgba8, None},
    {IMAGE_FILE_DDS, Rgb565, None},     {IMAGE_FILE_DDS, Dxt1, None},
    {IMAGE_FILE_DDS, Dxt3, None},       {IMAGE_FILE_DDS, Dxt5, None},
    {IMAGE_FILE_DDS, Ati2, None},       {IMAGE_FILE_PNG, Intensity8, None},
    {IMAGE_FILE_PNG, Rgb8, None},       {IMAGE_FILE_PNG, Rgba8, None},
    {IMAGE_FILE_TGA, Intensity8, Rgb8}, {IMAGE_FILE_TGA, Rgb8, None},
    {IMAGE_FILE_TGA, Rgba8, None},      {IMAGE_FILE_BMP, Intensity8, Rgb8},
    {IMAGE_FILE_BMP, Rgb8, None},       {IMAGE_FILE_BMP, Rgba8, None},
    {IMAGE_FILE_PCX, Intensity8, Rgb8}, {IMAGE_FILE_PCX, Rgb8, None},
    {IMAGE_FILE_PCX, Rgba8, Rgb8},
};

// The pixels `original` (in format `from`) should read back as in format `to`.
Bytes expectedReadBack(const Bytes &original, ImageFormat from, ImageFormat to) {
    if (from == to)
        return original;
    // The conversion takes one byte per channel, which holds for the formats that change in
    // writerCases. A grey 7 becomes 7, 7, 7, and the Rgba8 pixel 1, 2, 3, 9 becomes 1, 2, 3.
    int c = getChannelCount(from);
    Bytes out;
    for (size_t i = 0; i < original.size(); i += size_t(c)) {
        if (from == Intensity8)
            out.insert(out.end(), 3, original[i]);
        else
            out.insert(out.end(), original.begin() + long(i), original.begin() + long(i) + 3);
    }
    return out;
}

TEST(ImageCodec, EveryWriterRoundTrips) {
    // Odd widths bring in row padding, 1 × 1 and 8 × 8 allow a mipmap chain, and 67 is wider than
    // the 63 pixels one PCX run can hold.
    const int sizes[][2] = {{1, 1}, {3, 1}, {5, 3}, {8, 8}, {67, 9}};
    for (const WriterCase &c : writerCases) {
        for (const auto &size : sizes) {
            int w = size[0], h = size[1];
            bool blocks = isCompressedFormat(c.format);
            // Block formats are tried with sides of at most 4 or a multiple of 4. That keeps 1 ×
            // 1, 3 × 1 and 8 × 8, and skips 5 × 3 and 67 × 9.
            if (blocks && ((w > 4 && w % 4) || (h > 4 && h % 4)))
                continue;
            for (bool rgbOrder : {true, false}) {
                Image image;
                // w & (w - 1) is zero just for powers of two, so among these sizes the chain is
                // tested for 1 × 1 and 8 × 8, and for DDS alone.
                bool mipmapped =
                    c.type == IMAGE_FILE_DDS && (w & (w - 1)) == 0 && (h & (h - 1)) == 0;
                Image sizer;
                sizer.width = w;
                sizer.height = h;
                sizer.format = c.format;
                Bytes data = noise(size_t(sizer.getDataSize(0, mipmapped ? ALL_LEVELS : 1, None)),
                                   uint32_t(w * 31 + h));
                // Long runs exercise the run-length paths.
                if (w == 67)
                    std::fill(data.begin() + 20, data.begin() + 180, 0xC7);
                makeImage(image, w, h, c.format, data);
                // Sets the image's own buffer again, with the flags that make it count a full
                // chain. The noise was already sized for all the levels.
                if (mipmapped)
                    image.setPixels(image.pixels, w, h, c.format, true, true);

                Bytes file;
                ASSERT_TRUE(image.saveImageToMemory(file, c.type, rgbOrder))
                    << getFormatName(c.format);
                // Writers that reorder channels must do so on the way out, so the image is
                // compared with its input after each save.
                Bytes after(image.pixels, image.pixels + data.size());
                EXPECT_EQ(after, data) << "the writer changed the image";

                Image back;
                // Reading uses the same rgbOrder as writing, so the two reorderings cancel and the
                // bytes can be compared directly for either order.
                ASSERT_TRUE(back.loadImageFromMemory(file.data(), file.size(), c.type, rgbOrder,
                                                     mipmapped ? ReserveMipMaps : NoMipMaps))
                    << getFormatName(c.format) << " " << w << "x" << h;
                ImageFormat expectedFormat = c.readBack == None ? c.format : c.readBack;
                EXPECT_EQ(back.format, expectedFormat);
                EXPECT_EQ(back.width, w);
                EXPECT_EQ(back.height, h);
                int levels = mipmapped ? image.levelCount : 1;
                EXPECT_EQ(back.levelCount, mipmapped ? image.getFullLevelCount() : 1);
                // For a mipmapped DDS this takes in the smaller levels too, not just the top one.
                Bytes got(back.pixels, back.pixels + back.getDataSize(0, levels, None));
                EXPECT_EQ(got, expectedReadBack(data, c.format, expectedFormat))
                    << "type " << c.type << " " << getFormatName(c.format) << " " << w << "x" << h
                    << " rgbOrder " << rgbOrder;
            }
        }
    }
}

TEST(ImageCodec, WritersRefuseOtherFormatsAndCreateNoFile) {
    std::string dir = makeTempDir();
    Image image;
    // No writer takes Rgba16. Four pixels of four 16-bit channels make the 32 bytes.
    makeImage(image, 2, 2, Rgba16, Bytes(32));
    for (const char *name : {"a.dds", "a.png", "a.tga", "a.bmp", "a.pcx"}) {
        std::string path = dir + "/" + name;
        EXPECT_FALSE(image.saveImage(path.c_str(), true)) << name;
        // A null from fopen proves that no file exists, so the format has to be refused before the
        // file is opened for writing.
        EXPECT_EQ(fopen(path.c_str(), "rb"), nullptr) << name;
    }
    Image dxt;
    makeImage(dxt, 4, 4, Dxt1, Bytes(8));
    // Dxt1 is fine for DDS but not for these types. The last two names test the choice of writer
    // by extension: one has no writer in the table above, the other has no extension at all.
    for (const char *name : {"a.png", "a.tga", "a.bmp", "a.pcx", "a.jpg", "noextension"}) {
        std::string path = dir + "/" + name;
        EXPECT_FALSE(dxt.saveImage(path.c_str(), true)) << name;
        EXPECT_EQ(fopen(path.c_str(), "rb"), nullptr) << name;
    }
    // An existing file is not truncated by a refused write.
    std::string existing = dir + "/keep.tga";
    ASSERT_TRUE(writeBytes(existing, Bytes{1, 2, 3}));
    EXPECT_FALSE(dxt.saveImage(existing.c_str(), true));
    Bytes kept;
    ASSERT_TRUE(readBytes(existing, kept));
    EXPECT_EQ(kept, (Bytes{1, 2, 3}));
    EXPECT_FALSE(image.saveImage((dir + "/missing/a.png").c_str(), true));
    removeTree(dir);
}

TEST(ImageCodec, FileWrappersRoundTrip) {
    std::string dir = makeTempDir();
    Bytes data = noise(5 * 4 * 4);
    Image image;
    makeImage(image, 5, 4, Rgba8, data);
    // The extension picks the format whatever its case. PCX is left out because it drops the
    // alpha, so these bytes would not come back.
    for (const char *name : {"a.DDS", "a.png", "a.Tga", "a.bmp"}) {
        std::string path = dir + "/" + name;
        ASSERT_TRUE(image.saveImage(path.c_str(), true)) << name;
        Image back;
        ASSERT_TRUE(back.loadImage(path.c_str(), true, NoMipMaps)) << name;
        EXPECT_EQ(levelBytes(back), data) << name;
    }
    Image back;
    EXPECT_FALSE(back.loadImage((dir + "/absent.png").c_str(), true, NoMipMaps));
    // A path without an extension gives loadImage no file type to choose, so it fails.
    EXPECT_FALSE(back.loadImage((dir + "/a").c_str(), true, NoMipMaps));
    EXPECT_FALSE(back.loadTGA((dir + "/absent.tga").c_str(), true, false));
    ASSERT_TRUE(back.loadTGA((dir + "/a.Tga").c_str(), true, false));
    EXPECT_EQ(back.levelCount, 0) << "readers leave the level count to loadImage";
    removeTree(dir);
}

TEST(ImageCodec, DdsHeaderAsWritten) {
    Image image;
    Image sizer;
    // Room for three levels of four bytes per pixel: 4 × 2 takes 32 bytes, 2 × 1 takes 8 and 1 × 1
    // takes 4.
    makeImage(image, 4, 2, Rgba8, Bytes(32 + 8 + 4));
    image.setPixels(image.pixels, 4, 2, Rgba8, true, true);
    Bytes file;
    ASSERT_TRUE(image.saveDDSToMemory(file, true));
    ASSERT_EQ(file.size(), 128u + 44u);
    Bytes expected(128, 0);
    memcpy(expected.data(), "DDS ", 4);
    put32(expected, 4, 124);
    // A chain shows in three fields: these flags, the level count at 28 and the caps at 108. The
    // single-level files below have 0x1007, 0 and 0x1000 there.
    put32(expected, 8, 0x21007);
    // DDS puts the height before the width, so the 2 comes first.
    put32(expected, 12, 2);
    put32(expected, 16, 4);
    put32(expected, 28, 3);
    put32(expected, 76, 32);
    put32(expected, 80, 0x41);
    put32(expected, 88, 32);
    // The masks put blue in the lowest byte, which is the first one in the file. The Rgb8 row
    // below expects the same masks with rgbOrder false, so the flag affects the pixel bytes and
    // not the header.
    put32(expected, 92, 0xFF0000);
    put32(expected, 96, 0xFF00);
    put32(expected, 100, 0xFF);
    put32(expected, 104, 0xFF000000);
    put32(expected, 108, 0x401008);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 128), expected);

    struct Row {
        ImageFormat format;
        uint32_t flags, code, bits, r, g, b, a;
    };
    // The code is the four letters read as a little-endian number: 0x31545844 is the bytes 44 58
    // 54 31, "DXT1". Block formats have a code and no bit count, the others a bit count and no
    // code.
    const Row rows[] = {
        {Intensity8, 0x20000, 0, 8, 0xFF, 0, 0, 0},
        {IntensityAlpha8, 0x20001, 0, 16, 0xFF, 0, 0, 0xFF00},
        {Rgb8, 0x40, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
        {Rgb565, 0x40, 0, 16, 0xF800, 0x07E0, 0x001F, 0},
        {Dxt1, 0x4, 0x31545844, 0, 0, 0, 0, 0},
        {Dxt3, 0x4, 0x33545844, 0, 0, 0, 0, 0},
        {Dxt5, 0x4, 0x35545844, 0, 0, 0, 0, 0},
        {Ati2, 0x4, 0x32495441, 0, 0, 0, 0, 0},
    };
    for (const Row &r : rows) {
        Image one;
        sizer.width = 4;
        sizer.height = 4;
        sizer.format = r.format;
        makeImage(one, 4, 4, r.format, Bytes(size_t(sizer.getDataSize(0, 1, None))));
        ASSERT_TRUE(one.saveDDSToMemory(file, false));
        EXPECT_EQ(get32(file, 8), 0x1007u);
        // A single level is written as a count of 0, not 1, and the reader has to take 0 as one
        // level.
        EXPECT_EQ(get32(file, 28), 0u);
        EXPECT_EQ(get32(file, 80), r.flags) << getFormatName(r.format);
        EXPECT_EQ(get32(file, 84), r.code) << getFormatName(r.format);
        EXPECT_EQ(get32(file, 88), r.bits) << getFormatName(r.format);
        EXPECT_EQ(get32(file, 92), r.r) << getFormatName(r.format);
        EXPECT_EQ(get32(file, 96), r.g) << getFormatName(r.format);
        EXPECT_EQ(get32(file, 100), r.b) << getFormatName(r.format);
        EXPECT_EQ(get32(file, 104), r.a) << getFormatName(r.format);
        EXPECT_EQ(get32(file, 108), 0x1000u);
        // The header is followed by exactly one level, with no padding.
        EXPECT_EQ(file.size(), 128u + size_t(sizer.getDataSize(0, 1, None)));
    }
}

TEST(ImageCodec, DdsWriterSwapsOnlyTheFile) {
    Bytes data = {1, 2, 3, 4, 5, 6, 7, 8};
    Image image;
    makeImage(image, 2, 1, Rgba8, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    image.setPixels(image.pixels, 2, 1, Rgba8, true, true);
    Bytes file;
    ASSERT_TRUE(image.saveDDSToMemory(file, true));
    // The swap exchanges the first and third byte of each pixel and leaves the alpha in place. It
    // reaches the 1 × 1 level too: 9, 10, 11, 12 becomes 11, 10, 9, 12.
    EXPECT_EQ(Bytes(file.begin() + 128, file.end()),
              (Bytes{3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12}));
    EXPECT_EQ(Bytes(image.pixels, image.pixels + 12),
              (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    ASSERT_TRUE(image.saveDDSToMemory(file, false));
    EXPECT_EQ(Bytes(file.begin() + 128, file.end()),
              (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(ImageCodec, TgaHeaderAsWritten) {
    Image grey;
    makeImage(grey, 3, 2, Intensity8, Bytes{1, 2, 3, 4, 5, 6});
    Bytes file;
    ASSERT_TRUE(grey.saveTGAToMemory(file, true));
    // Grey is written as a colour-mapped image with 8-bit indices: 256 map entries (bytes 0, 1) of
    // 24 bits, then width 3 and height 2, low byte first.
    Bytes header = {0, 1, 1, 0, 0, 0, 1, 24, 0, 0, 0, 0, 3, 0, 2, 0, 8, 0};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 18), header);
    ASSERT_EQ(file.size(), 18u + 768u + 6u);
    // Entry k of the map is the grey k, so the pixel values serve as indices unchanged. This is
    // also why a grey TGA reads back as Rgb8.
    for (int k = 0; k < 256; k++) {
        EXPECT_EQ(file[size_t(18 + 3 * k)], k);
        EXPECT_EQ(file[size_t(20 + 3 * k)], k);
    }
    // Rows are stored bottom first, so 4, 5, 6 comes before 1, 2, 3.
    EXPECT_EQ(Bytes(file.end() - 6, file.end()), (Bytes{4, 5, 6, 1, 2, 3}));

    Image colour;
    makeImage(colour, 1, 2, Rgba8, Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(colour.saveTGAToMemory(file, true));
    EXPECT_EQ(file, (Bytes{0, 0, 2, 0,  0, 0, 0, 0, 0, 0, 0, 0, 1,
                           0, 2, 0, 32, 0, 7, 6, 5, 8, 3, 2, 1, 4}));
    // Without the swap the bytes keep their order, but the rows are still turned over.
    ASSERT_TRUE(colour.saveTGAToMemory(file, false));
    EXPECT_EQ(Bytes(file.begin() + 18, file.end()), (Bytes{5, 6, 7, 8, 1, 2, 3, 4}));
}

TEST(ImageCodec, BmpHeaderAndPadding) {
    Image colour;
    makeImage(colour, 3, 2, Rgb8,
              Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    Bytes file;
    ASSERT_TRUE(colour.saveBMPToMemory(file, true));
    // 54 bytes of headers and two rows of 12: three pixels take 9 bytes, and BMP pads each row to
    // a multiple of 4.
    ASSERT_EQ(file.size(), 54u + 24u);
    Bytes header(54, 0);
    header[0] = 'B';
    header[1] = 'M';
    put32(header, 2, 78);
    put32(header, 10, 54);
    put32(header, 14, 40);
    put32(header, 18, 3);
    put32(header, 22, 2);
    put16(header, 26, 1);
    put16(header, 28, 24);
    put32(header, 34, 24);
    put32(header, 38, 2835);
    put32(header, 42, 2835);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 54), header);
    // Bottom row first, blue first, 9 bytes and 3 of padding per row.
    EXPECT_EQ(
        Bytes(file.begin() + 54, file.end()),
        (Bytes{13, 12, 11, 16, 15, 14, 19, 18, 17, 0, 0, 0, 3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0}));

    Image grey;
    makeImage(grey, 3, 1, Intensity8, Bytes{9, 8, 7});
    ASSERT_TRUE(grey.saveBMPToMemory(file, true));
    // An 8-bit BMP has a table of 256 four-byte entries, 1024 bytes, between the headers and the
    // pixels. The pixels thus start at 54 + 1024 = 1078, and the single row of 3 + 1 bytes ends
    // the file at 1082.
    ASSERT_EQ(file.size(), 54u + 1024u + 4u);
    EXPECT_EQ(get32(file, 2), 1082u);
    EXPECT_EQ(get32(file, 10), 1078u);
    EXPECT_EQ(get16(file, 28), 8u);
    EXPECT_EQ(get32(file, 34), 4u);
    // Entry 200 is the grey 0xC8 in all four bytes, the fourth included.
    EXPECT_EQ(get32(file, 54 + 4 * 200), 0xC8C8C8C8u);
    EXPECT_EQ(Bytes(file.end() - 4, file.end()), (Bytes{9, 8, 7, 0}));
}

TEST(ImageCodec, PcxHeaderAndRuns) {
    Image grey;
    Bytes line(200, 7);
    makeImage(grey, 200, 1, Intensity8, line);
    Bytes file;
    ASSERT_TRUE(grey.savePCXToMemory(file, true));
    Bytes header(128, 0);
    header[0] = 10;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    // PCX stores the last column and row, not the size, so a width of 200 gives 199 and a height
    // of 1 gives 0.
    put16(header, 8, 199);
    put16(header, 10, 0);
    put16(header, 12, 72);
    put16(header, 14, 72);
    for (int k = 0; k < 16; k++)
        header[size_t(16 + 3 * k)] = header[size_t(17 + 3 * k)] = header[size_t(18 + 3 * k)] =
            uint8_t(15 - k);
    header[65] = 1;
    put16(header, 66, 200);
    put16(header, 68, 1);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 128), header);
    // A run byte is 0xC0 plus a count of at most 63. The 200 sevens split into three runs of 63,
    // which is 189, and one of 11, written as 0xCB.
    EXPECT_EQ(Bytes(file.begin() + 128, file.begin() + 136),
              (Bytes{0xFF, 7, 0xFF, 7, 0xFF, 7, 0xCB, 7}));
    // After the runs come the marker byte 12 and 256 palette entries of three bytes. Entry 99
    // starts at 137 + 3 × 99.
    ASSERT_EQ(file.size(), 128u + 8u + 1u + 768u);
    EXPECT_EQ(file[136], 12);
    EXPECT_EQ(file[137 + 3 * 99], 99);

    struct RunCase {
        Bytes line;
        Bytes encoded;
    };
    Bytes sixtyFour(64, 5);
    // A literal of 0xC0 or more would read as a run byte, so 200 is written as a run of one, while
    // 191 can stand alone. Of 64 fives, 63 fill one run and the last becomes a run of one. The
    // three-pixel line gets no pad byte.
    const RunCase runs[] = {
        {{200}, {0xC1, 200}},      {{191, 192}, {191, 0xC1, 192}}, {sixtyFour, {0xFF, 5, 0xC1, 5}},
        {{1, 1, 2}, {0xC2, 1, 2}}, {{0xC0, 0xC0}, {0xC2, 0xC0}},
    };
    for (const RunCase &r : runs) {
        Image image;
        makeImage(image, int(r.line.size()), 1, Intensity8, r.line);
        ASSERT_TRUE(image.savePCXToMemory(file, true));
        // Leaves out the header and the 769 bytes of marker and palette, so just the encoded line
        // is compared.
        EXPECT_EQ(Bytes(file.begin() + 128, file.end() - 769), r.encoded);
    }

    // Colour: three plane lines per row, no run crossing them.
    Image colour;
    // Each plane line is 1, 1 and becomes 0xC2, 1. One run over all three would be 0xC6, 1, which
    // the format's line-by-line decoding would not expect. The alpha 9 is dropped, and a
    // three-plane file ends without a palette.
    makeImage(colour, 2, 1, Rgba8, Bytes{1, 1, 1, 9, 1, 1, 1, 9});
    ASSERT_TRUE(colour.savePCXToMemory(file, true));
    EXPECT_EQ(file[65], 3);
    EXPECT_EQ(Bytes(file.begin() + 128, file.end()), (Bytes{0xC2, 1, 0xC2, 1, 0xC2, 1}));
}

// Builds a PCX around run data that is already encoded, so the tests can feed runs the writer
// would not make. Bytes per line are set to w; a test that wants padded lines patches offset 66
// afterwards.
Bytes pcxFile(int w, int h, int planes, const Bytes &data, bool palette) {
    Bytes file(128, 0);
    file[0] = 10;
    file[1] = 5;
    file[2] = 1;
    file[3] = 8;
    put16(file, 8, uint32_t(w - 1));
    put16(file, 10, uint32_t(h - 1));
    file[65] = uint8_t(planes);
    put16(file, 66, uint32_t(w));
    file.insert(file.end(), data.begin(), data.end());
    if (palette) {
        file.push_back(12);
        // Entry k is k, k + 1, k + 2 (modulo 256), so every channel differs and a wrong index or a
        // swapped order shows up in the result.
        for (int k = 0; k < 256; k++) {
            file.push_back(uint8_t(k));
            file.push_back(uint8_t(k + 1));
            file.push_back(uint8_t(k + 2));
        }
    }
    return file;
}

TEST(ImageCodec, PcxReaderRuns) {
    struct Case {
        Bytes data;
        int indices[4]; // expected palette indices of a 4 × 1 image; -1: left zero
    };
    const Case cases[] = {
        {{0xC1, 5, 1, 2, 3}, {5, 1, 2, 3}},
        {{0xC0, 9, 0xC4, 6}, {6, 6, 6, 6}}, // a run of 0 writes nothing
        {{0xC9, 6}, {6, 6, 6, 6}},          // a run past the end is cut
        {{4, 0xC1}, {4, -1, -1, -1}},       // data ends early: zeros
    };
    for (const Case &c : cases) {
        Bytes file = pcxFile(4, 1, 1, c.data, true);
        Image image;
        ASSERT_TRUE(image.loadPCXFromMemory(file.data(), file.size(), true, false));
        ASSERT_EQ(image.format, Rgb8);
        Bytes expected;
        for (int index : c.indices) {
            // A pixel the data never reached is expected as 0, 0, 0. That is not palette entry 0,
            // which would be 0, 1, 2, so the missing pixels must not go through the palette.
            Bytes rgb = index < 0 ? Bytes{0, 0, 0}
                                  : Bytes{uint8_t(index), uint8_t(index + 1), uint8_t(index + 2)};
            expected.insert(expected.end(), rgb.begin(), rgb.end());
        }
        EXPECT_EQ(levelBytes(image), expected);
        ASSERT_TRUE(image.loadPCXFromMemory(file.data(), file.size(), false, false));
        // Palette entry k ends in k + 2, its blue, which comes first when red first is not asked
        // for. The first index is set in every case, so -1 does not occur here.
        EXPECT_EQ(image.pixels[0], uint8_t(c.indices[0] + 2)) << "blue first";
    }

    // 24 bits: a run past its plane line is cut, the next plane starts fresh.
    Bytes file = pcxFile(2, 1, 3, {0xC5, 10, 0xC2, 20, 30, 40}, false);
    Image image;
    ASSERT_TRUE(image.loadPCXFromMemory(file.data(), file.size(), true, false));
    // The run of five 10s is cut to the two red bytes, the run of two 20s fills green, and 30, 40
    // are the literals of blue.
    EXPECT_EQ(levelBytes(image), (Bytes{10, 20, 30, 10, 20, 40}));
    ASSERT_TRUE(image.loadPCXFromMemory(file.data(), file.size(), false, false));
    EXPECT_EQ(levelBytes(image), (Bytes{30, 20, 10, 40, 20, 10}));

    // Plane lines padded to an even length: the pad byte is skipped.
    file = pcxFile(3, 2, 1, {1, 2, 3, 99, 4, 5, 6, 99}, true);
    // Four bytes per line for three pixels. Ignoring the field would take the first 99 for a pixel
    // and shift the second row, whose first and last reds are checked at bytes 9 and 15.
    put16(file, 66, 4);
    ASSERT_TRUE(image.loadPCXFromMemory(file.data(), file.size(), true, false));
    EXPECT_EQ(image.pixels[9], 4);
    EXPECT_EQ(image.pixels[15], 6);
}

TEST(ImageCodec, TgaReaderCases) {
    // 16-bit pixels: 5-5-5 with the alpha bit.
    Bytes file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 16, 0};
    file.push_back(0x00);
    file.push_back(0xFC); // 0x8000 | 31 << 10
    file.push_back(0x1F);
    file.push_back(0x00); // blue 31, no alpha bit
    Image image;
    ASSERT_TRUE(image.loadTGAFromMemory(file.data(), file.size(), true, false));
    EXPECT_EQ(image.format, Rgba8);
    // Five bits are widened by a shift, so 31 gives 31 × 8 = 248 and not 255. The alpha bit
    // becomes 255 or 0.
    EXPECT_EQ(levelBytes(image), (Bytes{248, 0, 0, 255, 0, 0, 248, 0}));
    ASSERT_TRUE(image.loadTGAFromMemory(file.data(), file.size(), false, false));
    EXPECT_EQ(levelBytes(image), (Bytes{0, 0, 248, 255, 248, 0, 0, 0}));

    // 8 bits without a map: grey. With an ID field, a 4-entry 16-bit map
    // starting at index 2, and top-left origin.
    file = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 8, 0, 10, 20};
    // The descriptor byte is 0, so the bottom row comes first: the file's 10, 20 reads as 20, 10
    // from the top.
    ASSERT_TRUE(image.loadTGAFromMemory(file.data(), file.size(), true, false));
    EXPECT_EQ(image.format, Intensity8);
    EXPECT_EQ(levelBytes(image), (Bytes{20, 10}));
    file = {3, 1, 1, 2, 0, 4, 0, 16, 0, 0, 0, 0, 2, 0, 2, 0, 8, 0x20, 'a', 'b', 'c'};
    // The map entries are red, green, blue and white in 5-5-5, each stored low byte first.
    for (uint32_t v : {0x7C00u, 0x03E0u, 0x001Fu, 0x7FFFu}) {
        file.push_back(uint8_t(v));
        file.push_back(uint8_t(v >> 8));
    }
    // Index 3 is map entry 1 (green), 9 lies beyond the map (black).
    for (uint8_t index : {3, 9, 2, 5})
        file.push_back(index);
    ASSERT_TRUE(image.loadTGAFromMemory(file.data(), file.size(), true, false));
    EXPECT_EQ(image.format, Rgb8);
    // The map starts at index 2, so index 2 is entry 0 (red) and 5 is entry 3 (white). The rows
    // are not turned over this time because the descriptor 0x20 sets a top-left origin. The 16-bit
    // map gives no alpha channel.
    EXPECT_EQ(levelBytes(image), (Bytes{0, 248, 0, 0, 0, 0, 248, 0, 0, 248, 248, 248}));

    // Run-length packets across rows, bottom row first, 24 bits.
    file = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0, 0x82, 1, 2, 3, 0x00, 4, 5, 6};
    // 0x82 repeats the next pixel three times, and 0x00 announces one literal pixel. The run fills
    // the bottom row and goes on into the top one, so a decoder that restarts at each row would go
    // wrong.
    ASSERT_TRUE(image.loadTGAFromMemory(file.data(), file.size(), true, false));
    EXPECT_EQ(levelBytes(image), (Bytes{3, 2, 1, 6, 5, 4, 3, 2, 1, 3, 2, 1}));
    // Truncated run-length data leaves zeros.
    file.resize(file.size() - 4);
    // Cutting four bytes removes the whole literal packet, so just the top right pixel is missing.
    // The load still succeeds and that pixel is black.
    ASSERT_TRUE(image.loadTGAFromMemory(file.data(), file.size(), true, false));
    EXPECT_EQ(levelBytes(image), (Bytes{3, 2, 1, 0, 0, 0, 3, 2, 1, 3, 2, 1}));
}

// Builds a BMP with an info header of any size from 40 bytes up. The rows must come already padded
// and in file order. A negative h passes through the cast with its sign bits intact, which is how
// BMP marks a top-down image.
Bytes bmpFile(int w, int h, int bits, uint32_t infoSize, const Bytes &table, const Bytes &rows) {
    Bytes file(14 + infoSize, 0);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 10, uint32_t(14 + infoSize + table.size()));
    put32(file, 14, infoSize);
    put32(file, 18, uint32_t(w));
    put32(file, 22, uint32_t(h));
    put16(file, 26, 1);
    put16(file, 28, uint32_t(bits));
    // The number of table entries, at four bytes each; the reader has to take it from here to know
    // that a short table is short.
    put32(file, 46, uint32_t(table.size() / 4));
    file.insert(file.end(), table.begin(), table.end());
    file.insert(file.end(), rows.begin(), rows.end());
    return file;
}

TEST(ImageCodec, BmpReaderCases) {
    // 3 pixels of 24 bits: 9 bytes and 3 of padding per row, bottom row first.
    Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
    Bytes file = bmpFile(3, 2, 24, 40, {}, rows);
    Image image;
    ASSERT_TRUE(image.loadBMPFromMemory(file.data(), file.size(), true, false));
    EXPECT_EQ(levelBytes(image),
              (Bytes{13, 12, 11, 16, 15, 14, 19, 18, 17, 3, 2, 1, 6, 5, 4, 9, 8, 7}));
    // Negative height: top row first.
    file = bmpFile(3, -2, 24, 40, {}, rows);
    // With red first not asked for, the bytes stay as stored and just the three padding bytes of
    // each row are dropped.
    ASSERT_TRUE(image.loadBMPFromMemory(file.data(), file.size(), false, false));
    EXPECT_EQ(levelBytes(image),
              (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19}));

    // V5 header (124 bytes), 32 bits, gap before the data offset.
    Bytes rgba = {1, 2, 3, 4};
    file = bmpFile(1, 1, 32, 124, {}, {});
    // Moves the pixel offset from 138 (14 + 124) to 144. A reader that went by the header size and
    // not by this field would take the 0xEE filler for the pixel.
    put32(file, 10, uint32_t(file.size() + 6));
    file.insert(file.end(), 6, 0xEE);
    file.insert(file.end(), rgba.begin(), rgba.end());
    ASSERT_TRUE(image.loadBMPFromMemory(file.data(), file.size(), true, false));
    EXPECT_EQ(image.format, Rgba8);
    EXPECT_EQ(levelBytes(image), (Bytes{3, 2, 1, 4}));

    // 8 bits with a two-entry table after a V4 header; index 7 is past it.
    Bytes table = {10, 20, 30, 0, 40, 50, 60, 0};
    file = bmpFile(3, 1, 8, 108, table, {1, 0, 7, 0});
    ASSERT_TRUE(image.loadBMPFromMemory(file.data(), file.size(), true, false));
    EXPECT_EQ(image.format, Rgb8);
    // Table entries are stored blue first, so index 1, stored as 40, 50, 60, becomes 60, 50, 40.
    // Index 7 has no entry and gives black, not a read past the table.
    EXPECT_EQ(levelBytes(image), (Bytes{60, 50, 40, 30, 20, 10, 0, 0, 0}));
    ASSERT_TRUE(image.loadBMPFromMemory(file.data(), file.size(), false, false));
    EXPECT_EQ(levelBytes(image), (Bytes{40, 50, 60, 10, 20, 30, 0, 0, 0}));

    // Compressed 8-bit and unsupported depths fail.
    put32(file, 30, 1);
    EXPECT_FALSE(image.loadBMPFromMemory(file.data(), file.size(), true, false));
    file = bmpFile(1, 1, 16, 40, {}, {0, 0, 0, 0});
    EXPECT_FALSE(image.loadBMPFromMemory(file.data(), file.size(), true, false));
}

// Builds a DDS with the fields the reader tests vary. The pixel format flags and the colour masks
// stay zero, so the reader has to choose the format from the code, the bit count and the alpha
// mask.
Bytes ddsFile(int w, int h, uint32_t mipCount, const char *code, uint32_t bits, uint32_t alphaMask,
              const Bytes &data) {
    Bytes file(128, 0);
    memcpy(file.data(), "DDS ", 4);
    put32(file, 4, 124);
    put32(file, 12, uint32_t(h));
    put32(file, 16, uint32_t(w));
    put32(file, 28, mipCount);
    // Copies exactly four letters, so code must be that long. A null leaves the field zero, which
    // marks an uncompressed image.
    if (code)
        memcpy(file.data() + 84, code, 4);
    put32(file, 88, bits);
    put32(file, 104, alphaMask);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

TEST(ImageCodec, DdsReaderCases) {
    Image image;
    // The bit count of 32 is deliberately at odds with the code: a known code decides the format
    // by itself.
    Bytes file = ddsFile(4, 4, 0, "DXT1", 32, 0, Bytes(8, 1));
    ASSERT_TRUE(image.loadDDSFromMemory(file.data(), file.size(), true, false));
    EXPECT_EQ(image.format, Dxt1);
    EXPECT_EQ(image.levelCount, 1);

    file = ddsFile(2, 1, 0, nullptr, 16, 0, {1, 2, 3, 4});
    ASSERT_TRUE(image.loadDDSFromMemory(file.data(), file.size(), true, false));
    EXPECT_EQ(image.format, Intensity16);
    // The same 16 bits as above; the alpha mask alone tells grey with alpha from 16-bit grey.
    file = ddsFile(2, 1, 0, nullptr, 16, 0xFF00, {1, 2, 3, 4});
    ASSERT_TRUE(image.loadDDSFromMemory(file.data(), file.size(), true, false));
    EXPECT_EQ(image.format, IntensityAlpha8);
    // Without masks, 32 bits are taken as blue first. Asking for red first swaps bytes 0 and 2,
    // and the fourth byte stays.
    file = ddsFile(1, 1, 0, nullptr, 32, 0, {1, 2, 3, 4});
    ASSERT_TRUE(image.loadDDSFromMemory(file.data(), file.size(), true, false));
    EXPECT_EQ(levelBytes(image), (Bytes{3, 2, 1, 4}));
    ASSERT_TRUE(image.loadDDSFromMemory(file.data(), file.size(), false, false));
    EXPECT_EQ(levelBytes(image), (Bytes{1, 2, 3, 4}));
    file = ddsFile(1, 1, 0, nullptr, 12, 0, {1, 2});
    EXPECT_FALSE(image.loadDDSFromMemory(file.data(), file.size(), true, false));

    // A chain that stops early keeps the levels it holds: 8 × 8 with 2 levels.
    Bytes levels = noise(64 + 16);
    // A full 8 × 8 chain has four levels, 64 + 16 + 4 + 1 bytes. This file holds the first two and
    // says so in its count.
    file = ddsFile(8, 8, 2, nullptr, 8, 0, levels);
    ASSERT_TRUE(image.loadDDSFromMemory(file.data(), file.size(), true, true));
    EXPECT_EQ(image.levelCount, 2);
    EXPECT_EQ(levelBytes(image, 1), Bytes(levels.begin() + 64, levels.end()));
    // Without mipmaps requested, just the top level is taken, though the file has more.
    ASSERT_TRUE(image.loadDDSFromMemory(file.data(), file.size(), true, false));
    EXPECT_EQ(image.levelCount, 1);
}

TEST(ImageCodec, LoadImageMipMapModes) {
    Image source;
    makeImage(source, 640, 480, Rgb8, noise(640 * 480 * 3));
    Bytes png;
    ASSERT_TRUE(source.savePNGToMemory(png, true));
    Image image;
    ASSERT_TRUE(image.loadImageFromMemory(png.data(), png.size(), IMAGE_FILE_PNG, true, NoMipMaps));
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 480);
    EXPECT_EQ(image.levelCount, 1);
    ASSERT_TRUE(
        image.loadImageFromMemory(png.data(), png.size(), IMAGE_FILE_PNG, true, BuildMipMaps));
    // Each side goes to a near power of two by itself: 640 down to 512, 480 up to 512. Halving 512
    // nine times reaches 1, which makes ten levels.
    EXPECT_EQ(image.width, 512);
    EXPECT_EQ(image.height, 512);
    EXPECT_EQ(image.levelCount, 10);

    // Power-of-two sides: ReserveMipMaps leaves room, BuildMipMaps fills it.
    Image square;
    Bytes data(4 * 2 * 4);
    for (size_t i = 0; i < data.size(); i++)
        data[i] = uint8_t(i * 8);
    makeImage(square, 4, 2, Rgba8, data);
    Bytes tga;
    ASSERT_TRUE(square.saveTGAToMemory(tga, true));
    ASSERT_TRUE(
        image.loadImageFromMemory(tga.data(), tga.size(), IMAGE_FILE_TGA, true, ReserveMipMaps));
    // The count takes in the reserved levels, 4 × 2, 2 × 1 and 1 × 1, though nothing has filled
    // the lower two. That is why just the top level is compared.
    EXPECT_EQ(image.levelCount, 3);
    EXPECT_EQ(levelBytes(image), data);
    ASSERT_TRUE(
        image.loadImageFromMemory(tga.data(), tga.size(), IMAGE_FILE_TGA, true, BuildMipMaps));
    Image expected;
    makeImage(expected, 4, 2, Rgba8, data);
    ASSERT_TRUE(expected.createMipMaps());
    EXPECT_EQ(Bytes(image.pixels, image.pixels + image.getDataSize(0, ALL_LEVELS)),
              Bytes(expected.pixels, expected.pixels + expected.getDataSize(0, ALL_LEVELS)));

    // A mipmapped uncompressed DDS gets its levels rebuilt, a Dxt5 one keeps them.
    Bytes ddsLevels(4 * 2 * 4 + 2 * 1 * 4 + 4, 0xAB);
    // The top level is real data and the lower two stay 0xAB, so levels kept from the file would
    // differ from the built ones.
    memcpy(ddsLevels.data(), data.data(), data.size());
    Bytes dds = ddsFile(4, 2, 3, nullptr, 32, 0, ddsLevels);
    // Red first is not asked for, so the reader leaves the bytes as stored and they can be
    // compared with the levels createMipMaps made from the same data.
    ASSERT_TRUE(
        image.loadImageFromMemory(dds.data(), dds.size(), IMAGE_FILE_DDS, false, BuildMipMaps));
    EXPECT_EQ(image.levelCount, 3);
    EXPECT_EQ(levelBytes(image, 1), levelBytes(expected, 1));
    ASSERT_TRUE(
        image.loadImageFromMemory(dds.data(), dds.size(), IMAGE_FILE_DDS, false, NoMipMaps));
    EXPECT_EQ(image.levelCount, 1);
    // A Dxt5 block takes 16 bytes, and each of the three levels fits in one block, hence 48.
    Bytes dxtLevels = noise(16 * 3);
    dds = ddsFile(4, 2, 3, "DXT5", 0, 0, dxtLevels);
    ASSERT_TRUE(
        image.loadImageFromMemory(dds.data(), dds.size(), IMAGE_FILE_DDS, true, BuildMipMaps));
    EXPECT_EQ(image.levelCount, 3);
    EXPECT_EQ(Bytes(image.pixels, image.pixels + 48), dxtLevels);

    EXPECT_FALSE(
        image.loadImageFromMemory(tga.data(), tga.size(), IMAGE_FILE_UNKNOWN, true, NoMipMaps));
    // The image held the Dxt5 chain until now, so an unknown type must also release the old
    // pixels.
    EXPECT_EQ(image.pixels, nullptr);
}

// Encodes a PNG with libpng directly, for the variants the writer never makes.
Bytes encodePng(int w, int h, int depth, int colourType, bool interlaced,
                const std::vector<Bytes> &rows, const Bytes &palette = {},
                const Bytes &paletteAlpha = {}) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here. The structures are then freed and the result
    // is empty, which the test over the variants checks for.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Bytes();
    }
    png_set_benign_errors(png, 1);
    // Turns off the check for pixels beyond the palette, so the "palette 8-bit beyond" case can be
    // written with index 9 and two entries.
    png_set_check_for_invalid_index(png, 0);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            Bytes *o = static_cast<Bytes *>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(palette.data()),
                     int(palette.size() / 3));
    // May hold fewer alphas than the palette has entries; the rest are opaque.
    if (!paletteAlpha.empty())
        png_set_tRNS(png, info, paletteAlpha.data(), int(paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    // An interlaced image is written in seven passes, and libpng wants every full row in each of
    // them, picking out the pixels it needs. Without interlacing one pass is enough.
    int passes = interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; pass++)
        for (const Bytes &row : rows)
            png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(ImageCodec, PngVariantsReadAsEightBit) {
    struct Case {
        const char *name;
        int w, depth, colourType;
        bool interlaced;
        Bytes row; // one packed row as stored
        Bytes palette;
        ImageFormat format;
        Bytes pixels; // the row as read
    };
    // Packed pixels start at the high bits: 0x1B holds 0, 1, 2, 3 in 2 bits each, and the fourth
    // is beyond the width of 3. Grey is scaled to the full range (times 85 for 2 bits, 17 for 4
    // bits), 16-bit channels keep their high byte, and palette indices are looked up unscaled:
    // 0x24 gives entries 0, 2, 1.
    const Case cases[] = {
        {"grey 1-bit", 3, 1, PNG_COLOR_TYPE_GRAY, false, {0xA0}, {}, Intensity8, {255, 0, 255}},
        {"grey 2-bit", 3, 2, PNG_COLOR_TYPE_GRAY, false, {0x1B}, {}, Intensity8, {0, 85, 170}},
        {"grey 4-bit",
         3,
         4,
         PNG_COLOR_TYPE_GRAY,
         false,
         {0x1F, 0x80},
         {},
         Intensity8,
         {17, 255, 136}},
        {"grey 16-bit",
         2,
         16,
         PNG_COLOR_TYPE_GRAY,
         false,
         {0x12, 0x34, 0xFF, 0x01},
         {},
         Intensity8,
         {0x12, 0xFF}},
        {"rgb 16-bit", 1, 16, PNG_COLOR_TYPE_RGB, false, {1, 2, 3, 4, 5, 6}, {}, Rgb8, {1, 3, 5}},
        {"rgba 16-bit",
         1,
         16,
         PNG_COLOR_TYPE_RGB_ALPHA,
         false,
         {1, 2, 3, 4, 5, 6, 7, 8},
         {},
         Rgba8,
         {1, 3, 5, 7}},
        {"palette 1-bit",
         3,
         1,
         PNG_COLOR_TYPE_PALETTE,
         false,
         {0x40},
         {1, 2, 3, 4, 5, 6},
         Rgb8,
         {1, 2, 3, 4, 5, 6, 1, 2, 3}},
        {"palette 2-bit",
         3,
         2,
         PNG_COLOR_TYPE_PALETTE,
         false,
         {0x24},
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         Rgb8,
         {1, 2, 3, 7, 8, 9, 4, 5, 6}},
        {"palette 4-bit odd",
         3,
         4,
         PNG_COLOR_TYPE_PALETTE,
         false,
         {0x10, 0x20},
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         Rgb8,
         {4, 5, 6, 1, 2, 3, 7, 8, 9}},
        {"palette 8-bit beyond",
         2,
         8,
         PNG_COLOR_TYPE_PALETTE,
         false,
         {1, 9},
         {1, 2, 3, 4, 5, 6},
         Rgb8,
         {4, 5, 6, 0, 0, 0}},
        {"rgb interlaced",
         3,
         8,
         PNG_COLOR_TYPE_RGB,
         true,
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {},
         Rgb8,
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case &c : cases) {
        const int h = 3;
        // Each row starts on a fresh byte, so with three rows a reader that ran on through the
        // unused bits of an odd width would go wrong from the second one.
        std::vector<Bytes> rows(h, c.row);
        Bytes file = encodePng(c.w, h, c.depth, c.colourType, c.interlaced, rows, c.palette);
        ASSERT_FALSE(file.empty()) << c.name;
        Image image;
        ASSERT_TRUE(image.loadPNGFromMemory(file.data(), file.size(), false, false)) << c.name;
        EXPECT_EQ(image.format, c.format) << c.name;
        EXPECT_EQ(image.width, c.w) << c.name;
        Bytes all;
        for (int y = 0; y < h; y++)
            all.insert(all.end(), c.pixels.begin(), c.pixels.end());
        EXPECT_EQ(levelBytes(image), all) << c.name;
    }

    // A palette with transparency keeps it.
    Bytes file =
        encodePng(2, 1, 8, PNG_COLOR_TYPE_PALETTE, false, {Bytes{0, 1}}, {1, 2, 3, 4, 5, 6}, {128});
    Image image;
    ASSERT_TRUE(image.loadPNGFromMemory(file.data(), file.size(), true, false));
    EXPECT_EQ(image.format, Rgba8);
    // Entry 0 has the alpha given, 128, and entry 1, which has none, reads as 255.
    EXPECT_EQ(levelBytes(image), (Bytes{1, 2, 3, 128, 4, 5, 6, 255}));

    std::vector<Bytes> greyAlpha(2, Bytes{1, 2, 3, 4});
    file = encodePng(2, 2, 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, greyAlpha);
    // Grey with alpha is refused, though the DDS reader knows such a format. The pixels of the
    // previous load must be gone afterwards.
    EXPECT_FALSE(image.loadPNGFromMemory(file.data(), file.size(), true, false));
    EXPECT_EQ(image.pixels, nullptr);

    // Red first whatever the request.
    Image rgba;
    makeImage(rgba, 1, 1, Rgba8, Bytes{1, 2, 3, 4});
    ASSERT_TRUE(rgba.savePNGToMemory(file, false));
    ASSERT_TRUE(image.loadPNGFromMemory(file.data(), file.size(), false, true));
    EXPECT_EQ(levelBytes(image), (Bytes{1, 2, 3, 4}));
}

} // namespace
