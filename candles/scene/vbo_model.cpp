// VBOModel's drawing side: buffer objects per batch and the draw through
// the render device, from the buffers when they exist.
#include <candles/scene/model.h>

#include <candles/render/render_device.h>

#include <cstdint>

namespace candles {

namespace {

// A type outside the four named here is drawn as points, not rejected.
GLenum primitiveMode(uint32_t type) {
    switch (type) {
    case PRIMITIVE_TRIANGLES:
        return GL_TRIANGLES;
    case PRIMITIVE_QUADS:
        return GL_QUADS;
    case PRIMITIVE_TRIANGLE_STRIP:
        return GL_TRIANGLE_STRIP;
    case PRIMITIVE_LINES:
        return GL_LINES;
    default:
        return GL_POINTS;
    }
}

} // namespace

// Stops at the first batch that gets no vertex buffer and still returns true, so the result does
// not tell a caller whether buffers are in use.
bool VBOModel::makeVertexBuffers(RenderDevice &device) {
    for (unsigned i = 0; i < batches.count; i++) {
        // The cast is unchecked, so the list must hold nothing but VBOBatch objects.
        VBOBatch &b = *static_cast<VBOBatch *>(batches[i]);
        b.vertexBuffer =
            device.createBuffer(false, b.vertices, size_t(b.vertexSize) * b.nVertices);
        if (b.vertexBuffer == 0)
            return true; // the client copies serve
        // A batch without indices keeps its indexBuffer value unchanged.
        if (b.nIndices > 0)
            b.indexBuffer = device.createBuffer(true, b.indices, size_t(b.indexSize) * b.nIndices);
    }
    return true;
}

void VBOModel::draw(RenderDevice &device) {
    for (unsigned i = 0; i < batches.count; i++) {
        VBOBatch &b = *static_cast<VBOBatch *>(batches[i]);
        VertexAttribute attributes[8];
        int n = 0;
        // Formats beyond the eighth are dropped, since the array has no room for them.
        for (unsigned j = 0; j < b.formats.count && n < 8; j++) {
            const AttributeFormat &f = b.formats[j];
            // Component types other than float are passed as unsigned bytes.
            attributes[n++] = VertexAttribute{
                int(f.attribute), int(f.components),
                GLenum(f.componentType == COMPONENT_FLOAT ? GL_FLOAT : GL_UNSIGNED_BYTE), f.offset,
                int(f.textureUnit)};
        }
        Mesh m;
        m.mode = primitiveMode(b.primitiveType);
        // Points at the local array, which lasts only for this pass of the loop.
        m.attributes = attributes;
        m.attributeCount = n;
        m.stride = b.vertexSize;
        m.vertices = b.vertices;
        m.vertexBuffer = b.vertexBuffer;
        m.vertexCount = int(b.nVertices);
        m.indices = b.indices;
        m.indexBuffer = b.indexBuffer;
        m.indexCount = int(b.nIndices);
        // An index size other than 2 is passed as 4.
        m.indexSize = b.indexSize == 2 ? 2 : 4;
        device.drawMesh(m);
    }
}

} // namespace candles
