// Model and VBOModel data: batches, the .omdl reader with its consistency
// checks, and the writer the asset generator uses.
#include <candles/scene/model.h>

#include <candles/core/asset_path.h>
#include <candles/core/error_log.h>
#include <candles/core/file.h>
#include <candles/core/string.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace candles {

// Null arrays and zero counts let a half-read batch be destroyed: readBatch can return before
// allocating either array, and the destructor then deletes null pointers.
Batch::Batch()
    : vertices(nullptr), indices(nullptr), nVertices(0), nIndices(0), vertexSize(0), indexSize(0),
      primitiveType(0) {}

Batch::~Batch() {
    delete[] vertices;
    delete[] indices;
}

VBOBatch::VBOBatch() : vertexBuffer(0), indexBuffer(0) {}

VBOBatch::~VBOBatch() {}

Model::Model() {}

// clear deletes through Batch's virtual destructor, so a model that made VBOBatch objects destroys
// them whole.
Model::~Model() { clear(); }

Batch *Model::createBatch() { return new Batch; }

void Model::clear() {
    for (unsigned i = 0; i < batches.count; i++)
        delete batches[i];
    // With the count at zero a second clear does nothing, which loadFromFile relies on after
    // loadFromMemory has already cleared.
    batches.count = 0;
}

VBOModel::VBOModel() {}

VBOModel::~VBOModel() {}

// loadFromMemory allocates through this override, so each batch a VBOModel loads has room for its
// buffer names.
Batch *VBOModel::createBatch() { return new VBOBatch; }

// Three floats give 12 bytes, four unsigned bytes give 4. Zero marks an invalid record, since no
// valid attribute is empty.
uint32_t attributeSize(const AttributeFormat &f) {
    uint32_t componentBytes;
    if (f.componentType == COMPONENT_FLOAT)
        componentBytes = 4;
    else if (f.componentType == COMPONENT_UNSIGNED_BYTE)
        componentBytes = 1;
    else
        return 0;

    // Component counts OpenGL accepts for each client array.
    switch (f.attribute) {
    case ATTRIBUTE_POSITION:
        return f.components >= 2 && f.components <= 4 ? f.components * componentBytes : 0;
    case ATTRIBUTE_NORMAL:
        return 3 * componentBytes;
    case ATTRIBUTE_TEXCOORD:
        return f.components >= 1 && f.components <= 4 ? f.components * componentBytes : 0;
    case ATTRIBUTE_COLOR:
        return f.components >= 3 && f.components <= 4 ? f.components * componentBytes : 0;
    default:
        return 0;
    }
}

// The reader runs this on each batch it loads and the writer before each batch it stores, so both
// keep the same rules. primitiveType needs no check because unlisted values draw points.
const char *checkBatch(const Batch &batch) {
    for (unsigned i = 0; i < batch.formats.count; i++) {
        const AttributeFormat &f = batch.formats[i];
        if (f.attribute > ATTRIBUTE_COLOR)
            return "unknown vertex attribute";
        if (f.componentType > COMPONENT_UNSIGNED_BYTE)
            return "unknown component type";
        uint32_t size = attributeSize(f);
        if (size == 0)
            return "invalid component count";
        // The sum is taken in 64 bits: offset 0xFFFFFFFC plus 12 would wrap to 8 in 32 bits and
        // pass for a 32-byte vertex.
        if (uint64_t(f.offset) + size > batch.vertexSize)
            return "attribute outside the vertex";
    }
    // Without indices nothing reads indexSize, so any value is accepted, 0 included.
    if (batch.nIndices == 0)
        return nullptr;
    if (batch.indexSize != 2 && batch.indexSize < 4)
        return "invalid index size"; // would draw 32-bit indices from a shorter array
    for (uint32_t i = 0; i < batch.nIndices; i++) {
        uint32_t index;
        if (batch.indexSize == 2) {
            uint16_t v;
            std::memcpy(&v, batch.indices + size_t(i) * 2, 2);
            index = v;
        } else {
            // Drawn as 32-bit indices, packed: the first 4 * nIndices bytes.
            std::memcpy(&index, batch.indices + size_t(i) * 4, 4);
        }
        // With 4 vertices the valid indices are 0 to 3; with none, every index is refused.
        if (index >= batch.nVertices)
            return "index beyond the vertices";
    }
    return nullptr;
}

namespace {

struct Reader {
    const unsigned char *p;
    size_t left;

    // Assembles a little-endian word whatever the host's byte order: bytes 01 02 00 00 give 513.
    // On failure neither the cursor nor v changes.
    bool u32(uint32_t &v) {
        if (left < 4)
            return false;
        v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        p += 4;
        left -= 4;
        return true;
    }

    // n is compared while still 64 bits wide; once it is known to fit in left, the casts to size_t
    // lose nothing.
    bool bytes(void *dst, uint64_t n) {
        if (n > left)
            return false;
        if (n)
            std::memcpy(dst, p, size_t(n));
        p += n;
        left -= size_t(n);
        return true;
    }
};

const char *readBatch(Reader &r, Batch &b) {
    uint32_t nFormats;
    if (!r.u32(b.nVertices) || !r.u32(b.nIndices) || !r.u32(b.vertexSize) || !r.u32(b.indexSize) ||
        !r.u32(b.primitiveType) || !r.u32(nFormats))
        return "truncated batch header";
    // Checking first bounds the allocation by the file's real size, and guarantees the field reads
    // in the loop below succeed, so their results are not tested.
    if (uint64_t(nFormats) * sizeof(AttributeFormat) > r.left)
        return "attribute formats past the end of the file";
    // Exactly F entries: capacity = count = F.
    std::free(b.formats.data);
    b.formats.data =
        nFormats ? static_cast<AttributeFormat *>(std::calloc(nFormats, sizeof(AttributeFormat)))
                 : nullptr;
    b.formats.capacity = b.formats.count = nFormats;
    for (uint32_t i = 0; i < nFormats; i++) {
        AttributeFormat &f = b.formats[i];
        r.u32(f.attribute);
        r.u32(f.componentType);
        r.u32(f.components);
        r.u32(f.offset);
        r.u32(f.textureUnit);
    }

    // The product of two 32-bit values always fits in 64 bits, so a huge count cannot wrap to a
    // small size and slip past the check.
    uint64_t vertexBytes = uint64_t(b.nVertices) * b.vertexSize;
    if (vertexBytes > r.left)
        return "vertex data past the end of the file";
    b.vertices = new unsigned char[vertexBytes ? size_t(vertexBytes) : 1];
    r.bytes(b.vertices, vertexBytes);

    if (b.nIndices > 0) {
        uint64_t indexBytes = uint64_t(b.nIndices) * b.indexSize;
        if (indexBytes > r.left)
            return "index data past the end of the file";
        b.indices = new unsigned char[indexBytes ? size_t(indexBytes) : 1];
        r.bytes(b.indices, indexBytes);
    }
    // Runs last because it reads the index values as well as the header.
    return checkBatch(b);
}

void put32(std::vector<unsigned char> &out, uint32_t v) {
    unsigned char b[4] = {(unsigned char)v, (unsigned char)(v >> 8), (unsigned char)(v >> 16),
                          (unsigned char)(v >> 24)};
    out.insert(out.end(), b, b + 4);
}

} // namespace

// A triangle with one three-float position and 16-bit indices takes 8 + 24 + 20 + 36 + 6 = 94
// bytes. Batches are appended to those already held, but an error deletes them all. The first word
// is ignored, and a count of 0 succeeds.
bool Model::loadFromMemory(const void *data, size_t size, const char **reason) {
    Reader r{static_cast<const unsigned char *>(data), size};
    uint32_t reserved, nBatches;
    const char *error = nullptr;
    if (!r.u32(reserved) || !r.u32(nBatches)) {
        error = "truncated header";
    } else if (uint64_t(nBatches) * 24 > r.left) {
        // Even an empty batch needs its six header words, 24 bytes: a count of 3 with 71 bytes
        // left is refused before anything is allocated.
        error = "more batches than the file holds";
    } else {
        for (uint32_t i = 0; i < nBatches && !error; i++) {
            Batch *b = createBatch();
            // Added before it is read, so that clear also frees a batch that fails halfway.
            batches.add(b);
            error = readBatch(r, *b);
        }
    }
    if (error) {
        clear();
        if (reason)
            *reason = error;
        return false;
    }
    return true;
}

bool Model::loadFromFile(const char *fileName) {
    String path;
    findAsset(fileName, path);
    std::vector<unsigned char> data;
    bool opened;
    // Cleared so that an error left by an earlier call is not reported as this one's;
    // CandleApp::init also reads errno after a failed open.
    errno = 0;
    bool readFailed = !readFile(path.c_str(), data, SIZE_MAX, &opened);
    if (!opened)
        return false;

    // A folder of that name opens, then fails to read with EISDIR.
    const char *reason = readFailed && errno ? std::strerror(errno) : "read error";
    // reason holds the read failure until loadFromMemory replaces it with what is malformed.
    if (!readFailed && loadFromMemory(data.data(), data.size(), &reason))
        return true;
    clear();
    String line("Couldn't load \"");
    line.append(fileName);
    line.append("\": ");
    line.append(reason);
    addError(line.c_str());
    return false;
}

// Writes the layout readBatch expects, field by field. On failure, out may hold the batches
// written so far.
bool Model::saveToMemory(std::vector<unsigned char> &out) const {
    out.clear();
    put32(out, 0);
    put32(out, batches.count);
    for (unsigned i = 0; i < batches.count; i++) {
        const Batch &b = *batches[i];
        // Counts whose bytes a size_t cannot hold (on a 32-bit target) name
        // more than the arrays can, and would be written short.
        size_t vertexBytes = 0, indexBytes = 0;
        if (!arrayBytes(b.nVertices, b.vertexSize, vertexBytes) ||
            !arrayBytes(b.nIndices, b.indexSize, indexBytes))
            return false;
        // The null tests come before checkBatch, which reads through indices.
        if ((b.nVertices && b.vertexSize && !b.vertices) || (b.nIndices && !b.indices) ||
            checkBatch(b))
            return false;
        put32(out, b.nVertices);
        put32(out, b.nIndices);
        put32(out, b.vertexSize);
        put32(out, b.indexSize);
        put32(out, b.primitiveType);
        put32(out, b.formats.count);
        for (unsigned j = 0; j < b.formats.count; j++) {
            const AttributeFormat &f = b.formats[j];
            put32(out, f.attribute);
            put32(out, f.componentType);
            put32(out, f.components);
            put32(out, f.offset);
            put32(out, f.textureUnit);
        }
        out.insert(out.end(), b.vertices, b.vertices + vertexBytes);
        if (b.nIndices)
            out.insert(out.end(), b.indices, b.indices + indexBytes);
    }
    return true;
}

bool Model::saveToFile(const char *fileName) const {
    std::vector<unsigned char> data;
    // The bytes are built before the file is opened, so an inconsistent model leaves an existing
    // file untouched.
    if (!saveToMemory(data))
        return false;
    FILE *file = std::fopen(fileName, "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // fclose stands first so that it runs even after a short write; it can also fail itself, when
    // flushing the last buffered bytes.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        std::remove(fileName);
    return ok;
}

} // namespace candles
