// The per-frame overlay: frame-rate counter, frame-time graph, menu and
// console drawn with the bitmap font over the finished scene. The graph's
// chart is drawn here, under the text state the rest of the overlay uses,
// from the record that frame_graph.cpp keeps; its bars are coloured by the
// 16.7 ms and 33.3 ms marks they pass.
#include <candles/framework/overlay.h>

#include <candles/framework/application.h>
#include <candles/framework/command_line.h>
#include <candles/framework/frame_graph.h>
#include <candles/framework/menu.h>
#include <candles/render/overlay_shapes.h>
#include <candles/render/render_device.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace candles {

namespace {

// The chart inside the graph's area: marks on the left, the caption below.
const float CHART_LEFT = GRAPH_LEFT + 0.045f, CHART_RIGHT = GRAPH_RIGHT - 0.01f;
const float CHART_TOP = GRAPH_TOP + 0.015f, CHART_BOTTOM = GRAPH_BOTTOM - 0.05f;
const float LABEL_WIDTH = 0.011f, LABEL_HEIGHT = 0.025f;
const float MARKS[2] = {1000.0f / 60, 1000.0f / 30};

const float FAST_COLOR[3] = {0.3f, 0.9f, 0.3f};  // under 16.7 ms
const float SLOW_COLOR[3] = {0.95f, 0.9f, 0.3f}; // under 33.3 ms
const float SLOWER_COLOR[3] = {1.0f, 0.3f, 0.3f};
const float MEDIAN_COLOR[3] = {0.3f, 0.8f, 1.0f};
const float P99_COLOR[3] = {1.0f, 0.5f, 0.1f};

float chartY(float milliseconds, float top) {
    float f = std::min(milliseconds / top, 1.0f);
    return CHART_BOTTOM - f * (CHART_BOTTOM - CHART_TOP);
}

// One pixel high: a thin quad costs a software rasterizer far less than a
// multisampled line.
OverlayShape horizontalLine(float y, const float color[3], float alpha) {
    float pixel = clientHeight > 0 ? 1.0f / float(clientHeight) : 0.002f;
    return OverlayShape{CHART_LEFT, y, CHART_RIGHT, y + pixel, color[0], color[1], color[2], alpha};
}

} // namespace

void applyTextState(Application &a) {
    a.renderer->setTexture(0, a.fontTexture);
    a.renderer->setBlending(BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, EQUATION_ADD);
    a.renderer->setDepthFunc(-1);
    a.renderer->setMask(30);
    a.renderer->apply();
}

void drawFrameGraph(Application &a) {
    const FrameGraph &g = frameGraph;
    float median, p99;
    g.percentiles(median, p99);
    median *= 1000;
    p99 *= 1000;
    float top = FrameGraph::scaleTop(p99);

    a.renderer->setBlending(BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, EQUATION_ADD);
    a.renderer->setDepthFunc(-1);
    a.renderer->setMask(30);
    a.renderer->apply();

    // One batch: a bar per frame, the oldest on the left and the newest at
    // the right edge; then the base line, the two marks and the percentiles.
    // No backing panel: filling it would cost a software rasterizer more
    // than everything else together.
    OverlayShape rects[FRAME_GRAPH_FRAMES + 5];
    int n = 0;
    float w = (CHART_RIGHT - CHART_LEFT) / FRAME_GRAPH_FRAMES;
    float x = CHART_RIGHT - w * float(g.count);
    for (int i = 0; i < g.count; i++, x += w) {
        float ms = g.times[(g.next - g.count + i + FRAME_GRAPH_FRAMES) % FRAME_GRAPH_FRAMES] * 1000;
        const float *c = ms < MARKS[0] ? FAST_COLOR : ms < MARKS[1] ? SLOW_COLOR : SLOWER_COLOR;
        rects[n++] = OverlayShape{x, chartY(ms, top), x + w, CHART_BOTTOM, c[0], c[1], c[2], 0.9f};
    }
    const float grey[3] = {0.7f, 0.7f, 0.7f};
    rects[n++] = horizontalLine(CHART_BOTTOM, grey, 0.8f);
    for (float mark : MARKS)
        rects[n++] = horizontalLine(chartY(mark, top), grey, 0.8f);
    if (g.count > 0) {
        rects[n++] = horizontalLine(chartY(median, top), MEDIAN_COLOR, 1);
        rects[n++] = horizontalLine(chartY(p99, top), P99_COLOR, 1);
    }
    drawOverlayRects(*a.renderer, rects, n);

    applyTextState(a);
    char text[32];
    for (float mark : MARKS) {
        std::snprintf(text, sizeof text, "%.1f", double(mark));
        a.drawText(text, GRAPH_LEFT + 0.005f, chartY(mark, top) - LABEL_HEIGHT / 2, LABEL_WIDTH,
                   LABEL_HEIGHT, 0.8f, 0.8f, 0.8f);
    }
    if (top > 50) {
        std::snprintf(text, sizeof text, "%.0f", double(top));
        a.drawText(text, GRAPH_LEFT + 0.005f, CHART_TOP - LABEL_HEIGHT / 2, LABEL_WIDTH,
                   LABEL_HEIGHT, 0.8f, 0.8f, 0.8f);
    }
    float y = CHART_BOTTOM + 0.012f;
    std::snprintf(text, sizeof text, "median %.1f ms", double(median));
    a.drawText(text, CHART_LEFT, y, LABEL_WIDTH, LABEL_HEIGHT, MEDIAN_COLOR[0], MEDIAN_COLOR[1],
               MEDIAN_COLOR[2]);
    float x2 = CHART_LEFT + a.textWidth(text, -1) * LABEL_WIDTH + 0.02f;
    std::snprintf(text, sizeof text, "99th %.1f ms", double(p99));
    a.drawText(text, x2, y, LABEL_WIDTH, LABEL_HEIGHT, P99_COLOR[0], P99_COLOR[1], P99_COLOR[2]);
}

void Application::drawOverlay() {
    frameGraph.add(frameTime);
    if (fontTexture == -1 || !renderer ||
        !(showFPS || menuOpen || consoleOpen || frameGraph.visible))
        return;

    applyTextState(*this);

    if (showFPS) {
        // Under --fixed-step S every frame is S seconds of the scene's time,
        // whatever the clock says: the counter shows that rate, 1 / S, from
        // the first frame, so the frames of such a run are the same every
        // time and a --capture video plays at the rate it shows.
        float fps = fpsEstimate();
        if (commandLine.fixedStep > 0)
            fps = 1 / commandLine.fixedStep;
        String text;
        text.appendFormat("%d", fps >= FPS_NONE ? 0 : int(fps + 0.5f));
        drawText(text.c_str(), 0.02f, 0.02f, 0.045f, 0.07f, 1, 1, 1);
    }

    if (frameGraph.visible)
        drawFrameGraph(*this);

    if (menuOpen) {
        Menu *page = menus->current;
        unsigned first, n;
        page->shownRange(first, n);
        // A page without entries draws no rows.
        if (n > 0) {
            bool scrolled = n < page->items.count;
            // A scrolled page's rows leave room above and below them for the
            // marks of the entries out of view.
            float h = scrolled ? 0.08f : std::min(0.98f / float(n), 0.12f);
            float y = (1 - float(n) * h) / 2;
            float markX = (1 - textWidth("...", -1) * 0.05f) / 2;
            if (first > 0)
                drawText("...", markX, y - 0.08f, 0.05f, 0.07f, 1, 1, 1);
            if (first + n < page->items.count)
                drawText("...", markX, y + float(n) * h + 0.01f, 0.05f, 0.07f, 1, 1, 1);
            for (unsigned i = first; i < first + n; i++) {
                const MenuItem *item = page->items[i];
                float w = textWidth(item->text, -1);
                float cw = w > 0 ? std::min(0.98f / w, 0.08f) : 0.08f;
                float x = (1 - w * cw) / 2;
                float g = item->checked ? 0.0f : 1.0f;
                float b = i == page->selected ? 0.0f : 1.0f;
                drawText(item->text, x, y, cw, h, 1, g, b);
                y += h;
            }
        }
    }

    if (consoleOpen) {
        // Rows from 0.85 up to the top edge: the newest 18 lines. Counted
        // rather than compared against an accumulated y, which drifts.
        const ConsoleLine *line = consoleHistory.tail;
        for (int row = 0; line && row < 18; row++, line = line->prev)
            drawText(line->text.c_str(), 0, 0.85f - 0.05f * float(row), 0.035f, 0.05f, 1, 1, 1);

        String text = ">" + consoleLine;
        drawText(text.c_str(), 0, 0.9f, 0.07f, 0.1f, 1, 1, 1);

        float x = textWidth(text.c_str(), int(consoleCursor) + 1) * 0.07f;
        float cw = 0.07f;
        float underscore = fontGlyphs[(unsigned char)'_'].ratio;
        if (consoleCursor < consoleLine.length && underscore != 0)
            cw = 0.07f * fontGlyphs[(unsigned char)consoleLine.data[consoleCursor]].ratio /
                 underscore;
        drawText("_", x, 0.9f, cw, 0.1f, 1, 1, 1);
    }
}

} // namespace candles
