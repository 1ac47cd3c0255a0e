// Plain shapes for overlays: coloured rectangles in overlay
// coordinates, (0, 0) at the top left and (1, 1) at the bottom right of the
// back buffer, drawn through the render device under the state last applied.
#pragma once

namespace candles {

class RenderDevice;

struct OverlayShape {
    float x0, y0, x1, y1; // opposite corners
    float r, g, b, a;
};

// One batch; sets the overlay's matrices first.
void drawOverlayRects(RenderDevice &device, const OverlayShape *rects, int count);

} // namespace candles
