// ParticleSystem: emits, ages and moves point particles and turns them into
// camera-facing coloured quads in a vertex array. Knows nothing of OpenGL.
#pragma once

#include <candles/core/array.h>
#include <candles/core/random.h>
#include <candles/core/vec.h>

#include <cstddef>

namespace candles {

// mean + spread * x * |x| with x uniform in [-1, 1] from nextRandom().
float randomSpread(float mean, float spread);

struct Particle {
    vec3 position;
    float size;    // half-extent along the camera's right and up axes
    vec3 velocity; // units per second
    float life;    // remaining seconds; dead below 0
    float invLife; // 1 / initial life
};

// One corner of a particle quad in the array of getVertexArray: 36 bytes.
struct ParticleVertex {
    vec3 position;
    vec2 texCoord;
    vec4 color;
};
static_assert(sizeof(ParticleVertex) == 36,
              "particle vertices are drawn with a stride of 36 bytes");

class ParticleSystem {
public:
    Array<Particle> particles;
    vec3 acceleration;
    float lastTime;
    float spawnCarry;   // fractional particle carried to the next update, [0, 1)
    vec4 colorRamp[12]; // index 0 at death, 11 at birth
    vec3 spawnPosition;
    float spawnRate; // particles per second
    float speed, speedSpread;
    float size, sizeSpread;
    float life, lifeSpread;
    float velocityRetention; // fraction of velocity kept per second
    unsigned char *vertexBuffer;
    size_t vertexCapacity; // bytes; never shrinks

    ParticleSystem();
    virtual ~ParticleSystem();
    virtual void initParticle(Particle &p);
    virtual void updateParticle(Particle &p, float dt);

    // Advances to the absolute scene time `time`.
    void update(float time);
    // 4 vertices per particle; valid until the next call or destruction.
    // Null while nothing was ever allocated (no particles).
    const ParticleVertex *getVertexArray(const vec3 &right, const vec3 &up);

    ParticleSystem(const ParticleSystem &) = delete;
    ParticleSystem &operator=(const ParticleSystem &) = delete;
};

} // namespace candles
