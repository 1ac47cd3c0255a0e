// A GLRenderDevice over the recording table, with two texture units and
// the extensions the state cache and the loaders look at.
#pragma once

#include <candles/render/gl_recorder.h>
#include <candles/render/render_device.h>
#include <candles/core/error_log.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace candles;

typedef std::vector<std::string> Trace;

inline std::string call(const char *name, std::initializer_list<double> args) {
    return glCallText(name, args);
}

// Runs a real device against recorded GL calls, so a test can compare the trace of just the calls
// it caused. The helpers that set up state clear the recorder before they return.
class DeviceTest : public ::testing::Test {
public:
    GLRecorder rec;
    std::unique_ptr<GLRenderDevice> dev;

    static const char *defaultExtensions() {
        return "GL_ARB_multitexture GL_ARB_texture_cube_map GL_EXT_texture_filter_anisotropic "
               "GL_ARB_shader_objects GL_ARB_vertex_shader GL_ARB_fragment_shader "
               "GL_EXT_blend_minmax GL_EXT_framebuffer_object GL_ARB_texture_env_combine "
               "GL_ARB_texture_compression GL_EXT_texture_compression_s3tc "
               "GL_SGIS_generate_mipmap GL_EXT_texture3D";
    }

    void SetUp() override { open(defaultExtensions()); }

    // A test may call this again to start over with other extensions. The order matters: the
    // recorder must be installed and its strings and limits filled in, and the extension flags
    // loaded, before the device is constructed. The final clear drops whatever construction
    // recorded.
    void open(const char *extensions) {
        clearErrors();
        rec = GLRecorder();
        installGLRecorder(rec);
        rec.glStrings[GL_EXTENSIONS] = extensions;
        rec.integers[GL_MAX_TEXTURE_UNITS_ARB] = {2};
        rec.integers[GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT] = {8};
        loadExtensions(extensions, &glRecorderProcAddress);
        dev.reset(new GLRenderDevice());
        rec.clear();
    }

    void TearDown() override {
        // The device is finished and destroyed while the recorder is still installed, so any GL
        // calls it makes on the way out still have a table to go to.
        if (dev)
            dev->finish();
        dev.reset();
        removeGLRecorder();
        clearExtensionFlags();
        clearErrors();
    }

    // A table entry made without createTexture, for the cache tests.
    TextureHandle fakeTexture(GLuint name, TextureType type, bool renderTarget = false) {
        TextureRecord r = {};
        r.glTexture = name;
        r.type = type;
        r.width = r.height = 256;
        r.depth = 1;
        r.format = Rgba8;
        r.anisotropy = renderTarget ? 1 : dev->maxAnisotropy;
        r.isRenderTarget = renderTarget;
        if (renderTarget) {
            // The offsets keep the names apart in a trace: texture 7 gets framebuffer 107 and
            // depth buffer 207.
            r.glFramebuffer = name + 100;
            r.glDepthBuffer = name + 200;
        }
        TextureHandle t = dev->insertTexture(r);
        rec.clear();
        return t;
    }

    ShaderHandle fakeShader(GLuint program) {
        // Three consecutive names, so program 5 comes with 6 and 7; tests should space their
        // program numbers accordingly.
        ShaderHandle s = dev->insertShader(ShaderRecord{program, program + 1, program + 2});
        rec.clear();
        return s;
    }

    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (unsigned i = 0; i < errorCount(); i++)
            out.push_back(errorLine(i));
        return out;
    }
};
