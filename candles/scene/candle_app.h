// CandleApp: the demo. Four candles on the x axis with a particle flame
// each, lit by all four flames; every 0.7 s two of them trade places along
// a half-circle. The flames glow through a blurred, fed-back 256 x 256
// target added over the frame in orange.
#pragma once

#include <candles/core/vec.h>
#include <candles/framework/gl_application.h>
#include <candles/render/render_device.h>

namespace candles {

class VBOModel;
class ParticleSystem;

class CandleApp : public GLApplication {
public:
    VBOModel *candleModel;
    ParticleSystem *flame;
    vec3 candlePositions[4];
    ShaderHandle lightingShader;
    ShaderHandle blurShaderH;
    ShaderHandle blurShaderV;
    TextureHandle particleTexture;
    TextureHandle glowTarget;
    TextureHandle blurTarget;
    // A coarse copy of the candle for the glow target's depth-only pass;
    // without it (or without the candle) that pass draws candleModel.
    VBOModel *occluderModel;
    // Called after each pass of drawFrame with the pass's name, when set: the
    // frame benchmark finishes and times every pass through it.
    void (*passDone)(const char *pass);

    CandleApp();

    bool init() override;
    bool exit() override;
    bool load() override;
    bool unload() override;
    bool drawFrame() override;
    void resetCamera() override;

    void drawCandles(bool lit);
    void drawFlames();
    void drawFullscreenQuad();
    void endPass(const char *pass);
};

// Animation state shared across frames and windows.
extern int swapA, swapB;
extern float lastPhase;

const vec3 candleBasePositions[4] = {{-150, 0, 0}, {-50, 0, 0}, {50, 0, 0}, {150, 0, 0}};

// Where the candles stand at scene time `time`: picks a new pair from the
// shared generator whenever the 0.7 s period wraps (and on the first call).
void animateCandles(float time, vec3 positions[4]);

} // namespace candles
