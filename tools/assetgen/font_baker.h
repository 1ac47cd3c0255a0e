// Bakes the Latin-1 characters of a TrueType font into a 16 x 16 grid of
// cells: a white texture with coverage in alpha, and the .font glyph table.
#pragma once

#include <candles/framework/font.h>

namespace candles {

class Image;

const int FONT_CELL = 64;
const int FONT_TEXTURE_SIZE = 16 * FONT_CELL;

// Screen height over screen width of one character at the overlay's sizes
// (0.045 x 0.07 of 800 x 600 for the counter, 0.035 x 0.05 for the
// console): the advance in cell heights times this is the glyph's ratio.
const float FONT_ASPECT = 1.1f;

// False, with the reason in *error, when FreeType cannot open the font.
bool bakeFont(const char *ttfFile, Image &texture, FontGlyph glyphs[256], const char **error);

// The .font file: a header word, then the 256 records.
bool saveFontFile(const char *fileName, const FontGlyph glyphs[256]);

} // namespace candles
