// The framework's built-in font as a C++ source file: the .font bytes and
// the texture's top level as PNG bytes, compiled into candles_framework so
// that every program has its overlay font wherever it is installed.
#pragma once

#include <candles/framework/font.h>

namespace candles {

class Image;

// Writes the source file; texture is the baked font texture (one level,
// the loader builds the mipmaps as it does for the texture file). False
// when it cannot be written.
bool saveFontSource(const char *fileName, const FontGlyph glyphs[256], const Image &texture);

} // namespace candles
