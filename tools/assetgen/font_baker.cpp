// FreeType rendering of character codes 0..255 (Latin-1 equals the first 256
// Unicode code points). Control characters and characters the font lacks
// get ratio 0; every other glyph's quad covers its advance and the full cell
// height, so all characters of a line share one baseline.
#include "font_baker.h"

#include <candles/image/image.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstring>

namespace candles {

namespace {

const int PIXEL_SIZE = 48;

bool isControl(int c) { return c < 32 || (c >= 127 && c < 160); }

} // namespace

// On failure *error is set and texture and glyphs stay untouched; on success *error is not
// written.
bool bakeFont(const char *ttfFile, Image &texture, FontGlyph glyphs[256], const char **error) {
    FT_Library library;
    if (FT_Init_FreeType(&library)) {
        *error = "FreeType failed to start";
        return false;
    }
    FT_Face face;
    if (FT_New_Face(library, ttfFile, 0, &face)) {
        FT_Done_FreeType(library);
        *error = "cannot open the font";
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, PIXEL_SIZE);

    const int n = FONT_TEXTURE_SIZE;
    unsigned char *pixels = new unsigned char[n * n * 4];
    // White even where nothing is drawn, so that filtering at a glyph's edge blends alpha and
    // brings in no dark colour.
    for (int i = 0; i < n * n; i++) {
        pixels[4 * i + 0] = pixels[4 * i + 1] = pixels[4 * i + 2] = 255;
        pixels[4 * i + 3] = 0;
    }

    // Centre the font's line (ascender to descender) in the cell.
    float ascender = face->size->metrics.ascender / 64.0f;
    float descender = face->size->metrics.descender / 64.0f;
    // The descender is negative, so the difference is the line's height. With ascender 45 and
    // descender -11 the line is 56 high, 4 rows stay free above it and the baseline is row 49 of
    // the cell.
    int baseline = int(std::lround((FONT_CELL - (ascender - descender)) / 2 + ascender));

    for (int c = 0; c < 256; c++) {
        FontGlyph &g = glyphs[c];
        // Cleared before the skips below, so a character left out keeps ratio 0.
        g = FontGlyph{0, 0, 0, 0, 0};
        if (isControl(c))
            continue;
        FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER))
            continue;
        FT_GlyphSlot slot = face->glyph;
        int advance = int(std::lround(slot->advance.x / 64.0f));
        // A wider advance would make the quad reach into the next character's cell.
        if (advance > FONT_CELL)
            advance = FONT_CELL;
        // Code 65 has column 1 and row 4, so its cell starts at (64, 256).
        int cellX = (c % 16) * FONT_CELL, cellY = (c / 16) * FONT_CELL;

        const FT_Bitmap &bm = slot->bitmap;
        for (unsigned row = 0; row < bm.rows; row++) {
            // bitmap_top counts upwards from the baseline, rows count downwards: with baseline 49
            // and bitmap_top 35 the first row lands on row 14.
            int y = baseline - slot->bitmap_top + int(row);
            if (y < 0 || y >= FONT_CELL)
                continue;
            for (unsigned col = 0; col < bm.width; col++) {
                int x = slot->bitmap_left + int(col);
                if (x < 0 || x >= FONT_CELL)
                    continue;
                // Rows are pitch bytes apart, which can be more than width.
                unsigned char coverage = bm.buffer[int(row) * bm.pitch + int(col)];
                pixels[4 * ((cellY + y) * n + cellX + x) + 3] = coverage;
            }
        }
        g.s0 = float(cellX) / n;
        g.t0 = float(cellY) / n;
        g.s1 = float(cellX + advance) / n;
        g.t1 = float(cellY + FONT_CELL) / n;
        // An advance of 32 is half a cell: 0.5 * 1.1 gives 0.55.
        g.ratio = float(advance) / FONT_CELL * FONT_ASPECT;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    texture.setPixels(pixels, n, n, Rgba8, true, false);
    return true;
}

bool saveFontFile(const char *fileName, const FontGlyph glyphs[256]) {
    FILE *file = std::fopen(fileName, "wb");
    if (!file)
        return false;
    const uint32_t header = 256; // glyph count; readers ignore it
    bool ok = std::fwrite(&header, 4, 1, file) == 1 &&
              std::fwrite(glyphs, sizeof(FontGlyph), 256, file) == 256;
    // fclose stands first so that it runs even after a failed write; buffered bytes may not fail
    // until here.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        std::remove(fileName);
    return ok;
}

} // namespace candles
