// The picture of a timedemo run: frame time against frame number with the
// median and 99th-percentile lines and the summary line as the title, drawn
// in software into an Image with the bitmap font's glyphs and texture.
#pragma once

namespace candles {

struct FontGlyph;
class Image;

const int TIMEDEMO_PLOT_WIDTH = 1024;
const int TIMEDEMO_PLOT_HEIGHT = 512;

// The median and the nearest-rank 99th percentile of count times (0 for none).
void framePercentiles(const float *times, unsigned count, double &median, double &p99);

// Fills image with a TIMEDEMO_PLOT_WIDTH x TIMEDEMO_PLOT_HEIGHT Rgb8 picture
// of count frame times in seconds. Text needs fontTexture (Rgba8, or a block
// format that decompresses to it) and the glyphs; without them the picture
// has no writing.
void drawTimedemoPlot(Image &image, const float *times, unsigned count, const char *title,
                      const FontGlyph *glyphs, const Image *fontTexture);

} // namespace candles
