// libFuzzer harness for the demo file reader: every whole 24-byte record is
// one frame, bit for bit, and a trailing partial record is left out.
#include <candles/framework/demo.h>
#include <candles/framework/application.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace candles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0; // fmemopen takes no empty buffer
    FILE *file = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!file)
        return 0;
    DemoFrame *frames = nullptr;
    uint32_t count = 0;
    bool ok = readDemoFrames(file, &frames, &count);
    fclose(file);
    if (!ok || count != size / sizeof(DemoFrame) ||
        (count && memcmp(frames, data, count * sizeof(DemoFrame)) != 0))
        __builtin_trap();
    free(frames);
    return 0;
}
