// GLApplication: the OpenGL layer of the application family. It gives the
// window a pixel format and context, owns the render device from
// initGraphics to exitGraphics, presents frames, draws text and captures the
// frame buffer.
#pragma once

#include "shell/application.h"

// Buffer sizes the application asks for; selectPixelFormat may change them.
struct PixelFormatRequest {
    int32_t redBits;
    int32_t greenBits;
    int32_t blueBits;
    int32_t alphaBits;
    int32_t depthBits;
    int32_t stencilBits;
    int32_t accumBits;
    int32_t fsaaLevel;
};

class GLApplication : public Application {
public:
    bool accumBufferRequested;
    void *glContext;

    GLApplication();

    bool initGraphics() override;
    bool exitGraphics() override;
    void beginFrame() override;
    bool drawFrame() override;
    void present() override;
    void onSize(int width, int height) override;
    void drawText(const char *text, float x, float y, float charWidth, float charHeight,
                  float r, float g, float b) override;
    bool captureScreenshot(Image &image) override;
};
