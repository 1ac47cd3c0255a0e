// libFuzzer harness for the .omdl model reader: a model it accepts is
// consistent, so it writes, and what it writes reads back and writes again
// to the same bytes.
#include <candles/scene/model.h>

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace candles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Model model;
    const char *reason = nullptr;
    if (!model.loadFromMemory(data, size, &reason)) {
        if (model.batches.count != 0 || !reason)
            __builtin_trap();
        return 0;
    }
    std::vector<unsigned char> saved, again;
    if (!model.saveToMemory(saved))
        __builtin_trap();
    Model back;
    if (!back.loadFromMemory(saved.data(), saved.size()) || !back.saveToMemory(again) ||
        again != saved)
        __builtin_trap();
    return 0;
}
