// ParticleSystem: spawning with a fractional carry, semi-implicit Euler
// integration, constant-time removal and the quad vertex array.
#include <candles/scene/particle_system.h>

#include <cmath>

namespace candles {

float randomSpread(float mean, float spread) {
    // The division brings the random number to the range 0 to 1, and the rest stretches it to -1
    // to 1.
    float x = float(nextRandom()) / 32767.0f * 2.0f - 1.0f;
    // Multiplying by |x| squares the size but keeps the sign, which crowds the results towards the
    // mean: with mean 100 and spread 25, x = -0.5 gives 93.75, not 87.5.
    return mean + spread * x * std::fabs(x);
}

ParticleSystem::ParticleSystem()
    : acceleration{0, 0, 0}, lastTime(0), spawnCarry(0), spawnPosition{0, 0, 0}, spawnRate(10),
      speed(100), speedSpread(25), size(100), sizeSpread(10), life(2.5f), lifeSpread(0.5f),
      velocityRetention(0.7f), vertexBuffer(nullptr), vertexCapacity(0) {
    for (int i = 0; i < 4; i++)
        colorRamp[i] = vec4{i / 4.0f, 0, 0, 0};
    for (int i = 4; i < 8; i++)
        colorRamp[i] = vec4{1, (i - 4) / 4.0f, 0, 0};
    // Falls from white at entry 8 to pure blue at 11, the colour of a newborn particle.
    for (int i = 8; i < 12; i++)
        colorRamp[i] = vec4{(11 - i) / 3.0f, (11 - i) / 3.0f, 1, 0};
}

ParticleSystem::~ParticleSystem() { delete[] vertexBuffer; }

void ParticleSystem::initParticle(Particle &p) {
    p.position = spawnPosition;
    float r1 = randomSpread(0, 0.3f);
    float r2 = randomSpread(0, 0.3f);
    // The fixed y of 1 keeps the vector from being zero, which normalize does not guard against.
    p.velocity = normalize(vec3{r2, 1, r1}) * randomSpread(speed, speedSpread);
    p.size = randomSpread(size, sizeSpread);
    float l = randomSpread(life, lifeSpread);
    p.life = l;
    p.invLife = 1.0f / l;
}

void ParticleSystem::updateParticle(Particle &p, float dt) { p.position += p.velocity * dt; }

void ParticleSystem::update(float time) {
    float dt = time - lastTime;
    lastTime = time;

    // At 10 particles per second and steps of 0.25 s, the first step gives 2.5, so two particles
    // and a carry of 0.5; the next gives 3.0, so three and no carry.
    float a = dt * spawnRate + spawnCarry;
    int n = int(a);
    spawnCarry = a - float(n);
    for (int i = 0; i < n; i++) {
        Particle p = {};
        initParticle(p);
        particles.add(p);
    }

    // The power makes damping independent of the step length: two steps of 0.5 s keep 0.7 of the
    // velocity, as one of 1 s does.
    float k = std::pow(velocityRetention, dt);
    unsigned i = 0;
    while (i < particles.count) {
        Particle &p = particles[i];
        p.life -= dt;
        if (p.life < 0) {
            // i stays put because another particle may now stand in this slot; p must not be used
            // after the removal.
            particles.removeUnordered(i);
            continue;
        }
        p.velocity += acceleration * dt;
        p.velocity *= k;
        updateParticle(p, dt);
        i++;
    }
}

const ParticleVertex *ParticleSystem::getVertexArray(const vec3 &right, const vec3 &up) {
    size_t needed = size_t(particles.count) * 4 * sizeof(ParticleVertex);
    if (needed > vertexCapacity) {
        delete[] vertexBuffer;
        vertexBuffer = new unsigned char[needed];
        vertexCapacity = needed;
    }

    // The corners go round the quad in the order of texCoords, so the upper left one gets (0, 0).
    const vec3 corners[4] = {up - right, right + up, right - up, -right - up};
    const vec2 texCoords[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

    ParticleVertex *v = reinterpret_cast<ParticleVertex *>(vertexBuffer);
    for (unsigned i = 0; i < particles.count; i++) {
        const Particle &p = particles[i];
        float t = p.life * p.invLife;
        vec4 color;
        if (t >= 1) {
            color = colorRamp[11];
        } else if (!(t > 0)) {
            // also catches a NaN from a zero initial life, which must not index the ramp
            color = colorRamp[0];
        } else {
            float f = 11 * t;
            int j = int(f);
            // At t = 0.5, f is 5.5 and the colour lies halfway between entries 5 and 6. The test
            // on j keeps j + 1 inside the ramp.
            color = j >= 11 ? colorRamp[11] : lerp(colorRamp[j], colorRamp[j + 1], f - float(j));
        }
        for (int c = 0; c < 4; c++) {
            v->position = p.position + p.size * corners[c];
            v->texCoord = texCoords[c];
            v->color = color;
            v++;
        }
    }
    return reinterpret_cast<const ParticleVertex *>(vertexBuffer);
}

} // namespace candles
