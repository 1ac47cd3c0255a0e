// The frame-time graph of the overlay: a strip chart of the last 256 frame
// times with their median and 99th percentile, toggled by the console
// command "graph".
#pragma once

namespace candles {

class Application;

const int FRAME_GRAPH_FRAMES = 256;

struct FrameGraph {
    bool visible = false;
    float times[FRAME_GRAPH_FRAMES] = {}; // seconds, a ring written at next
    int count = 0;                        // frames stored, up to 256
    int next = 0;

    void add(float seconds);
    // Of the stored frames, in seconds; 0 for none.
    void percentiles(float &median, float &p99) const;
    // Milliseconds at the chart's top: 50, or a multiple of 50 that holds
    // the 99th percentile, at most 1000.
    static float scaleTop(float p99Milliseconds);
};

// Every frame's time goes in, whether the graph shows or not, so that it
// opens with a full history.
extern FrameGraph frameGraph;

// Chart area in overlay coordinates.
const float GRAPH_LEFT = 0.60f, GRAPH_RIGHT = 0.98f;
const float GRAPH_TOP = 0.02f, GRAPH_BOTTOM = 0.34f;

// Draws the chart through the device and drawText; leaves the overlay's
// text state (font texture, alpha blending) applied again. Drawn with the
// rest of the overlay (overlay.cpp).
void drawFrameGraph(Application &a);

} // namespace candles
