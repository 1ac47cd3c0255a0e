// libFuzzer harness for the .shd shader file parser, without a GL context:
// a file with both markers splits into two sources that start with the
// defines and a "#line"; one without either is refused with one log line.
#include <candles/core/error_log.h>
#include <candles/render/shader_file.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace candles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    // The last byte picks whether defines come first, as the blur shaders have.
    const char *defines = size > 0 && (data[size - 1] & 1) ? "#define HORIZONTAL\n" : nullptr;
    String vertex, fragment;
    bool ok = splitShaderFile(text.data(), "fuzz.shd", defines, vertex, fragment);
    unsigned logged = errorCount();
    clearErrors();
    if (!ok) {
        if (logged != 1)
            __builtin_trap();
        return 0;
    }
    size_t skip = defines ? strlen(defines) : 0;
    if (logged != 0 || vertex.length < skip + 6 || fragment.length < skip + 6 ||
        strncmp(vertex.c_str() + skip, "#line ", 6) != 0 ||
        strncmp(fragment.c_str() + skip, "#line ", 6) != 0)
        __builtin_trap();
    return 0;
}
