/*
 * Defines the version string from the CANDLES_VERSION macro, fixed at compile time.
 */
#include "core/version.h"

const char *const candlesVersion = CANDLES_VERSION;
