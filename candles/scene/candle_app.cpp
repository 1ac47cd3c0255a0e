// CandleApp: the scene's resources, the candle animation and the frame's
// passes: glow target (candles depth-only, flames additive), two blur passes
// that feed the glow back into the next frame, four summed light passes,
// the flames, and the orange composite.
#include <candles/scene/candle_app.h>

#include <candles/render/gl_api.h>
#include <candles/scene/model.h>
#include <candles/scene/particle_system.h>
#include <candles/core/asset_path.h>
#include <candles/core/random.h>
#include <candles/core/error_log.h>
#include <candles/framework/shell.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

namespace candles {

int swapA = 0, swapB = 0;
float lastPhase = 1.0f;

namespace {

const char *const MODEL_FILE = "../Models/Candle.omdl";
const char *const OCCLUDER_FILE = "../Models/CandleOccluder.omdl";
const float SWAP_PERIOD = 0.7f;
const float HOP_HEIGHT = 50;
const float CANDLE_SCALE = 10;
const vec3 FLAME_OFFSET = {0, 51, 0};
const vec3 LIGHT_OFFSET = {0, 70, 0};
const int GLOW_SIZE = 256;
const float PI = 3.14159265358979f;

const char *const BLUR_H_DEFINES =
    "#define INVSIZE vec2(1.0 / 256.0, 0.0)\n#define k 1.0\n#define bias 0.0\n";
const char *const BLUR_V_DEFINES =
    "#define INVSIZE vec2(0.0, 1.0 / 256.0)\n#define k 0.995\n#define bias 0.002\n";

} // namespace

void animateCandles(float time, vec3 positions[4]) {
    float phase = std::fmod(time, SWAP_PERIOD) * (1.0f / SWAP_PERIOD);
    if (phase < lastPhase) {
        swapA = nextRandom() & 3;
        swapB = nextRandom() & 3;
    }
    lastPhase = phase;

    for (int i = 0; i < 4; i++)
        positions[i] = candleBasePositions[i];
    vec3 a = candleBasePositions[swapA], b = candleBasePositions[swapB];
    vec3 centre = (a + b) * 0.5f;
    float r = length(centre - a);
    float angle = phase * PI;
    float c = std::cos(angle), s = std::sin(angle);
    positions[swapA] = centre + vec3{r * c, HOP_HEIGHT * s, r * s};
    positions[swapB] = centre + vec3{-r * c, HOP_HEIGHT * s, -r * s};
}

CandleApp::CandleApp()
    : candleModel(nullptr), flame(nullptr), lightingShader(-1), blurShaderH(-1), blurShaderV(-1),
      particleTexture(-1), glowTarget(-1), blurTarget(-1), occluderModel(nullptr),
      passDone(nullptr) {
    for (int i = 0; i < 4; i++)
        candlePositions[i] = candleBasePositions[i];
}

bool CandleApp::init() {
    candleModel = new VBOModel;
    // A scene without its candles is not the demo: the start-up stops, as it
    // does for a missing shader, saying why.
    unsigned firstError = errorCount();
    errno = 0;
    if (!candleModel->loadFromFile(MODEL_FILE)) {
        int openError = errno;
        if (errorCount() == firstError) { // not opened
            String path, missing;
            std::string text = !findAsset(MODEL_FILE, path, &missing)
                                   ? std::string(missing.c_str())
                                   : std::string("Couldn't load \"") + MODEL_FILE +
                                         "\": " + std::strerror(openError);
            addError(text.c_str());
        }
        delete candleModel;
        candleModel = nullptr;
        return false;
    }

    // The glow target is small: its depth pass needs only the candles'
    // outline, so it draws a coarse copy when there is one. A missing copy
    // costs speed only, and is not reported.
    occluderModel = new VBOModel;
    unsigned errorsBefore = errorCount();
    if (!occluderModel->loadFromFile(OCCLUDER_FILE))
        truncateErrors(errorsBefore);

    flame = new ParticleSystem;
    flame->spawnRate = 20;
    flame->speed = 35;
    flame->speedSpread = 0;
    flame->life = 0.5f;
    flame->lifeSpread = 0;
    flame->acceleration = vec3{0, 25, 0};
    flame->velocityRetention = 1.0f;
    flame->spawnPosition = vec3{0, 0, 0};
    flame->size = 9;
    flame->sizeSpread = 0;
    // Born invisible, then blue, white, yellow, orange, fading to black;
    // alpha stays 0 since flames are drawn additively.
    const vec4 ramp[12] = {{0, 0, 0, 0},       {1, 0.4f, 0, 0},    {1, 0.6f, 0.2f, 0},
                           {1, 0.8f, 0.4f, 0}, {1, 1, 0.6f, 0},    {1, 1, 0.8f, 0},
                           {0.9f, 1, 1, 0},    {0.7f, 0.8f, 1, 0}, {0.5f, 0.6f, 1, 0},
                           {0.3f, 0.4f, 1, 0}, {0.1f, 0.2f, 1, 0}, {0, 0, 0, 0}};
    for (int i = 0; i < 12; i++)
        flame->colorRamp[i] = ramp[i] * 0.3f;
    return true;
}

bool CandleApp::exit() {
    delete flame;
    flame = nullptr;
    delete candleModel;
    candleModel = nullptr;
    delete occluderModel;
    occluderModel = nullptr;
    return true;
}

bool CandleApp::load() {
    // OpenGL ES 3.0 has shaders and the blend colour in its core.
    if (!renderer->gles && (!GL_ARB_shader_objects || !GL_ARB_vertex_shader || !GL_ARB_fragment_shader ||
        !GL_ARB_shading_language_100)) {
        addError(
            "No GLSL support (GL_ARB_shader_objects, GL_ARB_vertex_shader, GL_ARB_fragment_shader, "
            "GL_ARB_shading_language_100)\n");
        return false;
    }
    if (!renderer->gles && !GL_EXT_blend_color) {
        addError("No constant color blend support (GL_EXT_blend_color)\n");
        return false;
    }
    if ((glowTarget = renderer->addRenderTarget(GLOW_SIZE, GLOW_SIZE, Rgba8, false)) == -1)
        return false;
    if ((blurTarget = renderer->addRenderTarget(GLOW_SIZE, GLOW_SIZE, Rgba8, false)) == -1)
        return false;
    if ((lightingShader = renderer->loadShader("lighting.shd", nullptr)) == -1)
        return false;
    if ((blurShaderH = renderer->loadShader("GaussianBlur.shd", BLUR_H_DEFINES)) == -1)
        return false;
    if ((blurShaderV = renderer->loadShader("GaussianBlur.shd", BLUR_V_DEFINES)) == -1)
        return false;
    loadFont("../Textures/Fonts/Future.font", "../Textures/Fonts/Future.dds");
    // Flame sprites always face the camera, so their texture is never seen
    // at a slant: anisotropic filtering would change nothing on screen and
    // costs a software rasteriser several times the flames' fill.
    if ((particleTexture = renderer->loadTexture("../Textures/Particle.png", TF_NO_ANISOTROPY)) ==
        -1)
        return false;
    candleModel->makeVertexBuffers(*renderer);
    occluderModel->makeVertexBuffers(*renderer);

    // The glow starts from black in every new window.
    renderer->changeRenderTarget(glowTarget);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer->changeRenderTarget(blurTarget);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer->changeToBackBuffer();
    return true;
}

bool CandleApp::unload() { return true; }

void CandleApp::resetCamera() {
    position = vec3{0, 170, -210};
    pitch = 0.6f;
    yaw = 0;
    roll = 0;
}

bool CandleApp::drawFrame() {
    flame->update(sceneTime);
    // A minimised window has no area to draw into and no aspect ratio.
    bool visible = clientWidth > 0 && clientHeight > 0;
    if (visible)
        projection = perspectiveMatrix(1.5f, float(clientHeight) / float(clientWidth), 1, 2000);
    modelView = rotateZXY(-pitch, -yaw, -roll);
    translate(modelView, -position);
    animateCandles(sceneTime, candlePositions);
    if (!visible)
        return true;

    // Glow: this frame's flames, hidden behind the candles, over the last
    // frame's blurred glow, which the target's colour still holds.
    renderer->changeRenderTarget(glowTarget);
    glClear(GL_DEPTH_BUFFER_BIT);
    renderer->setMatrices(projection, modelView);
    // A candle is closed: its back faces lie behind its front faces, so
    // culling them leaves the same depth for half the rasterising.
    glEnable(GL_CULL_FACE);
    drawCandles(false);
    glDisable(GL_CULL_FACE);
    endPass("glow depth");
    drawFlames();
    endPass("glow flames");

    renderer->changeRenderTarget(blurTarget);
    renderer->setShader(blurShaderH);
    renderer->setTexture("Texture", glowTarget);
    renderer->setDepthFunc(-1);
    renderer->apply();
    drawFullscreenQuad();

    renderer->changeRenderTarget(glowTarget);
    renderer->setShader(blurShaderV);
    renderer->setTexture("Texture", blurTarget);
    renderer->setDepthFunc(-1);
    renderer->apply();
    drawFullscreenQuad();
    endPass("blur");

    renderer->changeToBackBuffer();
    renderer->changeMask(31);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The window's passes are handed over in two parts before the swap, so
    // a driver that rasterises in threads of its own clears the frame while
    // the candles are sent, and draws the candles while the flames, glow
    // and overlay are sent, instead of starting all of it at the swap.
    glFlush();
    endPass("clear");

    renderer->setMatrices(projection, modelView);
    glEnable(GL_CULL_FACE);
    drawCandles(true);
    glFlush();
    endPass("lit candles");
    drawFlames();
    glDisable(GL_CULL_FACE);
    endPass("flames");

    // Composite: frame colour += glow * (1, 0.5, 0, 0).
    renderer->setIdentityMatrices();
    renderer->setTexture(0, glowTarget);
    renderer->setDepthFunc(-1);
    renderer->setBlending(GL_CONSTANT_COLOR_EXT, BLEND_ONE, EQUATION_ADD);
    renderer->apply();
    renderer->setBlendColor(1, 0.5f, 0, 0);
    renderer->setColor(1, 1, 1);
    drawFullscreenQuad();
    endPass("composite");
    return true;
}

void CandleApp::endPass(const char *pass) {
    if (passDone)
        passDone(pass);
}

void CandleApp::drawCandles(bool lit) {
    if (!lit) {
        VBOModel *model = occluderModel->batches.count && candleModel->batches.count ? occluderModel
                                                                                     : candleModel;
        renderer->setMask(1);
        renderer->apply();
        for (const vec3 &c : candlePositions) {
            renderer->pushTransform(c, CANDLE_SCALE);
            model->draw(*renderer);
            renderer->popTransform();
        }
        return;
    }
    // Light 0 is opaque, lights 1 to 3 add: each candle is the sum of four
    // lit passes. The shader places and scales the model itself.
    renderer->setShader(lightingShader);
    renderer->apply();
    renderer->setShaderConstant3f("camPos", position);
    for (int i = 0; i < 4; i++) {
        renderer->setShaderConstant3f("lightPos", candlePositions[i] + LIGHT_OFFSET);
        if (i == 1)
            renderer->changeBlending(BLEND_ONE, BLEND_ONE, EQUATION_ADD);
        for (int j = 0; j < 4; j++) {
            renderer->setShaderConstant3f("candlePos", candlePositions[j]);
            candleModel->draw(*renderer);
        }
    }
}

void CandleApp::drawFlames() {
    // The view's right and up axes, so every quad faces the camera.
    vec3 right{modelView.m[0], modelView.m[1], modelView.m[2]};
    vec3 up{modelView.m[4], modelView.m[5], modelView.m[6]};
    const ParticleVertex *vertices = flame->getVertexArray(right, up);

    renderer->setTexture(0, particleTexture);
    renderer->setBlending(BLEND_ONE, BLEND_ONE, EQUATION_ADD);
    renderer->setMask(30); // depth-tested against the candles, never written
    renderer->apply();

    static const VertexAttribute layout[3] = {
        {VERTEX_POSITION, 3, GL_FLOAT, 0, 0},
        {VERTEX_TEXCOORD, 2, GL_FLOAT, 12, 0},
        {VERTEX_COLOR, 4, GL_FLOAT, 20, 0},
    };
    Mesh m{};
    m.mode = GL_QUADS;
    m.attributes = layout;
    m.attributeCount = 3;
    m.stride = sizeof(ParticleVertex);
    m.vertices = vertices;
    m.vertexCount = int(4 * flame->particles.count);
    vec3 origins[4];
    for (int i = 0; i < 4; i++)
        origins[i] = candlePositions[i] + FLAME_OFFSET;
    renderer->drawMeshAt(m, origins, 4);
}

void CandleApp::drawFullscreenQuad() {
    RenderDevice &d = *renderer;
    d.beginPrimitives(GL_QUADS);
    d.texCoord(0, 0);
    d.vertex(-1, -1);
    d.texCoord(1, 0);
    d.vertex(1, -1);
    d.texCoord(1, 1);
    d.vertex(1, 1);
    d.texCoord(0, 1);
    d.vertex(-1, 1);
    d.endPrimitives();
}

} // namespace candles
