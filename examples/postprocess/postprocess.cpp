// postprocess: render targets and a post-process. A ring of coloured tiles
// turns in front of the camera; every frame it is drawn into a small
// off-screen target, blurred there by postprocess.shd (across into a second
// target, then down into the first, twice over), drawn sharp in the window,
// and the blurred copy is added over it as a glow. The console command
// "glow 4" sets the glow's strength; "glow 0" turns the post-process off.
#include <candles/core/error_log.h>
#include <candles/core/vec.h>
#include <candles/framework/tokenizer.h>
#include <candles/render/gl_api.h>
#include <candles/framework/gl_application.h>
#include <candles/render/render_device.h>
#include <candles/framework/shell.h>

#include <cmath>
#include <cstdlib>
#include <strings.h>

using namespace candles;

namespace {

const int GLOW_SIZE = 128;      // texels per side of both targets, whatever the window's size
const float BLUR_SPREAD = 1.5f; // texels between two taps of the blur
const int BLUR_ROUNDS = 2;      // each across and down: a wider glow for two more passes
const int TILES = 12;
const float RING_RADIUS = 90, TILE_HALF_SIZE = 9; // world units
const float PI = 3.14159265f;

// A fully saturated colour around the hue circle, t in [0, 1).
vec3 hue(float t) {
    auto channel = [t](float offset) {
        float d = std::fabs(std::fmod(t * 6 + offset, 6.0f) - 3);
        return d < 1 ? 0.0f : d > 2 ? 1.0f : d - 1;
    };
    return vec3{channel(3), channel(1), channel(5)};
}

// The full-screen quad of the blur and composite passes, in clip coordinates.
void drawQuad(RenderDevice &d) {
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    d.beginPrimitives(GL_QUADS);
    for (const auto &c : corners) {
        d.texCoord(0.5f + 0.5f * c[0], 0.5f + 0.5f * c[1]);
        d.vertex(c[0], c[1]);
    }
    d.endPrimitives();
}

class PostProcess : public GLApplication {
public:
    ShaderHandle blur = -1;
    // The scene's copy is drawn into glowTarget, blurred across into
    // blurTarget and down again into glowTarget.
    TextureHandle glowTarget = -1, blurTarget = -1;
    float glowStrength = 2;

    PostProcess() { commandNames.add("glow"); }

    bool load() override {
        // OpenGL ES 3.0 has both in its core.
        if (!renderer->gles && (!GL_ARB_shader_objects || !GL_ARB_vertex_shader ||
                                !GL_ARB_fragment_shader || !GL_EXT_framebuffer_object)) {
            addError("No GLSL or render target support (GL_ARB_shader_objects, "
                     "GL_ARB_vertex_shader, GL_ARB_fragment_shader, GL_EXT_framebuffer_object)");
            return false;
        }
        if ((blur = renderer->loadShader("postprocess.shd", nullptr)) == -1)
            return false;
        glowTarget = renderer->addRenderTarget(GLOW_SIZE, GLOW_SIZE, Rgba8, false);
        blurTarget = renderer->addRenderTarget(GLOW_SIZE, GLOW_SIZE, Rgba8, false);
        if (glowTarget == -1 || blurTarget == -1) {
            addError("Couldn't make the glow's render targets");
            return false;
        }
        return true;
    }

    void resetCamera() override {
        position = vec3{0, 0, -260};
        pitch = yaw = roll = 0;
    }

    bool drawFrame() override {
        if (clientWidth <= 0 || clientHeight <= 0)
            return true; // minimised
        // The camera's transforms; the ring turns in front of them.
        setCameraMatrices(1.2f, 1, 2000);

        if (glowStrength > 0) {
            // The scene again, small: the glow needs no more detail than this.
            renderer->changeRenderTarget(glowTarget);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT); // the ring draws no depth
            drawRing();
            for (int i = 1; i <= BLUR_ROUNDS; i++) {
                blurPass(glowTarget, blurTarget, vec2{BLUR_SPREAD / GLOW_SIZE, 0}, 1);
                blurPass(blurTarget, glowTarget, vec2{0, BLUR_SPREAD / GLOW_SIZE},
                         i == BLUR_ROUNDS ? glowStrength : 1);
            }
        }

        renderer->changeToBackBuffer();
        // The overlay left depth writes off, and glClear obeys the write mask.
        renderer->changeMask(MASK_ALL);
        glClearColor(0.03f, 0.03f, 0.06f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawRing();

        if (glowStrength > 0) {
            // Added over the frame: black leaves it as it is.
            renderer->setIdentityMatrices();
            renderer->setTexture(0, glowTarget);
            renderer->setBlending(BLEND_ONE, BLEND_ONE);
            renderer->setDepthFunc(-1);
            renderer->apply();
            renderer->setColor(1, 1, 1);
            drawQuad(*renderer);
        }
        return true;
    }

    // Reads one target and writes the other. A target is never read while
    // it is drawn into: changeRenderTarget unbinds every texture first.
    void blurPass(TextureHandle from, TextureHandle to, vec2 step, float gain) {
        renderer->changeRenderTarget(to);
        renderer->setShader(blur);
        renderer->setTexture("image", from);
        renderer->setDepthFunc(-1);
        renderer->apply();
        renderer->setShaderConstant2f("texelStep", step);
        renderer->setShaderConstant1f("gain", gain);
        drawQuad(*renderer);
    }

    // The tiles, flat-coloured, in the plane z = 0, turning round the origin.
    void drawRing() {
        renderer->setMatrices(projection, modelView * rotateZXY(0, 0, 0.6f * sceneTime));
        renderer->setDepthFunc(-1); // one plane: nothing to hide
        renderer->apply();
        renderer->beginPrimitives(GL_QUADS);
        for (int i = 0; i < TILES; i++) {
            float angle = 2 * PI * float(i) / TILES;
            vec3 c = vec3{std::cos(angle), std::sin(angle), 0} * RING_RADIUS;
            vec3 colour = hue(float(i) / TILES);
            renderer->setColor(colour.x, colour.y, colour.z);
            const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
            for (const auto &k : corners)
                renderer->vertex(c.x + k[0] * TILE_HALF_SIZE, c.y + k[1] * TILE_HALF_SIZE, c.z);
        }
        renderer->endPrimitives();
    }

    // "glow 4" sets the strength, "glow" reports it; the rest goes to the
    // framework's commands.
    bool processCommand(String &response) override {
        Tokenizer words(1);
        words.setText(consoleLine.c_str());
        const char *word = words.next(isLetterOrUnderscore);
        if (!word || strcasecmp(word, "glow") != 0)
            return GLApplication::processCommand(response);
        const char *value = words.next(isLetterOrUnderscore);
        if (!value) {
            response.appendFormat("glow %g", glowStrength);
            return true;
        }
        char *end;
        float strength = std::strtof(value, &end);
        if (*end || !(strength >= 0 && strength <= 10)) {
            response.assign("glow takes a strength from 0 (off) to 10");
            return false;
        }
        glowStrength = strength;
        return true;
    }
};

} // namespace

int main(int argc, char **argv) {
    return runApplication<PostProcess>(argc, argv, "postprocess");
}
