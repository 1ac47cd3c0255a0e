// What the Win32 platform asks of WGL, as plain numbers: the chooser's
// attribute lists down the multisample fallback, the legacy descriptor, and
// which choosers the extension strings offer.
#include <candles/platform/wgl_pixel_format_internal.h>

#include <gtest/gtest.h>

#include <vector>

using namespace candles;

namespace {

GLContextRequest request(int samples, int accumPerChannel = 0, int alpha = 8) {
    return GLContextRequest{
        {8, 8, 8, alpha, 24, 0}, accumPerChannel, samples > 0 ? 1 : 0, samples, true};
}

// The pairs every request starts with: window, full acceleration, double
// buffer, RGBA, depth, stencil, accumulation (all channels).
std::vector<int> basePairs(int alpha, int accumBits) {
    return {0x2001, 1, 0x2003, 0x2027, 0x2011, 1,  0x2015, 8, 0x2017, 8,
            0x2019, 8, 0x201B, alpha,  0x2022, 24, 0x2023, 0, 0x201D, accumBits};
}

} // namespace

TEST(WGLPixelFormat, AttributeListsDownTheFallback) {
    struct Case {
        int samples;
        bool multisample; // the window system offers WGL_ARB_multisample
        std::vector<int> tail;
    } cases[] = {
        {4, true, {0x2041, 1, 0x2042, 4, 0}},
        {2, true, {0x2041, 1, 0x2042, 2, 0}},
        {3, true, {0x2041, 1, 0x2042, 3, 0}},
        {0, true, {0}},
        {4, false, {0}}, // asked for samples the window system cannot give
    };
    for (const Case &c : cases) {
        std::vector<int> expected = basePairs(8, 0);
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(wglPixelFormatAttributes(request(c.samples), c.multisample), expected)
            << c.samples << " samples, multisample " << c.multisample;
    }
    // The accumulation buffer is asked for in total, the request has it per channel.
    std::vector<int> accum = basePairs(0, 64);
    accum.push_back(0);
    EXPECT_EQ(wglPixelFormatAttributes(request(0, 16, 0), true), accum);
}

TEST(WGLPixelFormat, LegacyDescriptor) {
    LegacyPixelFormat f = legacyPixelFormat(request(4, 16));
    EXPECT_EQ(f.colorBits, 32);
    EXPECT_EQ(f.alphaBits, 8);
    EXPECT_EQ(f.accumBits, 64);
    EXPECT_EQ(f.accumChannelBits, 16);
    EXPECT_EQ(f.depthBits, 24);
    EXPECT_EQ(f.stencilBits, 0);
    EXPECT_EQ(legacyPixelFormat(request(0, 0, 0)).colorBits, 24);
}

TEST(WGLPixelFormat, ChoosersFromTheExtensionStrings) {
    struct Case {
        const char *wgl, *gl;
        bool pixelFormat, multisample;
    } cases[] = {
        {"WGL_ARB_extensions_string WGL_ARB_pixel_format WGL_ARB_multisample", "", true, true},
        {"WGL_ARB_pixel_format_float", nullptr, false, false},
        {nullptr, "GL_ARB_multitexture WGL_ARB_pixel_format", true, false},
        {nullptr, nullptr, false, false},
        {"WGL_EXT_swap_control", "GL_ARB_multisample", false, false},
    };
    for (const Case &c : cases) {
        WGLChoosers w = wglChoosers(c.wgl, c.gl);
        EXPECT_EQ(w.pixelFormat, c.pixelFormat) << (c.wgl ? c.wgl : "null");
        EXPECT_EQ(w.multisample, c.multisample) << (c.wgl ? c.wgl : "null");
    }
}
