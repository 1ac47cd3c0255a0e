// One libFuzzer harness per file kind (FUZZ_FILE_TYPE): read the bytes as
// loadImage does with mipmaps built, then decode block data and write the
// result back, so that every path a file can reach runs under the sanitizers.
#include <candles/core/error_log.h>
#include <candles/image/image.h>

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace candles;

// A tight memory limit keeps every execution small and fast; a refusal is a
// result like any other.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setImageMemoryLimit(int64_t(64) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The last byte picks the channel order and the mipmap mode.
    bool rgbOrder = size > 0 && (data[size - 1] & 1);
    MipMapMode mode = size > 0 ? MipMapMode(((data[size - 1] >> 1) & 3) % 3) : NoMipMaps;
    Image image;
    bool loaded = image.loadImageFromMemory(data, size, FUZZ_FILE_TYPE, rgbOrder, mode);
    clearErrors();
    if (!loaded) {
        if (image.pixels || image.width || image.height || image.levelCount || image.format != None)
            __builtin_trap();
        return 0;
    }
    image.decompress(rgbOrder);
    std::vector<unsigned char> out;
    image.saveImageToMemory(out, FUZZ_FILE_TYPE, rgbOrder);
    clearErrors();
    return 0;
}
