// particles: the particle system with a texture of its own. A fountain of
// sparks rises from a dark floor and falls back: a ParticleSystem whose
// initParticle widens the spray, made into camera-facing quads by
// getVertexArray and drawn additively with a soft sprite that the example
// draws into an Image itself. Console commands change it as it runs: "rate
// 300" (per second), "size 8" (half-size in world units), "color 0.3 1 0.4"
// (at birth, fading to black); each alone reports its value.
#include <candles/core/error_log.h>
#include <candles/core/vec.h>
#include <candles/image/image.h>
#include <candles/framework/tokenizer.h>
#include <candles/render/gl_api.h>
#include <candles/framework/gl_application.h>
#include <candles/render/render_device.h>
#include <candles/scene/particle_system.h>
#include <candles/framework/shell.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <strings.h>

using namespace candles;

namespace {

const int SPRITE_SIZE = 64; // texels per side
const float FLOOR_HALF_SIZE = 300;

// The base system sends particles almost straight up; a fountain sprays.
class Fountain : public ParticleSystem {
public:
    void initParticle(Particle &p) override {
        ParticleSystem::initParticle(p);
        p.velocity += vec3{randomSpread(0, 70), 0, randomSpread(0, 70)};
    }
};

// A round spot, bright in the middle and gone at the edge, as grey levels:
// the device uploads an Intensity8 image as GL_INTENSITY, which the sparks'
// vertex colours tint.
Image *makeSprite() {
    unsigned char *pixels = new unsigned char[SPRITE_SIZE * SPRITE_SIZE];
    for (int i = 0; i < SPRITE_SIZE * SPRITE_SIZE; i++) {
        float dx = (float(i % SPRITE_SIZE) + 0.5f) * 2 / SPRITE_SIZE - 1;
        float dy = (float(i / SPRITE_SIZE) + 0.5f) * 2 / SPRITE_SIZE - 1;
        float fade = std::fmax(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
        pixels[i] = (unsigned char)(255 * fade * fade + 0.5f);
    }
    Image *image = new Image;
    image->setPixels(pixels, SPRITE_SIZE, SPRITE_SIZE, Intensity8, true, false);
    image->createMipMaps(); // addTexture uploads the levels an image holds
    return image;
}

class Particles : public GLApplication {
public:
    Fountain fountain;
    vec3 color = {1, 0.55f, 0.15f};
    TextureHandle sprite = -1;

    Particles() {
        for (const char *name : {"rate", "size", "color"})
            commandNames.add(name);
        fountain.spawnRate = 150;
        fountain.speed = 220;
        fountain.speedSpread = 40;
        fountain.size = 5;
        fountain.sizeSpread = 1.5f;
        fountain.life = 2.2f;
        fountain.lifeSpread = 0.4f;
        fountain.acceleration = vec3{0, -160, 0};
        fountain.velocityRetention = 0.8f;
        setRamp();
    }

    // Index 11 is the colour at birth, 0 at death; additive drawing ignores alpha.
    void setRamp() {
        for (int i = 0; i < 12; i++)
            fountain.colorRamp[i] = vec4{color.x, color.y, color.z, 0} * (float(i) / 11);
    }

    bool load() override {
        // Clamped: a sprite's edge must not wrap round into its other side.
        sprite = renderer->addTexture(makeSprite(), TF_CLAMP_S | TF_CLAMP_T | TF_NO_ANISOTROPY);
        if (sprite == -1)
            addError("Couldn't make the sparks' texture");
        return sprite != -1;
    }

    void resetCamera() override {
        position = vec3{0, 160, -420};
        pitch = 0.2f;
        yaw = roll = 0;
    }

    bool drawFrame() override {
        fountain.update(sceneTime);
        if (clientWidth <= 0 || clientHeight <= 0)
            return true; // minimised
        renderer->changeMask(MASK_ALL);
        glClearColor(0.02f, 0.02f, 0.04f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The camera's transforms; the framework's camera reads its axes back.
        setCameraMatrices(1.2f, 1, 3000);

        // The floor writes depth, so sparks that fall through it are hidden.
        renderer->apply();
        renderer->setColor(0.1f, 0.1f, 0.12f);
        renderer->beginPrimitives(GL_QUADS);
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto &c : corners)
            renderer->vertex(c[0] * FLOOR_HALF_SIZE, 0, c[1] * FLOOR_HALF_SIZE);
        renderer->endPrimitives();

        // The camera's right and up axes, so that every quad faces it.
        vec3 right{modelView.m[0], modelView.m[1], modelView.m[2]};
        vec3 up{modelView.m[4], modelView.m[5], modelView.m[6]};
        const ParticleVertex *vertices = fountain.getVertexArray(right, up);
        if (!vertices)
            return true; // nothing was ever born
        renderer->setTexture(0, sprite);
        renderer->setBlending(BLEND_ONE, BLEND_ONE);          // sparks add light, in any order
        renderer->setMask(MASK_RED | MASK_GREEN | MASK_BLUE); // tested, never written
        renderer->apply();
        // Four vertices a spark, in the order of ParticleVertex's fields.
        static const VertexAttribute layout[3] = {
            {VERTEX_POSITION, 3, GL_FLOAT, offsetof(ParticleVertex, position), 0},
            {VERTEX_TEXCOORD, 2, GL_FLOAT, offsetof(ParticleVertex, texCoord), 0},
            {VERTEX_COLOR, 4, GL_FLOAT, offsetof(ParticleVertex, color), 0},
        };
        Mesh sparks{};
        sparks.mode = GL_QUADS;
        sparks.attributes = layout;
        sparks.attributeCount = 3;
        sparks.stride = sizeof(ParticleVertex);
        sparks.vertices = vertices;
        sparks.vertexCount = int(4 * fountain.particles.count);
        renderer->drawMesh(sparks);
        return true;
    }

    // "rate N", "size N", "color R G B"; the rest goes to the framework.
    bool processCommand(String &response) override {
        struct Command {
            const char *name;
            float *values;
            int count;
            float most;
        };
        const Command commands[] = {{"rate", &fountain.spawnRate, 1, 5000},
                                    {"size", &fountain.size, 1, 100},
                                    {"color", &color.x, 3, 1}};
        Tokenizer words(1);
        words.setText(consoleLine.c_str());
        const char *word = words.next(isLetterOrUnderscore);
        for (const Command &c : commands) {
            if (!word || strcasecmp(word, c.name) != 0)
                continue;
            float values[3];
            for (int i = 0; i < c.count; i++) {
                const char *token = words.next(isLetterOrUnderscore);
                if (!token && i == 0) { // no arguments: the value now
                    response.appendFormat("%s", c.name);
                    for (int k = 0; k < c.count; k++)
                        response.appendFormat(" %g", c.values[k]);
                    return true;
                }
                char *end = nullptr;
                values[i] = token ? std::strtof(token, &end) : -1;
                if (!token || *end || !(values[i] >= 0 && values[i] <= c.most)) {
                    response.appendFormat("%s takes %d number%s from 0 to %g", c.name, c.count,
                                          c.count > 1 ? "s" : "", c.most);
                    return false;
                }
            }
            for (int i = 0; i < c.count; i++)
                c.values[i] = values[i];
            setRamp();
            return true;
        }
        return GLApplication::processCommand(response);
    }
};

} // namespace

int main(int argc, char **argv) {
    return runApplication<Particles>(argc, argv, "particles");
}
