// Malformed files: every reader refuses or survives them, allocates nothing
// huge, and leaves the image empty when it fails.
#include "tests/image/test_util.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// The truncation, empty input and mutation tests loop over this list, so a reader that is not in
// it gets none of those checks.
const ImageFileType allTypes[] = {IMAGE_FILE_DDS, IMAGE_FILE_PNG, IMAGE_FILE_TGA, IMAGE_FILE_BMP,
                                  IMAGE_FILE_PCX};

// A small valid file of each kind, made by the writers.
Bytes validFile(ImageFileType type, ImageFormat format = Rgb8) {
    // The sides are odd on purpose of the row layouts: a 24-bit BMP row of 7 pixels is 21 bytes
    // padded to 24, so padding is part of what the tests cut and change. The result of the save is
    // not checked here; a failed save shows as an empty or short file.
    Image image;
    makeImage(image, 7, 5, format, noise(size_t(7 * 5 * getBytesPerPixel(format)), 3));
    Bytes file;
    image.saveImageToMemory(file, type, true);
    return file;
}

// Loads level 0 only, into an image that already holds a pixel. A caller that gets false can go
// straight to expectEmpty, which then proves that the old contents were dropped and not merely
// that nothing was stored.
bool load(Image &image, const Bytes &file, ImageFileType type) {
    // Something to clear, so that a failure must leave the image empty.
    makeImage(image, 1, 1, Rgba8, Bytes{1, 2, 3, 4});
    return image.loadImageFromMemory(file.data(), file.size(), type, true, NoMipMaps);
}

// The state every failed load must leave. Sizes, level count and format are checked as well as the
// pointer, because a null buffer beside a stale width or format would still mislead code that
// reads those fields.
void expectEmpty(const Image &image) {
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.levelCount, 0);
    EXPECT_EQ(image.format, None);
}

// Cuts each file at every length from 0 to one byte short of the whole. A cut file may still load,
// since a reader can stop early in run-length data or not need the last bytes, so both results are
// accepted. What is not accepted is a half-filled image: a failure leaves it empty, and a success
// has the full 7 × 5 the header announced.
TEST(ImageBadInput, EveryTruncationIsSafe) {
    for (ImageFileType type : allTypes) {
        for (ImageFormat format : {Intensity8, Rgb8, Rgba8}) {
            Bytes file = validFile(type, format);
            ASSERT_FALSE(file.empty());
            for (size_t n = 0; n < file.size(); n++) {
                Bytes cut(file.begin(), file.begin() + long(n));
                Image image;
                if (!load(image, cut, type)) {
                    expectEmpty(image);
                } else {
                    EXPECT_EQ(image.width, 7);
                    EXPECT_EQ(image.height, 5);
                }
            }
        }
    }
}

// A null pointer with length 0 must be refused by the length alone. It runs with BuildMipMaps, so
// that the mipmap path also has to cope with having no image.
TEST(ImageBadInput, EmptyAndNullInput) {
    for (ImageFileType type : allTypes) {
        Image image;
        makeImage(image, 1, 1, Rgba8, Bytes(4));
        EXPECT_FALSE(image.loadImageFromMemory(nullptr, 0, type, true, BuildMipMaps));
        expectEmpty(image);
    }
}

// One field of a valid file overwritten with a bad value. The value is stored low byte first, and
// only its lowest `bytes` bytes are used.
struct HeaderCase {
    const char *name;
    ImageFileType type;
    size_t offset;
    uint32_t value;
    int bytes; // 1, 2 or 4
};

TEST(ImageBadInput, HeadersAnnouncingTooMuchOrNothing) {
    // Each row breaks a single field, so that the rest of the file stays valid and the refusal
    // comes from that field. The PNG row can share the little-endian loop although PNG is
    // big-endian, because 0 has the same bytes in both orders.
    const HeaderCase cases[] = {
        {"dds width 0", IMAGE_FILE_DDS, 16, 0, 4},
        {"dds height 0", IMAGE_FILE_DDS, 12, 0, 4},
        {"dds width 32769", IMAGE_FILE_DDS, 16, 32769, 4},
        {"dds height huge", IMAGE_FILE_DDS, 12, 0xFFFFFFFF, 4},
        {"dds width 32768 in a small file", IMAGE_FILE_DDS, 16, 32768, 4},
        {"dds bit count 7", IMAGE_FILE_DDS, 88, 7, 4},
        {"dds magic", IMAGE_FILE_DDS, 0, 0x20534443, 4},
        {"png width 0", IMAGE_FILE_PNG, 16, 0, 4},
        {"tga width 0", IMAGE_FILE_TGA, 12, 0, 2},
        {"tga height 0", IMAGE_FILE_TGA, 14, 0, 2},
        {"tga width 65535", IMAGE_FILE_TGA, 12, 65535, 2},
        {"tga 20000 x 20000 raw", IMAGE_FILE_TGA, 12, 20000, 2},
        {"tga depth 15", IMAGE_FILE_TGA, 16, 15, 1},
        {"tga colour map past the end", IMAGE_FILE_TGA, 5, 60000, 2},
        {"bmp width 0", IMAGE_FILE_BMP, 18, 0, 4},
        {"bmp width negative", IMAGE_FILE_BMP, 18, 0xFFFFFFF0, 4},
        {"bmp height 0", IMAGE_FILE_BMP, 22, 0, 4},
        {"bmp height 40000", IMAGE_FILE_BMP, 22, 40000, 4},
        {"bmp height -40000", IMAGE_FILE_BMP, 22, uint32_t(-40000), 4},
        {"bmp height INT_MIN", IMAGE_FILE_BMP, 22, 0x80000000, 4},
        {"bmp width 30000", IMAGE_FILE_BMP, 18, 30000, 4},
        {"bmp signature", IMAGE_FILE_BMP, 0, 0x4D43, 2},
        {"bmp 4 bits", IMAGE_FILE_BMP, 28, 4, 2},
        {"pcx x max 40000", IMAGE_FILE_PCX, 8, 40000, 2},
        {"pcx x min above x max", IMAGE_FILE_PCX, 4, 100, 2},
        {"pcx 30000 x 30000", IMAGE_FILE_PCX, 10, 29999, 2},
        {"pcx 4 planes", IMAGE_FILE_PCX, 65, 4, 1},
        {"pcx 1 bit", IMAGE_FILE_PCX, 3, 1, 1},
    };
    for (const HeaderCase &c : cases) {
        Bytes file = validFile(c.type);
        // A row holds one field, and this case needs two. PCX stores the last column and row, not
        // the size: 29999 in both maxima, with minima of 0, announces 30000 × 30000.
        if (c.name == std::string("pcx 30000 x 30000"))
            put16(file, 8, 29999);
        // The map's length means nothing without the size of its entries. With 24 bits each, 60000
        // entries claim 180000 bytes, far more than this small file has.
        if (c.name == std::string("tga colour map past the end"))
            file[7] = 24;
        // Low byte first: 32769 is 0x8001 and is written as 01 80 00 00. Negative heights arrive
        // here already converted to their unsigned 32-bit pattern, so the shift is well defined.
        for (int i = 0; i < c.bytes; i++)
            file[c.offset + size_t(i)] = uint8_t(c.value >> (8 * i));
        Image image;
        EXPECT_FALSE(load(image, file, c.type)) << c.name;
        expectEmpty(image);
    }
}

TEST(ImageBadInput, RunLengthBoundsAndShortData) {
    // A run-length TGA whose packets could at best give fewer pixels than announced.
    Bytes tga = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0};
    // One row of 129 pixels, one more than the single packet added next can give.
    put16(tga, 12, 129);
    put16(tga, 14, 1);
    tga.push_back(0xFF);
    tga.push_back(1); // 128 pixels at most from two bytes
    Image image;
    EXPECT_FALSE(load(image, tga, IMAGE_FILE_TGA));
    // The same two bytes now fit exactly. A packet byte with its top bit set repeats the next
    // pixel (0xFF & 0x7F) + 1 = 128 times, so the bound must let 128 through while it refuses 129.
    put16(tga, 12, 128);
    ASSERT_TRUE(load(image, tga, IMAGE_FILE_TGA));
    EXPECT_EQ(levelBytes(image), Bytes(128, 1));
    // A run-length packet that ends inside a pixel stops the decoding.
    tga[16] = 24;
    // Two pixels of 24 bits. The first packet, 0x80 9 9 9, is a run of one whole pixel; the second
    // has only one of its three colour bytes. The size bound passes, so it is the decoder that
    // meets the end of the data: it keeps the first pixel and leaves the second zero.
    put16(tga, 12, 2);
    // Drops the earlier packet and keeps the 18-byte header.
    tga.resize(18);
    for (uint8_t b : {0x80, 9, 9, 9, 0x80, 7})
        tga.push_back(b);
    ASSERT_TRUE(load(image, tga, IMAGE_FILE_TGA));
    EXPECT_EQ(levelBytes(image), (Bytes{9, 9, 9, 0, 0, 0}));

    // Raw data shorter than announced fails for the uncompressed kinds.
    for (ImageFileType type : {IMAGE_FILE_DDS, IMAGE_FILE_BMP, IMAGE_FILE_TGA}) {
        Bytes file = validFile(type);
        // Five bytes reach past the padding: the last BMP row ends in 3 padding bytes, so this cut
        // also removes 2 bytes of pixels.
        file.resize(file.size() - 5);
        EXPECT_FALSE(load(image, file, type)) << type;
        expectEmpty(image);
    }

    // A PCX that could not fill its image even with runs of 63 fails.
    Bytes pcx = validFile(IMAGE_FILE_PCX);
    // The last column 9999 makes the image 10000 wide. Its 5 rows of 3 planes need 150000 bytes,
    // while 100 bytes of data hold at most 50 runs of 63, which is 3150.
    put16(pcx, 8, 9999);
    put16(pcx, 66, 10000);
    pcx.resize(128 + 100);
    EXPECT_FALSE(load(image, pcx, IMAGE_FILE_PCX));
    // One that could, but stops early, leaves zeros.
    pcx = validFile(IMAGE_FILE_PCX);
    // Three data bytes, all 0xFF: a run marker with count 63, its value, and a second marker with
    // no value behind it. The next lines shrink the image to 21 × 1, whose 3 planes need 63 bytes,
    // so a run of 63 is enough for the file not to be refused as too short.
    pcx.resize(128 + 3);
    std::fill(pcx.begin() + 128, pcx.end(), 0xFF);
    put16(pcx, 8, 20);
    put16(pcx, 66, 21);
    put16(pcx, 10, 0);
    ASSERT_TRUE(load(image, pcx, IMAGE_FILE_PCX));
    Bytes got = levelBytes(image);
    // The first byte proves that the run was decoded, the last that the part without data was
    // zeroed instead of showing whatever the buffer held before.
    EXPECT_EQ(got[0], 0xFF);
    EXPECT_EQ(got.back(), 0);
}

// 2^15 × 2^15 × 2^2 is 2^32, which becomes 0 in 32 bits. A size worked out that way would seem to
// fit in the 64 bytes of data after the header, so the reader has to compute in a wider type or
// bound the sides first.
TEST(ImageBadInput, SizesBeyondThirtyTwoBitsFail) {
    // 32768 × 32768 at 4 bytes is 4 GiB: refused before any allocation.
    Bytes dds(128 + 64, 0);
    memcpy(dds.data(), "DDS ", 4);
    put32(dds, 12, 32768);
    put32(dds, 16, 32768);
    put32(dds, 88, 32);
    Image image;
    EXPECT_FALSE(load(image, dds, IMAGE_FILE_DDS));
    expectEmpty(image);
}

// What a reader makes of a file: a refusal, or an image whose level 0 has
// this FNV-1a hash.
struct Golden {
    bool read;
    int width, height;
    ImageFormat format;
    uint32_t hash;
};
// Also stands for the outcome of a failed load, so both sides of the comparison have the same
// form. Its zeros are not compared: the loop moves on once `read` has been checked.
const Golden REFUSED = {false, 0, 0, None, 0};

// The multiplication wraps modulo 2^32 by the rules of unsigned arithmetic, so 32-bit and 64-bit
// builds get the same hash. The order matters, exclusive or first and then multiply: swapping the
// two gives another hash and would fail each row that loads.
uint32_t fnv1a(const Bytes &bytes) {
    uint32_t h = 2166136261u;
    for (unsigned char b : bytes)
        h = (h ^ b) * 16777619u;
    return h;
}

// One header field set to `value`: little-endian of 1, 2 or 4 bytes, or
// big-endian of 4 (bytes -4), as PNG stores it.
struct Patch {
    size_t offset;
    uint32_t value;
    int bytes;
};

// A valid file, the patches applied to it in order, and the result wanted. The mode belongs to the
// row because a field such as the mipmap count can be ignored when only level 0 is wanted and
// fatal when the chain is.
struct HostileCase {
    const char *name;
    ImageFileType type;
    ImageFormat base; // of the valid file patched
    int side;         // 0: a 7 × 5 file; else side × side
    std::vector<Patch> patches;
    MipMapMode mode;
    Golden expect;
};

// Builds the file, applies the patches, and mends the PNG checksum last, since that covers the
// bytes just patched. Offsets are not checked against the file's size, so a new row has to stay
// inside the file the writer makes.
Bytes patched(const HostileCase &c) {
    Bytes file;
    if (c.side) {
        Image image;
        makeImage(image, c.side, c.side, c.base,
                  noise(size_t(c.side) * size_t(c.side) * size_t(getBytesPerPixel(c.base)), 5));
        image.saveImageToMemory(file, c.type, true);
    } else {
        file = validFile(c.type, c.base);
    }
    // A negative `bytes` gives the width with its sign turned and stores the high byte first:
    // 32769 with -4 becomes 00 00 80 01, and with 4 it becomes 01 80 00 00.
    for (const Patch &p : c.patches) {
        for (int i = 0; i < (p.bytes < 0 ? -p.bytes : p.bytes); i++)
            file[p.offset + size_t(i)] =
                uint8_t(p.value >> (p.bytes < 0 ? 8 * (-p.bytes - 1 - i) : 8 * i));
    }
    // Without this a reader that verifies checksums could refuse the file before it looked at the
    // sides. The chunk type starts at 12, after 8 bytes of signature and 4 of length; 12 + 17 = 29
    // is where the checksum is stored, high byte first.
    if (c.type == IMAGE_FILE_PNG) {
        // The header chunk's checksum, over its type and 13 bytes of data.
        uLong crc = crc32(0, file.data() + 12, 17);
        for (int i = 0; i < 4; i++)
            file[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    }
    return file;
}

// Header fields near 2^32, and offsets and lengths that would wrap a 32-bit
// size_t: the 32-bit builds must refuse or read each file exactly as the
// 64-bit ones do, so the results are written down here rather than compared
// with another build's.
TEST(ImageBadInput, HostileHeadersGoldenTable) {
    // BUILD brings in the rounding of the sides to powers of two: the 7 × 5 DDS becomes 8 × 4. It
    // also makes the file's own mipmap count matter.
    const MipMapMode NO = NoMipMaps, BUILD = BuildMipMaps;
    // The 7 × 5 files as they were written (the grey BMP reads as colour),
    // and a black one.
    const Golden rgb = {true, 7, 5, Rgb8, 0x6f8f4563u};
    const Golden bmpGrey = {true, 7, 5, Rgb8, 0xf80ddf74u};
    const Golden black = {true, 7, 5, Rgb8, 0xff9f847fu};
    // Many values are chosen by where they wrap. Header size 0xFFFFFBF2 + 14 + 1024 bytes of
    // colour table is 2^32, so the table's end would be 0 in 32 bits; 0x40000001 palette entries
    // of 4 bytes would be 4. Others sit at the file's edge. The grey BMP has its pixels at 1078
    // and ends at 1118, with rows of 8 bytes. Offset 1079 leaves 39 bytes, just enough for four
    // rows and the 7 pixels of the last, and still loads; offset 1118 leaves none.
    const HostileCase cases[] = {
        // BMP: 14 + header size is where the colour table starts.
        {"bmp header size 0xFFFFFBF2", IMAGE_FILE_BMP, Intensity8, 0, {{14, 0xFFFFFBF2, 4}}, NO, REFUSED},
        {"bmp header size 0xFFFFFD00", IMAGE_FILE_BMP, Intensity8, 0, {{14, 0xFFFFFD00, 4}}, NO, REFUSED},
        {"bmp header size 0xFFFFFF00", IMAGE_FILE_BMP, Intensity8, 0, {{14, 0xFFFFFF00, 4}}, NO, REFUSED},
        {"bmp header size 0xFFFFFFFF", IMAGE_FILE_BMP, Intensity8, 0, {{14, 0xFFFFFFFF, 4}}, NO, REFUSED},
        {"bmp header size 0x7FFFFFFF", IMAGE_FILE_BMP, Intensity8, 0, {{14, 0x7FFFFFFF, 4}}, NO, REFUSED},
        {"bmp 24-bit header size 0xFFFFFFF2", IMAGE_FILE_BMP, Rgb8, 0, {{14, 0xFFFFFFF2, 4}}, NO, REFUSED},
        {"bmp 2048 x 2048 header size 0xFFFFFBF2", IMAGE_FILE_BMP, Intensity8, 2048, {{14, 0xFFFFFBF2, 4}}, NO, REFUSED},
        {"bmp 2048 x 2048 header size 0xFFFFFD00", IMAGE_FILE_BMP, Intensity8, 2048, {{14, 0xFFFFFD00, 4}}, NO, REFUSED},
        {"bmp 2048 x 2048 header size 0xFFFFFF00", IMAGE_FILE_BMP, Intensity8, 2048, {{14, 0xFFFFFF00, 4}}, NO, REFUSED},
        {"bmp header size 0", IMAGE_FILE_BMP, Intensity8, 0, {{14, 0, 4}}, NO, bmpGrey},
        {"bmp header size 124, table past the rows", IMAGE_FILE_BMP, Intensity8, 0, {{14, 124, 4}}, NO, REFUSED},
        {"bmp pixel offset 0xFFFFFFFF", IMAGE_FILE_BMP, Intensity8, 0, {{10, 0xFFFFFFFF, 4}}, NO, bmpGrey},
        {"bmp pixel offset 0x80000000", IMAGE_FILE_BMP, Rgb8, 0, {{10, 0x80000000, 4}}, NO, rgb},
        {"bmp pixel offset at the end", IMAGE_FILE_BMP, Intensity8, 0, {{10, 1118, 4}}, NO, REFUSED},
        {"bmp pixel offset one on", IMAGE_FILE_BMP, Intensity8, 0, {{10, 1079, 4}}, NO, {true, 7, 5, Rgb8, 0x4ad8be37u}},
        {"bmp palette size 0xFFFFFFFF", IMAGE_FILE_BMP, Intensity8, 0, {{46, 0xFFFFFFFF, 4}}, NO, bmpGrey},
        {"bmp palette size 0x40000001", IMAGE_FILE_BMP, Intensity8, 0, {{46, 0x40000001, 4}}, NO, bmpGrey},
        {"bmp palette size 2", IMAGE_FILE_BMP, Intensity8, 0, {{46, 2, 4}}, NO, black},
        {"bmp width 0xFFFFFFFF", IMAGE_FILE_BMP, Rgb8, 0, {{18, 0xFFFFFFFF, 4}}, NO, REFUSED},
        {"bmp width 0x80000000", IMAGE_FILE_BMP, Rgb8, 0, {{18, 0x80000000, 4}}, NO, REFUSED},
        {"bmp 32-bit width 0x40000001", IMAGE_FILE_BMP, Rgba8, 0, {{18, 0x40000001, 4}}, NO, REFUSED},
        {"bmp height 0x7FFFFFFF", IMAGE_FILE_BMP, Rgb8, 0, {{22, 0x7FFFFFFF, 4}}, NO, REFUSED},
        {"bmp height 0xFFFFFFFF: one row, top first", IMAGE_FILE_BMP, Rgb8, 0, {{22, 0xFFFFFFFF, 4}}, NO, {true, 7, 1, Rgb8, 0xa0a88305u}},
        // TGA: the id and the colour map come before the pixels.
        {"tga id length 255", IMAGE_FILE_TGA, Rgb8, 0, {{0, 255, 1}}, NO, REFUSED},
        {"tga id length 5, pixels short", IMAGE_FILE_TGA, Rgb8, 0, {{0, 5, 1}}, NO, REFUSED},
        {"tga map length 65535 of 32 bits", IMAGE_FILE_TGA, Rgb8, 0, {{5, 65535, 2}, {7, 32, 1}}, NO, REFUSED},
        {"tga map entries of 255 bits", IMAGE_FILE_TGA, Intensity8, 0, {{7, 255, 1}}, NO, REFUSED},
        {"tga map first 65535", IMAGE_FILE_TGA, Intensity8, 0, {{3, 65535, 2}}, NO, black},
        {"tga map first 200", IMAGE_FILE_TGA, Intensity8, 0, {{3, 200, 2}}, NO, {true, 7, 5, Rgb8, 0x7b9ec834u}},
        {"tga map length 0", IMAGE_FILE_TGA, Intensity8, 0, {{5, 0, 2}}, NO, {true, 7, 5, Intensity8, 0x2702b8bcu}},
        {"tga 65535 x 65535", IMAGE_FILE_TGA, Rgb8, 0, {{12, 65535, 2}, {14, 65535, 2}}, NO, REFUSED},
        {"tga run-length 32768 x 32768", IMAGE_FILE_TGA, Rgba8, 0, {{2, 10, 1}, {12, 32768, 2}, {14, 32768, 2}}, NO, REFUSED},
        // PCX: the extents and the plane line's length.
        {"pcx bytes per line 65535", IMAGE_FILE_PCX, Rgb8, 0, {{66, 65535, 2}}, NO, REFUSED},
        {"pcx grey bytes per line 65535", IMAGE_FILE_PCX, Intensity8, 0, {{66, 65535, 2}}, NO, REFUSED},
        {"pcx bytes per line 0", IMAGE_FILE_PCX, Rgb8, 0, {{66, 0, 2}}, NO, rgb},
        {"pcx bytes per line 8", IMAGE_FILE_PCX, Rgb8, 0, {{66, 8, 2}}, NO, {true, 7, 5, Rgb8, 0xa97981d7u}},
        {"pcx x min 65535", IMAGE_FILE_PCX, Rgb8, 0, {{4, 65535, 2}}, NO, REFUSED},
        {"pcx x max 65535", IMAGE_FILE_PCX, Rgb8, 0, {{8, 65535, 2}}, NO, REFUSED},
        {"pcx x max 32767, data short", IMAGE_FILE_PCX, Rgb8, 0, {{8, 32767, 2}}, NO, REFUSED},
        {"pcx y min above y max", IMAGE_FILE_PCX, Rgb8, 0, {{6, 1, 2}, {10, 0, 2}}, NO, REFUSED},
        {"pcx x min 1", IMAGE_FILE_PCX, Rgb8, 0, {{4, 1, 2}}, NO, {true, 6, 5, Rgb8, 0xc8556b76u}},
        // DDS: fields the reader does not use, the chain's length, the sides.
        {"dds pitch 0xFFFFFFFF", IMAGE_FILE_DDS, Rgb8, 0, {{20, 0xFFFFFFFF, 4}}, NO, rgb},
        {"dds header size 0xFFFFFFFF", IMAGE_FILE_DDS, Rgb8, 0, {{4, 0xFFFFFFFF, 4}}, NO, rgb},
        {"dds mipmap count 0xFFFFFFFF, level 0 wanted", IMAGE_FILE_DDS, Rgb8, 0, {{28, 0xFFFFFFFF, 4}}, NO, rgb},
        {"dds mipmap count 0xFFFFFFFF, chain wanted", IMAGE_FILE_DDS, Rgb8, 0, {{28, 0xFFFFFFFF, 4}}, BUILD, REFUSED},
        {"dds mipmap count 1, chain built", IMAGE_FILE_DDS, Rgb8, 0, {{28, 1, 4}}, BUILD, {true, 8, 4, Rgb8, 0x229b34e6u}},
        {"dds width 0xFFFFFFFF", IMAGE_FILE_DDS, Rgb8, 0, {{16, 0xFFFFFFFF, 4}}, NO, REFUSED},
        {"dds height 0x80000000", IMAGE_FILE_DDS, Rgb8, 0, {{12, 0x80000000, 4}}, NO, REFUSED},
        {"dds Dxt1 32768 x 32768", IMAGE_FILE_DDS, Rgb8, 0, {{12, 32768, 4}, {16, 32768, 4}, {80, 4, 4}, {84, 0x31545844, 4}}, BUILD, REFUSED},
        // PNG: the header's sides, big-endian, with the checksum mended.
        {"png width 0x7FFFFFFF", IMAGE_FILE_PNG, Rgb8, 0, {{16, 0x7FFFFFFF, -4}}, NO, REFUSED},
        {"png width 0x80000000", IMAGE_FILE_PNG, Rgb8, 0, {{16, 0x80000000, -4}}, NO, REFUSED},
        {"png width 0xFFFFFFFF", IMAGE_FILE_PNG, Rgb8, 0, {{16, 0xFFFFFFFF, -4}}, NO, REFUSED},
        {"png height 0x80000000", IMAGE_FILE_PNG, Rgb8, 0, {{20, 0x80000000, -4}}, NO, REFUSED},
        {"png width 32769", IMAGE_FILE_PNG, Rgb8, 0, {{16, 32769, -4}}, NO, REFUSED},
        {"png 32768 x 32768 in a small file", IMAGE_FILE_PNG, Rgba8, 0, {{16, 32768, -4}, {20, 32768, -4}}, NO, REFUSED},
        {"png width 8, rows short", IMAGE_FILE_PNG, Rgb8, 0, {{16, 8, -4}}, NO, REFUSED},
        {"png height 6, a row short", IMAGE_FILE_PNG, Rgb8, 0, {{20, 6, -4}}, NO, REFUSED},
    };
    for (const HostileCase &c : cases) {
        Bytes file = patched(c);
        Image image;
        makeImage(image, 1, 1, Rgba8, Bytes{1, 2, 3, 4});
        bool read = image.loadImageFromMemory(file.data(), file.size(), c.type, true, c.mode);
        // Reduces the outcome to the form of the table, hashing level 0 only, so errors in the
        // smaller levels of a BUILD row would not show here.
        Golden got = read ? Golden{true, image.width, image.height, image.format,
                                   fnv1a(levelBytes(image))}
                          : REFUSED;
        EXPECT_EQ(got.read, c.expect.read) << c.name;
        // A refused image has no pixels to compare, but it must be empty even when the row
        // expected a success.
        if (!read) {
            expectEmpty(image);
            continue;
        }
        EXPECT_EQ(got.width, c.expect.width) << c.name;
        EXPECT_EQ(got.height, c.expect.height) << c.name;
        EXPECT_EQ(got.format, c.expect.format) << c.name;
        // Prints the hash found in hex, the form the table uses.
        EXPECT_EQ(got.hash, c.expect.hash) << c.name << std::hex << ": 0x" << got.hash;
    }
}

// Found by fuzz_dds: a 1 × 8 Rgb565 file whose chain stops after 3 levels got
// a buffer of 3 levels, which building the mipmaps then overran.
TEST(ImageBadInput, PartialRgb565ChainGetsRoomForMipMaps) {
    // A column of 8 pixels has levels of 8, 4, 2 and 1. The file announces and holds the first
    // three, 14 pixels of 2 bytes, and the loader has to make the fourth.
    Bytes dds(128, 0);
    memcpy(dds.data(), "DDS ", 4);
    put32(dds, 12, 8);
    put32(dds, 16, 1);
    put32(dds, 28, 3);
    put32(dds, 80, 0x40);
    put32(dds, 88, 16);
    // The masks of 5, 6 and 5 bits are what mark the 16-bit pixels as Rgb565.
    put32(dds, 92, 0xF800);
    put32(dds, 96, 0x07E0);
    put32(dds, 100, 0x001F);
    dds.insert(dds.end(), (8 + 4 + 2) * 2, 0xAA);
    Image image;
    ASSERT_TRUE(
        image.loadImageFromMemory(dds.data(), dds.size(), IMAGE_FILE_DDS, true, BuildMipMaps));
    EXPECT_EQ(image.format, Rgb565);
    // The buffer has to be sized for the full chain of 4, not for the 3 levels in the file.
    EXPECT_EQ(image.levelCount, 4);
    // Each stored pixel is 0xAAAA, so averaging two of them gives 0xAAAA again: the made level can
    // be checked exactly.
    EXPECT_EQ(levelBytes(image, 3), (Bytes{0xAA, 0xAA}));
}

TEST(ImageBadInput, RandomMutationsAreSafe) {
    uint32_t seed = 12345;
    // A generator with a fixed seed, so a failing round comes back when the test is run again. The
    // low bits of such a generator repeat after short cycles, so they are shifted out before
    // callers take a remainder.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (ImageFileType type : allTypes) {
        for (ImageFormat format : {Intensity8, Rgba8}) {
            Bytes base = validFile(type, format);
            for (int round = 0; round < 300; round++) {
                Bytes file = base;
                // One to six changed bytes, and in about one round of four also a cut to a random
                // shorter length, which may be 0.
                int edits = 1 + int(next() % 6);
                for (int e = 0; e < edits; e++)
                    file[next() % file.size()] = uint8_t(next());
                if (next() % 4 == 0)
                    file.resize(next() % file.size());
                Image image;
                // Each file is tried in both modes, with the image refilled before each load so
                // that a failure has something to clear. A load that succeeds is not checked
                // further: a changed pixel still gives a valid image.
                for (MipMapMode mode : {NoMipMaps, BuildMipMaps}) {
                    makeImage(image, 1, 1, Rgba8, Bytes(4));
                    if (!image.loadImageFromMemory(file.data(), file.size(), type, round % 2 == 0,
                                                   mode))
                        expectEmpty(image);
                }
            }
        }
    }
}

} // namespace
