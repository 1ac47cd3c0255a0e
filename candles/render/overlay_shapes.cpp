// Overlay rectangles as one batch of immediate-mode quads.
#include <candles/render/overlay_shapes.h>

#include <candles/render/gl_api.h>

namespace candles {

void loadOverlayMatrices() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // y grows downwards: (0, 0) is the top left of the client area.
    glOrtho(0, 1, 1, 0, -1, 1);
}

void drawOverlayRects(const OverlayShape *rects, int count) {
    loadOverlayMatrices();
    glBegin(GL_QUADS);
    for (int i = 0; i < count; i++) {
        const OverlayShape &s = rects[i];
        glColor4f(s.r, s.g, s.b, s.a);
        glVertex2f(s.x0, s.y0);
        glVertex2f(s.x1, s.y0);
        glVertex2f(s.x1, s.y1);
        glVertex2f(s.x0, s.y1);
    }
    glEnd();
}

} // namespace candles
