// PCX reader (8-bit palette and 24-bit three-plane, run-length encoded) and
// writer (version 5, grey as one plane with a grey palette, colour as three
// planes red, green, blue; alpha is not written).
#include <candles/image/image.h>
#include <candles/image/image_internal.h>

namespace candles {

using namespace imagedetail;

namespace {

const int PCX_HEADER_SIZE = 128;
const int PCX_PALETTE_SIZE = 768;

// Appends one plane line; runs never cross it.
void encodeLine(std::vector<unsigned char> &out, const unsigned char *line, size_t count,
                size_t stride) {
    size_t i = 0;
    while (i < count) {
        unsigned char value = line[i * stride];
        size_t run = 1;
        while (i + run < count && line[(i + run) * stride] == value)
            run++;
        i += run;
        if (run == 1) {
            if (value >= 0xC0)
                out.push_back(0xC1);
            out.push_back(value);
            continue;
        }
        while (run > 0) {
            size_t piece = run < 63 ? run : 63;
            out.push_back(uint8_t(0xC0 + piece));
            out.push_back(value);
            run -= piece;
        }
    }
}

} // namespace

bool Image::loadPCXFromMemory(const void *data, size_t size, bool rgbOrder, bool reserveMipMaps,
                              const char *name) {
    clear();
    const unsigned char *file = static_cast<const unsigned char *>(data);
    if (!file || size < size_t(PCX_HEADER_SIZE))
        return false;

    int bitsPerPlane = file[3];
    int xMin = read16(file + 4), yMin = read16(file + 6);
    int xMax = read16(file + 8), yMax = read16(file + 10);
    int planes = file[65];
    int bytesPerLine = read16(file + 66);
    if (bitsPerPlane != 8 || (planes != 1 && planes != 3))
        return false;
    int w = xMax - xMin + 1, h = yMax - yMin + 1;
    if (!validSide(w) || !validSide(h))
        return false;
    // Plane lines may be padded (to an even length by most writers).
    int lineBytes = bytesPerLine > w ? bytesPerLine : w;

    const unsigned char *src = file + PCX_HEADER_SIZE;
    size_t srcSize = size - PCX_HEADER_SIZE;
    const unsigned char *palette = nullptr;
    if (planes == 1) {
        if (srcSize < size_t(PCX_PALETTE_SIZE))
            return false;
        palette = file + size - PCX_PALETTE_SIZE;
        srcSize -= PCX_PALETTE_SIZE;
        // The palette's marker byte is not image data.
        if (srcSize > 0 && src[srcSize - 1] == 12)
            srcSize--;
    }
    // At best two bytes give a run of 63.
    int64_t decodedBytes = int64_t(h) * planes * lineBytes;
    if (decodedBytes > int64_t(srcSize / 2) * 63 + int64_t(srcSize % 2))
        return false;

    if (!allocateImage(*this, w, h, Rgb8, levelsFor(reserveMipMaps), true, name))
        return false;

    size_t in = 0;
    if (planes == 1) {
        // Runs may cross rows; decoding stops when the image is complete.
        unsigned char colours[256][3];
        for (int i = 0; i < 256; i++) {
            colours[i][0] = palette[3 * i + (rgbOrder ? 0 : 2)];
            colours[i][1] = palette[3 * i + 1];
            colours[i][2] = palette[3 * i + (rgbOrder ? 2 : 0)];
        }
        int64_t out = 0;
        int x = 0; // column of the next decoded byte in its line; padding past w is dropped
        unsigned char *dst = pixels;
        while (out < decodedBytes && in < srcSize) {
            unsigned char value = src[in++];
            int64_t count = 1;
            if (value >= 0xC0) {
                if (in >= srcSize)
                    break;
                count = value - 0xC0;
                value = src[in++];
            }
            if (count > decodedBytes - out)
                count = decodedBytes - out;
            out += count;
            for (; count > 0; count--) {
                if (x < w) {
                    memcpy(dst, colours[value], 3);
                    dst += 3;
                }
                if (++x == lineBytes)
                    x = 0;
            }
        }
        return true;
    }

    for (int y = 0; y < h && in < srcSize; y++) {
        for (int k = 0; k < 3 && in < srcSize; k++) {
            unsigned char *out = pixels + size_t(y) * size_t(w) * 3 + size_t(rgbOrder ? k : 2 - k);
            int x = 0;
            while (x < lineBytes && in < srcSize) {
                unsigned char value = src[in++];
                int count = 1;
                if (value >= 0xC0) {
                    if (in >= srcSize)
                        break;
                    count = value - 0xC0;
                    value = src[in++];
                }
                // A run past the end of the plane line is cut there.
                if (count > lineBytes - x)
                    count = lineBytes - x;
                for (int end = x + count; x < end; x++) {
                    if (x < w)
                        out[size_t(x) * 3] = value;
                }
            }
        }
    }
    return true;
}

bool Image::savePCXToMemory(std::vector<unsigned char> &out, bool rgbOrder) const {
    if (format != Intensity8 && format != Rgb8 && format != Rgba8)
        return false;
    if (!pixels || width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF)
        return false;

    int channels = getChannelCount(format);
    int planes = format == Intensity8 ? 1 : 3;
    unsigned char h[PCX_HEADER_SIZE] = {};
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = 8;
    write16(h + 8, uint32_t(width - 1));
    write16(h + 10, uint32_t(height - 1));
    write16(h + 12, 72);
    write16(h + 14, 72);
    for (int k = 0; k < 16; k++)
        memset(h + 16 + 3 * k, 15 - k, 3);
    h[65] = uint8_t(planes);
    write16(h + 66, uint32_t(width));
    write16(h + 68, 1);

    out.assign(h, h + PCX_HEADER_SIZE);
    size_t rowBytes = size_t(width) * size_t(channels);
    for (int y = 0; y < height; y++) {
        const unsigned char *row = pixels + size_t(y) * rowBytes;
        // Planes are red, green, blue whatever the image's order.
        for (int p = 0; p < planes; p++)
            encodeLine(out, row + (rgbOrder || planes == 1 ? p : 2 - p), size_t(width),
                       size_t(channels));
    }
    if (format == Intensity8) {
        out.push_back(12);
        for (int k = 0; k < 256; k++)
            out.insert(out.end(), 3, uint8_t(k));
    }
    return true;
}

} // namespace candles
