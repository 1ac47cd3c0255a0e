// The .font file: a 4-byte header word, never interpreted, then 256 glyph
// records of five little-endian floats. Shared by the font loader and the
// asset generator that writes the file.
#pragma once

#include <cstddef>

namespace candles {

// One record of a .font file: texture edges and the advance as a multiple of
// the character width; ratio 0 marks a character the font lacks.
struct FontGlyph {
    float s0, t0, s1, t1, ratio;
};
static_assert(sizeof(FontGlyph) == 20, "glyph records are read straight from .font files");

// Bytes of a .font file holding the header and every record.
const size_t FONT_FILE_SIZE = 4 + 256 * sizeof(FontGlyph);

// Fills `glyphs` (256 records) from the first `size` bytes of a .font file,
// field by field; the fields a short file lacks keep what they held, and
// nothing past FONT_FILE_SIZE is read.
void decodeFontGlyphs(const unsigned char *data, size_t size, FontGlyph *glyphs);

} // namespace candles
