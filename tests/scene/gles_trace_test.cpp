// The demo's frames on an OpenGL ES 3.0 context, every GL call recorded on
// its way to the driver: the scene's passes, the counter, the frame graph,
// the menu and the console call nothing that ES 3.0 (and so WebGL 2) lacks
// (no fixed-function matrices or texture environment, no immediate mode,
// no client arrays, no ARB or EXT entry point) and leave no GL error.
#include <candles/core/vec.h>
#include <candles/framework/command_line.h>
#include <candles/framework/frame_graph.h>
#include <candles/framework/shell.h>
#include <candles/platform/platform.h>
#include <candles/render/gl_recorder.h>
#include <candles/render/render_device.h>
#include <candles/scene/candle_app.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>

using namespace candles;

namespace {

// The OpenGL 1.1 functions that OpenGL ES 3.0 has as well; with the ES 3.0
// group of the entry-point list they are all an ES path may call.
const std::set<std::string> &es3Core() {
    static const std::set<std::string> names = {
        "glBindTexture",  "glBlendFunc",       "glClear",         "glClearColor",
        "glClearStencil", "glColorMask",       "glCopyTexImage2D", "glCopyTexSubImage2D",
        "glCullFace",     "glDeleteTextures",  "glDepthFunc",     "glDepthMask",
        "glDisable",      "glDrawArrays",      "glDrawElements",  "glEnable",
        "glFinish",       "glFlush",           "glFrontFace",     "glGenTextures",
        "glGetBooleanv",  "glGetError",        "glGetFloatv",     "glGetIntegerv",
        "glGetString",    "glGetTexParameterfv", "glGetTexParameteriv", "glHint",
        "glIsEnabled",    "glIsTexture",       "glLineWidth",     "glPixelStorei",
        "glPolygonOffset", "glReadPixels",     "glScissor",       "glStencilFunc",
        "glStencilMask",  "glStencilOp",       "glTexImage2D",    "glTexParameterf",
        "glTexParameterfv", "glTexParameteri", "glTexParameteriv", "glTexSubImage2D",
        "glViewport",
    };
    return names;
}

bool allowedOnES3(const std::string &name) {
    if (es3Core().count(name))
        return true;
    for (int i = 0; i < glExtensionEntryPointCount; i++)
        if (name == glExtensionEntryPoints[i].name)
            return std::strcmp(glExtensionEntryPoints[i].group, "GL_ES_VERSION_3_0") == 0;
    return false;
}

// Capabilities glEnable and glDisable take on ES 3.0.
bool es3Capability(GLenum cap) {
    const GLenum caps[] = {GL_BLEND,  GL_CULL_FACE, GL_DEPTH_TEST, GL_DITHER, GL_POLYGON_OFFSET_FILL,
                           GL_SCISSOR_TEST, GL_STENCIL_TEST};
    for (GLenum c : caps)
        if (c == cap)
            return true;
    return false;
}

TEST(GLESTrace, SceneAndOverlayCallOnlyOpenGLES3) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the suite runs under xvfb-run)";
    std::filesystem::current_path(CANDLES_BIN_DIR); // the demo's assets are relative to bin/
    commandLine.gles = true;
    CandleApp demo;
    app = &demo;
    platform = createSDLPlatform();
    platform->eventHandler = &shellEvents();
    platform->interactive = false;
    clientWidth = 800;
    clientHeight = 600;
    ASSERT_TRUE(platform->registerWindowClass());
    ASSERT_TRUE(platform->createWindow(40, 40, 800, 600, false));
    ASSERT_TRUE(demo.initGraphics());
    const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::strncmp(version, "OpenGL ES 3", 11), 0) << version;
    ASSERT_TRUE(demo.renderer->gles);

    // The device is made again under the recorder, so its own set-up is
    // traced with the rest.
    demo.renderer->finish();
    delete demo.renderer;
    GLRecorder rec;
    installGLRecorder(rec, true);
    demo.renderer = new GLESRenderDevice();
    demo.onSize(800, 600);
    ASSERT_TRUE(demo.init());
    demo.resetCamera();
    ASSERT_TRUE(demo.load());
    demo.createMenus();
    showFPS = true;
    frameGraph.visible = true;
    for (int frame = 0; frame < 6; frame++) {
        sceneTime += 0.0166f;
        frameTime = 0.0166f;
        // The menu on one frame, the console on the next.
        menuOpen = frame == 3;
        consoleOpen = frame == 4;
        ASSERT_TRUE(demo.drawFrame());
        demo.drawOverlay();
    }
    GLenum error = glGetError();
    Image shot;
    EXPECT_TRUE(demo.captureScreenshot(shot));
    removeGLRecorder();
    menuOpen = consoleOpen = false;
    frameGraph.visible = false;

    EXPECT_EQ(error, GLenum(GL_NO_ERROR));
    std::map<std::string, int> forbidden;
    std::set<double> badCaps;
    for (const GLCall &c : rec.calls) {
        if (!allowedOnES3(c.name))
            forbidden[c.name]++;
        else if ((c.is("glEnable") || c.is("glDisable")) && !es3Capability(GLenum(c.arg(0))))
            badCaps.insert(c.arg(0));
    }
    for (const auto &f : forbidden)
        ADD_FAILURE() << f.first << " called " << f.second << " times on the ES path";
    for (double cap : badCaps)
        ADD_FAILURE() << "glEnable/glDisable of " << cap << ", which ES 3.0 does not have";
    // Everything was drawn: the passes, the overlay's quads and the capture.
    EXPECT_GT(rec.count("glDrawElements") + rec.count("glDrawArrays"), 6u * 20);
    EXPECT_EQ(rec.count("glReadPixels"), 1u);

    demo.unload();
    demo.exitGraphics();
    demo.exit();
    commandLine.gles = false;
    delete platform;
    platform = nullptr;
}

} // namespace
