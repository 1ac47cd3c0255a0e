// BMP reader (8-bit with colour table, 24 and 32 bits; any information-header
// length; either row order) and writer (40-byte header, bottom row first,
// grey written with a grey colour table).
#include <candles/image/image.h>
#include <candles/image/image_internal.h>

#include <candles/core/file.h>

namespace candles {

using namespace imagedetail;

namespace {

const int BMP_FILE_HEADER_SIZE = 14;
const int BMP_INFO_HEADER_SIZE = 40;
const int BMP_HEADER_SIZE = BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE;

uint64_t bmpRowSize(int64_t width, int bytesPerPixel) {
    return uint64_t((width * bytesPerPixel + 3) & ~int64_t(3));
}

} // namespace

bool Image::loadBMPFromMemory(const void *data, size_t size, bool rgbOrder, bool reserveMipMaps,
                              const char *name) {
    clear();
    const unsigned char *file = static_cast<const unsigned char *>(data);
    if (!file || size < size_t(BMP_HEADER_SIZE) || read16(file) != 0x4D42)
        return false;

    uint32_t dataOffset = read32(file + 10);
    uint32_t infoSize = read32(file + 14);
    int32_t w = int32_t(read32(file + 18));
    int32_t fileHeight = int32_t(read32(file + 22));
    int bits = read16(file + 28);
    int compression = read16(file + 30);
    uint32_t coloursUsed = read32(file + 46);

    bool topFirst = fileHeight < 0;
    int64_t h = topFirst ? -int64_t(fileHeight) : int64_t(fileHeight);
    if (!validSide(w) || !validSide(h))
        return false;
    if (!(bits == 24 || bits == 32 || (bits == 8 && compression == 0)))
        return false;

    // The colour table follows the information header, whatever its length.
    // Offsets are summed in 64 bits: a header length near 2^32 must not wrap
    // a 32-bit size_t back into the file and put the table before it.
    uint64_t tableOffset = uint64_t(BMP_FILE_HEADER_SIZE) +
                           (infoSize > uint32_t(BMP_INFO_HEADER_SIZE) ? infoSize
                                                                      : BMP_INFO_HEADER_SIZE);
    uint64_t tableEntries = 0;
    if (bits == 8)
        tableEntries = coloursUsed > 0 && coloursUsed < 256 ? coloursUsed : 256;
    if (!spanInside(tableOffset, tableEntries * 4, size))
        return false;
    size_t rowsOffset = size_t(tableOffset + tableEntries * 4);
    if (dataOffset >= rowsOffset && dataOffset <= size)
        rowsOffset = dataOffset;

    int fileBytesPerPixel = bits / 8;
    size_t rowSize = size_t(bmpRowSize(w, fileBytesPerPixel));
    size_t rowData = size_t(w) * size_t(fileBytesPerPixel);
    // The last row's padding may be missing.
    if (!spanInside(rowsOffset, uint64_t(rowSize) * uint64_t(h - 1) + rowData, size))
        return false;

    ImageFormat fmt = bits == 32 ? Rgba8 : Rgb8;
    if (!allocateImage(*this, w, h, fmt, levelsFor(reserveMipMaps), false, name))
        return false;

    unsigned char table[256][3] = {};
    int r = rgbOrder ? 2 : 0, b = rgbOrder ? 0 : 2;
    for (size_t i = 0; i < tableEntries; i++) {
        const unsigned char *entry = file + size_t(tableOffset) + 4 * i;
        table[i][0] = entry[r];
        table[i][1] = entry[1];
        table[i][2] = entry[b];
    }

    int outBytes = getBytesPerPixel(fmt);
    for (int64_t y = 0; y < h; y++) {
        const unsigned char *in = file + rowsOffset + size_t(topFirst ? y : h - 1 - y) * rowSize;
        unsigned char *out = pixels + size_t(y) * size_t(w) * size_t(outBytes);
        if (bits == 8) {
            // Indices past a short table stay black.
            for (int x = 0; x < w; x++, out += 3)
                memcpy(out, table[in[x]], 3);
            continue;
        }
        for (int x = 0; x < w; x++, in += fileBytesPerPixel, out += outBytes) {
            out[0] = in[r];
            out[1] = in[1];
            out[2] = in[b];
            if (outBytes == 4)
                out[3] = in[3];
        }
    }
    return true;
}

bool Image::saveBMPToMemory(std::vector<unsigned char> &out, bool rgbOrder) const {
    if (format != Intensity8 && format != Rgb8 && format != Rgba8)
        return false;
    if (!pixels || width < 1 || height < 1)
        return false;

    int channels = getChannelCount(format);
    bool grey = format == Intensity8;
    // In 64 bits, so that the limit of the file's 32-bit size field holds on
    // a 32-bit target too.
    uint64_t rowSize = bmpRowSize(width, channels);
    uint64_t imageBytes = rowSize * uint64_t(height);
    uint64_t headerBytes = uint64_t(BMP_HEADER_SIZE) + (grey ? 1024 : 0);
    if (headerBytes + imageBytes > 0xFFFFFFFFu)
        return false;

    out.assign(size_t(headerBytes + imageBytes), 0);
    unsigned char *h = out.data();
    h[0] = 'B';
    h[1] = 'M';
    write32(h + 2, uint32_t(headerBytes + imageBytes));
    write32(h + 10, uint32_t(headerBytes));
    write32(h + 14, BMP_INFO_HEADER_SIZE);
    write32(h + 18, uint32_t(width));
    write32(h + 22, uint32_t(height));
    write16(h + 26, 1);
    write16(h + 28, uint32_t(8 * channels));
    write32(h + 34, uint32_t(imageBytes));
    write32(h + 38, 2835);
    write32(h + 42, 2835);
    if (grey) {
        for (int k = 0; k < 256; k++)
            memset(h + BMP_HEADER_SIZE + 4 * k, k, 4);
    }

    writeRowsBottomUp(out.data() + headerBytes, size_t(rowSize), pixels, width, height, channels, rgbOrder);
    return true;
}

} // namespace candles
