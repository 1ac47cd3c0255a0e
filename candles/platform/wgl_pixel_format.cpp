// Pixel-format attribute lists and legacy descriptor sizes for the Win32
// platform (platform_win32.cpp), with the WGL_ARB_pixel_format and
// WGL_ARB_multisample values.
#include <candles/platform/wgl_pixel_format_internal.h>

#include <candles/core/extension_string.h>

namespace candles {

namespace {

// Translates a GLContextRequest into what the two Win32 format choosers accept. wglChoosers runs
// first, on the throw-away window's extension strings, and its multisample answer is later passed
// to wglPixelFormatAttributes. The legacyPixelFormat sizes fill the descriptor that SetPixelFormat
// receives whichever chooser picked the format.
const int WGL_DRAW_TO_WINDOW_ARB = 0x2001;
const int WGL_ACCELERATION_ARB = 0x2003;
const int WGL_DOUBLE_BUFFER_ARB = 0x2011;
const int WGL_RED_BITS_ARB = 0x2015;
const int WGL_GREEN_BITS_ARB = 0x2017;
const int WGL_BLUE_BITS_ARB = 0x2019;
const int WGL_ALPHA_BITS_ARB = 0x201B;
const int WGL_ACCUM_BITS_ARB = 0x201D;
const int WGL_DEPTH_BITS_ARB = 0x2022;
const int WGL_STENCIL_BITS_ARB = 0x2023;
const int WGL_FULL_ACCELERATION_ARB = 0x2027;
const int WGL_SAMPLE_BUFFERS_ARB = 0x2041;
const int WGL_SAMPLES_ARB = 0x2042;

// Clamps before narrowing to a byte: a plain cast would turn 256 into 0 and -1 into 255.
uint8_t bits(int value) { return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value); }

// One list naming the extension is enough; askChoosers may pass null for either.
bool offered(const char *wglExtensions, const char *glExtensions, const char *name) {
    return isExtensionSupported(wglExtensions, name) || isExtensionSupported(glExtensions, name);
}

} // namespace

std::vector<int> wglPixelFormatAttributes(const GLContextRequest &r, bool multisample) {
    std::vector<int> a;
    auto pair = [&a](int attribute, int value) {
        a.push_back(attribute);
        a.push_back(value);
    };
    pair(WGL_DRAW_TO_WINDOW_ARB, 1);
    pair(WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB);
    pair(WGL_DOUBLE_BUFFER_ARB, r.doubleBuffer ? 1 : 0);
    pair(WGL_RED_BITS_ARB, r.redBits);
    pair(WGL_GREEN_BITS_ARB, r.greenBits);
    pair(WGL_BLUE_BITS_ARB, r.blueBits);
    pair(WGL_ALPHA_BITS_ARB, r.alphaBits);
    pair(WGL_DEPTH_BITS_ARB, r.depthBits);
    pair(WGL_STENCIL_BITS_ARB, r.stencilBits);
    pair(WGL_ACCUM_BITS_ARB, r.accumBits * 4); // the request counts it per channel
    // Sample attributes are valid only with WGL_ARB_multisample, so without it the request goes on
    // unsampled.
    if (multisample && r.multisampleBuffers > 0 && r.multisampleSamples > 0) {
        pair(WGL_SAMPLE_BUFFERS_ARB, 1);
        pair(WGL_SAMPLES_ARB, r.multisampleSamples);
    }
    // The chooser reads pairs until it meets a 0 in attribute position.
    a.push_back(0);
    return a;
}

LegacyPixelFormat legacyPixelFormat(const GLContextRequest &r) {
    LegacyPixelFormat f;
    // Only the presence of alpha decides this: 8 alpha bits give 32, none gives 24.
    f.colorBits = r.alphaBits > 0 ? 32 : 24;
    f.alphaBits = bits(r.alphaBits);
    // 16 bits per channel give 64 here; 64 per channel make 256, held at 255.
    f.accumBits = bits(r.accumBits * 4);
    f.accumChannelBits = bits(r.accumBits);
    f.depthBits = bits(r.depthBits);
    f.stencilBits = bits(r.stencilBits);
    return f;
}

WGLChoosers wglChoosers(const char *wglExtensions, const char *glExtensions) {
    return WGLChoosers{offered(wglExtensions, glExtensions, "WGL_ARB_pixel_format"),
                       offered(wglExtensions, glExtensions, "WGL_ARB_multisample")};
}

} // namespace candles
