// The generated assets, read back through the project's own readers: the
// candle mesh's shape, normals and winding, the particle falloff, and the
// font's glyph table and texture.
#include <candles/image/image.h>
#include <candles/scene/model.h>
#include "scene_fixture.h"
#include <candles/framework/application.h>
#include <candles/core/file.h>
#include <candles/framework/default_font_internal.h>

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace candles;

namespace {

struct MeshVertex {
    vec3 position;
    vec3 normal;
    unsigned char color[4];
};

TEST(GeneratedAssets, CandleAndItsCoarseCopyStandOnTheGroundFacingOutwards) {
    const struct {
        const char *file;
        float lowestTop, highestTop; // the wick's tip, or the rim without a wick
        unsigned fewest, most;       // triangles
        bool middleRow;              // vertices half way up the wall
    } cases[] = {
        // The candle covers about 50 x 90 pixels and is drawn twenty times a
        // frame: few triangles. The flame origin is at 51 world units.
        {"Models/Candle.omdl", 5.08f, 5.12f, 100, 800, true},
        // The glow target's depth pass: an outline, up to the melted rim.
        {"Models/CandleOccluder.omdl", 4.6f, 5.0f, 50, 150, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        Model model;
        ASSERT_TRUE(model.loadFromFile(buildPath(c.file).c_str()));
        ASSERT_EQ(model.batches.count, 1u);
        const Batch &b = *model.batches[0];
        ASSERT_EQ(b.vertexSize, sizeof(MeshVertex));
        ASSERT_EQ(b.indexSize, 2u);
        ASSERT_EQ(b.primitiveType, uint32_t(PRIMITIVE_TRIANGLES));
        ASSERT_EQ(b.nIndices % 3, 0u);
        bool hasNormals = false, hasColors = false;
        for (unsigned i = 0; i < b.formats.count; i++) {
            hasNormals |= b.formats[i].attribute == ATTRIBUTE_NORMAL;
            hasColors |= b.formats[i].attribute == ATTRIBUTE_COLOR;
        }
        EXPECT_TRUE(hasNormals && hasColors);

        const MeshVertex *v = reinterpret_cast<const MeshVertex *>(b.vertices);
        float minY = 1e9f, maxY = -1e9f, maxRadius = 0, radiusAtFoot = 1e9f, radiusAtMiddle = 1e9f;
        for (uint32_t i = 0; i < b.nVertices; i++) {
            const vec3 &p = v[i].position;
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            float r = std::sqrt(p.x * p.x + p.z * p.z);
            maxRadius = std::max(maxRadius, r);
            if (p.y < 0.1f && r > 1.0f)
                radiusAtFoot = std::min(radiusAtFoot, r); // below the drips' ends
            if (std::fabs(p.y - 2.5f) < 0.1f)
                radiusAtMiddle = std::min(radiusAtMiddle, r); // the wax between the drips
            ASSERT_NEAR(length(v[i].normal), 1.0f, 1e-3f) << i;
        }
        EXPECT_EQ(minY, 0.0f);
        EXPECT_GE(maxY, c.lowestTop);
        EXPECT_LE(maxY, c.highestTop);
        EXPECT_NEAR(radiusAtFoot, 1.2f, 0.01f);
        if (c.middleRow) {
            EXPECT_NEAR(radiusAtMiddle, 1.2f, 0.01f);
        }
        EXPECT_LT(maxRadius, 1.35f);

        // Outside faces wind clockwise on screen: (b - a) x (c - a) agrees
        // with the vertex normals, which point away from the axis on the side.
        const uint16_t *idx = reinterpret_cast<const uint16_t *>(b.indices);
        unsigned checked = 0;
        for (uint32_t t = 0; t < b.nIndices; t += 3) {
            const MeshVertex &a = v[idx[t]], &bb = v[idx[t + 1]], &cc = v[idx[t + 2]];
            vec3 e1 = bb.position - a.position, e2 = cc.position - a.position;
            vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
            if (length(n) < 1e-6f)
                continue; // the collapsed rows at the poles
            ASSERT_GT(dot(n, a.normal + bb.normal + cc.normal), 0) << "triangle " << t / 3;
            checked++;
        }
        // Every triangle has an area.
        EXPECT_EQ(checked, b.nIndices / 3);
        EXPECT_GE(checked, c.fewest);
        EXPECT_LE(checked, c.most);
    }
}

TEST(GeneratedAssets, ParticleTextureIsASoftRoundFalloff) {
    Image image;
    ASSERT_TRUE(image.loadPNG(buildPath("Textures/Particle.png").c_str(), true, false));
    ASSERT_EQ(image.format, Rgba8);
    int n = image.width;
    ASSERT_EQ(image.height, n);
    auto at = [&](int x, int y) { return image.pixels + 4 * (y * n + x); };
    EXPECT_GT(at(n / 2, n / 2)[0], 240);
    EXPECT_EQ(at(0, 0)[0], 0);
    EXPECT_EQ(at(n / 2, 0)[3], 0);
    for (int x = n / 2; x + 1 < n; x++)
        EXPECT_GE(at(x, n / 2)[3], at(x + 1, n / 2)[3]) << x;
    EXPECT_EQ(at(n / 4, n / 2)[1], at(n / 2, n / 4)[1]); // round
}

TEST(GeneratedAssets, FontTableAndTexture) {
    std::string fontFile = buildPath("Textures/Fonts/Future.font");
    FILE *f = std::fopen(fontFile.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char bytes[6000];
    size_t size = std::fread(bytes, 1, sizeof(bytes), f);
    std::fclose(f);
    ASSERT_EQ(size, 5124u);
    FontGlyph glyphs[256];
    std::memcpy(glyphs, bytes + 4, sizeof(glyphs));

    for (int c = 0; c < 256; c++) {
        const FontGlyph &g = glyphs[c];
        bool control = c < 32 || (c >= 127 && c < 160);
        if (control) {
            EXPECT_EQ(g.ratio, 0.0f) << c;
            continue;
        }
        EXPECT_GT(g.ratio, 0.0f) << c; // DejaVu Sans covers Latin-1
        EXPECT_LT(g.ratio, 1.2f) << c;
        EXPECT_GE(g.s0, 0.0f);
        EXPECT_LE(g.s1, 1.0f);
        EXPECT_LT(g.s0, g.s1);
        EXPECT_LT(g.t0, g.t1);
        EXPECT_LE(g.t1, 1.0f);
    }
    EXPECT_GT(glyphs['W'].ratio, glyphs['i'].ratio);
    EXPECT_EQ(glyphs['0'].ratio, glyphs['9'].ratio); // tabular digits for the counter
    EXPECT_NEAR(glyphs['a'].ratio, 0.6f, 0.15f);

    Image texture;
    ASSERT_TRUE(texture.loadDDS(buildPath("Textures/Fonts/Future.dds").c_str(), true, false));
    ASSERT_EQ(texture.format, Rgba8);
    int n = texture.width;
    // 'A': some coverage inside its quad, and white wherever there is any.
    const FontGlyph &a = glyphs['A'];
    int covered = 0;
    for (int y = int(a.t0 * n); y < int(a.t1 * n); y++) {
        for (int x = int(a.s0 * n); x < int(a.s1 * n); x++) {
            const unsigned char *p = texture.pixels + 4 * (y * n + x);
            if (p[3] > 128)
                covered++;
            ASSERT_EQ(p[0], 255);
            ASSERT_EQ(p[1], 255);
            ASSERT_EQ(p[2], 255);
        }
    }
    EXPECT_GT(covered, 100);
    const FontGlyph &space = glyphs[' '];
    for (int y = int(space.t0 * n); y < int(space.t1 * n); y++)
        for (int x = int(space.s0 * n); x < int(space.s1 * n); x++)
            ASSERT_EQ(texture.pixels[4 * (y * n + x) + 3], 0);
}

// The font compiled into the framework is the files' font: the same glyph
// bytes, and the same pixels in every level once loaded as a texture is.
TEST(GeneratedAssets, BuiltInFontIsTheFontFiles) {
    std::vector<unsigned char> file;
    ASSERT_TRUE(readFile(buildPath("Textures/Fonts/Future.font").c_str(), file));
    ASSERT_EQ(file.size(), defaultFontFileSize);
    EXPECT_EQ(std::memcmp(file.data(), defaultFontFile, file.size()), 0);

    Image fromFile, builtIn;
    ASSERT_TRUE(fromFile.loadImage(buildPath("Textures/Fonts/Future.dds").c_str(), true,
                                   BuildMipMaps));
    ASSERT_TRUE(builtIn.loadImageFromMemory(defaultFontTexturePNG, defaultFontTexturePNGSize,
                                            IMAGE_FILE_PNG, true, BuildMipMaps));
    ASSERT_EQ(builtIn.format, fromFile.format);
    ASSERT_EQ(builtIn.width, fromFile.width);
    ASSERT_EQ(builtIn.height, fromFile.height);
    ASSERT_EQ(builtIn.levelCount, fromFile.levelCount);
    ASSERT_GT(builtIn.levelCount, 1);
    int size = builtIn.getDataSize(0, builtIn.levelCount);
    EXPECT_EQ(std::memcmp(builtIn.pixels, fromFile.pixels, size_t(size)), 0);
}

} // namespace
