// The per-frame overlay: frame-rate counter, menu and console drawn with the
// bitmap font over the finished scene.
#include <candles/framework/overlay.h>

#include <candles/framework/frame_graph.h>
#include <candles/framework/menu.h>
#include <candles/render/render_device.h>
#include <candles/framework/application.h>
#include <candles/framework/command_line.h>

#include <algorithm>

namespace candles {

void applyTextState(Application &a) {
    a.renderer->setTexture(0, a.fontTexture);
    a.renderer->setBlending(BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, EQUATION_ADD);
    a.renderer->setDepthFunc(-1);
    a.renderer->setMask(30);
    a.renderer->apply();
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
