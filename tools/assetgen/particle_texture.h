// The flame particle's texture: a soft round falloff, white, in Rgba8.
#pragma once

namespace candles {

class Image;

const int PARTICLE_TEXTURE_SIZE = 64;

void buildParticleImage(Image &image);

} // namespace candles
