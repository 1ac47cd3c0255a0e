// The usable screen modes of the primary display, ordered by size, and the
// switch to the best match for the fullscreen settings; also the one-time
// calibration of the time-stamp counter.
#pragma once

#include <candles/core/array.h>
#include <candles/platform/platform.h>

#include <cstdint>

namespace candles {

struct DisplayMode {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
    int32_t refreshRate;
    int32_t platformIndex; // into platformModes
};

class DisplayModeList {
public:
    Array<DisplayMode> modes;
    int32_t platformModeCount;
    // Every mode exactly as enumerated, in enumeration order; never filtered.
    Array<PlatformDisplayMode> platformModes;
    // Index in modes of the mode the screen was last switched to; -1 before
    // the first switch, after a refused one and after resetMode.
    int32_t currentMode;

    // Enumerates the platform's modes and sorts them by pixel count.
    DisplayModeList();

    void filter(int minWidth, int minHeight, int minBits, int maxWidth, int maxHeight, int maxBits,
                int minRefresh, int maxRefresh);
    // One refresh rate per resolution: the one closest to preferredRate, the
    // first of equally close ones.
    void reduceRefreshRates(int preferredRate);
    bool setClosestMode(int width, int height, int bits, int refreshRate);
    bool setMode(int index);
    bool resetMode();
};

// Time-stamp-counter ticks per second, measured against the platform's
// monotonic counter over a busy wait of 1,000,000 increments.
uint64_t calibrateTickRate();

} // namespace candles
