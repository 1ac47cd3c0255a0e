// Plain shapes for overlays: coloured rectangles in overlay
// coordinates, (0, 0) at the top left and (1, 1) at the bottom right of the
// back buffer, drawn in immediate mode under the state last applied.
#pragma once

namespace candles {

struct OverlayShape {
    float x0, y0, x1, y1; // opposite corners
    float r, g, b, a;
};

// Identity model-view and the overlay's coordinates in the projection; the
// projection stays selected.
void loadOverlayMatrices();
// One batch; loads the overlay's matrices first.
void drawOverlayRects(const OverlayShape *rects, int count);

} // namespace candles
