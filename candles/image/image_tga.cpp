// TGA reader (uncompressed and run-length encoded; 8-bit grey or colour-mapped,
// 16, 24 and 32 bits; either vertical origin) and writer (uncompressed, bottom
// row first, grey written with a 256-entry grey colour map).
#include <candles/image/image.h>
#include <candles/image/image_internal.h>

namespace candles {

using namespace imagedetail;

namespace {

// Turns a TGA file in memory into level 0 of an image, and writes an image back as an uncompressed
// one. Reading goes from header checks to locating the colour map and pixel data, to a size test
// against the bytes present, and only then to allocation. Run-length data is first unpacked whole
// into a temporary buffer, so a single row loop handles both kinds of file, choosing the row order
// and swapping channels as it copies. Both directions take a flag that says whether the image's
// pixels are red first or blue first.
const int TGA_HEADER_SIZE = 18;

// One colour-map entry as blue, green, red; entries of 15 or 16 bits are 5-5-5.
void readMapEntry(const unsigned char *entry, int entryBytes, unsigned char bgr[3]) {
    // Entries wider than three bytes use only their first three, and a one-byte entry becomes a
    // grey.
    if (entryBytes >= 3) {
        bgr[0] = entry[0];
        bgr[1] = entry[1];
        bgr[2] = entry[2];
    } else if (entryBytes == 2) {
        uint16_t v = read16(entry);
        // Each 5-bit field is moved to the top of its byte, so 31 becomes 248 and 1 becomes 8.
        bgr[0] = uint8_t((v & 31) << 3);
        bgr[1] = uint8_t(((v >> 5) & 31) << 3);
        bgr[2] = uint8_t(((v >> 10) & 31) << 3);
    } else {
        bgr[0] = bgr[1] = bgr[2] = entryBytes == 1 ? entry[0] : 0;
    }
}

} // namespace

bool Image::loadTGAFromMemory(const void *data, size_t size, bool rgbOrder, bool reserveMipMaps,
                              const char *name) {
    clear();
    const unsigned char *file = static_cast<const unsigned char *>(data);
    if (!file || size < size_t(TGA_HEADER_SIZE))
        return false;

    int idLength = file[0];
    int imageType = file[2];
    int mapFirst = read16(file + 3);
    int mapLength = read16(file + 5);
    int mapEntryBits = file[7];
    int w = read16(file + 12);
    int h = read16(file + 14);
    int depth = file[16];
    bool topFirst = (file[17] & 0x20) != 0;
    if (!validSide(w) || !validSide(h))
        return false;
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return false;

    // Rounds up to whole bytes, so 15-bit entries take 2. An entry size of 0 bits gives a map of 0
    // bytes, and the file then counts as unmapped.
    int mapEntryBytes = (mapEntryBits + 7) / 8;
    size_t mapOffset = size_t(TGA_HEADER_SIZE) + size_t(idLength);
    size_t mapBytes = size_t(mapLength) * size_t(mapEntryBytes);
    bool mapped = mapBytes > 0;
    // Must precede the pointer arithmetic and the subtraction below, which would otherwise run
    // past the file or wrap. The sum itself stays small: at most 65535 entries of 32 bytes.
    if (mapOffset + mapBytes > size)
        return false;
    const unsigned char *map = file + mapOffset;
    const unsigned char *src = map + mapBytes;
    size_t srcSize = size - mapOffset - mapBytes;

    int bytesPerPixel = depth / 8;
    int64_t pixelCount = int64_t(w) * h;
    int64_t decodedBytes = pixelCount * bytesPerPixel;
    // Types 9, 10 and 11 are the run-length forms of 1, 2 and 3, so bit 3 alone tells them apart.
    bool rle = (imageType & 8) != 0;
    // At best one packet of 1 + b bytes gives 128 pixels.
    if (rle ? pixelCount > int64_t(srcSize / size_t(1 + bytesPerPixel)) * 128
            : decodedBytes > int64_t(srcSize))
        return false;

    // Allocated first, so that the memory limit is checked before the
    // run-length buffer, which is never larger, exists.
    ImageFormat fmt = depth == 8 ? (mapped ? Rgb8 : Intensity8) : depth == 24 ? Rgb8 : Rgba8;
    // No zeroing is needed, as the row loop below writes each byte of level 0.
    if (!allocateImage(*this, w, h, fmt, levelsFor(reserveMipMaps), false, name))
        return false;

    std::vector<unsigned char> decoded;
    if (rle) {
        // Zero-filled, so pixels a truncated stream never reaches decode from zero bytes.
        decoded.assign(size_t(decodedBytes), 0);
        size_t in = 0, out = 0;
        size_t b = size_t(bytesPerPixel);
        while (out < decoded.size() && in < srcSize) {
            unsigned char packet = src[in++];
            size_t count = size_t(packet & 0x7F) + 1;
            size_t room = (decoded.size() - out) / b;
            // Packets may cross rows but not the end of the image: a run of 100 with room for 40
            // writes 40.
            if (count > room)
                count = room;
            if (packet & 0x80) {
                if (srcSize - in < b)
                    break;
                for (size_t i = 0; i < count; i++, out += b)
                    memcpy(&decoded[out], src + in, b);
                in += b;
            } else {
                // A raw packet cut off by the end of the file still yields the whole pixels it
                // has, then decoding stops.
                size_t available = (srcSize - in) / b;
                size_t copied = count < available ? count : available;
                memcpy(&decoded[out], src + in, copied * b);
                in += copied * b;
                out += copied * b;
                if (copied < count)
                    break;
            }
        }
        src = decoded.data();
    }

    // File pixels are blue, green, red, so byte 2 is red. These indices pick what goes first and
    // third in the output.
    int r = rgbOrder ? 2 : 0, b = rgbOrder ? 0 : 2;
    int outBytes = getBytesPerPixel(fmt);
    for (int y = 0; y < h; y++) {
        // Image rows run from the top. In a bottom-first file of 4 rows, y = 0 reads stored row 3.
        const unsigned char *in =
            src + size_t(topFirst ? y : h - 1 - y) * size_t(w) * size_t(bytesPerPixel);
        unsigned char *out = pixels + size_t(y) * size_t(w) * size_t(outBytes);
        switch (depth) {
        case 8:
            if (!mapped) {
                memcpy(out, in, size_t(w));
                break;
            }
            for (int x = 0; x < w; x++, out += 3) {
                unsigned char bgr[3] = {0, 0, 0};
                // Pixel values count from mapFirst: with mapFirst 16, value 20 uses entry 4.
                // Values outside the map stay black.
                int index = in[x] - mapFirst;
                if (index >= 0 && index < mapLength)
                    readMapEntry(map + size_t(index) * size_t(mapEntryBytes), mapEntryBytes, bgr);
                out[0] = bgr[r];
                out[1] = bgr[1];
                out[2] = bgr[b];
            }
            break;
        case 16:
            for (int x = 0; x < w; x++, out += 4) {
                uint16_t v = read16(in + 2 * x);
                unsigned char bgr[3] = {uint8_t((v & 31) << 3), uint8_t(((v >> 5) & 31) << 3),
                                        uint8_t(((v >> 10) & 31) << 3)};
                out[0] = bgr[r];
                out[1] = bgr[1];
                out[2] = bgr[b];
                out[3] = (v & 0x8000) ? 255 : 0;
            }
            break;
        default:
            for (int x = 0; x < w; x++, in += bytesPerPixel, out += bytesPerPixel) {
                out[0] = in[r];
                out[1] = in[1];
                out[2] = in[b];
                if (bytesPerPixel == 4)
                    out[3] = in[3];
            }
            break;
        }
    }
    return true;
}

bool Image::saveTGAToMemory(std::vector<unsigned char> &out, bool rgbOrder) const {
    if (format != Intensity8 && format != Rgb8 && format != Rgba8)
        return false;
    // The header holds each side in 16 bits, so 65536 would be stored as 0.
    if (!pixels || width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF)
        return false;

    int channels = getChannelCount(format);
    bool grey = format == Intensity8;
    unsigned char h[TGA_HEADER_SIZE] = {};
    h[1] = grey ? 1 : 0;
    h[2] = grey ? 1 : 2;
    write16(h + 5, grey ? 256 : 0);
    h[7] = grey ? 24 : 0;
    write16(h + 12, uint32_t(width));
    write16(h + 14, uint32_t(height));
    h[16] = uint8_t(8 * channels);

    size_t rowBytes = size_t(width) * size_t(channels);
    out.assign(h, h + TGA_HEADER_SIZE);
    // Entry k is the grey k, so the pixel bytes can be stored unchanged as indices. Loading such a
    // file gives Rgb8, since the reader expands mapped pixels.
    if (grey) {
        for (int k = 0; k < 256; k++)
            out.insert(out.end(), 3, uint8_t(k));
    }
    size_t start = out.size();
    out.resize(start + rowBytes * size_t(height));
    // Byte 17 of the header stays 0, which declares the bottom row first; the two must agree.
    writeRowsBottomUp(out.data() + start, rowBytes, pixels, width, height, channels, rgbOrder);
    return true;
}

} // namespace candles
