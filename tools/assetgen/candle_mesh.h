// The candle mesh: a wax cylinder standing on y = 0 with drips, a softly
// melted rim and pool, and a wick, as one indexed triangle batch.
#pragma once

namespace candles {

class Model;

// Vertex layout of the batch: position and normal as floats, colour as bytes.
const unsigned CANDLE_VERTEX_SIZE = 28;

// Model units: the scene scales by 10, so the wick tip sits at world y 51.
const float CANDLE_RADIUS = 1.2f;
const float CANDLE_WICK_TIP = 5.1f;

// Appends the candle's batch to `model`. Outside faces wind clockwise in
// the scene's left-handed view space: (b - a) x (c - a) points outwards.
void buildCandleModel(Model &model);

// Appends a coarse copy of the candle's outside in the same layout (about a
// hundred triangles, no wick): what a depth-only pass into a small target
// needs to hide what stands behind a candle.
void buildCandleOccluder(Model &model);

} // namespace candles
