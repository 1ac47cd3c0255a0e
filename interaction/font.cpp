// Application::loadFont: the .font glyph table and the font texture.
#include "interaction/font.h"

#include "render/render_device.h"
#include "shell/application.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// Bytes 0 to 3 are skipped; each later little-endian group of four lands at offset i - 4, so bytes
// 4 to 7 become glyphs[0].s0 and bytes 24 to 27 glyphs[1].s0. An incomplete last group is dropped,
// and glyphs beyond a short input keep their old values.
void decodeFontGlyphs(const unsigned char *data, size_t size, FontGlyph *glyphs) {
    if (size > FONT_FILE_SIZE)
        size = FONT_FILE_SIZE;
    unsigned char *glyphBytes = reinterpret_cast<unsigned char *>(glyphs);
    for (size_t i = 4; i + 4 <= size; i += 4) {
        uint32_t bits = uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 |
                        uint32_t(data[i + 2]) << 16 | uint32_t(data[i + 3]) << 24;
        float value;
        std::memcpy(&value, &bits, 4);
        std::memcpy(glyphBytes + i - 4, &value, 4);
    }
}

bool Application::loadFont(const char *fontFile, const char *textureFile) {
    FILE *file = std::fopen(fontFile, "rb");
    if (!file)
        return false;
    unsigned char bytes[FONT_FILE_SIZE];
    size_t got = std::fread(bytes, 1, sizeof(bytes), file);
    std::fclose(file);
    decodeFontGlyphs(bytes, got, fontGlyphs);

    // The glyph table has already been overwritten when a texture failure (-1) makes the result
    // false.
    fontTexture = renderer->loadTexture(textureFile, 0);
    return fontTexture != -1;
}
