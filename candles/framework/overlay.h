// State of the frame-rate counter shared by the overlay and its tests.
#pragma once

#include <cstdint>

namespace candles {

// Frame rates of the last 15 frames in which the counter was drawn; zero at
// start, and a zero sample never counts.
extern float fpsSamples[15];
extern int32_t fpsIndex;

// fpsEstimate's result while fewer than eight samples exist.
const float FPS_NONE = 1e30f;

class Application;
// Selects and applies what overlay text is drawn with: the font texture,
// alpha blending, no depth test, colour writes only.
void applyTextState(Application &a);

} // namespace candles
