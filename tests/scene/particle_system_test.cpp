// ParticleSystem: spawning, ageing, removal, integration and the vertex array.
#include <candles/scene/particle_system.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace candles;

namespace {

// Hands out scripted lives and velocities, and counts updateParticle calls
// per particle (identified by its size).
class ScriptedSystem : public ParticleSystem {
public:
    // Indexed by birth number, in seconds. Particles born after the list runs out live 100
    // seconds, long enough to outlast these tests.
    std::vector<float> lives;
    unsigned born = 0;
    vec3 startVelocity{0, 0, 0};
    std::vector<int> moves;

    void initParticle(Particle &p) override {
        p.position = spawnPosition;
        p.velocity = startVelocity;
        // The birth number travels in the size field because removal moves particles between
        // slots, so a slot index can't identify one. The tests rely on updates leaving size alone.
        p.size = float(born);
        p.life = born < lives.size() ? lives[born] : 100.0f;
        p.invLife = 1.0f / p.life;
        born++;
        moves.push_back(0);
    }
    void updateParticle(Particle &p, float dt) override {
        moves[size_t(p.size)]++;
        // The base class still does the integration; the override adds just the count, so physics
        // results are those of ParticleSystem.
        ParticleSystem::updateParticle(p, dt);
    }
};

TEST(ParticleSystem, DefaultsAndFireRamp) {
    ParticleSystem ps;
    EXPECT_EQ(ps.particles.count, 0u);
    EXPECT_EQ(ps.spawnRate, 10.0f);
    EXPECT_EQ(ps.speed, 100.0f);
    EXPECT_EQ(ps.speedSpread, 25.0f);
    EXPECT_EQ(ps.size, 100.0f);
    EXPECT_EQ(ps.sizeSpread, 10.0f);
    EXPECT_EQ(ps.life, 2.5f);
    EXPECT_EQ(ps.lifeSpread, 0.5f);
    EXPECT_EQ(ps.velocityRetention, 0.7f);
    // Entry 0 is the colour at death and entry 11 the colour at birth. A particle therefore runs
    // through the table backwards: blue, white, then yellow-orange to red, and finally black.
    const float expected[12][3] = {{0, 0, 0},
                                   {0.25f, 0, 0},
                                   {0.5f, 0, 0},
                                   {0.75f, 0, 0},
                                   {1, 0, 0},
                                   {1, 0.25f, 0},
                                   {1, 0.5f, 0},
                                   {1, 0.75f, 0},
                                   {1, 1, 1},
                                   {2 / 3.0f, 2 / 3.0f, 1},
                                   {1 / 3.0f, 1 / 3.0f, 1},
                                   {0, 0, 1}};
    for (int i = 0; i < 12; i++) {
        EXPECT_FLOAT_EQ(ps.colorRamp[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(ps.colorRamp[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(ps.colorRamp[i].z, expected[i][2]) << i;
        EXPECT_EQ(ps.colorRamp[i].w, 0.0f) << i;
    }
}

TEST(ParticleSystem, RandomSpreadIsSignedSquareOfSharedGenerator) {
    setRandomState(99);
    int u = nextRandom();
    int next = nextRandom();
    setRandomState(99);
    // Maps 0..32767 onto -1..1. Multiplying x by its absolute value keeps the sign and pulls
    // results towards the mean: x = 0.5 gives 10 + 4 * 0.25 = 11, and x = -0.5 gives 9.
    float x = u / 32767.0f * 2 - 1;
    EXPECT_FLOAT_EQ(randomSpread(10, 4), 10 + 4 * x * std::fabs(x));
    EXPECT_EQ(randomSpread(3.5f, 0), 3.5f); // zero spread still draws one value
    // Two randomSpread calls have run since the seed was set, so this state must equal the one
    // after two nextRandom calls. It fails if a zero spread skips its draw.
    uint32_t afterTwo = randomState();
    setRandomState(99);
    EXPECT_EQ(nextRandom(), u);
    EXPECT_EQ(nextRandom(), next);
    EXPECT_EQ(randomState(), afterTwo);
    for (int i = 0; i < 1000; i++) {
        int v = nextRandom();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}

TEST(ParticleSystem, InitParticleDrawsInOrder) {
    ParticleSystem ps;
    ps.spawnPosition = {1, 2, 3};
    setRandomState(1234);
    // Five draws belong to initParticle. The sixth is the value that must come next, which exposes
    // a missing or an extra draw at the end of the test.
    float draws[6];
    for (float &d : draws)
        d = float(nextRandom()) / 32767.0f * 2 - 1;
    auto spread = [](float mean, float spread, float x) {
        return mean + spread * x * std::fabs(x);
    };
    float r1 = spread(0, 0.3f, draws[0]), r2 = spread(0, 0.3f, draws[1]);
    // The first draw tilts z and the second x, so swapping them would change the direction.
    // Normalizing before scaling makes the speed exactly the third draw, whatever the tilt.
    vec3 v = normalize(vec3{r2, 1, r1}) * spread(ps.speed, ps.speedSpread, draws[2]);
    float size = spread(ps.size, ps.sizeSpread, draws[3]);
    float life = spread(ps.life, ps.lifeSpread, draws[4]);

    // Going back to the same seed makes initParticle consume the very values drawn above.
    setRandomState(1234);
    Particle p;
    ps.initParticle(p);
    EXPECT_EQ(p.position.x, 1);
    EXPECT_EQ(p.position.y, 2);
    EXPECT_EQ(p.position.z, 3);
    EXPECT_FLOAT_EQ(p.velocity.x, v.x);
    EXPECT_FLOAT_EQ(p.velocity.y, v.y);
    EXPECT_FLOAT_EQ(p.velocity.z, v.z);
    EXPECT_FLOAT_EQ(p.size, size);
    EXPECT_FLOAT_EQ(p.life, life);
    EXPECT_FLOAT_EQ(p.invLife, 1 / life);
    EXPECT_EQ(float(nextRandom()) / 32767.0f * 2 - 1, draws[5]); // exactly five draws
}

TEST(ParticleSystem, SpawnCarryOver16msFramesLosesNothing) {
    ScriptedSystem ps;
    ps.spawnRate = 20;
    unsigned lastBirthFrame = 0;
    float t = 0;
    for (unsigned frame = 1; frame <= 300; frame++) {
        unsigned before = ps.born;
        // update takes the absolute time, not a step, so the test accumulates it.
        t += 0.016f;
        ps.update(t);
        unsigned births = ps.born - before;
        ASSERT_LE(births, 1u) << frame;
        ASSERT_GE(ps.spawnCarry, 0.0f);
        ASSERT_LT(ps.spawnCarry, 1.0f);
        if (births) {
            if (lastBirthFrame) {
                // At 20 per second a 16 ms frame earns 0.32 of a particle, or one birth every
                // 3.125 frames. With the fraction carried over, gaps are 3 or 4 frames.
                EXPECT_GE(frame - lastBirthFrame, 3u) << frame;
                EXPECT_LE(frame - lastBirthFrame, 4u) << frame;
            }
            lastBirthFrame = frame;
        }
    }
    // Births plus the pending fraction must equal rate times time, 96 after 4.8 seconds. The
    // tolerance covers float rounding over 300 additions.
    EXPECT_NEAR(ps.born + ps.spawnCarry, 20 * t, 1e-3);
    EXPECT_EQ(ps.particles.count, ps.born); // scripted lives of 100 s
}

TEST(ParticleSystem, LargeFirstUpdateSpawnsAllAndKillsTheShortLived) {
    ScriptedSystem ps;
    ps.spawnRate = 10;
    for (int i = 0; i < 30; i++)
        ps.lives.push_back(i % 3 == 0 ? 2.0f : 5.0f + i);
    // One step of 3 seconds earns 10 * 3 = 30 births, and the newborn particles are aged by the
    // whole step. The ten with a life of 2 die at once; the shortest of the others has 6.
    ps.update(3.0f);
    EXPECT_EQ(ps.born, 30u);
    EXPECT_EQ(ps.particles.count, 20u);
    for (unsigned i = 0; i < ps.particles.count; i++) {
        const Particle &p = ps.particles[i];
        // Survivors may sit in any slot after removals, so each is looked up by the number kept in
        // its size.
        unsigned id = unsigned(p.size);
        EXPECT_NE(id % 3, 0u);
        EXPECT_FLOAT_EQ(p.life, ps.lives[id] - 3.0f);
        EXPECT_EQ(ps.moves[id], 1);
    }
}

TEST(ParticleSystem, SameTimeTwiceChangesNothing) {
    ScriptedSystem ps;
    ps.spawnRate = 5;
    ps.startVelocity = {3, 4, 5};
    ps.acceleration = {0, -10, 0};
    // 5 * 1.1 earns 5.5 particles: five are born and about half of one stays in spawnCarry.
    ps.update(1.1f);
    ASSERT_EQ(ps.particles.count, 5u);
    std::vector<Particle> before(ps.particles.data, ps.particles.data + ps.particles.count);
    float carry = ps.spawnCarry;
    // A step of zero must add nothing to the carry and leave position, velocity and life
    // untouched. The byte comparison below allows no rounding difference.
    ps.update(1.1f);
    EXPECT_EQ(ps.born, 5u);
    EXPECT_EQ(ps.spawnCarry, carry);
    ASSERT_EQ(ps.particles.count, 5u);
    EXPECT_EQ(std::memcmp(before.data(), ps.particles.data, before.size() * sizeof(Particle)), 0);
}

TEST(ParticleSystem, LifeExactlyZeroSurvivesOneUpdateWithDeathColour) {
    ScriptedSystem ps;
    ps.spawnRate = 2;
    ps.lives = {0.5f};
    // One particle is born and aged by its full life of 0.5, leaving exactly 0. Removal needs a
    // life below zero, so it stays for this frame.
    ps.update(0.5f);
    ASSERT_EQ(ps.particles.count, 1u);
    EXPECT_EQ(ps.particles[0].life, 0.0f);
    // A life of 0 looks up ramp entry 0 without blending. Distinct components show that the entry
    // reaches both the first and the last corner of the quad.
    ps.colorRamp[0] = {0.1f, 0.2f, 0.3f, 0.4f};
    const ParticleVertex *v = ps.getVertexArray({1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(v[0].color.x, 0.1f);
    EXPECT_EQ(v[3].color.w, 0.4f);
    // With spawning off, no birth can hide the removal. The tiny step takes life just below zero.
    ps.spawnRate = 0;
    ps.update(0.5001f);
    EXPECT_EQ(ps.particles.count, 0u);
}

TEST(ParticleSystem, MovedInParticleIsAgedExactlyOnce) {
    ScriptedSystem ps;
    ps.spawnRate = 1;
    ps.lives = {10, 0.5f, 20, 30};
    // Four particles are born and aged by 4 seconds. The moved-in particle has to be processed in
    // slot 1 before the loop goes on: skipping it would leave its life at 30, and ageing it twice
    // would give 22 instead of 26.
    ps.update(4.0f); // particle 1 dies; 3 moves into its slot
    ASSERT_EQ(ps.particles.count, 3u);
    EXPECT_EQ(ps.particles[0].size, 0.0f);
    EXPECT_EQ(ps.particles[1].size, 3.0f);
    EXPECT_EQ(ps.particles[2].size, 2.0f);
    EXPECT_FLOAT_EQ(ps.particles[1].life, 26.0f);
    EXPECT_EQ(ps.moves[3], 1);
    // A particle that dies in this update is removed without a call to updateParticle.
    EXPECT_EQ(ps.moves[1], 0);

    ps.spawnRate = 0; // the last particle dies: nothing is moved, nothing read twice
    // Slot 2 holds particle 2, and it is now the last one. Its count therefore stays at 1 while
    // the two survivors reach 2.
    ps.particles[2].life = 0.5f;
    ps.update(5.0f);
    ASSERT_EQ(ps.particles.count, 2u);
    EXPECT_EQ(ps.moves[0], 2);
    EXPECT_EQ(ps.moves[3], 2);
    EXPECT_EQ(ps.moves[2], 1);
}

TEST(ParticleSystem, SemiImplicitEulerWithRetention) {
    struct Case {
        float retention;
        vec3 acceleration;
        float dt;
    } cases[] = {{0.7f, {0, 0, 0}, 1.0f}, {1.0f, {0, 25, 0}, 0.5f}, {0.7f, {2, -4, 0}, 0.25f}};
    for (const Case &c : cases) {
        ScriptedSystem ps;
        // This rate earns exactly one birth in a single step of dt.
        ps.spawnRate = 1 / c.dt;
        ps.velocityRetention = c.retention;
        ps.acceleration = c.acceleration;
        ps.startVelocity = {0, 10, 0};
        ps.update(c.dt);
        ASSERT_EQ(ps.particles.count, 1u);
        float k = std::pow(c.retention, c.dt);
        // Acceleration comes first, then damping by retention to the power dt, and the position
        // moves with the new velocity. In the third case (0.5, 9, 0) is scaled by about 0.915 to
        // (0.457, 8.232, 0), and a quarter of that is added to the position.
        vec3 v = (vec3{0, 10, 0} + c.acceleration * c.dt) * k;
        const Particle &p = ps.particles[0];
        EXPECT_FLOAT_EQ(p.velocity.x, v.x);
        EXPECT_FLOAT_EQ(p.velocity.y, v.y);
        EXPECT_FLOAT_EQ(p.position.x, v.x * c.dt);
        EXPECT_FLOAT_EQ(p.position.y, v.y * c.dt);
    }
    ScriptedSystem ps;
    ps.spawnRate = 1;
    ps.startVelocity = {0, 10, 0};
    ps.update(1.0f);
    // Raising retention to the power dt makes it a fraction kept per second, independent of the
    // step length.
    EXPECT_FLOAT_EQ(ps.particles[0].velocity.y, 7.0f); // 70 % after one second
}

TEST(ParticleSystem, VertexLayoutCornersAndColourLookup) {
    ParticleSystem ps;
    for (int i = 0; i < 12; i++)
        ps.colorRamp[i] = {float(i), float(i) * 10, 0.5f, 1};
    // The fields are position, size, velocity, life and inverse life. Life times inverse life
    // gives t, and t * 11 is the place in the ramp.
    Particle born = {{1, 2, 3}, 2, {0, 0, 0}, 4, 0.25f};  // t = 1: birth colour
    Particle middle = {{0, 0, 0}, 1, {0, 0, 0}, 1, 0.5f}; // t = 0.5: f = 5.5
    ps.particles.add(born);
    ps.particles.add(middle);
    vec3 right{1, 0, 0}, up{0, 0, 1};
    const ParticleVertex *v = ps.getVertexArray(right, up);
    ASSERT_NE(v, nullptr);
    // Capacity counts bytes: 2 particles, 4 corners, 36 bytes per vertex.
    EXPECT_EQ(ps.vertexCapacity, 2u * 4 * 36);

    // Reading the array as plain floats pins the layout itself: three for position, two for
    // texture coordinate, four for colour, with no padding between them.
    const float *f = reinterpret_cast<const float *>(v);
    // c0 = -right + up, c1 = right + up, c2 = right - up, c3 = -right - up
    const float corners[4][3] = {{-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, {-1, 0, -1}};
    const float tex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; k++) {
        const float *vert = f + 9 * k;
        // Size is half the edge of the quad. The first corner lies at (1 - 2, 2, 3 + 2) = (-1, 2,
        // 5).
        EXPECT_EQ(vert[0], 1 + 2 * corners[k][0]);
        EXPECT_EQ(vert[1], 2 + 2 * corners[k][1]);
        EXPECT_EQ(vert[2], 3 + 2 * corners[k][2]);
        EXPECT_EQ(vert[3], tex[k][0]);
        EXPECT_EQ(vert[4], tex[k][1]);
        EXPECT_EQ(vert[5], 11.0f);
        EXPECT_EQ(vert[6], 110.0f);
        EXPECT_EQ(vert[7], 0.5f);
        EXPECT_EQ(vert[8], 1.0f);
    }
    // One particle takes 4 * 9 = 36 floats, so the second quad follows directly.
    const float *second = f + 36;
    EXPECT_EQ(second[0], -1.0f);
    EXPECT_EQ(second[2], 1.0f);
    // f = 5.5 falls halfway between entries 5 and 6, so red is 5.5 and green 55. A lookup that
    // dropped the fraction would give 5 and 50.
    EXPECT_FLOAT_EQ(second[5], 5.5f);
    EXPECT_FLOAT_EQ(second[6], 55.0f);
}

TEST(ParticleSystem, VertexBufferOnlyGrows) {
    ParticleSystem ps;
    // With no particles, nothing is allocated and both the pointer and the capacity keep their
    // initial values.
    ps.getVertexArray({1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(ps.vertexBuffer, nullptr);
    EXPECT_EQ(ps.vertexCapacity, 0u);

    Particle p = {{0, 0, 0}, 1, {0, 0, 0}, 1, 1};
    for (int i = 0; i < 3; i++)
        ps.particles.add(p);
    const ParticleVertex *first = ps.getVertexArray({1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(ps.vertexCapacity, 3u * 144);
    // Lowering the count stands in for particles dying. The same address and capacity show that
    // the buffer is reused and not shrunk.
    ps.particles.count = 1;
    EXPECT_EQ(ps.getVertexArray({1, 0, 0}, {0, 1, 0}), first);
    EXPECT_EQ(ps.vertexCapacity, 3u * 144);
    for (int i = 0; i < 4; i++)
        ps.particles.add(p);
    ps.getVertexArray({1, 0, 0}, {0, 1, 0});
    // One particle plus four more makes five, beyond the room for three. The new capacity fits
    // exactly, 720 bytes, and growth may move the buffer, so the earlier pointer must not be used
    // after it.
    EXPECT_EQ(ps.vertexCapacity, 5u * 144);
}

} // namespace
