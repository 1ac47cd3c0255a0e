// The frame-time graph's record: the ring of frame times, its percentiles
// and the chart's scale. The overlay draws the chart (overlay.cpp).
#include <candles/framework/frame_graph.h>

#include <candles/framework/timedemo_plot.h>

#include <algorithm>
#include <cmath>

namespace candles {

FrameGraph frameGraph;

void FrameGraph::add(float seconds) {
    times[next] = seconds;
    next = (next + 1) % FRAME_GRAPH_FRAMES;
    if (count < FRAME_GRAPH_FRAMES)
        count++;
}

void FrameGraph::percentiles(float &median, float &p99) const {
    double m, p;
    framePercentiles(times, unsigned(count), m, p);
    median = float(m);
    p99 = float(p);
}

float FrameGraph::scaleTop(float p99Milliseconds) {
    if (!(p99Milliseconds > 50))
        return 50;
    return std::min(50 * std::ceil(p99Milliseconds / 50), 1000.0f);
}

} // namespace candles
