// Mouse-look state shared with the tests.
#pragma once

namespace candles {

// Flipped on every captured move; the cursor is re-centred on every second
// one, whose own move event then arrives with (nearly) no offset.
extern bool recentreToggle;

} // namespace candles
