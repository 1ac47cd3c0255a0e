// Application::loadFont: the .font glyph table and the font texture; the
// framework's built-in font.
#include <candles/framework/font.h>

#include <candles/core/asset_path.h>
#include <candles/image/image.h>
#include <candles/framework/default_font_internal.h>
#include <candles/render/render_device.h>
#include <candles/framework/application.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace candles {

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

const char *const DEFAULT_FONT_FILE = "../Textures/Fonts/Future.font";
const char *const DEFAULT_FONT_TEXTURE = "../Textures/Fonts/Future.dds";

// The bytes compiled into the library, so no file is looked for: the glyphs
// and pixels are those of DEFAULT_FONT_FILE and DEFAULT_FONT_TEXTURE, whose
// mipmaps the texture loader would build the same way.
bool Application::loadDefaultFont() {
    if (!renderer)
        return false;
    Image *image = new Image();
    if (!image->loadImageFromMemory(defaultFontTexturePNG, defaultFontTexturePNGSize,
                                    IMAGE_FILE_PNG, renderer->rgbOrder, BuildMipMaps,
                                    "built-in font")) {
        delete image;
        return false;
    }
    TextureHandle texture = renderer->addTexture(image, 0);
    if (texture == -1)
        return false;
    decodeFontGlyphs(defaultFontFile, defaultFontFileSize, fontGlyphs);
    fontTexture = texture;
    return true;
}

bool Application::loadFont(const char *fontFile, const char *textureFile) {
    String path;
    if (!findAsset(fontFile, path))
        return false;
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    unsigned char bytes[FONT_FILE_SIZE];
    size_t got = std::fread(bytes, 1, sizeof(bytes), file);
    std::fclose(file);
    decodeFontGlyphs(bytes, got, fontGlyphs);

    fontTexture = renderer->loadTexture(textureFile, 0);
    return fontTexture != -1;
}

} // namespace candles
