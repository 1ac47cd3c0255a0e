// Small helpers shared by the image tests.
#pragma once

#include <candles/image/image.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace candles;

using Bytes = std::vector<unsigned char>;

// An owned image of `format` holding a copy of `data` as level 0.
inline void makeImage(Image &image, int w, int h, ImageFormat format, const Bytes &data) {
    unsigned char *p = new unsigned char[data.size()];
    memcpy(p, data.data(), data.size());
    image.setPixels(p, w, h, format, true, false);
}

// Level 0 is taken from `pixels`, since readers leave levelCount 0.
inline Bytes levelBytes(const Image &image, int level = 0) {
    const unsigned char *p = level == 0 ? image.pixels : image.getPixels(level);
    int n = image.getDataSize(level, 1, None);
    return p ? Bytes(p, p + n) : Bytes();
}

// Deterministic pseudo-random bytes.
inline Bytes noise(size_t n, uint32_t seed = 1) {
    Bytes out(n);
    for (auto &b : out) {
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    return out;
}

inline void put16(Bytes &b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

inline void put32(Bytes &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

inline uint32_t get32(const Bytes &b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
           (uint32_t(b[at + 3]) << 24);
}

inline uint32_t get16(const Bytes &b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8);
}

// A valid 1-bit palette PNG with transparency, all rows zero: a few tens of
// kilobytes however large, which read as a w × h Rgba8 image.
Bytes paletteWithTransparency(uint32_t w, uint32_t h);

// A fresh directory under the test temp area, removed by the caller's fixture.
std::string makeTempDir();
void removeTree(const std::string &path);
bool writeBytes(const std::string &path, const Bytes &data);
bool readBytes(const std::string &path, Bytes &data);
