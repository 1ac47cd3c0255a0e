// The process-wide pseudo-random generator shared by the particles and the
// candle animation: the linear congruential sequence of the Windows C
// runtime's rand(), so that one command draws the same frames everywhere.
#pragma once

#include <cstdint>

namespace candles {

// Next value, 0..32767. The first call of a process returns 41, as rand()
// does there without srand; the program never reseeds.
int nextRandom();

// The generator's state, so that a test can replay a stretch of the
// sequence: save it, draw, put it back.
uint32_t randomState();
void setRandomState(uint32_t state);

} // namespace candles
