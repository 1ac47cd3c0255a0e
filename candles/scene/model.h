// Model: a list of batches read from an .omdl file, each a self-describing
// interleaved vertex array with an optional index array. VBOModel copies the
// batches into vertex buffer objects and draws them.
#pragma once

#include <candles/core/array.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace candles {

class RenderDevice;

enum {
    ATTRIBUTE_POSITION = 0,
    ATTRIBUTE_NORMAL = 1,
    ATTRIBUTE_TEXCOORD = 2,
    ATTRIBUTE_COLOR = 3,
};

enum {
    COMPONENT_FLOAT = 0,
    COMPONENT_UNSIGNED_BYTE = 1,
};

enum {
    PRIMITIVE_TRIANGLES = 0,
    PRIMITIVE_QUADS = 1,
    PRIMITIVE_TRIANGLE_STRIP = 2,
    PRIMITIVE_LINES = 3,
    // any other value draws points
};

// One vertex attribute; also the 20-byte record of the file.
struct AttributeFormat {
    uint32_t attribute;
    uint32_t componentType;
    uint32_t components;  // ignored for normals, which have three
    uint32_t offset;      // bytes from the start of a vertex
    uint32_t textureUnit; // texture coordinates: 0 = GL_TEXTURE0_ARB
};
static_assert(sizeof(AttributeFormat) == 20, "attribute formats are read as they are stored");

class Batch {
public:
    unsigned char *vertices;
    unsigned char *indices; // null when nIndices is 0
    uint32_t nVertices;
    uint32_t nIndices;   // 0: draw the vertices in order
    uint32_t vertexSize; // stride of every attribute
    uint32_t indexSize;  // 2: 16-bit indices, otherwise 32-bit
    Array<AttributeFormat> formats;
    uint32_t primitiveType;

    Batch();
    virtual ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;
};

class VBOBatch : public Batch {
public:
    // OpenGL buffer names, 0 = none; they live as long as their context.
    uint32_t vertexBuffer;
    uint32_t indexBuffer;

    VBOBatch();
    ~VBOBatch() override;
};

class Model {
public:
    Array<Batch *> batches;

    Model();
    virtual ~Model();
    virtual Batch *createBatch();

    // False when the file cannot be opened (not logged) or is malformed
    // (one "Couldn't load" line in the error log); the model is then empty.
    bool loadFromFile(const char *fileName);
    // The same on bytes in memory; a malformed file's reason goes to *reason.
    bool loadFromMemory(const void *data, size_t size, const char **reason = nullptr);

    // The .omdl form of the batches; false when a batch is not consistent.
    bool saveToMemory(std::vector<unsigned char> &out) const;
    bool saveToFile(const char *fileName) const;

    // Deletes every batch.
    void clear();

    Model(const Model &) = delete;
    Model &operator=(const Model &) = delete;
};

class VBOModel : public Model {
public:
    VBOModel();
    ~VBOModel() override;
    Batch *createBatch() override;

    // Copies every batch into the device's buffer objects when it has
    // them; the client copies stay.
    bool makeVertexBuffers(RenderDevice &device);
    // One mesh draw of the device per batch, with only the attributes it has.
    void draw(RenderDevice &device);
};

// Bytes that attribute `f` occupies in a vertex, 0 for an invalid record.
uint32_t attributeSize(const AttributeFormat &f);
// Why the batch would read outside its data, or null when it is consistent.
const char *checkBatch(const Batch &batch);

} // namespace candles
