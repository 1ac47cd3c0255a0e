// GLApplication::drawText: a line (or lines, at LF) of bitmap-font glyphs as
// one batch of immediate-mode quads in overlay coordinates.
#include "render/gl_api.h"
#include "render/gl_application.h"

void GLApplication::drawText(const char *text, float x, float y, float charWidth, float charHeight,
                             float r, float g, float b) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // y grows downwards: (0, 0) is the top left of the client area.
    glOrtho(0, 1, 1, 0, -1, 1);

    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    float lineStart = x;
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(text); *c; c++) {
        if (*c == '\n') {
            y += charHeight;
            x = lineStart;
            continue;
        }
        const FontGlyph &glyph = fontGlyphs[*c];
        float w = glyph.ratio * charWidth;
        glTexCoord2f(glyph.s0, glyph.t0);
        glVertex2f(x, y);
        glTexCoord2f(glyph.s1, glyph.t0);
        glVertex2f(x + w, y);
        glTexCoord2f(glyph.s1, glyph.t1);
        glVertex2f(x + w, y + charHeight);
        glTexCoord2f(glyph.s0, glyph.t1);
        glVertex2f(x, y + charHeight);
        x += w;
    }
    glEnd();
}
