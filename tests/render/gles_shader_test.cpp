// The GLSL ES 3.00 a .shd stage becomes on the GLES path: the desktop
// built-ins it uses are declared and renamed, nothing it does not use is
// declared, names that merely contain a built-in's name stay as they are, and
// #line keeps the file's numbers under ES's rule for it.
#include <candles/render/render_device.h>

#include <gtest/gtest.h>

#include <string>

using namespace candles;

namespace {

bool has(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

TEST(GLESShader, VertexStageGetsInputsAndMatricesItUses) {
    std::string es = GLESRenderDevice::translateShader(
        "#line 5\nvarying vec3 n;\nvoid main() {\n    n = gl_Normal;\n"
        "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
        "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n}\n",
        false);
    EXPECT_EQ(es.compare(0, 16, "#version 300 es\n"), 0) << es;
    EXPECT_TRUE(has(es, "precision highp float;"));
    for (const char *declared :
         {"layout(location = 0) in vec4 cd_Vertex;", "layout(location = 1) in vec3 cd_Normal;",
          "layout(location = 3) in vec4 cd_MultiTexCoord0;",
          "uniform mat4 cd_ModelViewProjectionMatrix;", "out vec4 cd_TexCoord[4];",
          "out vec3 n;", "n = cd_Normal;",
          "gl_Position = cd_ModelViewProjectionMatrix * cd_Vertex;",
          "#line 6\n"})
        EXPECT_TRUE(has(es, declared)) << declared << "\n" << es;
    for (const char *absent : {"cd_Color", "cd_ModelViewMatrix", "cd_NormalMatrix", "varying",
                               "gl_Vertex", "cd_FragColor"})
        EXPECT_FALSE(has(es, absent)) << absent << "\n" << es;
}

TEST(GLESShader, FragmentStageReadsVaryingsAndWritesItsOwnOutput) {
    std::string es = GLESRenderDevice::translateShader(
        "uniform sampler2D Texture;\nvarying vec2 uv;\nvoid main() {\n"
        "    vec4 my_gl_Color = texture2D(Texture, uv) * gl_Color;\n"
        "    gl_FragColor = my_gl_Color;\n}\n",
        true);
    for (const char *declared :
         {"in vec2 uv;", "out vec4 cd_FragColor;", "in vec4 cd_FrontColor;",
          "texture(Texture, uv) * cd_FrontColor", "cd_FragColor = my_gl_Color;"})
        EXPECT_TRUE(has(es, declared)) << declared << "\n" << es;
    // Vertex inputs do not exist in a fragment stage.
    EXPECT_FALSE(has(es, "layout(location")) << es;
    EXPECT_FALSE(has(es, "texture2D")) << es;
}

} // namespace
