// GLApplication: the OpenGL layer of the application family. It gives the
// window a pixel format and context, owns the render device from
// initGraphics to exitGraphics, presents frames, draws text and captures the
// frame buffer.
#pragma once

#include <candles/framework/application.h>
#include <candles/platform/platform.h>

namespace candles {

// Buffer sizes the application asks for; selectPixelFormat may change them.
struct PixelFormatRequest : BufferBits {
    int32_t accumBits; // all four channels together
    int32_t fsaaLevel; // samples per pixel; 0 none
};

class GLApplication : public Application {
public:
    bool accumBufferRequested;
    // A context exists between initGraphics and exitGraphics.
    bool contextCreated;
    // Samples of the format finally chosen; 0 without multisampling.
    int fsaaLevelUsed;

    GLApplication();

    bool initGraphics() override;
    bool exitGraphics() override;
    void beginFrame() override;
    bool drawFrame() override;
    void present() override;
    void onSize(int width, int height) override;
    void drawText(const char *text, float x, float y, float charWidth, float charHeight, float r,
                  float g, float b) override;
    bool captureScreenshot(Image &image) override;
};

} // namespace candles
