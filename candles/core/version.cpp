/*
 * Exports CANDLES_VERSION; the header's extern gives this const external linkage.
 */
#include <candles/core/version.h>

namespace candles {

const char *const candlesVersion = CANDLES_VERSION;

} // namespace candles
