// In-place conversions: the mip chain by a 2 × 2 box filter, fixed-point
// resizing, height map to normal map, colour to grey.
#include <candles/image/image.h>
#include <candles/image/image_internal.h>

#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace candles {

using namespace imagedetail;

namespace {

// One 8-bit level from the previous one; sw × sh is the source size, each
// side at least 1. Output column x reads columns 2x and 2x + 1 (the same
// column when the source is 1 wide), likewise for rows.
void halve8(const unsigned char *src, int sw, int sh, unsigned char *dst, int channels) {
    // An odd side rounds down and its last column or row goes unread: a source 5 wide gives 2
    // output columns, read from columns 0 to 3.
    int dw = sw > 1 ? sw / 2 : 1, dh = sh > 1 ? sh / 2 : 1;
    size_t srcRow = size_t(sw) * size_t(channels);
    size_t dstRow = size_t(dw) * size_t(channels);
    // A zero step makes the "right" neighbour the pixel itself, so a source 1 wide is averaged
    // with itself instead of reading past its row. Rows do the same below, where r1 falls back to
    // r0.
    size_t step = sw > 1 ? size_t(channels) : 0;
    for (int y = 0; y < dh; y++) {
        const unsigned char *r0 = src + size_t(sh > 1 ? 2 * y : y) * srcRow;
        const unsigned char *r1 = sh > 1 ? r0 + srcRow : r0;
        unsigned char *out = dst + size_t(y) * dstRow;
        int x = 0;
#if defined(__SSE2__)
        if (channels == 4 && step) {
            // Four output pixels from 32 bytes of each row, in 16-bit lanes.
            const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
            // The bound keeps the loads inside the row: x + 4 <= dw means the 32 bytes end at
            // column 2x + 7, below 2 * dw, which is at most sw. Leftover columns go to the scalar
            // loop, which continues from the same x.
            for (; x + 4 <= dw; x += 4) {
                __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(r0 + 8 * x));
                __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(r0 + 8 * x + 16));
                __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(r1 + 8 * x));
                __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(r1 + 8 * x + 16));
                // s0 holds source pixels 0 and 1 with both rows already added, s1 pixels 2 and 3,
                // and s2 and s3 the next four. Widening to 16 bits is needed because four bytes
                // plus the rounding term reach 1022.
                __m128i s0 =
                    _mm_add_epi16(_mm_unpacklo_epi8(a0, zero), _mm_unpacklo_epi8(b0, zero));
                __m128i s1 =
                    _mm_add_epi16(_mm_unpackhi_epi8(a0, zero), _mm_unpackhi_epi8(b0, zero));
                __m128i s2 =
                    _mm_add_epi16(_mm_unpacklo_epi8(a1, zero), _mm_unpacklo_epi8(b1, zero));
                __m128i s3 =
                    _mm_add_epi16(_mm_unpackhi_epi8(a1, zero), _mm_unpackhi_epi8(b1, zero));
                // The low halves hold the even pixels and the high halves the odd ones, so this
                // one addition joins the horizontal pairs 0 + 1 and 2 + 3.
                __m128i p01 = _mm_add_epi16(_mm_unpacklo_epi64(s0, s1), _mm_unpackhi_epi64(s0, s1));
                __m128i p23 = _mm_add_epi16(_mm_unpacklo_epi64(s2, s3), _mm_unpackhi_epi64(s2, s3));
                // Same rounding as the scalar loop, so a pixel's value does not depend on which
                // loop made it: 10, 11, 11, 11 sum to 43, and (43 + 2) >> 2 is 11.
                p01 = _mm_srli_epi16(_mm_add_epi16(p01, two), 2);
                p23 = _mm_srli_epi16(_mm_add_epi16(p23, two), 2);
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 4 * x),
                                 _mm_packus_epi16(p01, p23));
            }
        }
#endif
        for (; x < dw; x++) {
            const unsigned char *a = r0 + size_t(x) * 2 * step, *c = r1 + size_t(x) * 2 * step;
            for (int k = 0; k < channels; k++)
                out[size_t(x) * size_t(channels) + size_t(k)] =
                    uint8_t((a[k] + a[k + step] + c[k] + c[k + step] + 2) >> 2);
        }
    }
}

// Float counterpart of halve8, with the same choice of rows and columns but a plain mean and no
// clamping, so values outside 0 to 1 pass through. Offsets are in bytes.
void halveFloat(const unsigned char *srcBytes, int sw, int sh, unsigned char *dstBytes,
                int channels) {
    int dw = sw > 1 ? sw / 2 : 1, dh = sh > 1 ? sh / 2 : 1;
    size_t step = sw > 1 ? size_t(channels) : 0;
    for (int y = 0; y < dh; y++) {
        const unsigned char *r0 =
            srcBytes + size_t(sh > 1 ? 2 * y : y) * size_t(sw) * size_t(channels) * 4;
        const unsigned char *r1 = sh > 1 ? r0 + size_t(sw) * size_t(channels) * 4 : r0;
        unsigned char *out = dstBytes + size_t(y) * size_t(dw) * size_t(channels) * 4;
        for (int x = 0; x < dw; x++) {
            for (int k = 0; k < channels; k++) {
                size_t i0 = (size_t(x) * 2 * step + size_t(k)) * 4, i1 = i0 + step * 4;
                float a, b, c, d;
                // Copied through memcpy because the pixels live in a byte buffer; this avoids any
                // demand on alignment or aliasing.
                memcpy(&a, r0 + i0, 4);
                memcpy(&b, r0 + i1, 4);
                memcpy(&c, r1 + i0, 4);
                memcpy(&d, r1 + i1, 4);
                float v = (a + b + c + d) * 0.25f;
                memcpy(out + (size_t(x) * size_t(channels) + size_t(k)) * 4, &v, 4);
            }
        }
    }
}

// Averages packed 5-6-5 pixels field by field, since adding whole 16-bit words would carry from
// one colour into the next. The step is in bytes, 2 per pixel, and is 0 for a source 1 wide as in
// halve8.
void halve565(const unsigned char *src, int sw, int sh, unsigned char *dst) {
    int dw = sw > 1 ? sw / 2 : 1, dh = sh > 1 ? sh / 2 : 1;
    size_t step = sw > 1 ? 2 : 0;
    for (int y = 0; y < dh; y++) {
        const unsigned char *r0 = src + size_t(sh > 1 ? 2 * y : y) * size_t(sw) * 2;
        const unsigned char *r1 = sh > 1 ? r0 + size_t(sw) * 2 : r0;
        unsigned char *out = dst + size_t(y) * size_t(dw) * 2;
        for (int x = 0; x < dw; x++) {
            size_t i = size_t(x) * 2 * step;
            unsigned a = read16(r0 + i), b = read16(r0 + i + step), c = read16(r1 + i),
                     d = read16(r1 + i + step);
            // No rounding term here, so the mean is rounded down: 31, 31, 31, 30 sum to 123 and
            // give 30. Four full fields give 124 >> 2 = 31, so a field cannot outgrow its bits.
            unsigned red = (((a >> 11) + (b >> 11) + (c >> 11) + (d >> 11)) >> 2) & 31;
            unsigned green =
                ((((a >> 5) & 63) + ((b >> 5) & 63) + ((c >> 5) & 63) + ((d >> 5) & 63)) >> 2) & 63;
            unsigned blue = (((a & 31) + (b & 31) + (c & 31) + (d & 31)) >> 2) & 31;
            write16(out + size_t(x) * 2, (red << 11) | (green << 5) | blue);
        }
    }
}

int clampByte(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Repeats the border pixel for positions outside the image; size must be at least 1.
int64_t clampIndex(int64_t v, int64_t size) { return v < 0 ? 0 : v >= size ? size - 1 : v; }

// Cubic through four neighbours in fixed point, where f counts 128ths of the way from p1 to p2. f
// = 0 returns p1 exactly, and 0, 0, 100, 100 at f = 64 gives 50. The factors 2^21, 2^14 and 2^7
// bring the terms with f to the power 0, 1 and 2 to the scale of f cubed, which the final shift
// removes. The result may leave the range of its inputs: 0, 255, 255, 0 at f = 64 gives 318, so
// callers must clamp.
int64_t cubic(int64_t p0, int64_t p1, int64_t p2, int64_t p3, int64_t f) {
    int64_t a = p3 - p2 - p0 + p1;
    return (p1 * (int64_t(1) << 21) +
            f * ((p2 - p0) * (int64_t(1) << 14) + f * ((p0 - p1) * 128 + (f - 128) * a))) >>
           21;
}

} // namespace

// Builds each level from the one above it, down to 1 × 1, replacing whatever the lower levels
// held. Only level 0 is kept as it is. Block formats and the remaining layouts are refused.
bool Image::createMipMaps() {
    bool plain8 = format >= Intensity8 && format <= Rgba8;
    bool float32 = format >= Intensity32F && format <= Rgba32F;
    if (!(plain8 || float32 || format == Rgb565) || !pixels || width < 1 || height < 1)
        return false;

    // With a single level, a buffer for the complete chain is made first and level 0 copied over.
    // Both failure exits come before the image is changed, so it keeps its old pixels.
    if (levelCount <= 1) {
        size_t levelBytes = size_t(getDataSize(0, 1, None));
        int64_t total = chainBytes(width, height, format, ALL_LEVELS);
        if (!fitsMemoryLimit(total, width, height, format, ALL_LEVELS, nullptr, "Building mipmaps"))
            return false;
        unsigned char *grown =
            newBuffer(total, false, width, height, format, ALL_LEVELS, nullptr, "Building mipmaps");
        if (!grown)
            return false;
        memcpy(grown, pixels, levelBytes);
        adoptPixels(*this, grown);
    }
    // Set before the loop because it is the loop's bound. Going from large to small matters too,
    // as every pass reads what the previous pass wrote.
    levelCount = getFullLevelCount();

    int channels = getChannelCount(format);
    for (int level = 0; level + 1 < levelCount; level++) {
        const unsigned char *src = getPixels(level);
        unsigned char *dst = getPixels(level + 1);
        int sw = getWidth(level), sh = getHeight(level);
        if (plain8)
            halve8(src, sw, sh, dst, channels);
        else if (float32)
            halveFloat(src, sw, sh, dst, channels);
        else
            halve565(src, sw, sh, dst);
    }
    return true;
}

// Resamples level 0 into a new buffer and swaps it in at the end, so a refused size or failed
// allocation leaves the image as it was. All filters map the first and last output pixel to the
// two ends of the source, which is why the divisors are newWidth - 1 and newHeight - 1 and why an
// output side of 1 is handled apart.
bool Image::resize(int newWidth, int newHeight, ResizeFilter filter) {
    if (format < Intensity8 || format > Rgba8 || !pixels || width < 1 || height < 1)
        return false;
    if (!validSide(newWidth) || !validSide(newHeight))
        return false;
    if (filter != Nearest && filter != Bilinear && filter != Bicubic)
        return false;

    int c = getChannelCount(format);
    // 64-bit copies of the old size: they keep products such as j * (W - 1) * 256 from overflowing
    // an int, and they give the old row length to src.
    int64_t W = width, H = height;
    int64_t outBytes = int64_t(newWidth) * newHeight * c;
    if (!fitsMemoryLimit(outBytes, newWidth, newHeight, format, 1, nullptr, "Resizing"))
        return false;
    unsigned char *out =
        newBuffer(outBytes, false, newWidth, newHeight, format, 1, nullptr, "Resizing");
    if (!out)
        return false;
    unsigned char *dst = out;
    auto src = [&](int64_t x, int64_t y) {
        return pixels + (size_t(y) * size_t(W) + size_t(x)) * size_t(c);
    };

    if (filter == Nearest) {
        // Source columns are the same for every row, so they are worked out once. The division
        // rounds down: from 4 to 7 columns, j = 3 gives 3 * 3 / 6 = 1.
        std::vector<int64_t> columns(static_cast<size_t>(newWidth));
        for (int j = 0; j < newWidth; j++)
            columns[size_t(j)] = newWidth > 1 ? j * (W - 1) / (newWidth - 1) : 0;
        for (int i = 0; i < newHeight; i++) {
            int64_t y = newHeight > 1 ? i * (H - 1) / (newHeight - 1) : 0;
            for (int j = 0; j < newWidth; j++, dst += c)
                memcpy(dst, src(columns[size_t(j)], y), size_t(c));
        }
    } else if (filter == Bilinear) {
        size_t n = static_cast<size_t>(newWidth);
        std::vector<int> x0s(n), x1s(n), fxs(n);
        for (int j = 0; j < newWidth; j++) {
            // Positions carry 8 fraction bits. From 2 to 3 columns, j = 1 gives 256 / 2 = 128,
            // which is column 0 with fx = 128, halfway to column 1.
            int64_t xpos = newWidth > 1 ? j * (W - 1) * 256 / (newWidth - 1) : 0;
            int x0 = int(xpos >> 8);
            x0s[size_t(j)] = x0 * c;
            // A zero-weight sample past the edge is never read.
            x1s[size_t(j)] = (x0 + 1 < W ? x0 + 1 : x0) * c;
            fxs[size_t(j)] = int(xpos & 255);
        }
        for (int i = 0; i < newHeight; i++) {
            int64_t ypos = newHeight > 1 ? i * (H - 1) * 256 / (newHeight - 1) : 0;
            // The last row sits just above the source's last row; a one-row
            // source has no row above it.
            if (i == newHeight - 1 && ypos > 0)
                ypos--;
            // When fy is not 0, ypos lies below (H - 1) * 256, so row y0 + 1 exists. When it is 0
            // the second row has no weight and row0 stands in for it, which keeps the pointer
            // inside the image.
            int y0 = int(ypos >> 8), fy = int(ypos & 255);
            const unsigned char *row0 = src(0, y0);
            const unsigned char *row1 = fy ? src(0, y0 + 1) : row0;
            for (int j = 0; j < newWidth; j++, dst += c) {
                int fx = fxs[size_t(j)];
                // The four weights add up to 256 * 256 = 65536, so the shift by 16 restores the
                // byte scale and the sum stays at or below 255 * 65536, well within an int.
                int w00 = (256 - fy) * (256 - fx), w10 = (256 - fy) * fx, w01 = fy * (256 - fx),
                    w11 = fy * fx;
                const unsigned char *a = row0 + x0s[size_t(j)], *b = row0 + x1s[size_t(j)];
                const unsigned char *d = row1 + x0s[size_t(j)], *e = row1 + x1s[size_t(j)];
                for (int k = 0; k < c; k++)
                    dst[k] = uint8_t((a[k] * w00 + b[k] * w10 + d[k] * w01 + e[k] * w11) >> 16);
            }
        }
    } else {
        for (int i = 0; i < newHeight; i++) {
            // Only 7 fraction bits here, because cubic takes its position in 128ths.
            int64_t ypos = newHeight > 1 ? i * (H - 1) * 128 / (newHeight - 1) : 0;
            int64_t y0 = ypos >> 7, fy = ypos & 127;
            for (int j = 0; j < newWidth; j++, dst += c) {
                int64_t xpos = newWidth > 1 ? j * (W - 1) * 128 / (newWidth - 1) : 0;
                int64_t x0 = xpos >> 7, fx = xpos & 127;
                for (int k = 0; k < c; k++) {
                    // Four horizontal passes, one for each row from y0 - 1 to y0 + 2, feed one
                    // vertical pass. The intermediate values stay unclamped, so overshoot is cut
                    // once, on the final value.
                    int64_t column[4];
                    for (int r = 0; r < 4; r++) {
                        int64_t y = clampIndex(y0 - 1 + r, H);
                        int64_t p[4];
                        for (int q = 0; q < 4; q++)
                            p[q] = src(clampIndex(x0 - 1 + q, W), y)[k];
                        column[r] = cubic(p[0], p[1], p[2], p[3], fx);
                    }
                    int64_t v = cubic(column[0], column[1], column[2], column[3], fy);
                    dst[k] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
                }
            }
        }
    }

    // The src lambda reads through pixels, so the new buffer may only go in after the last sample.
    // Lower levels are not resampled: the image now has one level, and createMipMaps has to be run
    // again if a chain is wanted.
    adoptPixels(*this, out);
    width = newWidth;
    height = newHeight;
    levelCount = 1;
    return true;
}

// Turns heights into normals with a 3 × 3 Sobel filter. Every level is computed from its own
// heights, not by shrinking the normals of the level above. Neighbours wrap round to the opposite
// edge, so a tiling height map gives a tiling normal map.
bool Image::toNormalMap(bool rgbOrder, bool keepHeight) {
    if (format != Intensity8 || !pixels || levelCount < 1)
        return false;
    ImageFormat newFormat = keepHeight ? Rgba8 : Rgb8;
    int c = keepHeight ? 4 : 3;
    int64_t outBytes = chainBytes(width, height, newFormat, levelCount);
    if (!fitsMemoryLimit(outBytes, width, height, newFormat, levelCount, nullptr,
                         "Making a normal map"))
        return false;
    unsigned char *out = newBuffer(outBytes, false, width, height, newFormat, levelCount, nullptr,
                                   "Making a normal map");
    if (!out)
        return false;

    for (int level = 0; level < levelCount; level++) {
        const unsigned char *heights = getPixels(level);
        unsigned char *dst = out + getDataSize(0, level, newFormat);
        int w = getWidth(level), h = getHeight(level);
        for (int y = 0; y < h; y++) {
            const unsigned char *up = heights + size_t(y > 0 ? y - 1 : h - 1) * size_t(w);
            const unsigned char *mid = heights + size_t(y) * size_t(w);
            const unsigned char *down = heights + size_t(y + 1 < h ? y + 1 : 0) * size_t(w);
            for (int x = 0; x < w; x++, dst += c) {
                int l = x > 0 ? x - 1 : w - 1, r = x + 1 < w ? x + 1 : 0;
                // Left minus right, and up minus down below, so the normal leans away from rising
                // ground. Each difference lies within ±1020.
                int dx = (up[l] + 2 * mid[l] + down[l]) - (up[r] + 2 * mid[r] + down[r]);
                int dy = (up[l] + 2 * up[x] + up[r]) - (down[l] + 2 * down[x] + down[r]);
                // The normal is (dx, dy, 256) before scaling, hence 65536 = 256 * 256 under the
                // root. 1044480 is 255 * 4096, so t is the inverse length with 12 extra bits of
                // scale; flat ground has length 256 and t about 4080.
                int t = int(fastInverseSqrt(float(dx * dx + dy * dy + 65536)) * 1044480.0f);
                // Clamped: the estimate of the root may overshoot by a hair.
                int X = clampByte((t * dx + 1044480) >> 13),
                    Y = clampByte((t * dy + 1044480) >> 13);
                // Maps -1..1 to 0..255. With an exact root, flat ground gives X = Y = 127 and Z =
                // 255; dx = 256 with dy = 0 gives t = 2884 and X = Z = 217. Z takes a smaller
                // shift because its factor 256 is already divided out of the constants.
                int Z = clampByte((t + 4080) >> 5);
                dst[0] = uint8_t(rgbOrder ? X : Z);
                dst[1] = uint8_t(Y);
                dst[2] = uint8_t(rgbOrder ? Z : X);
                if (keepHeight)
                    dst[3] = mid[x];
            }
        }
    }

    // Buffer and format change together, after the loop has finished reading the old height
    // levels.
    adoptPixels(*this, out);
    format = newFormat;
    return true;
}

// Converts all levels in one run through the same buffer. The levels lie one after another without
// padding, so writing one byte per pixel also packs them as an Intensity8 chain. Alpha is dropped.
bool Image::toGrayscale(bool rgbOrder, bool shrinkBuffer) {
    if ((format != Rgb8 && format != Rgba8) || !pixels || levelCount < 1)
        return false;
    int c = getChannelCount(format);
    size_t count = size_t(getPixelCount(0, levelCount));
    int r = rgbOrder ? 0 : 2, b = rgbOrder ? 2 : 0;
    // Each gray byte lands at or before the pixel it comes from.
    const unsigned char *src = pixels;
    // The weights add up to 256, so white stays 255, and 128 rounds to nearest; pure red gives (77
    // * 255 + 128) >> 8 = 77. The walk must go forward, since going backward would overwrite
    // pixels not yet read.
    for (size_t i = 0; i < count; i++, src += c)
        pixels[i] = uint8_t((77 * src[r] + 151 * src[1] + 28 * src[b] + 128) >> 8);
    format = Intensity8;
    // The grey bytes are in place already: without a smaller buffer the
    // larger one is kept.
    unsigned char *shrunk = shrinkBuffer ? new (std::nothrow) unsigned char[count] : nullptr;
    // Failing to get the smaller buffer is no error: the conversion is complete and the image
    // simply keeps the larger one.
    if (shrunk) {
        memcpy(shrunk, pixels, count);
        adoptPixels(*this, shrunk);
    }
    return true;
}

} // namespace candles
