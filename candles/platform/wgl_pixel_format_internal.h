// The Win32 platform's pixel-format requests as plain numbers, built from the
// shell's context request: the attribute list wglChoosePixelFormatARB is
// given, the sizes of the legacy descriptor, and which choosers the window
// system offers. Nothing here needs Windows, so the tests check it anywhere.
#pragma once

#include <candles/platform/platform.h>

#include <cstdint>
#include <vector>

namespace candles {

// Attribute/value pairs, in the order the chooser is asked, ending with 0.
// The multisample pair is added only when the window system offers
// multisampling and the request asks for samples.
std::vector<int> wglPixelFormatAttributes(const GLContextRequest &request, bool multisample);

// The fields of the legacy PIXELFORMATDESCRIPTOR that follow the request.
struct LegacyPixelFormat {
    uint8_t colorBits; // 32 with alpha, else 24
    uint8_t alphaBits;
    uint8_t accumBits;        // all four channels
    uint8_t accumChannelBits; // each channel
    uint8_t depthBits;
    uint8_t stencilBits;
};
LegacyPixelFormat legacyPixelFormat(const GLContextRequest &request);

// Which choosers the window system offers: a name counts when the WGL
// extension string has it, or failing that the OpenGL one (either may be null).
struct WGLChoosers {
    bool pixelFormat; // WGL_ARB_pixel_format
    bool multisample; // WGL_ARB_multisample
};
WGLChoosers wglChoosers(const char *wglExtensions, const char *glExtensions);

} // namespace candles
