// Overlay rectangles and lines as immediate-mode quads and lines.
#include "render/overlay_shapes.h"

#include "render/gl_api.h"

void loadOverlayMatrices() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // y grows downwards: (0, 0) is the top left of the client area.
    glOrtho(0, 1, 1, 0, -1, 1);
}

namespace {

// Rectangles as quads, lines as their two ends.
void drawShapes(GLenum mode, const OverlayShape *shapes, int count) {
    loadOverlayMatrices();
    glBegin(mode);
    for (int i = 0; i < count; i++) {
        const OverlayShape &s = shapes[i];
        glColor4f(s.r, s.g, s.b, s.a);
        glVertex2f(s.x0, s.y0);
        if (mode == GL_QUADS) {
            glVertex2f(s.x1, s.y0);
            glVertex2f(s.x1, s.y1);
            glVertex2f(s.x0, s.y1);
        } else {
            glVertex2f(s.x1, s.y1);
        }
    }
    glEnd();
}

} // namespace

void drawOverlayRects(const OverlayShape *rects, int count) { drawShapes(GL_QUADS, rects, count); }

void drawOverlayLines(const OverlayShape *lines, int count) { drawShapes(GL_LINES, lines, count); }
