// The extension matching rule and what loadExtensions sets and loads.
#include <candles/render/gl_api.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace candles;

namespace {

// A name matches where it is followed by a space or the end of the string; after a failed match
// the search goes on to later occurrences. A null extension string counts as an empty one.
TEST(IsExtensionSupported, MatchingRule) {
    struct Case {
        const char *extensions;
        const char *name;
        bool expected;
    };
    const Case cases[] = {
        {"GL_ARB_multitexture GL_EXT_texture3D", "GL_EXT_texture3D", true}, // last name
        {"GL_EXT_texture3D GL_ARB_multitexture", "GL_EXT_texture3D", true}, // then a space
        {"GL_EXT_texture3Dx GL_ARB_multitexture", "GL_EXT_texture3D",
         false},                                                          // then another character
        {"GL_EXT_texture3Dx GL_EXT_texture3D", "GL_EXT_texture3D", true}, // a later occurrence
        {"GL_EXT_texture3D_ext GL_EXT_texture3D ", "GL_EXT_texture3D", true},
        {"GL_ARB_shadow_ambient", "GL_ARB_shadow", false},
        {"GL_ARB_shadow_ambient GL_ARB_shadow", "GL_ARB_shadow", true},
        // Only the character after the name counts.
        {"GL_XGL_ARB_shadow", "GL_ARB_shadow", true},
        {"", "GL_ARB_shadow", false},
        {nullptr, "GL_ARB_shadow", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isExtensionSupported(c.extensions, c.name), c.expected)
            << (c.extensions ? c.extensions : "(null)") << " / " << c.name;
}

// Global because the loader is a plain function and has nowhere else to keep state; the fixture
// empties it around each test.
std::vector<std::string> asked;

// The name is pushed before the size is read, so the first lookup returns 0x1001, the second
// 0x1002. Each lookup since the last clear gets a different address, which lets a test tell a kept
// pointer from a reloaded one.
void *recordingLoader(const char *name) {
    asked.push_back(name);
    // Any non-null address will do: nothing is called.
    return reinterpret_cast<void *>(uintptr_t(0x1000 + asked.size()));
}

class LoadExtensions : public ::testing::Test {
protected:
    void SetUp() override {
        asked.clear();
        clearExtensionFlags();
        // Loading leaves the pointers of absent extensions as they were, so without this reset an
        // address from an earlier test would upset the null checks below.
        for (int i = 0; i < glExtensionEntryPointCount; i++)
            *glExtensionEntryPoints[i].pointer = nullptr;
    }
    // The same reset afterwards keeps the made-up addresses, which must not be called, from
    // outliving the test.
    void TearDown() override { SetUp(); }

    std::vector<std::string> askedWithPrefix(const char *prefix) const {
        std::vector<std::string> out;
        // Names are kept in the order they were asked for, and one shorter than the prefix never
        // matches.
        for (const std::string &n : asked)
            if (n.compare(0, strlen(prefix), prefix) == 0)
                out.push_back(n);
        return out;
    }
};

TEST_F(LoadExtensions, FlagsAndEntryPointsFollowTheStrings) {
    loadExtensions("GL_ARB_multitexture GL_EXT_blend_subtract GL_SGIS_texture_edge_clamp "
                   "GL_ARB_vertex_shader GL_ARB_shadow_ambient",
                   &recordingLoader);
    EXPECT_TRUE(GL_ARB_multitexture);
    EXPECT_TRUE(GL_EXT_blend_subtract);
    EXPECT_FALSE(GL_EXT_blend_minmax);
    // The string holds only the SGIS name, which sets the EXT flag too.
    EXPECT_TRUE(GL_EXT_texture_edge_clamp);
    EXPECT_TRUE(GL_ARB_shadow_ambient);
    // Only the longer GL_ARB_shadow_ambient is listed, and its prefix must not count.
    EXPECT_FALSE(GL_ARB_shadow);
    EXPECT_FALSE(GL_ARB_vertex_program);

    EXPECT_EQ(askedWithPrefix("glMultiTexCoord"),
              (std::vector<std::string>{"glMultiTexCoord1fARB", "glMultiTexCoord1fvARB",
                                        "glMultiTexCoord2fARB", "glMultiTexCoord2fvARB",
                                        "glMultiTexCoord3fARB", "glMultiTexCoord3fvARB",
                                        "glMultiTexCoord4fARB", "glMultiTexCoord4fvARB"}));
    EXPECT_EQ(asked.front(), "glActiveTextureARB");
    EXPECT_NE(glBlendEquationEXT, nullptr); // either blend-equation flag loads it
    EXPECT_EQ(glBlendColorEXT, nullptr);
    // The vertex program's own functions stay unloaded, although the vertex attribute functions
    // are loaded for the vertex shader.
    EXPECT_EQ(glProgramStringARB, nullptr);
    // The vertex-attribute row follows the vertex shader's own entry points.
    EXPECT_EQ(askedWithPrefix("glVertexAttrib").size(), 37u);
    // This name does not begin with glVertexAttrib, so the count above leaves it out; a size of
    // one also shows it was looked up just once.
    EXPECT_EQ(askedWithPrefix("glBindAttribLocationARB").size(), 1u);
    // The window system's entry points are the platform's.
    EXPECT_EQ(askedWithPrefix("wgl"), std::vector<std::string>{});
}

TEST_F(LoadExtensions, AbsentExtensionsKeepEarlierEntryPoints) {
    loadExtensions("GL_EXT_blend_color", &recordingLoader);
    void *first = reinterpret_cast<void *>(glBlendColorEXT);
    ASSERT_NE(first, nullptr);
    loadExtensions("", &recordingLoader);
    EXPECT_FALSE(GL_EXT_blend_color);
    // The flag is cleared but the pointer stays, so callers have to test the flag and not the
    // pointer.
    EXPECT_EQ(reinterpret_cast<void *>(glBlendColorEXT), first);
}

TEST_F(LoadExtensions, NoStringLoadsNothing) {
    loadExtensions(nullptr, &recordingLoader);
    EXPECT_EQ(asked, std::vector<std::string>{});
    // The extension table's 257 entry points less the 14 of WGL, which the
    // Win32 platform looks up itself.
    int table = 0;
    // Entry points in these two groups are not part of the 257, so they are skipped, which leaves
    // 243 to count.
    for (int i = 0; i < glExtensionEntryPointCount; i++)
        if (strcmp(glExtensionEntryPoints[i].group, "GL_EXT_framebuffer_object") != 0 &&
            strcmp(glExtensionEntryPoints[i].group, "GL_ES_VERSION_3_0") != 0)
            table++;
    EXPECT_EQ(table, 257 - 14);
}

} // namespace
