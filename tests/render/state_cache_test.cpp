// The render device's state cache against the recording table: which GL
// calls each selection and change makes, and which it leaves out.
#include "device_fixture.h"

namespace {

// Drives a device through its selection, change, apply and delete calls and compares the recorded
// GL calls with a hand-written trace, order included. The set calls choose state for the next
// draw, apply brings GL to that choice and then empties it, and the change calls act at once; the
// current fields hold what the device believes GL has, so a call left out of a trace means the
// cache already matched. Tests clear the recorder after their preparation, so that only the step
// under test is compared. Texture and shader handles are slot numbers, while numbers such as 11 or
// 50 are the GL names behind them.
const double T0 = GL_TEXTURE0_ARB, T1 = GL_TEXTURE0_ARB + 1;
const double ENV = GL_TEXTURE_ENV, ENV_MODE = GL_TEXTURE_ENV_MODE, COMBINE = GL_COMBINE_ARB;

// The calls listed are the ones where the device departs from GL's initial state: depth test off,
// GL_LESS, alignment 4 and counter-clockwise fronts. Mask 31 and source factor -1 (blending off)
// need no call because a new context already writes colour and depth and does not blend. If a
// default of the cache changes, its call must change with it, or the first comparison in a change
// call is made against a state GL does not have.
TEST_F(DeviceTest, ConstructionQueriesLimitsAndSetsDefaultState) {
    GLRenderDevice d;
    EXPECT_EQ(d.textureUnitCount, 2);
    EXPECT_EQ(d.maxAnisotropy, 8);
    EXPECT_EQ(rec.trace(), (Trace{
                               call("glGetIntegerv", {GL_MAX_TEXTURE_UNITS_ARB}),
                               call("glGetIntegerv", {GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT}),
                               call("glEnable", {GL_DEPTH_TEST}),
                               call("glDepthFunc", {GL_LEQUAL}),
                               call("glPixelStorei", {GL_PACK_ALIGNMENT, 1}),
                               call("glPixelStorei", {GL_UNPACK_ALIGNMENT, 1}),
                               call("glFrontFace", {GL_CW}),
                           }));
    EXPECT_EQ(d.currentDepthFunc, DEPTH_LEQUAL);
    EXPECT_EQ(d.currentMask, 31);
    EXPECT_EQ(d.currentSrcFactor, -1);
}

TEST_F(DeviceTest, UnitCountIsCappedAtSixteenAndOneWithoutMultitexture) {
    // Set before the device is built, since the limit is read in the constructor. The recorder
    // still answers 32 for the second device, so its count of 1 comes from the extension flag and
    // not from the query.
    rec.integers[GL_MAX_TEXTURE_UNITS_ARB] = {32};
    EXPECT_EQ(GLRenderDevice().textureUnitCount, 16);
    GL_ARB_multitexture = false;
    GL_EXT_texture_filter_anisotropic = false;
    GLRenderDevice single;
    EXPECT_EQ(single.textureUnitCount, 1);
    EXPECT_EQ(single.maxAnisotropy, 1);
}

TEST_F(DeviceTest, CacheCases) {
    // One row is a scenario on a new device. Setup may be null; its calls are dropped before
    // action runs, so expected holds the calls of action alone, from first to last. An extra call
    // fails the row just as a missing one does.
    struct Case {
        const char *name;
        std::function<void(DeviceTest &, TextureHandle t2d, TextureHandle cube, ShaderHandle s)>
            setup;
        std::function<void(DeviceTest &, TextureHandle t2d, TextureHandle cube, ShaderHandle s)>
            action;
        Trace expected;
    };
    // In the two mask rows, bit 0 stands for depth writes and the four bits above it for the
    // colour channels. 30 is binary 11110, which differs from 31 in bit 0, so glDepthMask(0) is
    // enough; 1 is binary 00001, which clears the four colour bits and leaves depth writes as they
    // were.
    const std::vector<Case> cases = {
        {"two equal applies repeat only the unit switches and samplers",
         [](DeviceTest &f, TextureHandle t, TextureHandle, ShaderHandle s) {
             f.dev->setShader(s);
             f.dev->setTexture("base", t);
             f.dev->setBlending(BLEND_ONE, BLEND_ONE);
             f.dev->setDepthFunc(DEPTH_LESS);
             f.dev->setMask(30);
             f.dev->apply();
         },
         [](DeviceTest &f, TextureHandle t, TextureHandle, ShaderHandle s) {
             // The sampler's location is looked up and set again because selection by name is not
             // cached: "base" is at location 7 and takes unit 0. The first apply ended on unit 1,
             // so the second has to go back to unit 0 and then on to 1, although neither unit's
             // texture changes.
             f.dev->setShader(s);
             f.dev->setTexture("base", t);
             f.dev->setBlending(BLEND_ONE, BLEND_ONE);
             f.dev->setDepthFunc(DEPTH_LESS);
             f.dev->setMask(30);
             f.dev->apply();
         },
         {call("glGetUniformLocationARB", {50}), call("glUniform1iARB", {7, 0}),
          call("glActiveTextureARB", {T0}), call("glActiveTextureARB", {T1})}},
        {"an empty apply after a textured, blended draw",
         [](DeviceTest &f, TextureHandle t, TextureHandle, ShaderHandle) {
             // The action's apply finds nothing selected, because the one here used up the
             // selection. It therefore turns off what this draw turned on: the 2D target of unit 0
             // and blending.
             f.dev->setTexture(0, t);
             f.dev->setBlending(BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA);
             f.dev->apply();
         },
         [](DeviceTest &f, TextureHandle, TextureHandle, ShaderHandle) { f.dev->apply(); },
         {call("glActiveTextureARB", {T0}), call("glDisable", {GL_TEXTURE_2D}),
          call("glActiveTextureARB", {T1}), call("glDisable", {GL_BLEND})}},
        {"mask 30 from 31 writes only the depth mask",
         nullptr,
         [](DeviceTest &f, TextureHandle, TextureHandle, ShaderHandle) { f.dev->changeMask(30); },
         {call("glDepthMask", {0})}},
        {"mask 1 from 31 writes only the colour mask",
         nullptr,
         [](DeviceTest &f, TextureHandle, TextureHandle, ShaderHandle) { f.dev->changeMask(1); },
         {call("glColorMask", {0, 0, 0, 0})}},
        {"depth off, then DEPTH_LESS",
         nullptr,
         [](DeviceTest &f, TextureHandle, TextureHandle, ShaderHandle) {
             // -1 turns the depth test off instead of choosing a function, so the next real
             // function needs both the enable and glDepthFunc.
             f.dev->changeDepthFunc(-1);
             f.dev->changeDepthFunc(DEPTH_LESS);
         },
         {call("glDisable", {GL_DEPTH_TEST}), call("glEnable", {GL_DEPTH_TEST}),
          call("glDepthFunc", {GL_LESS})}},
        {"the same depth function again makes no call",
         nullptr,
         [](DeviceTest &f, TextureHandle, TextureHandle, ShaderHandle) {
             f.dev->changeDepthFunc(DEPTH_LEQUAL);
         },
         {}},
        {"a cube map after a 2D texture",
         [](DeviceTest &f, TextureHandle t, TextureHandle, ShaderHandle) {
             f.dev->changeTexture(t);
         },
         [](DeviceTest &f, TextureHandle, TextureHandle c, ShaderHandle) {
             // The unit's old target is disabled before the new one is enabled, so a unit has one
             // target enabled at a time. The 2D texture stays bound to its own target; it is
             // merely switched off.
             f.dev->changeTexture(c);
         },
         {call("glDisable", {GL_TEXTURE_2D}), call("glEnable", {GL_TEXTURE_CUBE_MAP_ARB}),
          call("glBindTexture", {GL_TEXTURE_CUBE_MAP_ARB, 12})}},
        {"a 2D texture on an empty unit",
         nullptr,
         [](DeviceTest &f, TextureHandle t, TextureHandle, ShaderHandle) {
             f.dev->changeTexture(t);
         },
         {call("glEnable", {GL_TEXTURE_2D}), call("glBindTexture", {GL_TEXTURE_2D, 11})}},
        {"blending turns on once, then changes only what differs",
         nullptr,
         [](DeviceTest &f, TextureHandle, TextureHandle, ShaderHandle) {
             // EQUATION_ADD is already in force, so the first call sends no equation. The second
             // changes the factors alone, the third the equation alone, and the fourth nothing. A
             // source factor of -1 turns blending off and the other two arguments are then
             // ignored: the last call passes a different destination and equation and still makes
             // no GL call.
             f.dev->changeBlending(BLEND_ONE, BLEND_ONE, EQUATION_ADD);
             f.dev->changeBlending(BLEND_SRC_ALPHA, BLEND_ONE, EQUATION_ADD);
             f.dev->changeBlending(BLEND_SRC_ALPHA, BLEND_ONE, EQUATION_MAX);
             f.dev->changeBlending(BLEND_SRC_ALPHA, BLEND_ONE, EQUATION_MAX);
             f.dev->changeBlending(-1, BLEND_ZERO, EQUATION_ADD);
             f.dev->changeBlending(-1, BLEND_ONE, EQUATION_MIN);
         },
         {call("glEnable", {GL_BLEND}), call("glBlendFunc", {GL_ONE, GL_ONE}),
          call("glBlendFunc", {GL_SRC_ALPHA, GL_ONE}), call("glBlendEquationEXT", {GL_MAX}),
          call("glDisable", {GL_BLEND})}},
        {"textures by sampler name go to units 0 and 1",
         nullptr,
         [](DeviceTest &f, TextureHandle t, TextureHandle, ShaderHandle s) {
             f.dev->setShader(s);
             f.dev->setTexture("a", t);
             // t is slot 0, so t + 2 is the third texture made by the loop below, GL name 13.
             // Names get units in the order they are first set: "a" (location 3) takes unit 0 and
             // "b" (location 4) takes unit 1.
             f.dev->setTexture("b", t + 2);
             f.dev->apply();
         },
         {call("glUseProgramObjectARB", {50}), call("glGetUniformLocationARB", {50}),
          call("glUniform1iARB", {3, 0}), call("glGetUniformLocationARB", {50}),
          call("glUniform1iARB", {4, 1}), call("glEnable", {GL_TEXTURE_2D}),
          call("glBindTexture", {GL_TEXTURE_2D, 11}), call("glTexEnvi", {ENV, ENV_MODE, COMBINE}),
          call("glActiveTextureARB", {T1}), call("glEnable", {GL_TEXTURE_2D}),
          call("glBindTexture", {GL_TEXTURE_2D, 13}), call("glTexEnvi", {ENV, ENV_MODE, COMBINE})}},
        {"a texture selected by unit number assigns no sampler",
         [](DeviceTest &f, TextureHandle, TextureHandle, ShaderHandle) { f.dev->apply(); },
         [](DeviceTest &f, TextureHandle t, TextureHandle, ShaderHandle s) {
             f.dev->setShader(s);
             f.dev->setTexture(1, t);
             f.dev->apply();
         },
         {call("glUseProgramObjectARB", {50}), call("glActiveTextureARB", {T0}),
          call("glActiveTextureARB", {T1}), call("glEnable", {GL_TEXTURE_2D}),
          call("glBindTexture", {GL_TEXTURE_2D, 11})}},
        {"a lod bias makes its unit active",
         nullptr,
         [](DeviceTest &f, TextureHandle, TextureHandle, ShaderHandle) {
             // glTexEnvf acts on the active unit, so the switch to unit 1 has to come before it.
             f.dev->setTextureLodBias(1, -0.5f);
         },
         {call("glActiveTextureARB", {T1}),
          call("glTexEnvf", {GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, -0.5})}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new device and recording for each row, so that no cached state passes from one row to
        // the next.
        TearDown();
        SetUp();
        rec.uniformLocations = {{"a", 3}, {"b", 4}, {"base", 7}};
        TextureHandle t = fakeTexture(11, Texture2D);
        TextureHandle cube = fakeTexture(12, TextureCube);
        // Its handle is not kept: the row with two samplers reaches it as t + 2, so the order of
        // these three calls matters.
        fakeTexture(13, Texture2D);
        ShaderHandle s = fakeShader(50);
        if (c.setup)
            c.setup(*this, t, cube, s);
        // Drops the calls of setup but keeps the uniform locations, which the action still needs.
        rec.clear();
        c.action(*this, t, cube, s);
        EXPECT_EQ(rec.trace(), c.expected);
    }
}

// The second apply has no selection to work from. Texture and blending fall back to off, but depth
// and mask fall back to DEPTH_LEQUAL and 31, so a draw that names neither is still depth tested
// and written. The active unit is 1 because apply goes through both units and does not return to
// 0.
TEST_F(DeviceTest, EmptyApplyKeepsDepthAndMaskDefaults) {
    TextureHandle t = fakeTexture(11, Texture2D);
    dev->setTexture(0, t);
    dev->setBlending(BLEND_ONE, BLEND_ONE);
    dev->apply();
    dev->apply();
    EXPECT_EQ(dev->currentTextures[0], -1);
    EXPECT_EQ(dev->currentSrcFactor, -1);
    EXPECT_EQ(dev->currentDepthFunc, DEPTH_LEQUAL);
    EXPECT_EQ(dev->currentMask, 31);
    EXPECT_EQ(dev->activeTextureUnit, 1);
}

TEST_F(DeviceTest, TextureCombineModes) {
    const double PREV = GL_PREVIOUS_ARB, TEX = GL_TEXTURE, PRIM = GL_PRIMARY_COLOR_ARB;
    const double SC = GL_SRC_COLOR, SA = GL_SRC_ALPHA;
    // Builds the calls for the colour half of a combine mode: the function, then a source and an
    // operand for each argument. The enums for arguments 0, 1 and 2 are consecutive, so adding i
    // gives the right one; for the second pair i is 1, which gives GL_SOURCE1_RGB_ARB and
    // GL_OPERAND1_RGB_ARB.
    auto rgb = [&](double fn, std::vector<std::pair<double, double>> sources) {
        Trace t{call("glTexEnvi", {ENV, GL_COMBINE_RGB_ARB, fn})};
        for (size_t i = 0; i < sources.size(); i++) {
            t.push_back(call("glTexEnvi", {ENV, double(GL_SOURCE0_RGB_ARB + i), sources[i].first}));
            t.push_back(
                call("glTexEnvi", {ENV, double(GL_OPERAND0_RGB_ARB + i), sources[i].second}));
        }
        return t;
    };
    auto concat = [](Trace a, const Trace &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Trace combine{call("glTexEnvi", {ENV, ENV_MODE, COMBINE})};
    struct Case {
        int unit, color, alpha;
        Trace expected;
    };
    // Equal modes 1, 4 and 5 use a plain environment mode; the other rows go through
    // GL_COMBINE_ARB, where a mode of 0 sets nothing for its half. Modes 2 and 3 send no alpha
    // calls because GL_DOT3_RGBA_ARB writes alpha too. Interpolation computes a * c + b * (1 - c)
    // from its three sources, so mode 9 gives previous * texture alpha + texture * (1 - texture
    // alpha). Mode 10 has no setup of its own and stops after the switch to combine.
    const std::vector<Case> cases = {
        {0, 1, 1, {call("glTexEnvi", {ENV, ENV_MODE, GL_MODULATE})}},
        {0, 4, 4, {call("glTexEnvi", {ENV, ENV_MODE, GL_ADD})}},
        {0, 5, 5, {call("glTexEnvi", {ENV, ENV_MODE, GL_REPLACE})}},
        {0, 1, 0, concat(combine, rgb(GL_MODULATE, {{PREV, SC}, {TEX, SC}}))},
        {0, 0, 1,
         concat(combine, {call("glTexEnvi", {ENV, GL_COMBINE_ALPHA_ARB, GL_MODULATE}),
                          call("glTexEnvi", {ENV, GL_SOURCE0_ALPHA_ARB, PREV}),
                          call("glTexEnvi", {ENV, GL_OPERAND0_ALPHA_ARB, SA}),
                          call("glTexEnvi", {ENV, GL_SOURCE1_ALPHA_ARB, TEX}),
                          call("glTexEnvi", {ENV, GL_OPERAND1_ALPHA_ARB, SA})})},
        {0, 2, 2, concat(combine, rgb(GL_DOT3_RGBA_ARB, {{PREV, SC}, {TEX, SC}}))},
        {1, 3, 3, concat(combine, rgb(GL_DOT3_RGBA_ARB, {{T1, SC}, {T1 + 1, SC}}))},
        {0, 6, 0, concat(combine, rgb(GL_REPLACE, {{PREV, SC}}))},
        {0, 7, 0, concat(combine, rgb(GL_INTERPOLATE_ARB, {{TEX, SC}, {PREV, SC}, {PRIM, SC}}))},
        {0, 8, 0, concat(combine, rgb(GL_INTERPOLATE_ARB, {{PRIM, SC}, {PREV, SC}, {TEX, SC}}))},
        {0, 9, 0, concat(combine, rgb(GL_INTERPOLATE_ARB, {{PREV, SC}, {TEX, SC}, {TEX, SA}}))},
        {0, 10, 10, combine},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "modes " << c.color << "/" << c.alpha);
        TearDown();
        SetUp();
        // The current modes are 1/1 at construction; start from 0/0.
        dev->changeTextureUnit(c.unit);
        // This comes after the unit switch because the environment belongs to the active unit. It
        // also leaves the unit in GL_COMBINE_ARB, yet the rows expect that call again, so leaving
        // 0/0 sends the environment mode anew.
        dev->changeTextureCombine(0, 0);
        rec.clear();
        dev->changeTextureCombine(c.color, c.alpha);
        EXPECT_EQ(rec.trace(), c.expected);
        rec.clear();
        // The same pair again must be silent, including mode 10, which sets no function.
        dev->changeTextureCombine(c.color, c.alpha);
        EXPECT_TRUE(rec.calls.empty());
    }
}

// Nothing is selected, yet both units move from their starting modulate mode to combine, the state
// for modes 0/0. Unit 0 is active from the start and needs no switch.
TEST_F(DeviceTest, FirstApplySwitchesEveryUnitToCombine) {
    dev->apply();
    EXPECT_EQ(rec.trace(),
              (Trace{call("glTexEnvi", {ENV, ENV_MODE, COMBINE}), call("glActiveTextureARB", {T1}),
                     call("glTexEnvi", {ENV, ENV_MODE, COMBINE})}));
}

TEST_F(DeviceTest, ShaderConstantsGoToTheCurrentProgramOnly) {
    ShaderHandle s = fakeShader(50);
    rec.uniformLocations = {{"m", 5}, {"v", 6}};
    // With no current shader there is no program to ask, so even the location lookup is left out.
    dev->setShaderConstant1f("m", 1.0f);
    EXPECT_TRUE(rec.calls.empty());

    dev->changeShader(s);
    rec.clear();
    mat4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    dev->setShaderConstant4x4f("m", m);
    const float m3[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    dev->setShaderConstant3x3f("m", m3);
    vec4 values[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    dev->setShaderConstantArray4f("v", values, 2);
    // A name the program does not have ends after its lookup, with no upload.
    dev->setShaderConstant3f("missing", vec3{1, 2, 3});
    // Four lookups and three uploads. The trace below indexes into the calls, so a wrong count has
    // to stop the test here.
    ASSERT_EQ(rec.calls.size(), 7u);
    // The pointer arguments are copied from the recording itself, since an address cannot be
    // predicted; the contents are compared separately below. GL_TRUE asks GL to transpose, so the
    // matrix is handed over in its row order, 1 to 16, unchanged.
    EXPECT_EQ(rec.trace(),
              (Trace{call("glGetUniformLocationARB", {50}),
                     call("glUniformMatrix4fvARB", {5, 1, GL_TRUE, rec.calls[1].arg(3)}),
                     call("glGetUniformLocationARB", {50}),
                     call("glUniformMatrix3fvARB", {5, 1, GL_TRUE, rec.calls[3].arg(3)}),
                     call("glGetUniformLocationARB", {50}),
                     call("glUniform4fvARB", {6, 2, rec.calls[5].arg(2)}),
                     call("glGetUniformLocationARB", {50})}));
    EXPECT_EQ(rec.calls[1].values, std::vector<float>(m.m, m.m + 16));
    EXPECT_EQ(rec.calls[5].values, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(rec.calls[6].strings, std::vector<std::string>{"missing"});
}

TEST_F(DeviceTest, RenderTargetSwitchKeepsOrDiscardsTheSelection) {
    dev->backBufferWidth = 640;
    dev->backBufferHeight = 480;
    TextureHandle rt = fakeTexture(20, Texture2D, true);
    dev->setBlending(BLEND_ONE, BLEND_ONE);
    // The back buffer is already the target, so this returns early and the pending blend selection
    // survives.
    dev->changeRenderTarget(-1);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(dev->selectedSrcFactor, BLEND_ONE);

    dev->changeRenderTarget(rt);
    // A real switch drops the pending selection without applying it: the factor is back to -1 and
    // glBlendFunc was not called. State for the new target has to be selected after the switch.
    EXPECT_EQ(dev->selectedSrcFactor, -1);
    EXPECT_EQ(dev->currentSrcFactor, -1);
    EXPECT_EQ(rec.count("glBlendFunc"), 0u);
    Trace all = rec.trace();
    // Just the last two calls are compared, so the state resets before them may change freely. The
    // viewport follows the target's size here and the back buffer fields after the return.
    Trace tail(all.end() - 2, all.end());
    EXPECT_EQ(tail, (Trace{call("glBindFramebufferEXT", {GL_FRAMEBUFFER_EXT, 120}),
                           call("glViewport", {0, 0, 256, 256})}));
    EXPECT_EQ(dev->currentRenderTarget, rt);

    rec.clear();
    dev->changeToBackBuffer();
    all = rec.trace();
    tail = Trace(all.end() - 2, all.end());
    EXPECT_EQ(tail, (Trace{call("glBindFramebufferEXT", {GL_FRAMEBUFFER_EXT, 0}),
                           call("glViewport", {0, 0, 640, 480})}));
    EXPECT_EQ(dev->currentRenderTarget, -1);
}

// A handle is an index into a table, and a deleted entry leaves a hole that the next insertion
// fills before the table grows: after slot 1 is freed, the next two textures get 1 and then 3. An
// old handle can therefore come to mean a new object.
TEST_F(DeviceTest, FreedSlotsAreReusedFirst) {
    TextureHandle a = fakeTexture(11, Texture2D);
    TextureHandle b = fakeTexture(12, Texture2D);
    TextureHandle c = fakeTexture(13, Texture2D);
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{0, 1, 2}));
    dev->deleteTexture(b);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_TRUE(rec.calls[0].is("glDeleteTextures"));
    EXPECT_EQ(rec.calls[0].values, std::vector<float>{12});
    EXPECT_EQ(fakeTexture(14, Texture2D), 1);
    EXPECT_EQ(fakeTexture(15, Texture2D), 3);

    ShaderHandle s0 = fakeShader(50);
    fakeShader(60);
    dev->deleteShader(s0);
    // The second delete finds the slot empty and does nothing. The count stays at 3, the objects
    // of one shader: 50, 51 and 52.
    dev->deleteShader(s0);
    EXPECT_EQ(rec.count("glDeleteObjectARB"), 3u);
    EXPECT_EQ(fakeShader(70), 0);
}

TEST_F(DeviceTest, DeletingACurrentTextureOrShaderLeavesNoStaleCache) {
    TextureHandle t = fakeTexture(11, Texture2D);
    ShaderHandle s = fakeShader(50);
    dev->changeShader(s);
    dev->changeTexture(t);
    rec.clear();
    dev->deleteTexture(t);
    dev->deleteShader(s);
    EXPECT_EQ(dev->currentTextures[0], -1);
    EXPECT_EQ(dev->currentShader, -1);
    EXPECT_EQ(rec.trace("glDisable"), Trace{call("glDisable", {GL_TEXTURE_2D})});
    EXPECT_EQ(rec.trace("glUseProgramObjectARB"), Trace{call("glUseProgramObjectARB", {0})});
    // The reused slot is bound again when selected.
    TextureHandle again = fakeTexture(14, Texture2D);
    // The check needs the same handle back. Had the cache kept the old number, changeTexture would
    // see no change and skip the bind, leaving the new texture 14 unused.
    ASSERT_EQ(again, t);
    dev->changeTexture(again);
    EXPECT_EQ(rec.trace("glBindTexture"), Trace{call("glBindTexture", {GL_TEXTURE_2D, 14})});
}

TEST_F(DeviceTest, HandlesNotOfThisDeviceSelectNothing) {
    TextureHandle t = fakeTexture(11, Texture2D);
    TextureHandle freed = fakeTexture(12, Texture2D);
    ShaderHandle s = fakeShader(50);
    dev->deleteTexture(freed);
    struct Case {
        const char *what;
        TextureHandle texture;
        ShaderHandle shader;
    };
    // The tables hold two textures and one shader, so 7 and 3 lie outside them. The freed handle
    // is 1, inside the table, so a range check alone would let it through; that row passes -1 as
    // its shader, which means none.
    const Case cases[] = {
        {"beyond the tables", 7, 3},
        {"a freed slot", freed, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dev->setShader(s);
        dev->setTexture(0, t);
        // Makes a valid texture and shader current first, so that the bad handles have something
        // to turn off. Without it the expected glDisable would not appear.
        dev->apply();
        rec.clear();
        dev->setShader(c.shader);
        dev->setTexture(0, c.texture);
        dev->apply();
        EXPECT_EQ(dev->currentTextures[0], -1);
        EXPECT_EQ(dev->currentShader, -1);
        EXPECT_EQ(rec.trace("glDisable"), Trace{call("glDisable", {GL_TEXTURE_2D})});
        EXPECT_EQ(rec.count("glBindTexture"), 0u);
    }
}

TEST_F(DeviceTest, FinishDeletesFromTheHighestIndexDown) {
    fakeTexture(11, Texture2D);
    fakeTexture(12, Texture2D);
    fakeTexture(13, Texture2D, true);
    fakeShader(50);
    fakeShader(60);
    // Leaves a texture bound so that finish has something to unbind.
    dev->changeTexture(0);
    rec.clear();
    dev->finish();
    std::vector<float> textureOrder;
    std::vector<double> objectOrder;
    // glDeleteTextures takes an array, which the recorder keeps in values, while glDeleteObjectARB
    // takes a plain argument.
    for (const GLCall &c : rec.calls) {
        if (c.is("glDeleteTextures"))
            textureOrder.insert(textureOrder.end(), c.values.begin(), c.values.end());
        if (c.is("glDeleteObjectARB"))
            objectOrder.push_back(c.arg(0));
    }
    EXPECT_EQ(textureOrder, (std::vector<float>{13, 12, 11}));
    // The second shader goes first, and within a shader the program itself, 60 or 50, goes after
    // its two other objects.
    EXPECT_EQ(objectOrder, (std::vector<double>{61, 62, 60, 51, 52, 50}));
    // One of each, since only texture 13 is a render target.
    EXPECT_EQ(rec.count("glDeleteFramebuffersEXT"), 1u);
    EXPECT_EQ(rec.count("glDeleteRenderbuffersEXT"), 1u);
    // The unbinding comes before the deletions.
    EXPECT_EQ(rec.calls[0].text(), call("glDisable", {GL_TEXTURE_2D}));
    EXPECT_EQ(dev->liveObjectCount(), 0);
}

TEST_F(DeviceTest, AnisotropyByKind) {
    struct Case {
        TextureType type;
        bool renderTarget;
        Trace expected;
    };
    const std::vector<Case> cases = {
        {Texture2D,
         false,
         {call("glBindTexture", {GL_TEXTURE_2D, 11}),
          call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 8}),
          call("glBindTexture", {GL_TEXTURE_2D, 0})}},
        {Texture2D,
         true,
         {call("glBindTexture", {GL_TEXTURE_2D, 11}),
          call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1}),
          call("glBindTexture", {GL_TEXTURE_2D, 0})}},
        {Texture1D, false, {}},
        {TextureCube, false, {}},
    };
    for (const Case &c : cases) {
        TearDown();
        SetUp();
        TextureRecord r = {};
        r.glTexture = 11;
        r.type = c.type;
        // A render target is given 1, the value that means no anisotropic filtering, and the
        // others the device's limit of 8. The value reaches GL for 2D textures; 1D and cube
        // textures make no call at all. The closing bind to 0 puts the unit back to what the cache
        // holds, as inserting a texture does not select it.
        r.anisotropy = c.renderTarget ? 1 : dev->maxAnisotropy;
        r.isRenderTarget = c.renderTarget;
        dev->insertTexture(r);
        EXPECT_EQ(rec.trace(), c.expected);
    }
}

// All four targets are cleared on each unit, not just the enabled one, because a change of target
// leaves the old texture bound to its own. Unit 0 is already active, so the one switch is to unit
// 1.
TEST_F(DeviceTest, UnbindAllTexturesCoversEveryTargetOnEveryUnit) {
    dev->unbindAllTextures();
    Trace unit{call("glBindTexture", {GL_TEXTURE_1D, 0}), call("glBindTexture", {GL_TEXTURE_2D, 0}),
               call("glBindTexture", {GL_TEXTURE_3D_EXT, 0}),
               call("glBindTexture", {GL_TEXTURE_CUBE_MAP_ARB, 0})};
    Trace expected = unit;
    expected.push_back(call("glActiveTextureARB", {T1}));
    expected.insert(expected.end(), unit.begin(), unit.end());
    EXPECT_EQ(rec.trace(), expected);
}

} // namespace
