// VBOModel::makeVertexBuffers and draw against the recording GL table:
// buffers or client arrays, index sizes, primitive modes, and the client
// state undone after every batch.
#include <candles/render/render_device.h>
#include <candles/scene/model.h>
#include "scene_fixture.h"

#include <cstring>

using namespace candles;

namespace {

// A batch with every attribute kind: position (3 floats), normal (3
// floats), texture coordinate on unit 1 (2 floats), colour (4 bytes).
Batch *addBatch(Model &model, uint32_t primitiveType, uint32_t nIndices, uint32_t indexSize) {
    // createBatch lets the model choose the batch type, and a VBOModel makes VBOBatch objects. The
    // tests below rely on that when they static_cast the result.
    Batch *b = model.createBatch();
    b->nVertices = 4;
    // The attributes fill the vertex without gaps: position at 0 to 11, normal at 12 to 23,
    // texture coordinate at 24 to 31 and colour at 32 to 35. arraySetup repeats this stride and
    // these offsets, so the two must change together.
    b->vertexSize = 36;
    b->vertices = new unsigned char[4 * 36]();
    b->primitiveType = primitiveType;
    b->formats.add(AttributeFormat{ATTRIBUTE_POSITION, COMPONENT_FLOAT, 3, 0, 0});
    b->formats.add(AttributeFormat{ATTRIBUTE_NORMAL, COMPONENT_FLOAT, 3, 12, 0});
    b->formats.add(AttributeFormat{ATTRIBUTE_TEXCOORD, COMPONENT_FLOAT, 2, 24, 1});
    b->formats.add(AttributeFormat{ATTRIBUTE_COLOR, COMPONENT_UNSIGNED_BYTE, 4, 32, 0});
    b->nIndices = nIndices;
    b->indexSize = indexSize;
    if (nIndices) {
        b->indices = new unsigned char[size_t(nIndices) * indexSize]();
    }
    model.batches.add(b);
    return b;
}

// The calls that set up the arrays of one addBatch vertex, in the order draw must make them. The
// base is 0 when a vertex buffer is bound, as the pointers are then offsets into it, and the
// address of the vertices for client arrays. The texture unit is selected before
// glTexCoordPointer, which acts on the selected unit.
std::vector<std::string> arraySetup(double base) {
    return {
        glCallText("glVertexPointer", {3, GL_FLOAT, 36, base + 0}),
        glCallText("glEnableClientState", {GL_VERTEX_ARRAY}),
        glCallText("glNormalPointer", {GL_FLOAT, 36, base + 12}),
        glCallText("glEnableClientState", {GL_NORMAL_ARRAY}),
        glCallText("glClientActiveTextureARB", {GL_TEXTURE0_ARB + 1}),
        glCallText("glTexCoordPointer", {2, GL_FLOAT, 36, base + 24}),
        glCallText("glEnableClientState", {GL_TEXTURE_COORD_ARRAY}),
        glCallText("glColorPointer", {4, GL_UNSIGNED_BYTE, 36, base + 32}),
        glCallText("glEnableClientState", {GL_COLOR_ARRAY}),
    };
}

// Unit 1 is selected again before its coordinate array is disabled, because that enable belongs to
// the active client unit and not to the whole context.
const std::vector<std::string> arrayTeardown = {
    glCallText("glDisableClientState", {GL_VERTEX_ARRAY}),
    glCallText("glDisableClientState", {GL_NORMAL_ARRAY}),
    glCallText("glClientActiveTextureARB", {GL_TEXTURE0_ARB + 1}),
    glCallText("glDisableClientState", {GL_TEXTURE_COORD_ARRAY}),
    glCallText("glDisableClientState", {GL_COLOR_ARRAY}),
};

// Flattens the parts in the order given, so an expected trace can be compared as one list and a
// call out of place fails the test.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class ModelDraw : public RecorderTest {};

TEST_F(ModelDraw, BuffersThenDrawFromThem) {
    GLRenderDevice device;
    rec.clear();
    VBOModel model;
    VBOBatch *b = static_cast<VBOBatch *>(addBatch(model, PRIMITIVE_TRIANGLES, 6, 2));
    // Whatever was recorded up to here is dropped, so the indices into the trace below count from
    // the first upload call.
    rec.clear();
    EXPECT_TRUE(model.makeVertexBuffers(device));
    EXPECT_EQ(b->vertexBuffer, 1u);
    EXPECT_EQ(b->indexBuffer, 2u);
    std::vector<std::string> uploads = rec.trace();
    // Four calls for each of two buffers. The bind, data and unbind of the vertex buffer are
    // entries 1 to 3, and the index data at entry 6 has the same place in the second group. The
    // sizes are 4 vertices * 36 = 144 bytes and 6 indices * 2 = 12 bytes.
    ASSERT_EQ(uploads.size(), 8u);
    EXPECT_EQ(uploads[1], glCallText("glBindBufferARB", {GL_ARRAY_BUFFER_ARB, 1}));
    EXPECT_EQ(uploads[2],
              glCallText("glBufferDataARB",
                         {GL_ARRAY_BUFFER_ARB, 144, address(b->vertices), GL_STATIC_DRAW_ARB}));
    EXPECT_EQ(uploads[3], glCallText("glBindBufferARB", {GL_ARRAY_BUFFER_ARB, 0}));
    EXPECT_EQ(uploads[6], glCallText("glBufferDataARB", {GL_ELEMENT_ARRAY_BUFFER_ARB, 12,
                                                         address(b->indices), GL_STATIC_DRAW_ARB}));

    rec.clear();
    model.draw(device);
    // The last argument of glDrawElements is 0 because the index buffer is bound, which makes it
    // an offset. The index buffer is bound just around the draw, while the vertex buffer is
    // released after the arrays are disabled.
    EXPECT_EQ(rec.trace(),
              join({{glCallText("glBindBufferARB", {GL_ARRAY_BUFFER_ARB, 1})},
                    arraySetup(0),
                    {glCallText("glBindBufferARB", {GL_ELEMENT_ARRAY_BUFFER_ARB, 2}),
                     glCallText("glDrawElements", {GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, 0}),
                     glCallText("glBindBufferARB", {GL_ELEMENT_ARRAY_BUFFER_ARB, 0})},
                    arrayTeardown,
                    {glCallText("glBindBufferARB", {GL_ARRAY_BUFFER_ARB, 0})}}));
}

TEST_F(ModelDraw, ClientArraysWithoutTheExtension) {
    GLRenderDevice device;
    rec.clear();
    // Replaces the extension list from SetUp by one without GL_ARB_vertex_buffer_object.
    // Multitexture stays, as the expected trace still selects unit 1.
    install("GL_ARB_multitexture");
    VBOModel model;
    VBOBatch *b = static_cast<VBOBatch *>(addBatch(model, PRIMITIVE_QUADS, 4, 4));
    rec.clear();
    // Having no buffer support is not a failure: the call succeeds without touching GL and both
    // names stay 0, which makes draw pass real addresses.
    EXPECT_TRUE(model.makeVertexBuffers(device));
    EXPECT_EQ(rec.calls.size(), 0u);
    EXPECT_EQ(b->vertexBuffer, 0u);
    EXPECT_EQ(b->indexBuffer, 0u);
    model.draw(device);
    EXPECT_EQ(
        rec.trace(),
        join({arraySetup(address(b->vertices)),
              {glCallText("glDrawElements", {GL_QUADS, 4, GL_UNSIGNED_INT, address(b->indices)})},
              arrayTeardown}));
}

TEST_F(ModelDraw, PrimitiveModesAndUnindexedBatches) {
    GLRenderDevice device;
    rec.clear();
    const struct {
        uint32_t type;
        GLenum mode;
    } cases[] = {
        {0, GL_TRIANGLES}, {1, GL_QUADS}, {2, GL_TRIANGLE_STRIP}, {3, GL_LINES}, {7, GL_POINTS}};
    VBOModel model;
    // With no indices, the index size of 2 has no effect and each batch is drawn from its 4
    // vertices.
    for (const auto &c : cases)
        addBatch(model, c.type, 0, 2);
    rec.clear();
    model.makeVertexBuffers(device);
    // One name for each of the five batches; index buffers would have made it ten.
    EXPECT_EQ(rec.count("glGenBuffersARB"), 5u); // no index buffers
    for (unsigned i = 0; i < model.batches.count; i++)
        EXPECT_EQ(static_cast<VBOBatch *>(model.batches[i])->indexBuffer, 0u);
    rec.clear();
    model.draw(device);
    std::vector<std::string> draws = rec.trace("glDrawArrays");
    ASSERT_EQ(draws.size(), 5u);
    // Batches are drawn in the order they were added, so draw i belongs to case i. Each starts at
    // vertex 0 and covers 4 vertices.
    for (size_t i = 0; i < 5; i++)
        EXPECT_EQ(draws[i], glCallText("glDrawArrays", {double(cases[i].mode), 0, 4})) << i;
    EXPECT_EQ(rec.count("glDrawElements"), 0u);
    EXPECT_EQ(rec.count("glEnableClientState"), rec.count("glDisableClientState"));
}

TEST_F(ModelDraw, EmptyModelDrawsNothing) {
    GLRenderDevice device;
    rec.clear();
    VBOModel model;
    EXPECT_TRUE(model.makeVertexBuffers(device));
    model.draw(device);
    EXPECT_EQ(rec.calls.size(), 0u);
}

} // namespace
