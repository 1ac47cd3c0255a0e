// Measurements for the overlay: text widths in character widths and the
// median-filtered frame rate.
#include <candles/interaction/overlay.h>

#include <candles/shell/application.h>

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
    fpsSamples[fpsIndex] = 1 / frameTime;
    fpsIndex++;
    if (fpsIndex > 14)
        fpsIndex = 0;

    // The eighth smallest distinct positive sample: the median of 15.
    float previous = 0, result = FPS_NONE;
    for (int k = 0; k < 8; k++) {
        result = FPS_NONE;
        for (float v : fpsSamples)
            if (v > previous && v < result)
                result = v;
        previous = result;
    }
    return result;
}

} // namespace candles
