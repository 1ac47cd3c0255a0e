// The window system's extension flags, one per WGL extension and named as
// it, set from the platform's extension string (WGL's, or GLX's, whose
// equivalents stand for the WGL names) and the OpenGL one. The OpenGL flags
// and entry points are the render layer's (candles/render/gl_api.h); the
// WGL entry points are the Win32 platform's own.
#pragma once

#include <candles/core/extension_string.h>

namespace candles {

// All false before the first loadWindowSystemExtensions. Inline, so that
// every platform and the framework share them without a library of their own.
inline bool WGL_ARB_pbuffer = false;
inline bool WGL_ARB_pixel_format = false;
inline bool WGL_ARB_make_current_read = false;
inline bool WGL_ARB_multisample = false;
inline bool WGL_ARB_render_texture = false;
inline bool WGL_ATI_pixel_format_float = false;
inline bool WGL_EXT_swap_control = false;

// Sets every flag: a name counts when the window system's string has it or
// a GLX equivalent, or failing that the OpenGL string has it (either string
// may be null). The platforms choose pixel formats by attributes, so
// WGL_ARB_pixel_format always holds.
inline void loadWindowSystemExtensions(const char *windowSystemExtensions,
                                       const char *glExtensions) {
    struct Row {
        bool *flag;
        const char *name;
        const char *glx[2];
    };
    const Row rows[] = {
        {&WGL_ARB_pbuffer, "WGL_ARB_pbuffer", {nullptr, nullptr}},
        {&WGL_ARB_pixel_format, "WGL_ARB_pixel_format", {nullptr, nullptr}},
        {&WGL_ARB_make_current_read, "WGL_ARB_make_current_read", {nullptr, nullptr}},
        {&WGL_ARB_multisample, "WGL_ARB_multisample", {"GLX_ARB_multisample", nullptr}},
        {&WGL_ARB_render_texture, "WGL_ARB_render_texture", {nullptr, nullptr}},
        {&WGL_ATI_pixel_format_float, "WGL_ATI_pixel_format_float", {nullptr, nullptr}},
        {&WGL_EXT_swap_control,
         "WGL_EXT_swap_control",
         {"GLX_EXT_swap_control", "GLX_MESA_swap_control"}},
    };
    for (const Row &row : rows) {
        bool found = isExtensionSupported(windowSystemExtensions, row.name);
        for (const char *glx : row.glx)
            found = found || isExtensionSupported(windowSystemExtensions, glx);
        *row.flag = found || isExtensionSupported(glExtensions, row.name) ||
                    row.flag == &WGL_ARB_pixel_format;
    }
}

// Every flag false (what the process starts with).
inline void clearWindowSystemExtensionFlags() {
    WGL_ARB_pbuffer = WGL_ARB_pixel_format = WGL_ARB_make_current_read = false;
    WGL_ARB_multisample = WGL_ARB_render_texture = WGL_ATI_pixel_format_float = false;
    WGL_EXT_swap_control = false;
}

} // namespace candles
