// The framework's built-in font, generated at build time by tools/assetgen
// from the same bake as Textures/Fonts/Future.font and Future.dds: the .font
// file's bytes and the texture's top level as a PNG file's bytes.
#pragma once

#include <cstddef>

namespace candles {

extern const unsigned char defaultFontFile[];
extern const size_t defaultFontFileSize;
extern const unsigned char defaultFontTexturePNG[];
extern const size_t defaultFontTexturePNGSize;

} // namespace candles
