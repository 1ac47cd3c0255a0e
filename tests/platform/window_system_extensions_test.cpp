// The window system's flags from its extension string, with the GLX names
// that stand for WGL ones and the OpenGL string as the fallback.
#include <candles/platform/window_system_extensions.h>

#include <gtest/gtest.h>

using namespace candles;

namespace {

struct Flags {
    bool pbuffer, pixelFormat, makeCurrentRead, multisample, renderTexture, pixelFormatFloat,
        swapControl;
    bool operator==(const Flags &o) const {
        return pbuffer == o.pbuffer && pixelFormat == o.pixelFormat &&
               makeCurrentRead == o.makeCurrentRead && multisample == o.multisample &&
               renderTexture == o.renderTexture && pixelFormatFloat == o.pixelFormatFloat &&
               swapControl == o.swapControl;
    }
};

Flags flags() {
    return {WGL_ARB_pbuffer,     WGL_ARB_pixel_format,   WGL_ARB_make_current_read,
            WGL_ARB_multisample, WGL_ARB_render_texture, WGL_ATI_pixel_format_float,
            WGL_EXT_swap_control};
}

TEST(WindowSystemExtensions, FlagsFollowTheStrings) {
    struct Case {
        const char *windowSystem;
        const char *gl;
        Flags expected;
    } cases[] = {
        // GLX's names stand for WGL's; the pixel format is always chosen by attributes.
        {"GLX_MESA_swap_control GLX_ARB_multisample",
         "GL_ARB_multitexture",
         {false, true, false, true, false, false, true}},
        {"GLX_EXT_swap_control",
         "GL_ARB_multitexture",
         {false, true, false, false, false, false, true}},
        // WGL's own string, and the OpenGL one when a name is not there.
        {"WGL_ARB_pbuffer WGL_ARB_render_texture WGL_ATI_pixel_format_float",
         "GL_ARB_multitexture WGL_ARB_make_current_read",
         {true, true, true, false, true, true, false}},
        {nullptr,
         "GL_ARB_multitexture WGL_ARB_multisample WGL_EXT_swap_control",
         {false, true, false, true, false, false, true}},
        // The matching rule: a longer name is not the flag's.
        {"WGL_EXT_swap_control_tear GLX_ARB_multisamplex",
         nullptr,
         {false, true, false, false, false, false, false}},
        {nullptr, nullptr, {false, true, false, false, false, false, false}},
    };
    for (const Case &c : cases) {
        WGL_ARB_pbuffer = WGL_ARB_multisample = WGL_EXT_swap_control = true; // from before
        loadWindowSystemExtensions(c.windowSystem, c.gl);
        EXPECT_TRUE(flags() == c.expected)
            << (c.windowSystem ? c.windowSystem : "(null)") << " / " << (c.gl ? c.gl : "(null)");
    }
    clearWindowSystemExtensionFlags();
    EXPECT_TRUE(flags() == (Flags{false, false, false, false, false, false, false}));
}

} // namespace
