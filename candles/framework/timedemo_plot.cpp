// drawTimedemoPlot: the run's frame times as a line chart in an Rgb8 image,
// with the writing sampled from the bitmap font's texture as the overlay
// would draw it.
#include <candles/framework/timedemo_plot.h>

#include <candles/image/image.h>
#include <candles/framework/application.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace candles {

namespace {

// Channels on the 0 to 255 scale of the image's bytes, kept as floats so that blend can
// interpolate without rescaling.
struct Colour {
    float r, g, b;
};

const Colour BACKGROUND{20, 22, 28};
const Colour GRID{48, 52, 62};
const Colour AXIS{130, 134, 146};
const Colour TEXT{225, 225, 230};
const Colour FRAME_LINE{90, 170, 255};
const Colour MEDIAN_LINE{90, 220, 120};
const Colour P99_LINE{255, 130, 80};

// A view of tightly packed rows, three bytes per pixel with row 0 first. It does not free the
// pixels, so the buffer must outlive it.
struct Canvas {
    unsigned char *pixels;
    int width, height;

    void blend(int x, int y, const Colour &c, float alpha) {
        // Clipping happens here for each pixel, so lines and glyphs may run past the edges without
        // checks of their own.
        if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0)
            return;
        unsigned char *p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 3;
        // Each channel moves from its old value towards the colour by alpha: from 20 towards 225
        // at 0.5 gives 122.5, stored as 123. Alpha is capped at 1, so the result stays between the
        // two values and fits a byte.
        const float rgb[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; i++)
            p[i] = (unsigned char)std::lround(p[i] + (rgb[i] - p[i]) * std::min(alpha, 1.0f));
    }
    // x1 and y1 are exclusive, so passing the width and height covers the whole canvas.
    void fill(int x0, int y0, int x1, int y1, const Colour &c) {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                blend(x, y, c, 1);
    }
    // One pixel wide, the steep and the shallow way alike.
    void line(float x0, float y0, float x1, float y1, const Colour &c) {
        // The longer axis distance, rounded up, plus one. Steps are thus shorter than a pixel and
        // leave no gaps: (0,0) to (10,3) takes 11 steps. The extra one also keeps the division
        // below valid when both ends coincide, as for the first frame's dot.
        int steps = int(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
        for (int i = 0; i <= steps; i++) {
            float t = float(i) / float(steps);
            blend(int(std::lround(x0 + (x1 - x0) * t)), int(std::lround(y0 + (y1 - y0) * t)), c, 1);
        }
    }
};

// The font's texture as Rgba8 levels, whatever the file held.
struct FontPixels {
    const FontGlyph *glyphs = nullptr;
    // Points at the caller's texture or at `converted` in this same object, so the texture must
    // outlive this, and a copied FontPixels would still point into the original.
    const Image *image = nullptr;
    Image converted;

    bool open(const FontGlyph *g, const Image *texture) {
        if (!g || !texture || !texture->pixels || texture->width < 1 || texture->height < 1)
            return false;
        glyphs = g;
        if (texture->format == Rgba8) {
            image = texture;
            return true;
        }
        // Uncompressed formats other than Rgba8 are refused; the chart is then drawn without any
        // writing.
        if (!isCompressedFormat(texture->format))
            return false;
        // Every level is copied, because decompression rewrites the image it works on and the
        // caller's texture has to stay as it is.
        int size = texture->getDataSize(0, texture->levelCount);
        unsigned char *copy = new unsigned char[size_t(size)];
        std::memcpy(copy, texture->pixels, size_t(size));
        converted.setPixels(copy, texture->width, texture->height, texture->format, true,
                            texture->levelCount > 1);
        if (!converted.decompress(true) || converted.format != Rgba8)
            return false;
        image = &converted;
        return true;
    }

    // Bilinear read of level `level` at texture coordinates (s, t): alpha
    // times brightness, 0 … 1.
    float coverage(int level, float s, float t) const {
        int w = image->getWidth(level), h = image->getHeight(level);
        const unsigned char *p = image->getPixels(level);
        // Texel centres lie at half positions, hence the 0.5: with w = 8, s = 0.5 gives 3.5,
        // midway between texels 3 and 4. The clamp repeats the edge texel instead of reading
        // outside the level.
        float fx = std::min(std::max(s * float(w) - 0.5f, 0.0f), float(w - 1));
        float fy = std::min(std::max(t * float(h) - 0.5f, 0.0f), float(h - 1));
        int x0 = int(fx), y0 = int(fy);
        int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
        float ax = fx - float(x0), ay = fy - float(y0);
        auto at = [&](int x, int y) {
            const unsigned char *q = p + (size_t(y) * size_t(w) + size_t(x)) * 4;
            // 765 is 3 × 255, the largest channel sum. An opaque texel with 51 in each channel
            // gives 153 / 765 = 0.2.
            return q[3] / 255.0f * (q[0] + q[1] + q[2]) / 765.0f;
        };
        float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * ax;
        float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * ax;
        return top + (bottom - top) * ay;
    }

    // Matches the advance in draw only if charWidth is 0.9 times the height given there; callers
    // rely on this to align and centre labels.
    float width(const char *text, float charWidth) const {
        float w = 0;
        for (const unsigned char *c = reinterpret_cast<const unsigned char *>(text); *c; c++)
            w += glyphs[*c].ratio * charWidth;
        return w;
    }

    // Glyph quads as the overlay draws them: each ratio × charWidth wide and
    // charHeight high, from the level nearest to one texel per pixel.
    void draw(Canvas &canvas, const char *text, float x, float y, float charHeight,
              const Colour &c) const {
        float charWidth = charHeight * 0.9f;
        for (const unsigned char *ch = reinterpret_cast<const unsigned char *>(text); *ch; ch++) {
            const FontGlyph &g = glyphs[*ch];
            float w = g.ratio * charWidth;
            if (w <= 0)
                continue;
            // Each level halves the size, so log2 picks the level: a glyph 32 texels high drawn 14
            // pixels high has about 2.29 texels per pixel, giving level 1. Enlarged glyphs use
            // level 0, and fabs allows for t running either way.
            float texelsPerPixel = std::fabs(g.t1 - g.t0) * float(image->height) / charHeight;
            int level = texelsPerPixel > 1 ? int(std::floor(std::log2(texelsPerPixel))) : 0;
            level = std::min(level, image->levelCount - 1);
            for (int py = int(std::floor(y)); py < int(std::ceil(y + charHeight)); py++) {
                // Sampling at the pixel's centre relative to the unrounded y lets text sit at
                // fractional positions.
                float v = g.t0 + (float(py) + 0.5f - y) / charHeight * (g.t1 - g.t0);
                for (int px = int(std::floor(x)); px < int(std::ceil(x + w)); px++) {
                    float u = g.s0 + (float(px) + 0.5f - x) / w * (g.s1 - g.s0);
                    canvas.blend(px, py, c, coverage(level, u, v));
                }
            }
            x += w;
        }
    }
};

// 1, 2 or 5 times a power of ten, the smallest such step giving at most
// `ticks` intervals over range.
double niceStep(double range, int ticks) {
    // Range must be positive for the logarithm. For 16.7 over 6 ticks, raw is about 2.78 and power
    // 1, so 1 and 2 are too small and the step is 5.
    double raw = range / ticks;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw)
            return m * power;
    return 10 * power;
}

} // namespace

void framePercentiles(const float *times, unsigned count, double &median, double &p99) {
    median = p99 = 0;
    if (!count)
        return;
    // Sorting a copy leaves the caller's times in frame order, which the chart still needs.
    float *sorted = new float[count];
    std::copy(times, times + count, sorted);
    std::sort(sorted, sorted + count);
    median =
        count % 2 ? sorted[count / 2] : (double(sorted[count / 2 - 1]) + sorted[count / 2]) / 2;
    // Nearest rank: the smallest time that at least 99 % of the frames do not exceed.
    unsigned rank = unsigned((uint64_t(count) * 99 + 99) / 100);
    // Rank counts from 1: 200 frames give rank 198, index 197, and a single frame gives rank 1.
    // Below 100 frames it is the slowest frame. The 64-bit product above keeps large counts from
    // overflowing.
    p99 = sorted[rank - 1];
    delete[] sorted;
}

void drawTimedemoPlot(Image &image, const float *times, unsigned count, const char *title,
                      const FontGlyph *glyphs, const Image *fontTexture) {
    const int W = TIMEDEMO_PLOT_WIDTH, H = TIMEDEMO_PLOT_HEIGHT;
    unsigned char *pixels = new unsigned char[size_t(W) * H * 3];
    // The canvas goes on writing through this pointer after the image receives it, so the drawing
    // depends on the image keeping this very buffer.
    image.setPixels(pixels, W, H, Rgb8, true, false);
    Canvas canvas{pixels, W, H};
    canvas.fill(0, 0, W, H, BACKGROUND);

    FontPixels font;
    bool text = font.open(glyphs, fontTexture);

    // The margins hold the writing: millisecond labels on the left, the median and percentile
    // labels on the right, the title above and frame numbers below.
    const float left = 70, right = float(W) - 170, top = 56, bottom = float(H) - 40;
    double median, p99;
    framePercentiles(times, count, median, p99);
    double maxMs = 0;
    for (unsigned i = 0; i < count; i++)
        maxMs = std::max(maxMs, double(times[i]) * 1000);
    // With no frames, only zero times or an infinite one, a 1 ms scale keeps niceStep's logarithm
    // and the division in toY valid.
    if (!(maxMs > 0) || !std::isfinite(maxMs))
        maxMs = 1;
    double yStep = niceStep(maxMs, 6);
    // Rounded up to a whole step so that the top grid line bounds the data: 16.7 ms with step 5
    // gives 20.
    double yMax = std::ceil(maxMs / yStep) * yStep;
    // At least 1, since toX divides by it and niceStep needs a positive range.
    unsigned lastFrame = count > 1 ? count - 1 : 1;
    // Frames are whole numbers, so a finer step is raised to 1: a last frame of 3 would otherwise
    // give 0.5.
    double xStep = std::max(1.0, niceStep(lastFrame, 8));

    auto toX = [&](double frame) { return float(left + (right - left) * frame / lastFrame); };
    auto toY = [&](double ms) {
        // Times that are not finite go to the top edge rather than into the conversion to pixel
        // coordinates.
        ms = std::isfinite(ms) ? std::min(std::max(ms, 0.0), yMax) : yMax;
        return float(bottom - (bottom - top) * ms / yMax);
    };

    const float small = 14;
    char label[64];
    // The half step of slack keeps the top grid line when repeated addition of a fractional step
    // lands just above yMax.
    for (double ms = 0; ms <= yMax + yStep / 2; ms += yStep) {
        float y = toY(ms);
        canvas.line(left, y, right, y, GRID);
        if (text) {
            std::snprintf(label, sizeof label, "%g", ms);
            font.draw(canvas, label, left - 8 - font.width(label, small * 0.9f), y - small / 2,
                      small, TEXT);
        }
    }
    for (double f = 0; f <= lastFrame + 0.5; f += xStep) {
        float x = toX(f);
        canvas.line(x, top, x, bottom, GRID);
        if (text) {
            std::snprintf(label, sizeof label, "%.0f", f);
            font.draw(canvas, label, x - font.width(label, small * 0.9f) / 2, bottom + 6, small,
                      TEXT);
        }
    }
    canvas.line(left, top, left, bottom, AXIS);
    canvas.line(left, bottom, right, bottom, AXIS);

    // Drawn after the grid and before the median and percentile lines, so those stay visible
    // across a dense curve. The first frame has no predecessor and becomes a dot, which also makes
    // a one-frame run visible.
    for (unsigned i = 0; i < count; i++) {
        float x = toX(i), y = toY(double(times[i]) * 1000);
        if (i == 0)
            canvas.line(x, y, x, y, FRAME_LINE);
        else
            canvas.line(toX(i - 1), toY(double(times[i - 1]) * 1000), x, y, FRAME_LINE);
    }

    float yMedian = toY(median * 1000), yP99 = toY(p99 * 1000);
    canvas.line(left, yMedian, right, yMedian, MEDIAN_LINE);
    canvas.line(left, yP99, right, yP99, P99_LINE);
    if (!text)
        return;
    // The labels stand beside their lines, pushed apart when the lines are close.
    float labelMedian = yMedian - small / 2, labelP99 = yP99 - small / 2;
    // The percentile is never below the median, so its label belongs above, at the smaller y.
    // Labels at 300 and 295 are only 5 apart, less than 16, so the upper one moves to 284.
    if (labelMedian - labelP99 < small + 2)
        labelP99 = labelMedian - small - 2;
    std::snprintf(label, sizeof label, "median %.2f ms", median * 1000);
    font.draw(canvas, label, right + 8, labelMedian, small, MEDIAN_LINE);
    std::snprintf(label, sizeof label, "99th pct %.2f ms", p99 * 1000);
    font.draw(canvas, label, right + 8, labelP99, small, P99_LINE);
    font.draw(canvas, "frame time (ms)", left - 30, top - small - 12, small, AXIS);
    font.draw(canvas, "frame", right - font.width("frame", small * 0.9f), bottom + 22, small, AXIS);

    // The summary line, shrunk when it would not fit the width.
    float titleHeight = 18;
    float titleWidth = font.width(title, titleHeight * 0.9f);
    // Text width is proportional to height, so one scaling is enough. The 24 is a 12 pixel margin
    // on both sides, matching the x of 12 below.
    if (titleWidth > float(W) - 24)
        titleHeight *= (float(W) - 24) / titleWidth;
    font.draw(canvas, title, 12, 10, titleHeight, TEXT);
}

} // namespace candles
