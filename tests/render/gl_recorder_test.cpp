// The recording table over the whole list: every OpenGL 1.1 entry point a
// program may call is recorded, pointers as addresses, and answers its
// default when nothing is scripted.
#include <candles/render/gl_recorder.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace candles;

namespace {

// Checks the recording table in two ways: by walking the list of entry points, and by making real
// gl calls and reading them back as text. SetUp installs the recorder before loadCoreEntryPoints
// resolves the gl function pointers through it, and TearDown takes it out again. Each test gets a
// fresh rec, so its trace holds only its own calls.
class GLRecorderTest : public ::testing::Test {
protected:
    GLRecorder rec;
    void SetUp() override {
        installGLRecorder(rec);
        loadCoreEntryPoints(&glRecorderProcAddress);
    }
    void TearDown() override { removeGLRecorder(); }
};

TEST_F(GLRecorderTest, EveryCoreEntryPointIsAStubThatRecords) {
    ASSERT_EQ(glCoreEntryPointCount, 336);
    for (int i = 0; i < glCoreEntryPointCount; i++) {
        const char *name = glCoreEntryPoints[i].name;
        EXPECT_NE(*glCoreEntryPoints[i].pointer, nullptr) << name;
        // A second lookup by name shows that each pointer holds the stub of its own name; the null
        // check alone would pass with two entries swapped.
        EXPECT_EQ(*glCoreEntryPoints[i].pointer, glRecorderProcAddress(name)) << name;
        EXPECT_GE(glRecorderFunctionIndex(name), 0) << name;
    }
}

TEST_F(GLRecorderTest, CallsOfAProgramReadBackAsText) {
    const unsigned short indices[] = {0, 1, 2};
    const float matrix[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 4, 5, 6, 1};
    GLvoid *pointer = nullptr;
    glLineWidth(2.5f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glScissor(1, 2, 30, 40);
    glClearDepth(0.5);
    glRectd(-1, -1, 1, 1);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, indices);
    glMultMatrixf(matrix);
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    EXPECT_EQ(glGenLists(2), 0u);
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), GLboolean(0));
    EXPECT_EQ(glRenderMode(GL_RENDER), 0);

    // Pointer arguments are recorded as addresses, which can change from run to run, so these
    // lines are built with glCallText while constants are written out, such as GL_LINE as 6913.
    const double address = double(uintptr_t(indices)), out = double(uintptr_t(&pointer));
    EXPECT_EQ(rec.trace(), (std::vector<std::string>{
                               "glLineWidth(2.5)",
                               "glPolygonMode(1032, 6913)",
                               "glScissor(1, 2, 30, 40)",
                               "glClearDepth(0.5)",
                               "glRectd(-1, -1, 1, 1)",
                               glCallText("glDrawElements", {4, 3, 5123, address}),
                               glCallText("glMultMatrixf", {double(uintptr_t(matrix))}),
                               glCallText("glGetPointerv", {32910, out}),
                               "glGenLists(2)",
                               "glIsEnabled(2896)",
                               "glRenderMode(7168)",
                           }));
    // The trace shows only the matrix's address, so its sixteen floats are checked through the
    // values stored with the call.
    EXPECT_EQ(rec.find("glMultMatrixf")->values, std::vector<float>(matrix, matrix + 16));
    EXPECT_EQ(pointer, nullptr) << "an output the recorder does not answer is left alone";
    EXPECT_EQ(rec.count("glRectd"), 1u);
}

} // namespace
