// libFuzzer harness for the .font reader: the records the bytes hold are
// taken bit for bit, the rest of the table keeps what it held.
#include <candles/framework/font.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace candles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static unsigned char before[sizeof(FontGlyph) * 256];
    if (before[0] == 0)
        memset(before, 0xA5, sizeof before);
    FontGlyph glyphs[256];
    memcpy(glyphs, before, sizeof glyphs);
    decodeFontGlyphs(data, size, glyphs);
    const unsigned char *table = reinterpret_cast<const unsigned char *>(glyphs);
    size_t held = size > FONT_FILE_SIZE ? FONT_FILE_SIZE : size;
    size_t taken = held > 4 ? (held - 4) / 4 * 4 : 0;
    if (memcmp(table, data + 4, taken) != 0 ||
        memcmp(table + taken, before + taken, sizeof before - taken) != 0)
        __builtin_trap();
    return 0;
}
