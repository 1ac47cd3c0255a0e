// VBOModel's OpenGL side: buffer objects per batch and the draw through
// client arrays, from the buffers when they exist.
#include <candles/scene/model.h>

#include <candles/render/gl_api.h>

#include <cstdint>

namespace candles {

namespace {

const GLenum arrayOf[4] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY,
                           GL_COLOR_ARRAY};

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

bool VBOModel::makeVertexBuffers() {
    if (!GL_ARB_vertex_buffer_object)
        return true;
    for (unsigned i = 0; i < batches.count; i++) {
        VBOBatch &b = *static_cast<VBOBatch *>(batches[i]);
        glGenBuffersARB(1, &b.vertexBuffer);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, b.vertexBuffer);
        glBufferDataARB(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(b.vertexSize) * b.nVertices, b.vertices,
                        GL_STATIC_DRAW_ARB);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        if (b.nIndices > 0) {
            glGenBuffersARB(1, &b.indexBuffer);
            glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, b.indexBuffer);
            glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, GLsizeiptrARB(b.indexSize) * b.nIndices,
                            b.indices, GL_STATIC_DRAW_ARB);
            glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
        }
    }
    return true;
}

void VBOModel::draw() {
    for (unsigned i = 0; i < batches.count; i++) {
        VBOBatch &b = *static_cast<VBOBatch *>(batches[i]);
        bool useBuffer = GL_ARB_vertex_buffer_object && b.vertexBuffer != 0;
        if (useBuffer)
            glBindBufferARB(GL_ARRAY_BUFFER_ARB, b.vertexBuffer);

        for (unsigned j = 0; j < b.formats.count; j++) {
            const AttributeFormat &f = b.formats[j];
            GLenum type = f.componentType == COMPONENT_FLOAT ? GL_FLOAT : GL_UNSIGNED_BYTE;
            GLsizei stride = GLsizei(b.vertexSize);
            // Offsets into the bound buffer, or into the client copy.
            const void *pointer = useBuffer ? reinterpret_cast<const void *>(uintptr_t(f.offset))
                                            : static_cast<const void *>(b.vertices + f.offset);
            switch (f.attribute) {
            case ATTRIBUTE_POSITION:
                glVertexPointer(GLint(f.components), type, stride, pointer);
                break;
            case ATTRIBUTE_NORMAL:
                glNormalPointer(type, stride, pointer);
                break;
            case ATTRIBUTE_TEXCOORD:
                glClientActiveTextureARB(GL_TEXTURE0_ARB + f.textureUnit);
                glTexCoordPointer(GLint(f.components), type, stride, pointer);
                break;
            case ATTRIBUTE_COLOR:
                glColorPointer(GLint(f.components), type, stride, pointer);
                break;
            default:
                continue; // refused by the reader; never enables an array
            }
            glEnableClientState(arrayOf[f.attribute]);
        }

        GLenum mode = primitiveMode(b.primitiveType);
        if (b.nIndices == 0) {
            glDrawArrays(mode, 0, GLsizei(b.nVertices));
        } else {
            const void *indices = b.indices;
            if (b.indexBuffer != 0) {
                glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, b.indexBuffer);
                indices = nullptr;
            }
            glDrawElements(mode, GLsizei(b.nIndices),
                           b.indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, indices);
            if (b.indexBuffer != 0)
                glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
        }

        for (unsigned j = 0; j < b.formats.count; j++) {
            const AttributeFormat &f = b.formats[j];
            if (f.attribute > ATTRIBUTE_COLOR)
                continue;
            if (f.attribute == ATTRIBUTE_TEXCOORD)
                glClientActiveTextureARB(GL_TEXTURE0_ARB + f.textureUnit);
            glDisableClientState(arrayOf[f.attribute]);
        }

        if (useBuffer)
            glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    }
}

} // namespace candles
