// Decoding of the block formats Dxt1, Dxt3, Dxt5 and Ati2 into 8-bit pixels.
#include <candles/image/image.h>
#include <candles/image/image_internal.h>

#include <cmath>

namespace candles {

using namespace imagedetail;

namespace {

// Palette of a colour block as four packed pixels in output byte order.
void colourPalette(const unsigned char *block, bool fourAlways, bool rgbOrder,
                   unsigned char palette[4][4]) {
    // Two 5-6-5 end colours, widened by shifting, so the low bits stay 0: a full red of 31 becomes
    // 248 and a full green of 63 becomes 252.
    unsigned c0 = read16(block), c1 = read16(block + 2);
    int e[2][3];
    for (int i = 0; i < 2; i++) {
        unsigned c = i ? c1 : c0;
        e[i][0] = int((c >> 11) << 3);
        e[i][1] = int(((c >> 5) & 63) << 2);
        e[i][2] = int((c & 31) << 3);
    }
    int p[4][3];
    for (int k = 0; k < 3; k++) {
        p[0][k] = e[0][k];
        p[1][k] = e[1][k];
        // The order of the two packed colours selects the mode. With c0 > c1 there are two blends
        // at thirds: ends 248 and 0 give 165 and 83. Otherwise entry 2 is the midpoint, 124, and
        // entry 3 is black. Blocks with separate alpha pass fourAlways, as for them the order has
        // no meaning.
        if (fourAlways || c0 > c1) {
            p[2][k] = (2 * e[0][k] + e[1][k] + 1) / 3;
            p[3][k] = (e[0][k] + 2 * e[1][k] + 1) / 3;
        } else {
            p[2][k] = (e[0][k] + e[1][k] + 1) / 2;
            p[3][k] = 0;
        }
    }
    for (int i = 0; i < 4; i++) {
        palette[i][0] = uint8_t(p[i][rgbOrder ? 0 : 2]);
        palette[i][1] = uint8_t(p[i][1]);
        palette[i][2] = uint8_t(p[i][rgbOrder ? 2 : 0]);
        palette[i][3] = 255;
    }
}

// The 16 values of an interpolated alpha block, row by row.
void alphaBlock(const unsigned char *block, unsigned char values[16]) {
    int a0 = block[0], a1 = block[1];
    unsigned char table[8];
    table[0] = uint8_t(a0);
    table[1] = uint8_t(a1);
    // The order of the end values selects the table. 200 and 60 give six blends between them, from
    // 180 down to 80. 60 and 200 give four, from 88 to 172, and leave the last two codes for exact
    // 0 and 255. Equal ends take the second form.
    if (a0 > a1) {
        for (int k = 2; k < 8; k++)
            table[k] = uint8_t(((8 - k) * a0 + (k - 1) * a1) / 7);
    } else {
        for (int k = 2; k < 6; k++)
            table[k] = uint8_t(((6 - k) * a0 + (k - 1) * a1) / 5);
        table[6] = 0;
        table[7] = 255;
    }
    // Sixteen 3-bit codes fill 48 bits and cross byte borders, so the six bytes are joined first,
    // lowest byte first. Pixel i then starts at bit 3 * i.
    uint64_t codes = 0;
    for (int i = 0; i < 6; i++)
        codes |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; i++)
        values[i] = table[(codes >> (3 * i)) & 7];
}

// Decodes one level of w × h pixels; `bpp` is 3 or 4 output bytes per pixel.
void decodeLevel(const unsigned char *blocks, int w, int h, ImageFormat format, bool rgbOrder,
                 unsigned char *out, int bpp) {
    // Sides round up to whole blocks: a level 5 wide has 2 blocks per row, and the second supplies
    // 1 column. The blocks pointer moves on by a full block even when part of it is cut off, while
    // rows and columns keep the writes inside the image.
    int blocksWide = (w + 3) / 4, blocksHigh = (h + 3) / 4;
    int blockBytes = getBytesPerBlock(format);
    size_t rowBytes = size_t(w) * size_t(bpp);
    for (int by = 0; by < blocksHigh; by++) {
        int rows = h - 4 * by < 4 ? h - 4 * by : 4;
        for (int bx = 0; bx < blocksWide; bx++, blocks += blockBytes) {
            int columns = w - 4 * bx < 4 ? w - 4 * bx : 4;
            unsigned char *base = out + size_t(4 * by) * rowBytes + size_t(4 * bx) * size_t(bpp);

            // Ati2 has two alpha-style blocks and no colour block, green first and then red. Blue
            // is left unwritten here and filled in by the pass at the end, so that pass must cover
            // every pixel.
            if (format == Ati2) {
                unsigned char green[16], red[16];
                alphaBlock(blocks, green);
                alphaBlock(blocks + 8, red);
                int r = rgbOrder ? 0 : 2;
                for (int y = 0; y < rows; y++) {
                    unsigned char *p = base + size_t(y) * rowBytes;
                    for (int x = 0; x < columns; x++, p += 3) {
                        p[r] = red[4 * y + x];
                        p[1] = green[4 * y + x];
                    }
                }
                continue;
            }

            // Dxt3 and Dxt5 put 8 bytes of alpha before the colours; Dxt1 starts with the colours.
            const unsigned char *colour = format == Dxt1 ? blocks : blocks + 8;
            unsigned char palette[4][4];
            colourPalette(colour, format != Dxt1, rgbOrder, palette);
            // Stays unset for Dxt1 and is read only when bpp is 4, so Dxt1 must be decoded with
            // bpp 3, as decompress does.
            unsigned char alpha[16];
            if (format == Dxt3) {
                // Four bits per pixel, low half of each byte first. Multiplying by 17 spreads
                // 0..15 over 0..255 exactly: 8 becomes 136 and 15 becomes 255.
                for (int i = 0; i < 16; i++)
                    alpha[i] = uint8_t(((blocks[i / 2] >> (4 * (i & 1))) & 15) * 17);
            } else if (format == Dxt5) {
                alphaBlock(blocks, alpha);
            }

            // Whole blocks take this path without per-pixel edge limits; the loop below gives the
            // same result for blocks cut by the right or bottom edge. Each row's indices are one
            // byte, with the leftmost pixel in the lowest two bits.
            if (rows == 4 && columns == 4) {
                for (int y = 0; y < 4; y++) {
                    unsigned bits = colour[4 + y];
                    unsigned char *p = base + size_t(y) * rowBytes;
                    if (bpp == 3) {
                        memcpy(p, palette[bits & 3], 3);
                        memcpy(p + 3, palette[(bits >> 2) & 3], 3);
                        memcpy(p + 6, palette[(bits >> 4) & 3], 3);
                        memcpy(p + 9, palette[bits >> 6], 3);
                    } else {
                        for (int x = 0; x < 4; x++) {
                            memcpy(p + 4 * x, palette[(bits >> (2 * x)) & 3], 3);
                            p[4 * x + 3] = alpha[4 * y + x];
                        }
                    }
                }
                continue;
            }
            for (int y = 0; y < rows; y++) {
                unsigned bits = colour[4 + y];
                unsigned char *p = base + size_t(y) * rowBytes;
                for (int x = 0; x < columns; x++, p += bpp) {
                    memcpy(p, palette[(bits >> (2 * x)) & 3], 3);
                    if (bpp == 4)
                        p[3] = alpha[4 * y + x];
                }
            }
        }
    }

    if (format == Ati2) {
        int r = rgbOrder ? 0 : 2, b = rgbOrder ? 2 : 0;
        for (size_t i = 0, n = size_t(w) * size_t(h); i < n; i++, out += 3) {
            // Rebuilds the third component of a unit normal from the other two. Bytes are centred
            // on 127.5, and 16256.25 is 127.5 squared. Red and green of 128 give a blue of 254.
            float x = float(out[r]) - 127.5f, y = float(out[1]) - 127.5f;
            float z2 = 16256.25f - x * x - y * y;
            // Rounded or arbitrary input can lie outside the unit sphere: 255 and 255 give
            // -16256.25. Without this the root would be NaN, and its conversion to int is
            // undefined; with it blue becomes 127.
            if (z2 < 0)
                z2 = 0;
            out[b] = uint8_t(int(std::sqrt(z2) + 127.5f));
        }
    }
}

} // namespace

// Decodes every level into a new buffer and keeps the level count. An image that is not
// block-compressed counts as success and is left alone. On failure the compressed data stays in
// place.
bool Image::decompress(bool rgbOrder) {
    if (!isCompressedFormat(format))
        return true;
    if (!pixels || width < 1 || height < 1 || levelCount < 1)
        return false;
    // Dxt1 and Ati2 lose nothing to three channels here: colourPalette gives Dxt1 no transparency,
    // and Ati2 carries only two components plus the rebuilt one.
    ImageFormat newFormat = (format == Dxt1 || format == Ati2) ? Rgb8 : Rgba8;
    int bpp = getBytesPerPixel(newFormat);
    int64_t outBytes = chainBytes(width, height, newFormat, levelCount);
    if (!fitsMemoryLimit(outBytes, width, height, newFormat, levelCount, nullptr, "Decompressing"))
        return false;
    unsigned char *out = newBuffer(outBytes, false, width, height, newFormat, levelCount, nullptr,
                                   "Decompressing");
    if (!out)
        return false;
    for (int level = 0; level < levelCount; level++) {
        // The source level is found in the old format and the destination offset in the new one,
        // so format must not change until the loop is done.
        decodeLevel(getPixels(level), getWidth(level), getHeight(level), format, rgbOrder,
                    out + getDataSize(0, level, newFormat), bpp);
    }
    adoptPixels(*this, out);
    format = newFormat;
    return true;
}

} // namespace candles
