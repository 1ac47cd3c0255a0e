// Measurements for the overlay: text widths in character widths and the
// median-filtered frame rate.
#include <candles/framework/overlay.h>

#include <candles/framework/application.h>

#include <algorithm>

namespace candles {

float fpsSamples[15];
int32_t fpsIndex;

float Application::textWidth(const char *text, int count) {
    float width = 0;
    for (int i = 0; (count < 0 || i < count) && text[i]; i++)
        width += fontGlyphs[(unsigned char)text[i]].ratio;
    return width;
}

float Application::fpsEstimate() {
    // Under --fixed-step 0 the scene's frames take no time; the clock says
    // how fast they are drawn.
    float seconds = frameTime > 0 ? frameTime : clockFrameTime;
    fpsSamples[fpsIndex] = 1 / seconds;
    fpsIndex++;
    if (fpsIndex > 14)
        fpsIndex = 0;

    // The eighth smallest sample: the median of 15. Equal samples each count,
    // so a steady rate is that rate (a search for distinct values finds one
    // and gives up).
    float sorted[15];
    int n = 0;
    for (float v : fpsSamples)
        if (v > 0 && v < FPS_NONE)
            sorted[n++] = v;
    if (n < 8)
        return FPS_NONE;
    std::nth_element(sorted, sorted + 7, sorted + n);
    return sorted[7];
}

} // namespace candles
