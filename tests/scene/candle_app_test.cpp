// CandleApp against the recording GL table: init's flame, load's order and
// its two refusals, the passes of drawFrame, the candle animation and
// loadFont.
#include <candles/render/render_device.h>
#include <candles/scene/candle_app.h>
#include <candles/scene/model.h>
#include <candles/scene/particle_system.h>
#include "scene_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

using namespace candles;

namespace {

// The tolerance is absolute, 0.001 on each axis, and a miss does not stop the test, so one failure
// can report all three axes together.
void expectNear(const vec3 &a, const vec3 &b, const char *what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

// The draws from state 5 are taken by hand, then the state is put back so that animateCandles must
// repeat them. The value after the pair is kept too: meeting it later proves that the pick used
// exactly two draws and that the call at 0.5 s used none.
TEST(CandleAnimation, FirstFramePicksAPairFromTheSharedGenerator) {
    // A phase below lastPhase means a new period has begun. The call below has phase 0.0166 / 0.7,
    // about 0.024, so starting from 1 forces a pick.
    lastPhase = 1.0f;
    setRandomState(5);
    int a = nextRandom() & 3, b = nextRandom() & 3;
    int after = nextRandom();
    setRandomState(5);
    vec3 p[4];
    animateCandles(0.0166f, p);
    EXPECT_EQ(swapA, a);
    EXPECT_EQ(swapB, b);
    animateCandles(0.5f, p); // same period: no pick
    EXPECT_EQ(nextRandom(), after);
    animateCandles(0.71f, p); // wrapped: a new pair
    EXPECT_NEAR(lastPhase, 0.01f / 0.7f, 1e-4);
}

// With phase p, candle A stands at (50 cos(pi p), 50 sin(pi p), 50 sin(pi p)) and B mirrors it in
// x and z at the same height. At p = 0.25 each coordinate of A is about 35.4. The two pass on
// opposite sides of the row, so they do not meet at p = 0.5.
TEST(CandleAnimation, PairTradesPlacesAlongAHalfCircleWithAHop) {
    const struct {
        float phase;
        vec3 a, b;
    } cases[] = {
        {0.0f, {50, 0, 0}, {-50, 0, 0}},   // on each other's bases
        {0.5f, {0, 50, 50}, {0, 50, -50}}, // top of the hop, off the row
        {0.25f,
         {50 * std::cos(0.25f * 3.14159265f), 50 * std::sin(0.25f * 3.14159265f),
          50 * std::sin(0.25f * 3.14159265f)},
         {-50 * std::cos(0.25f * 3.14159265f), 50 * std::sin(0.25f * 3.14159265f),
          -50 * std::sin(0.25f * 3.14159265f)}},
    };
    for (const auto &c : cases) {
        swapA = 1;
        swapB = 2;
        lastPhase = 0; // no pick
        // For phase 0 the previous phase has to be lower still, or the call might count as the
        // start of a period and draw a new pair.
        if (c.phase == 0)
            lastPhase = -1;
        vec3 p[4];
        // Time 7.0 is ten whole periods of 0.7 s, so the test also covers the reduction to a
        // phase: p = 0.25 is passed as 7.175.
        animateCandles(7.0f + c.phase * 0.7f, p);
        ASSERT_EQ(swapA, 1);
        expectNear(p[1], c.a, "moving candle A");
        expectNear(p[2], c.b, "moving candle B");
        expectNear(p[0], candleBasePositions[0], "resting candle");
        expectNear(p[3], candleBasePositions[3], "resting candle");
    }
}

// When both picks are candle 3, the two ends of the path coincide. The half circle shrinks to a
// point and just the hop is left: 0.35 s is phase 0.5 and height 50, 0.525 s is phase 0.75 and
// height about 35.4, with x fixed at 150 and z at 0.
TEST(CandleAnimation, EqualPicksHopInPlace) {
    swapA = swapB = 3;
    lastPhase = 0;
    vec3 p[4];
    animateCandles(0.35f, p);
    expectNear(p[3], vec3{150, 50, 0}, "hop top");
    animateCandles(0.525f, p);
    expectNear(p[3], vec3{150, 50 * std::sin(0.75f * 3.14159265f), 0}, "coming down");
    for (int i = 0; i < 3; i++)
        expectNear(p[i], candleBasePositions[i], "resting candle");
}

// Gives each test a CandleApp that has been through init but not load, on a GLRenderDevice whose
// calls land in rec. Tests that need shaders, textures or buffers call load themselves.
class CandleAppTest : public RecorderTest {
protected:
    CandleApp app;
    std::filesystem::path previousDir;

    void SetUp() override {
        RecorderTest::SetUp();
        // The working directory belongs to the whole process, so it is kept here and restored in
        // TearDown for the tests that follow.
        previousDir = std::filesystem::current_path();
        std::filesystem::current_path(CANDLES_BIN_DIR); // the demo's assets are relative to bin/
        // Fixed locations let a test tell the uniforms apart by the first argument of a glUniform
        // call: 1 is the camera, 2 the light, 3 the candle.
        rec.uniformLocations = {{"camPos", 1}, {"lightPos", 2}, {"candlePos", 3}, {"Texture", 4}};
        app.renderer = new GLRenderDevice();
        ASSERT_TRUE(app.init());
        app.resetCamera();
        // These two are globals, not members of app. Setting them here also undoes what a test
        // such as the zero-width one left in them.
        clientWidth = 800;
        clientHeight = 600;
        app.onSize(clientWidth, clientHeight);
        rec.clear();
    }

    // The app exits while its renderer still exists, and the device is finished before it is
    // deleted. The base class comes last because the device's calls go to its recorder.
    void TearDown() override {
        app.exit();
        app.renderer->finish();
        delete app.renderer;
        app.renderer = nullptr;
        std::filesystem::current_path(previousDir);
        RecorderTest::TearDown();
    }

    // Replaces the device as a new window would, with the given extension string. The app is not
    // exited or initialised again, so its flame and models carry over. The install call has to
    // come before the constructor so that the new device sees these extensions.
    void reopen(const char *extensions) {
        app.renderer->finish();
        delete app.renderer;
        install(extensions);
        app.renderer = new GLRenderDevice();
        app.onSize(clientWidth, clientHeight);
        rec.clear();
    }
};

TEST_F(CandleAppTest, InitConfiguresTheFlameAndReadsTheModel) {
    ASSERT_NE(app.flame, nullptr);
    EXPECT_EQ(app.flame->spawnRate, 20);
    // Later tests rest on these numbers: 20 particles a second make six by scene time 0.3, and a
    // life of 0.5 s means that none of them has died by then.
    EXPECT_EQ(app.flame->speed, 35);
    EXPECT_EQ(app.flame->life, 0.5f);
    EXPECT_EQ(app.flame->size, 9);
    EXPECT_EQ(app.flame->velocityRetention, 1.0f);
    EXPECT_EQ(app.flame->acceleration.y, 25);
    EXPECT_FLOAT_EQ(app.flame->colorRamp[6].x, 0.27f);
    EXPECT_FLOAT_EQ(app.flame->colorRamp[10].z, 0.3f);
    EXPECT_EQ(app.flame->colorRamp[11].z, 0.0f);
    EXPECT_EQ(app.candleModel->batches.count, 1u);
    EXPECT_EQ(rec.calls.size(), 0u); // no context needed
    EXPECT_EQ(app.position.y, 170);
    EXPECT_EQ(app.pitch, 0.6f);
}

// Each of the two extension lists lacks one thing load needs: the first
// GL_ARB_shading_language_100, the second GL_EXT_blend_color. That ties each message to its own
// cause.
TEST_F(CandleAppTest, LoadRefusesWithoutGLSLOrBlendColour) {
    reopen("GL_ARB_shader_objects GL_ARB_vertex_shader GL_ARB_fragment_shader GL_EXT_blend_color");
    EXPECT_FALSE(app.load());
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "No GLSL support (GL_ARB_shader_objects, GL_ARB_vertex_shader, "
                            "GL_ARB_fragment_shader, GL_ARB_shading_language_100)"});
    // The refusal comes before any GL object is made, so a failed load leaves nothing to release.
    EXPECT_EQ(rec.calls.size(), 0u);
    clearErrors();
    reopen("GL_ARB_shader_objects GL_ARB_vertex_shader GL_ARB_fragment_shader "
           "GL_ARB_shading_language_100");
    EXPECT_FALSE(app.load());
    EXPECT_EQ(errors(),
              std::vector<std::string>{"No constant color blend support (GL_EXT_blend_color)"});
}

TEST_F(CandleAppTest, LoadCreatesEverythingAndClearsBothTargets) {
    ASSERT_TRUE(app.load());
    EXPECT_EQ(errors(), std::vector<std::string>{});
    // An id of -1 stands for "not loaded" in these members.
    EXPECT_NE(app.glowTarget, -1);
    EXPECT_NE(app.blurTarget, -1);
    EXPECT_NE(app.lightingShader, -1);
    EXPECT_NE(app.blurShaderH, app.blurShaderV);
    EXPECT_NE(app.particleTexture, -1);
    EXPECT_NE(app.fontTexture, -1);
    EXPECT_GT(app.fontGlyphs['A'].ratio, 0);
    EXPECT_NE(static_cast<VBOBatch *>(app.candleModel->batches[0])->vertexBuffer, 0u);

    std::vector<const GLCall *> sources;
    for (const GLCall &c : rec.calls)
        if (c.is("glShaderSourceARB"))
            sources.push_back(&c);
    // Three programs with two sources each, in load order: lighting at 0 and 1, the horizontal
    // blur at 2 and 3, the vertical blur at 4 and 5.
    ASSERT_EQ(sources.size(), 6u);
    // The defines must open the string, hence position 0. INVSIZE steps 1/256 along x for the
    // horizontal blur and along y for the vertical one, and the second blur alone has a k below 1
    // and a bias above 0.
    EXPECT_EQ(
        sources[2]->strings[1].find(
            "#define INVSIZE vec2(1.0 / 256.0, 0.0)\n#define k 1.0\n#define bias 0.0\n#line "),
        0u);
    EXPECT_EQ(
        sources[4]->strings[1].find(
            "#define INVSIZE vec2(0.0, 1.0 / 256.0)\n#define k 0.995\n#define bias 0.002\n#line "),
        0u);

    std::vector<std::string> tail = rec.trace();
    std::vector<std::string> clears = rec.trace("glClear");
    // The clears are counted from the end, so earlier ones do not matter. The size check keeps the
    // index below from wrapping round.
    ASSERT_GE(clears.size(), 2u);
    std::string both = glCallText("glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT});
    EXPECT_EQ(clears[clears.size() - 2], both);
    EXPECT_EQ(clears.back(), both);
    // Here -1 is the window: load must not leave one of its own targets bound.
    EXPECT_EQ(app.renderer->currentRenderTarget, -1);
}

TEST_F(CandleAppTest, FlameSpritesGoWithoutAnisotropicFiltering) {
    // They always face the camera; the font keeps the device's default.
    const std::string extensions =
        std::string(SCENE_EXTENSIONS) + " GL_EXT_texture_filter_anisotropic";
    // The limit has to be in place before reopen, because the device asks for it while it is being
    // constructed.
    rec.integers[GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT] = {16};
    reopen(extensions.c_str());
    ASSERT_EQ(app.renderer->maxAnisotropy, 16);
    ASSERT_TRUE(app.load());
    EXPECT_EQ(app.renderer->textures[app.particleTexture].anisotropy, 1);
    EXPECT_EQ(app.renderer->textures[app.fontTexture].anisotropy, 16);
    // The stored value alone would not show that GL was told, so the call itself is looked for as
    // well.
    std::vector<std::string> set = rec.trace("glTexParameteri");
    EXPECT_NE(
        std::find(set.begin(), set.end(),
                  glCallText("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1})),
        set.end());
}

// The frame as a list of markers, one per call that shapes a pass.
std::vector<std::string> passes(const GLRecorder &rec, GLuint glowFramebuffer,
                                GLuint blurFramebuffer) {
    std::vector<std::string> out;
    // Merges a repeated marker into a count: after "candlex4", adding "candle" gives "candlex5".
    // The character after the name must be 'x', so a marker that merely begins with the same
    // letters is not counted up.
    auto add = [&](const std::string &s) {
        if (!out.empty() && out.back().compare(0, s.size(), s) == 0 &&
            out.back().size() > s.size() && out.back()[s.size()] == 'x') {
            out.back() = s + "x" + std::to_string(std::stoi(out.back().substr(s.size() + 1)) + 1);
            return;
        }
        out.push_back(s + "x1");
    };
    // Calls without a marker are skipped, so a change to other state does not disturb the expected
    // list, but it does not split a run either.
    for (const GLCall &c : rec.calls) {
        if (c.is("glBindFramebufferEXT"))
            add(c.arg(1) == glowFramebuffer   ? "glow"
                : c.arg(1) == blurFramebuffer ? "blur"
                                              : "window");
        else if (c.is("glClear"))
            add(c.arg(0) == GL_DEPTH_BUFFER_BIT ? "clearDepth" : "clearAll");
        else if (c.is("glDrawElements"))
            add("candle");
        else if (c.is("glDrawArrays"))
            add("flame");
        else if (c.is("glBegin"))
            add("quad");
        else if (c.is("glEnable") && c.arg(0) == GL_CULL_FACE)
            add("cullOn");
        else if (c.is("glDisable") && c.arg(0) == GL_CULL_FACE)
            add("cullOff");
        else if (c.is("glBlendColorEXT"))
            add("tint");
        else if (c.is("glFlush"))
            add("flush");
    }
    return out;
}

TEST_F(CandleAppTest, DrawFrameRunsThePassesInOrder) {
    ASSERT_TRUE(app.load());
    GLuint glowFb = app.renderer->textures[unsigned(app.glowTarget)].glFramebuffer;
    GLuint blurFb = app.renderer->textures[unsigned(app.blurTarget)].glFramebuffer;
    sceneTime = 0.3f; // six particles born, none dead yet
    ASSERT_TRUE(app.drawFrame());
    sceneTime = 0.35f;
    // The first frame's calls are dropped, so the trace is that of a frame drawn with the flame
    // already burning.
    rec.clear();
    ASSERT_TRUE(app.drawFrame());
    ASSERT_GT(app.flame->particles.count, 0u);

    // The glow target has its depth cleared but not its colour, so the last frame's glow stays and
    // fades as a trail. Candles fill the depth, flames are added, and one quad blurs into the
    // other target and one back. The window then gets 4 lights times 4 candles, 16 draws, the
    // flames, and the tinted glow on top.
    EXPECT_EQ(
        passes(rec, glowFb, blurFb),
        (std::vector<std::string>{"glowx1",   "clearDepthx1", "cullOnx1",  "candlex4", "cullOffx1",
                                  "flamex4",  "blurx1",       "quadx1",    "glowx1",   "quadx1",
                                  "windowx1", "clearAllx1",   "flushx1",   "cullOnx1", "candlex16",
                                  "flushx1",  "flamex4",      "cullOffx1", "tintx1",   "quadx1"}));

    // Lit pass: the lighting program, light 0 opaque, lights 1 to 3 added.
    std::vector<size_t> draws;
    // Positions in the call list of the 20 candle draws: 0 to 3 are the glow's depth pass, 4 to 7
    // are light 0, and 8 to 19 are lights 1 to 3.
    for (size_t i = 0; i < rec.calls.size(); i++)
        if (rec.calls[i].is("glDrawElements"))
            draws.push_back(i);
    ASSERT_EQ(draws.size(), 20u);
    // Looks strictly between two positions for a call by name. A negative arg0 accepts any first
    // argument.
    auto between = [&](size_t from, size_t to, const char *name, double arg0) {
        for (size_t i = from + 1; i < to; i++)
            if (rec.calls[i].is(name) && (arg0 < 0 || rec.calls[i].arg(0) == arg0))
                return true;
        return false;
    };
    GLuint lighting = app.renderer->shaders[unsigned(app.lightingShader)].program;
    EXPECT_TRUE(between(draws[3], draws[4], "glUseProgramObjectARB", lighting));
    EXPECT_FALSE(between(draws[4], draws[7], "glBlendFunc", -1));
    EXPECT_FALSE(between(draws[4], draws[7], "glEnable", GL_BLEND));
    EXPECT_TRUE(between(draws[7], draws[8], "glBlendFunc", GL_ONE));
    EXPECT_FALSE(between(draws[8], draws[19], "glBlendFunc", -1));

    std::vector<unsigned> programs;
    // Unbinding, program 0, is left out. Each program then appears once, so the lighting program
    // stays bound through all 16 lit draws.
    for (const std::string &t : rec.trace("glUseProgramObjectARB"))
        if (t != glCallText("glUseProgramObjectARB", {0}))
            programs.push_back(unsigned(std::stoul(t.substr(t.find('(') + 1))));
    EXPECT_EQ(programs, (std::vector<unsigned>{
                            app.renderer->shaders[unsigned(app.blurShaderH)].program,
                            app.renderer->shaders[unsigned(app.blurShaderV)].program, lighting}));

    std::vector<const GLCall *> camPos, lightPos, candlePos;
    for (const GLCall &c : rec.calls) {
        if (!c.is("glUniform3fvARB"))
            continue;
        (c.arg(0) == 1 ? camPos : c.arg(0) == 2 ? lightPos : candlePos).push_back(&c);
    }
    // One camera for the frame, one light position per light, and one candle position per draw.
    ASSERT_EQ(camPos.size(), 1u);
    ASSERT_EQ(lightPos.size(), 4u);
    ASSERT_EQ(candlePos.size(), 16u);
    EXPECT_EQ(camPos[0]->values, (std::vector<float>{0, 170, -210}));
    for (int i = 0; i < 4; i++) {
        const vec3 &c = app.candlePositions[i];
        // The light sits 70 units above its candle's base and follows the hop: a candle at height
        // 50 has its light at 120.
        EXPECT_EQ(lightPos[i]->values, (std::vector<float>{c.x, c.y + 70, c.z})) << i;
        // Entry 4 * i + 3 is the last of the four candles drawn under light i, that is 3, 7, 11
        // and 15.
        EXPECT_EQ(candlePos[4 * i + 3]->values,
                  (std::vector<float>{app.candlePositions[3].x, app.candlePositions[3].y,
                                      app.candlePositions[3].z}));
    }

    const GLCall *projection = rec.find("glLoadMatrixf", 0);
    const GLCall *view = rec.find("glLoadMatrixf", 1);
    ASSERT_TRUE(projection && view);
    // The matrices reach GL transposed from the way the app stores them, so the copies are
    // transposed before comparing.
    mat4 p = transpose(app.projection), v = transpose(app.modelView);
    EXPECT_EQ(projection->values, std::vector<float>(p.m, p.m + 16));
    EXPECT_EQ(view->values, std::vector<float>(v.m, v.m + 16));
    // The two 0.75 values differ in origin: one is the aspect 600 / 800, the other half of the 1.5
    // radian field of view. The result is about 1.43.
    EXPECT_FLOAT_EQ(app.projection(1, 1), 1 / (0.75f * std::tan(0.75f)));

    EXPECT_EQ(rec.trace("glBlendColorEXT"),
              std::vector<std::string>{glCallText("glBlendColorEXT", {1, 0.5, 0, 0})});
    std::vector<std::string> blends = rec.trace("glBlendFunc");
    ASSERT_FALSE(blends.empty());
    // The glow is multiplied by the constant colour and added to the picture. With (1, 0.5, 0) a
    // grey glow of 200 adds 200 red, 100 green and no blue, which makes it orange.
    EXPECT_EQ(blends.back(), glCallText("glBlendFunc", {GL_CONSTANT_COLOR_EXT, GL_ONE}));
}

// The vertex buffer each candle draw of a frame reads from.
std::vector<GLuint> drawnBuffers(const GLRecorder &rec) {
    std::vector<GLuint> out;
    GLuint bound = 0;
    for (const GLCall &c : rec.calls) {
        // Index buffer binds go to another target and are passed over. A draw made before any
        // vertex buffer is bound is listed as 0.
        if (c.is("glBindBufferARB") && c.arg(0) == GL_ARRAY_BUFFER_ARB)
            bound = GLuint(c.arg(1));
        else if (c.is("glDrawElements"))
            out.push_back(bound);
    }
    return out;
}

TEST_F(CandleAppTest, TheGlowDepthPassDrawsTheCoarseCopyWhileBothModelsAreThere) {
    ASSERT_EQ(app.occluderModel->batches.count, 1u);
    ASSERT_TRUE(app.load());
    auto buffer = [](VBOModel *m) { return static_cast<VBOBatch *>(m->batches[0])->vertexBuffer; };
    // The buffer names are read after load, which is what creates them.
    GLuint candle = buffer(app.candleModel), occluder = buffer(app.occluderModel);
    ASSERT_NE(occluder, candle);
    sceneTime = 0.3f;
    rec.clear();
    app.drawFrame();
    std::vector<GLuint> expected(4, occluder);
    expected.insert(expected.end(), 16, candle);
    EXPECT_EQ(drawnBuffers(rec), expected);

    // Without the copy the candle itself hides the glow.
    VBOModel *copy = app.occluderModel;
    // An empty model stands in for a copy that did not load. The real one is kept aside and put
    // back, so that the app owns it again when TearDown calls exit.
    app.occluderModel = new VBOModel;
    rec.clear();
    app.drawFrame();
    EXPECT_EQ(drawnBuffers(rec), std::vector<GLuint>(20, candle));

    // Without the candle nothing hides it: the copy is not drawn alone.
    delete app.occluderModel;
    app.occluderModel = copy;
    VBOModel *model = app.candleModel;
    app.candleModel = new VBOModel;
    rec.clear();
    app.drawFrame();
    // Both passes are empty here, the lit one for want of a candle and the depth one although the
    // copy is back in place.
    EXPECT_EQ(drawnBuffers(rec), std::vector<GLuint>{});
    delete app.candleModel;
    app.candleModel = model;
}

TEST_F(CandleAppTest, ANewWindowStartsTheGlowFromBlackAndKeepsTheFlame) {
    ASSERT_TRUE(app.load());
    sceneTime = 0.3f;
    app.drawFrame();
    unsigned particles = app.flame->particles.count;
    int pair[2] = {swapA, swapB};

    // The window goes (a fullscreen switch): a new device, load again.
    reopen(SCENE_EXTENSIONS);
    ASSERT_TRUE(app.load());
    GLuint glowFb = app.renderer->textures[unsigned(app.glowTarget)].glFramebuffer;
    GLuint blurFb = app.renderer->textures[unsigned(app.blurTarget)].glFramebuffer;
    std::vector<std::string> order;
    size_t afterBuffers = 0; // the targets are cleared after the model's buffers are made
    for (size_t i = 0; i < rec.calls.size(); i++)
        if (rec.calls[i].is("glBufferDataARB"))
            afterBuffers = i + 1;
    // Anything up to the last buffer upload is skipped, which leaves out binds made while the
    // targets were being created. Clears count once one of the two targets has been bound.
    for (size_t i = afterBuffers; i < rec.calls.size(); i++) {
        const GLCall &c = rec.calls[i];
        if (c.is("glBindFramebufferEXT") && (c.arg(1) == glowFb || c.arg(1) == blurFb))
            order.push_back(c.arg(1) == glowFb ? "glow" : "blur");
        else if (c.is("glClear") && !order.empty())
            order.push_back(c.arg(0) == (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) ? "cleared"
                                                                                    : "depth only");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"glow", "cleared", "blur", "cleared"}));
    EXPECT_NE(static_cast<VBOBatch *>(app.candleModel->batches[0])->vertexBuffer, 0u);
    // Two models with a vertex and an index buffer each.
    EXPECT_EQ(rec.count("glGenBuffersARB"), 4u); // both models' buffers, made in the new context
    EXPECT_EQ(app.flame->particles.count, particles);
    EXPECT_EQ(swapA, pair[0]);
    EXPECT_EQ(swapB, pair[1]);
}

// An aspect taken from this window would be 0 / 0, and the NaN could spread into the matrices,
// hence the finite check at the end. An empty window is not an error, so drawFrame still returns
// true.
TEST_F(CandleAppTest, ZeroWidthWindowDrawsNothing) {
    ASSERT_TRUE(app.load());
    clientWidth = 0;
    clientHeight = 0;
    sceneTime = 2.0f;
    rec.clear();
    EXPECT_TRUE(app.drawFrame());
    EXPECT_EQ(rec.calls.size(), 0u);
    EXPECT_EQ(app.flame->lastTime, 2.0f); // the simulation still advances
    for (int i = 0; i < 16; i++)
        EXPECT_TRUE(std::isfinite(app.modelView.m[i]));
}

TEST_F(CandleAppTest, LoadFontReadsTheTableAndTheTexture) {
    std::string font = buildPath("Textures/Fonts/Future.font");
    std::string texture = buildPath("Textures/Fonts/Future.dds");
    // With no glyph table loadFont gives up before it touches the texture, so no GL texture is
    // made and the glyphs stay zero.
    EXPECT_FALSE(app.loadFont("no such.font", texture.c_str()));
    EXPECT_EQ(app.fontTexture, -1);
    EXPECT_EQ(app.fontGlyphs['A'].ratio, 0.0f);
    EXPECT_EQ(rec.count("glGenTextures"), 0u);

    ASSERT_TRUE(app.loadFont(font.c_str(), texture.c_str()));
    EXPECT_NE(app.fontTexture, -1);
    // The file is a 4-byte header and 256 glyphs of five floats: 4 + 256 * 20 = 5124.
    std::vector<unsigned char> bytes(5124);
    FILE *f = std::fopen(font.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    EXPECT_EQ(std::memcmp(app.fontGlyphs, bytes.data() + 4, 5120), 0);

    // The id is reset by hand so that the -1 checked afterwards is not confused with the texture
    // loaded above.
    app.fontTexture = -1;
    EXPECT_FALSE(app.loadFont(font.c_str(), "missing.dds"));
    EXPECT_EQ(app.fontTexture, -1);
    std::vector<std::string> lines = errors();
    // One line for the whole test, so the missing glyph table at the top was passed over without a
    // message.
    ASSERT_EQ(lines.size(), 1u);
    std::string start = "Couldn't load \"missing.dds\": not found in " +
                        std::filesystem::current_path().string();
#ifndef __EMSCRIPTEN__
    start += ", "; // and the folders of an installed program, which a web page has none of
#endif
    EXPECT_EQ(lines[0].compare(0, start.size(), start), 0) << lines[0];
}

TEST_F(CandleAppTest, ShortFontFileLeavesTheRestOfTheTable) {
    std::string path = testing::TempDir() + "short.font";
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const float values[8] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    std::fwrite("HEAD", 1, 4, f);
    // 30 bytes are seven whole floats and two bytes of the eighth. Five fill glyph 0, ending with
    // its ratio of 0.5, and two go to s0 and t0 of glyph 1.
    std::fwrite(values, 1, 30, f); // one glyph, two floats and half of a third
    std::fclose(f);
    // Filled with 9, a value the file does not contain, so entries that were not read can be
    // recognised.
    for (FontGlyph &g : app.fontGlyphs)
        g = FontGlyph{9, 9, 9, 9, 9};
    app.loadFont(path.c_str(), buildPath("Textures/Particle.png").c_str());
    EXPECT_EQ(app.fontGlyphs[0].ratio, 0.5f);
    EXPECT_EQ(app.fontGlyphs[1].s0, 0.6f);
    EXPECT_EQ(app.fontGlyphs[1].t0, 0.7f);
    // The half-read float is dropped whole. Copying its two bytes over the old value would have
    // left something other than exactly 9.
    EXPECT_EQ(app.fontGlyphs[1].s1, 9.0f);
    EXPECT_EQ(app.fontGlyphs[255].ratio, 9.0f);
    std::remove(path.c_str());
}

} // namespace
