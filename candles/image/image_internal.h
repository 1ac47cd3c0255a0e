// Helpers shared by the image codecs and conversions: checked allocation and
// little-endian access.
#pragma once

#include <candles/image/image.h>

#include <cstdint>
#include <cstring>

namespace candles {

namespace imagedetail {

inline uint16_t read16(const unsigned char *p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t read32(const unsigned char *p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void write16(unsigned char *p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void write32(unsigned char *p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

inline bool validSide(int64_t side) { return side >= 1 && side <= MAX_IMAGE_SIDE; }

// Pixels (for block formats, 4 x 4 blocks) of `levels` levels of a chain
// whose first level is w x h: each level halves both sides, and the chain
// ends at 1 x 1.
int64_t chainUnits(int64_t w, int64_t h, int levels, bool blocks);

// Bytes of `levels` levels (ALL_LEVELS: the complete chain) of a w × h image
// of `format`, in 64 bits so that no side up to MAX_IMAGE_SIDE overflows.
int64_t chainBytes(int w, int h, ImageFormat format, int levels);

// Whether `bytes` for a w × h image of `format` with `levels` levels fit the
// memory limit. If not, adds the refusal to the error log, naming the file
// `name` or, when it is null, the operation `what`.
bool fitsMemoryLimit(int64_t bytes, int64_t w, int64_t h, ImageFormat format, int levels,
                     const char *name, const char *what);

// A buffer of `bytes` (zeroed with `zero`) for a w × h image of `format`
// with `levels` levels, or null when the process cannot have it: a 32-bit
// one may find no block that large well inside the memory limit. The
// refusal goes to the error log as fitsMemoryLimit's does.
unsigned char *newBuffer(int64_t bytes, bool zero, int64_t w, int64_t h, ImageFormat format,
                         int levels, const char *name, const char *what);

// Gives `image` a buffer of `levels` levels (ALL_LEVELS: the complete chain)
// of a w × h picture of `format`, leaving levelCount 0. Fails for a side
// outside 1 … MAX_IMAGE_SIDE, past the memory limit or past what the process
// can allocate (logged, naming the file `name`). With `zero` the buffer starts zeroed, so that decoding which
// stops early leaves zeros.
bool allocateImage(Image &image, int64_t w, int64_t h, ImageFormat format, int levels, bool zero,
                   const char *name);

// Frees the image's pixels if it owns them and makes it own `pixels` instead.
void adoptPixels(Image &image, unsigned char *pixels);

inline int levelsFor(bool reserveMipMaps) { return reserveMipMaps ? ALL_LEVELS : 1; }

// Writes level 0 bottom row first, as BMP and TGA store it, each row at
// dstStride bytes from the last, with 3- and 4-channel pixels blue first.
void writeRowsBottomUp(unsigned char *dst, size_t dstStride, const unsigned char *pixels, int width,
                       int height, int channels, bool rgbOrder);

} // namespace imagedetail

} // namespace candles
