// The framework's version, as the build and the installed package know it.
#pragma once

namespace candles {

extern const char *const candlesVersion; // "major.minor.patch"

} // namespace candles
