// DDS reader and writer: the plain 8-bit layouts, Rgb565 and the four block
// formats, with their mip chain. The file stores 3- and 4-channel data blue first.
#include <candles/image/image.h>
#include <candles/image/image_internal.h>

namespace candles {

using namespace imagedetail;

namespace {

const int DDS_HEADER_SIZE = 128;

// Packs four characters with the first in the lowest byte, to compare with read32: "DXT1" becomes
// 0x31545844. The uint8_t casts keep a negative char from spreading its sign bits.
uint32_t fourCC(const char *code) {
    return uint32_t(uint8_t(code[0])) | (uint32_t(uint8_t(code[1])) << 8) |
           (uint32_t(uint8_t(code[2])) << 16) | (uint32_t(uint8_t(code[3])) << 24);
}

// Needs bpp of 3 or 4. Rows have no padding, so a whole mip chain can go through in one call, and
// a second call undoes the first.
void swapRedBlue(unsigned char *p, size_t bytes, int bpp) {
    for (size_t i = 0; i + size_t(bpp) <= bytes; i += size_t(bpp)) {
        unsigned char t = p[i];
        p[i] = p[i + 2];
        p[i + 2] = t;
    }
}

// Accepts only the exact masks that match Rgb565, with no alpha mask. Other 16-bit files fall
// through to the grey formats in loadDDSFromMemory.
bool isRgb565Layout(const unsigned char *h) {
    return (read32(h + 80) & 0x40) && read32(h + 92) == 0xF800 && read32(h + 96) == 0x07E0 &&
           read32(h + 100) == 0x001F && read32(h + 104) == 0;
}

} // namespace

// Reads the header, picks a format, checks that the file holds all the bytes that format needs,
// and only then allocates and copies. clear() comes first, so a failed load does not keep the
// earlier picture.
bool Image::loadDDSFromMemory(const void *data, size_t size, bool rgbOrder, bool reserveMipMaps,
                              const char *name) {
    clear();
    const unsigned char *file = static_cast<const unsigned char *>(data);
    if (!file || size < size_t(DDS_HEADER_SIZE) || read32(file) != fourCC("DDS "))
        return false;

    uint32_t fileHeight = read32(file + 12);
    uint32_t fileWidth = read32(file + 16);
    uint32_t mipMapCount = read32(file + 28);
    uint32_t code = read32(file + 84);
    uint32_t bitCount = read32(file + 88);
    if (!validSide(fileWidth) || !validSide(fileHeight))
        return false;

    // A known four-character code wins over the bit count. Among 16-bit files the 5-6-5 test has
    // to come before the general case, which separates grey with alpha from 16-bit grey by whether
    // an alpha mask is present.
    ImageFormat fileFormat;
    if (code == fourCC("DXT1"))
        fileFormat = Dxt1;
    else if (code == fourCC("ATI2"))
        fileFormat = Ati2;
    else if (code == fourCC("DXT3"))
        fileFormat = Dxt3;
    else if (code == fourCC("DXT5"))
        fileFormat = Dxt5;
    else if (bitCount == 8)
        fileFormat = Intensity8;
    else if (bitCount == 16 && isRgb565Layout(file))
        fileFormat = Rgb565;
    else if (bitCount == 16)
        fileFormat = read32(file + 104) ? IntensityAlpha8 : Intensity16;
    else if (bitCount == 24)
        fileFormat = Rgb8;
    else if (bitCount == 32)
        fileFormat = Rgba8;
    else
        return false;

    // Set for a moment only, because getFullLevelCount works from the members. They return to 0
    // below so that the early exits do not leave a size without pixels.
    width = int(fileWidth);
    height = int(fileHeight);
    int fullCount = getFullLevelCount();
    // A chain that stops before 1 × 1 keeps the levels it holds.
    int levels = 1;
    // The file's count is capped at the full chain: a 256 × 256 image has 9 levels, so a claimed
    // 20 becomes 9. A count of 0 means one level.
    if (mipMapCount > 0 && reserveMipMaps)
        levels = mipMapCount < uint32_t(fullCount) ? int(mipMapCount) : fullCount;
    width = height = 0;

    // size is known to be at least the header's length, so the subtraction cannot wrap. Extra
    // bytes after the last level are ignored.
    int64_t bytes = chainBytes(int(fileWidth), int(fileHeight), fileFormat, levels);
    if (bytes > int64_t(size - DDS_HEADER_SIZE))
        return false;
    // Plain formats reserve the complete chain so that it can be built in
    // place, Rgb565 included: createMipMaps fills a partial chain to 1 × 1.
    int allocated = reserveMipMaps && !isCompressedFormat(fileFormat) ? ALL_LEVELS : levels;
    if (!allocateImage(*this, fileWidth, fileHeight, fileFormat, allocated, false, name))
        return false;
    memcpy(pixels, file + DDS_HEADER_SIZE, size_t(bytes));
    // Levels reserved but absent from the file are zeroed, and levelCount then records just the
    // levels that were read.
    int64_t total = chainBytes(width, height, format, allocated);
    memset(pixels + bytes, 0, size_t(total - bytes));
    levelCount = levels;

    if (rgbOrder && (format == Rgb8 || format == Rgba8))
        swapRedBlue(pixels, size_t(bytes), format == Rgb8 ? 3 : 4);
    return true;
}

// Writes a 128-byte header followed by all levels in one block. Every check comes before out is
// touched, so a refused format leaves the caller's vector alone.
bool Image::saveDDSToMemory(std::vector<unsigned char> &out, bool rgbOrder) const {
    bool blocks = isCompressedFormat(format);
    bool rgb565 = format == Rgb565;
    if (!((format >= Intensity8 && format <= Rgba8) || rgb565 || blocks))
        return false;
    if (!pixels || width < 1 || height < 1 || levelCount < 1)
        return false;

    int channels = getChannelCount(format);
    unsigned char h[DDS_HEADER_SIZE] = {};
    memcpy(h, "DDS ", 4);
    write32(h + 4, 124);
    write32(h + 8, 0x1007 | (levelCount > 1 ? 0x20000 : 0));
    write32(h + 12, uint32_t(height));
    write32(h + 16, uint32_t(width));
    // A single level is written as count 0, which the loader reads back as one level.
    write32(h + 28, levelCount > 1 ? uint32_t(levelCount) : 0);
    write32(h + 76, 32);
    if (blocks) {
        // Indexed by distance from Dxt1, so this order must follow the order of the block formats
        // in the enum.
        static const char *const codes[] = {"DXT1", "DXT3", "DXT5", "ATI2"};
        write32(h + 80, 0x4);
        memcpy(h + 84, codes[format - Dxt1], 4);
    } else if (rgb565) {
        // Described as the 16-bit 5-6-5 layout it is, so that readers size it right.
        write32(h + 80, 0x40);
        write32(h + 88, 16);
        write32(h + 92, 0xF800);
        write32(h + 96, 0x07E0);
        // The alpha mask at offset 104 stays 0 from the array's initialiser, and isRgb565Layout
        // needs that to recognise the file again.
        write32(h + 100, 0x001F);
    } else {
        // Indexed by channel count, 1 to 4; entry 0 is only a filler.
        static const uint32_t flags[] = {0, 0x20000, 0x20001, 0x40, 0x41};
        write32(h + 80, flags[channels]);
        write32(h + 88, uint32_t(8 * channels));
        write32(h + 92, channels <= 2 ? 0xFF : 0xFF0000);
        write32(h + 96, channels >= 3 ? 0xFF00 : 0);
        write32(h + 100, channels >= 3 ? 0xFF : 0);
        // For two channels this nonzero mask is what makes the loader choose IntensityAlpha8 over
        // Intensity16.
        write32(h + 104, channels == 2 ? 0xFF00 : channels >= 3 ? 0xFF000000 : 0);
    }
    write32(h + 108, 0x1000 | (levelCount > 1 ? 0x400008 : 0));

    size_t bytes = size_t(getDataSize(0, levelCount, None));
    out.assign(h, h + DDS_HEADER_SIZE);
    out.insert(out.end(), pixels, pixels + bytes);
    // Swapped in the copy, so the image itself is never touched.
    if (rgbOrder && (format == Rgb8 || format == Rgba8))
        swapRedBlue(out.data() + DDS_HEADER_SIZE, bytes, channels);
    return true;
}

} // namespace candles
