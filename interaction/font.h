// The .font file's glyph record, shared by the font loader and the asset
// generator that writes the file.
#pragma once

// One record of a .font file: texture edges and the advance as a multiple of
// the character width; ratio 0 marks a character the font lacks.
struct FontGlyph {
    float s0, t0, s1, t1, ratio;
};
static_assert(sizeof(FontGlyph) == 20, "glyph records are read straight from .font files");
