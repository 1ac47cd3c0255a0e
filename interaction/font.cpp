// Application::loadFont: the .font glyph table and the font texture.
#include "shell/application.h"

#include "render/render_device.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

bool Application::loadFont(const char *fontFile, const char *textureFile) {
    FILE *file = std::fopen(fontFile, "rb");
    if (!file)
        return false;
    unsigned char header[4];
    unsigned char table[sizeof(fontGlyphs)];
    size_t got = std::fread(header, 1, sizeof(header), file);
    got = got == sizeof(header) ? std::fread(table, 1, sizeof(table), file) : 0;
    std::fclose(file);

    // Little-endian floats, field by field; a short file leaves the rest of
    // the table as it was.
    unsigned char *glyphBytes = reinterpret_cast<unsigned char *>(fontGlyphs);
    for (size_t i = 0; i + 4 <= got; i += 4) {
        uint32_t bits = uint32_t(table[i]) | uint32_t(table[i + 1]) << 8 |
                        uint32_t(table[i + 2]) << 16 | uint32_t(table[i + 3]) << 24;
        float value;
        std::memcpy(&value, &bits, 4);
        std::memcpy(glyphBytes + i, &value, 4);
    }

    fontTexture = renderer->loadTexture(textureFile, 0);
    return fontTexture != -1;
}
