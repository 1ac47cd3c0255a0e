// Shared pieces of the scene tests: the recording GL table with the
// extensions the scene asks for, and the paths of the built demo.
#pragma once

#include <candles/render/gl_recorder.h>
#include <candles/core/error_log.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace candles;

inline std::string buildPath(const std::string &relative) {
    return std::string(CANDLES_BUILD_DIR) + "/" + relative;
}

// Adjacent literals are joined into one string, so every line but the last must end in a space or
// two names would run together.
const char *const SCENE_EXTENSIONS =
    "GL_ARB_multitexture GL_ARB_shader_objects GL_ARB_vertex_shader GL_ARB_fragment_shader "
    "GL_ARB_shading_language_100 GL_EXT_blend_color GL_ARB_vertex_buffer_object "
    "GL_EXT_framebuffer_object GL_ARB_texture_env_combine GL_SGIS_generate_mipmap "
    "GL_ARB_texture_compression GL_EXT_texture_compression_s3tc";

class RecorderTest : public ::testing::Test {
protected:
    GLRecorder rec;

    void SetUp() override { install(SCENE_EXTENSIONS); }

    // May be called again within a test to change the extensions. The flags are cleared before
    // loading, or those set by SetUp would survive a shorter list.
    void install(const char *extensions) {
        clearErrors();
        installGLRecorder(rec);
        rec.glStrings[GL_EXTENSIONS] = extensions;
        rec.integers[GL_MAX_TEXTURE_UNITS_ARB] = {4};
        clearExtensionFlags();
        loadExtensions(extensions, &glRecorderProcAddress);
    }

    // The recorder is a member and dies with the fixture, so the global table must let go of it
    // here, before the next test starts.
    void TearDown() override {
        removeGLRecorder();
        clearExtensionFlags();
        clearErrors();
    }

    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (unsigned i = 0; i < errorCount(); i++)
            out.push_back(errorLine(i));
        return out;
    }
};

// Recorded arguments are doubles. These hold integers exactly up to 2^53, which is enough for
// ordinary user-space addresses.
inline double address(const void *p) { return double(uintptr_t(p)); }
