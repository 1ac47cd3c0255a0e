// A radial falloff that reaches zero before the quad's edge, so additive
// particles never show their square outline.
#include "particle_texture.h"

#include <candles/image/image.h>

#include <cmath>

namespace candles {

void buildParticleImage(Image &image) {
    const int n = PARTICLE_TEXTURE_SIZE;
    unsigned char *pixels = new unsigned char[n * n * 4];
    for (int y = 0; y < n; y++) {
        for (int x = 0; x < n; x++) {
            float dx = (x + 0.5f) / n * 2 - 1;
            float dy = (y + 0.5f) / n * 2 - 1;
            float d2 = dx * dx + dy * dy;
            float f = d2 >= 1 ? 0 : (1 - d2) * (1 - d2) * (1 - d2);
            unsigned char v = (unsigned char)(f * 255 + 0.5f);
            unsigned char *p = pixels + 4 * (y * n + x);
            p[0] = p[1] = p[2] = p[3] = v;
        }
    }
    image.setPixels(pixels, n, n, Rgba8, true, false);
}

} // namespace candles
