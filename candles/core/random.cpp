// nextRandom: state = state * 214013 + 2531011 modulo 2^32, starting at 1;
// the value is bits 16..30 of the new state.
#include <candles/core/random.h>

namespace candles {

namespace {
uint32_t state = 1;
}

int nextRandom() {
    state = state * 214013u + 2531011u; // unsigned: wraps modulo 2^32
    return int((state >> 16) & 0x7FFF);
}

uint32_t randomState() { return state; }

void setRandomState(uint32_t s) { state = s; }

} // namespace candles
