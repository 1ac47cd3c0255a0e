// Overlay rectangles as one batch of quads through the render device.
#include <candles/render/overlay_shapes.h>

#include <candles/render/render_device.h>

namespace candles {

void drawOverlayRects(RenderDevice &device, const OverlayShape *rects, int count) {
    device.setOverlayMatrices();
    device.beginPrimitives(GL_QUADS);
    for (int i = 0; i < count; i++) {
        const OverlayShape &s = rects[i];
        device.setColor(s.r, s.g, s.b, s.a);
        device.vertex(s.x0, s.y0);
        device.vertex(s.x1, s.y0);
        device.vertex(s.x1, s.y1);
        device.vertex(s.x0, s.y1);
    }
    device.endPrimitives();
}

} // namespace candles
