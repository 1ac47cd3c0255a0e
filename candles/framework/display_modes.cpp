// Display-mode list and time-stamp calibration over the platform layer.
#include <candles/framework/display_modes.h>

#include <candles/framework/application.h>

#include <cstdlib>

namespace candles {

namespace {

// 65536 x 32768 comes out as -2147483648, so such a mode sorts ahead of the small ones.
int32_t pixelCount(const DisplayMode &m) {
    // 32-bit signed products; wraps like the original arithmetic would.
    return int32_t(uint32_t(m.width) * uint32_t(m.height));
}

// Works on signed values without signed overflow: 60 against 85 wraps to 4294967271, above
// 0x7FFFFFFF, so the reverse subtraction gives 25.
uint32_t absDiff(int32_t a, int32_t b) {
    return uint32_t(a) - uint32_t(b) > 0x7FFFFFFFu ? uint32_t(b) - uint32_t(a)
                                                   : uint32_t(a) - uint32_t(b);
}

} // namespace

DisplayModeList::DisplayModeList() : platformModeCount(0), currentMode(-1) {
    PlatformDisplayMode pm;
    for (int n = 0; platform->enumDisplayMode(n, pm); n++) {
        // platformModes.count is read before the add below, so it is the index this mode's
        // platform record is about to take.
        modes.add(DisplayMode{pm.width, pm.height, pm.bitsPerPixel, pm.refreshRate,
                              int32_t(platformModes.count)});
        platformModes.add(pm);
    }
    platformModeCount = int32_t(platformModes.count);

    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (unsigned i = 0; i + 1 < modes.count; i++) {
            // The strict comparison leaves modes of equal pixel count in the platform's order, and
            // lets the loop end when there are duplicates.
            if (pixelCount(modes[i + 1]) < pixelCount(modes[i])) {
                DisplayMode t = modes[i];
                modes[i] = modes[i + 1];
                modes[i + 1] = t;
                swapped = true;
            }
        }
    }
}

// All bounds are inclusive. platformModes is left whole, so the platformIndex of each surviving
// mode stays valid.
void DisplayModeList::filter(int minWidth, int minHeight, int minBits, int maxWidth, int maxHeight,
                             int maxBits, int minRefresh, int maxRefresh) {
    unsigned i = 0;
    while (i < modes.count) {
        const DisplayMode &m = modes[i];
        if (m.width >= minWidth && m.width <= maxWidth && m.height >= minHeight &&
            m.height <= maxHeight && m.bitsPerPixel >= minBits && m.bitsPerPixel <= maxBits &&
            m.refreshRate >= minRefresh && m.refreshRate <= maxRefresh)
            i++;
        else
            modes.removeOrdered(i);
    }
}

// Treats neighbours of equal width and height as one run and keeps a single rate in it. With 60,
// 75 and 100 Hz and 85 preferred, the distances are 25, 10 and 15, so 75 stays; on a tie the
// earlier rate does. Modes of different depth that share the kept rate all remain.
void DisplayModeList::reduceRefreshRates(int preferredRate) {
    unsigned start = 0;
    while (start < modes.count) {
        unsigned end = start + 1;
        while (end < modes.count && modes[end].width == modes[start].width &&
               modes[end].height == modes[start].height)
            end++;
        int32_t kept = modes[start].refreshRate;
        for (unsigned i = start + 1; i < end; i++)
            if (absDiff(modes[i].refreshRate, preferredRate) < absDiff(kept, preferredRate))
                kept = modes[i].refreshRate;
        unsigned i = start;
        while (i < end) {
            if (modes[i].refreshRate != kept) {
                modes.removeOrdered(i);
                // The run shrinks with each removal; i stays put because the next mode has moved
                // into its place.
                end--;
            } else {
                i++;
            }
        }
        start = end;
    }
}

bool DisplayModeList::setClosestMode(int width, int height, int bits, int refreshRate) {
    if (modes.count == 0)
        return false;
    uint32_t best = 2147483647u;
    int winner = -1;
    for (unsigned i = 0; i < modes.count; i++) {
        const DisplayMode &m = modes[i];
        // One bit of depth weighs as much as 256 pixels of width or height, and one pixel as much
        // as 256 Hz. For 1024x768 at 85 Hz, the same size at 60 Hz scores 25, while 1152x864 at 85
        // Hz scores (96 + 128) * 256 = 57344.
        uint32_t d = ((absDiff(m.bitsPerPixel, bits) * 256u + absDiff(m.height, height) +
                       absDiff(m.width, width)) *
                      256u) +
                     absDiff(m.refreshRate, refreshRate);
        // On equal scores the earlier mode wins, which is the one with no more pixels. A score of
        // 2147483647 or above is never chosen.
        if (d < best) {
            best = d;
            winner = int(i);
        }
    }
    if (winner < 0)
        return false;
    return setMode(winner);
}

bool DisplayModeList::setMode(int index) {
    // Cleared first, so a bad index or a refused change leaves no mode marked as current.
    currentMode = -1;
    if (index < 0 || unsigned(index) >= modes.count)
        return false;
    if (!platform->changeDisplayMode(platformModes[unsigned(modes[unsigned(index)].platformIndex)]))
        return false;
    currentMode = index;
    return true;
}

bool DisplayModeList::resetMode() {
    currentMode = -1;
    return platform->restoreDisplayMode();
}

void Application::initDisplayModes() {
    displayModes = new DisplayModeList();
    // Filtering by depth first keeps the rates of discarded modes from deciding which rate
    // survives.
    displayModes->filter(640, 480, 32, 2147483647, 2147483647, 2147483647, 0, 2147483647);
    displayModes->reduceRefreshRates(85);
}

bool Application::setDisplayMode(int width, int height, int refreshRate) {
    return displayModes && displayModes->setClosestMode(width, height, 32, refreshRate);
}

bool Application::resetDisplayMode() {
    return displayModes ? displayModes->resetMode() : platform->restoreDisplayMode();
}

uint64_t calibrateTickRate() {
    uint64_t f = platform->counterFrequency();
    uint64_t q0 = platform->readCounter();
    uint64_t t0 = platform->readTimeStamp();
    // volatile: every increment is a load and a store the optimiser must keep.
    volatile uint32_t counter = 0;
    while (counter < 1000000u)
        counter = counter + 1;
    uint64_t q1 = platform->readCounter();
    uint64_t t1 = platform->readTimeStamp();
    uint64_t dq = q1 - q0;
    // A counter too coarse to see the wait would divide by zero.
    if (dq == 0)
        dq = 1;
    // Time stamps per second: 6000000 stamps over 20000 counts at 10000000 counts a second give
    // 3000000000. Multiplying before dividing keeps the precision, as long as the product fits in
    // 64 bits.
    return (t1 - t0) * f / dq;
}

} // namespace candles
