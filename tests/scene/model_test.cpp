// The .omdl reader and writer: valid files, an empty model, and every kind
// of malformed file the reader refuses.
#include <candles/scene/model.h>
#include <candles/core/error_log.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace candles;

namespace {

// Puts a file together byte by byte, lowest byte first, so the result is the same whatever the
// byte order of the host.
struct FileBuilder {
    std::vector<unsigned char> bytes;
    void u32(uint32_t v) {
        for (int i = 0; i < 4; i++)
            bytes.push_back((unsigned char)(v >> (8 * i)));
    }
    void u16(uint16_t v) {
        bytes.push_back((unsigned char)v);
        bytes.push_back((unsigned char)(v >> 8));
    }
    // Stores the bit pattern of the float, not its value converted to an integer: 1.0f becomes
    // 0x3F800000 and is written as 00 00 80 3F.
    void f32(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        u32(v);
    }
};

// Offsets into the one-batch file of validFile().
enum {
    // The file header takes 8 bytes, the batch header six words up to 32, and each of the two
    // formats five words, which puts the vertex data at 32 + 2 * 20 = 72. The indices follow at 72
    // + 48 = 120, so the file is 126 bytes long with 16-bit indices and 132 with 32-bit ones.
    AT_BATCHES = 4,
    AT_VERTICES = 8,
    AT_INDICES = 12,
    AT_VERTEX_SIZE = 16,
    AT_INDEX_SIZE = 20,
    AT_FORMATS = 28,
    AT_FORMAT0 = 32, // attribute, componentType, components, offset, textureUnit
    AT_FORMAT1 = 52,
    AT_VERTEX_DATA = 72,
};

// One batch: 3 vertices of position (3 floats) and colour (4 bytes),
// 16 bytes each, three 16-bit indices.
std::vector<unsigned char> validFile(uint32_t indexSize = 2) {
    FileBuilder b;
    // Not zero on purpose: the reader must accept any value here, and the round trip below shows
    // that it is not carried over.
    b.u32(0xDEADBEEF); // reserved
    b.u32(1);
    b.u32(3);
    b.u32(3);
    b.u32(16);
    b.u32(indexSize);
    b.u32(0); // triangles
    b.u32(2);
    b.u32(ATTRIBUTE_POSITION), b.u32(COMPONENT_FLOAT), b.u32(3), b.u32(0), b.u32(0);
    b.u32(ATTRIBUTE_COLOR), b.u32(COMPONENT_UNSIGNED_BYTE), b.u32(4), b.u32(12), b.u32(0);
    for (int v = 0; v < 3; v++) {
        b.f32(float(v)), b.f32(1), b.f32(2);
        b.u32(0xFF00FF00u + v);
    }
    // All three are below the vertex count of 3, and they are out of order so that a reader that
    // sorted or renumbered them would be noticed.
    for (uint32_t i : {2u, 0u, 1u}) {
        if (indexSize == 2)
            b.u16(uint16_t(i));
        else
            b.u32(i);
    }
    return b.bytes;
}

// Overwrites four bytes in place, lowest first. The vector does not grow, so at + 4 must not
// exceed its size.
void put32(std::vector<unsigned char> &f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++)
        f[at + i] = (unsigned char)(v >> (8 * i));
}

TEST(ModelReader, ReadsBatchesIntoTheDerivedBatchType) {
    for (uint32_t indexSize : {2u, 4u}) {
        std::vector<unsigned char> file = validFile(indexSize);
        VBOModel model;
        ASSERT_TRUE(model.loadFromMemory(file.data(), file.size()));
        ASSERT_EQ(model.batches.count, 1u);
        // The reader has to create its batches through the model, or a VBOModel would end up with
        // batches that have no room for buffer names.
        VBOBatch *b = dynamic_cast<VBOBatch *>(model.batches[0]);
        ASSERT_NE(b, nullptr);
        // Loading makes no GL objects; the name stays 0 until makeVertexBuffers runs.
        EXPECT_EQ(b->vertexBuffer, 0u);
        EXPECT_EQ(b->nVertices, 3u);
        EXPECT_EQ(b->nIndices, 3u);
        EXPECT_EQ(b->vertexSize, 16u);
        EXPECT_EQ(b->indexSize, indexSize);
        EXPECT_EQ(b->primitiveType, 0u);
        EXPECT_EQ(b->formats.count, 2u);
        // The list is given exactly the room the file's format count asks for, without spare
        // entries.
        EXPECT_EQ(b->formats.capacity, 2u);
        EXPECT_EQ(b->formats[1].attribute, uint32_t(ATTRIBUTE_COLOR));
        EXPECT_EQ(b->formats[1].offset, 12u);
        EXPECT_EQ(std::memcmp(b->vertices, file.data() + AT_VERTEX_DATA, 48), 0);
        EXPECT_EQ(std::memcmp(b->indices, file.data() + AT_VERTEX_DATA + 48, 3 * indexSize), 0);

        // Writing the loaded model must give back the same bytes, apart from the reserved word.
        std::vector<unsigned char> written;
        ASSERT_TRUE(model.saveToMemory(written));
        put32(file, 0, 0); // the writer stores 0 in the reserved word
        EXPECT_EQ(written, file);
    }
    // The same file in a base Model gives plain batches, which the failing cast shows.
    Model plain;
    std::vector<unsigned char> file = validFile();
    ASSERT_TRUE(plain.loadFromMemory(file.data(), file.size()));
    EXPECT_EQ(dynamic_cast<VBOBatch *>(plain.batches[0]), nullptr);
}

TEST(ModelReader, EmptyModelAndUnindexedBatch) {
    FileBuilder empty;
    empty.u32(0), empty.u32(0);
    Model model;
    EXPECT_TRUE(model.loadFromMemory(empty.bytes.data(), empty.bytes.size()));
    EXPECT_EQ(model.batches.count, 0u);

    FileBuilder points;
    points.u32(0), points.u32(1);
    // Two vertices, no indices, 8 bytes a vertex, index size 7, primitive type 7 and one format.
    // The vertex data is 2 * 8 = 16 bytes, the four floats written below.
    points.u32(2), points.u32(0), points.u32(8), points.u32(7), points.u32(7), points.u32(1);
    points.u32(ATTRIBUTE_POSITION), points.u32(COMPONENT_FLOAT), points.u32(2), points.u32(0),
        points.u32(0);
    for (int i = 0; i < 4; i++)
        points.f32(float(i));
    ASSERT_TRUE(model.loadFromMemory(points.bytes.data(), points.bytes.size()));
    ASSERT_EQ(model.batches.count, 1u);
    EXPECT_EQ(model.batches[0]->indices, nullptr); // index size 7 is irrelevant without indices
}

TEST(ModelReader, RefusesMalformedFilesAndStaysEmpty) {
    // One way to spoil the valid file: cut it to truncateTo bytes, or write value at offset at. An
    // offset of 0 means no write, so the reserved word cannot be a case. A null reason accepts any
    // message.
    struct Case {
        const char *name;
        size_t truncateTo; // 0: keep the length
        size_t at;
        uint32_t value;
        const char *reason;
    };
    const size_t full = validFile().size();
    // How the limits are reached, in file order: 0x0AAAAAAB batches * 24 bytes is 2^32 + 8,
    // 0x0CCCCCCD formats * 20 is 2^32 + 4, 0x10000001 vertices * 16 is 2^32 + 16 and 0x80000001
    // indices * 2 is 2^32 + 2. The colour takes 4 bytes, so at offset 13 it ends at 17, past the
    // 16-byte vertex, and at 0xFFFFFFFE a 32-bit sum would wrap to 2 and seem to fit. A cut at 28
    // leaves less than the 8 + 24 bytes one batch header needs.
    const Case cases[] = {
        {"short header", 6, 0, 0, "truncated header"},
        {"batch count beyond the file", 0, AT_BATCHES, 1000000, "more batches than the file holds"},
        {"huge batch count", 0, AT_BATCHES, 0xFFFFFFFF, "more batches than the file holds"},
        {"truncated batch header", AT_FORMATS, 0, 0, "more batches than the file holds"},
        {"format count beyond the file", 0, AT_FORMATS, 0x10000000,
         "attribute formats past the end of the file"},
        {"vertex count beyond the file", 0, AT_VERTICES, 0x40000000,
         "vertex data past the end of the file"},
        {"vertex size beyond the file", 0, AT_VERTEX_SIZE, 0xFFFFFFFF,
         "vertex data past the end of the file"},
        {"truncated vertex data", AT_VERTEX_DATA + 40, 0, 0,
         "vertex data past the end of the file"},
        {"index count beyond the file", 0, AT_INDICES, 0x7FFFFFFF,
         "index data past the end of the file"},
        {"truncated index data", full - 1, 0, 0, "index data past the end of the file"},
        // Counts whose bytes are 2^32 and a few: a 32-bit size_t would wrap
        // them to fewer bytes than the file holds.
        {"batch bytes of 2^32 + 8", 0, AT_BATCHES, 0x0AAAAAAB, "more batches than the file holds"},
        {"format bytes of 2^32 + 4", 0, AT_FORMATS, 0x0CCCCCCD,
         "attribute formats past the end of the file"},
        {"vertex bytes of 2^32 + 16", 0, AT_VERTICES, 0x10000001,
         "vertex data past the end of the file"},
        {"index bytes of 2^32 + 2", 0, AT_INDICES, 0x80000001,
         "index data past the end of the file"},
        {"attribute offset beyond the vertex", 0, AT_FORMAT1 + 12, 13,
         "attribute outside the vertex"},
        {"huge attribute offset", 0, AT_FORMAT1 + 12, 0xFFFFFFFE, "attribute outside the vertex"},
        {"vertex smaller than its attributes", 0, AT_VERTEX_SIZE, 15, nullptr},
        {"unknown attribute", 0, AT_FORMAT0, 4, "unknown vertex attribute"},
        {"unknown component type", 0, AT_FORMAT0 + 4, 2, "unknown component type"},
        {"float position of 5 components", 0, AT_FORMAT0 + 8, 5, "invalid component count"},
        {"colour of 2 components", 0, AT_FORMAT1 + 8, 2, "invalid component count"},
        {"index beyond the vertices", 0, AT_VERTEX_DATA + 48 + 2, 3, "index beyond the vertices"},
        {"index size 1", 0, AT_INDEX_SIZE, 1, "invalid index size"},
        {"index size 3", 0, AT_INDEX_SIZE, 3, nullptr},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> file = validFile();
        if (c.truncateTo)
            file.resize(c.truncateTo);
        if (c.at) {
            if (c.at + 4 > file.size()) {
                file.resize(c.at + 4);
            }
            put32(file, c.at, c.value);
        }
        if (c.at == AT_VERTEX_DATA + 48 + 2)
            file.resize(full); // the 32-bit write spilled past the last 16-bit index
        VBOModel model;
        // Starts as null, so the check below proves that the reader set a reason for this very
        // case.
        const char *reason = nullptr;
        EXPECT_FALSE(model.loadFromMemory(file.data(), file.size(), &reason)) << c.name;
        EXPECT_EQ(model.batches.count, 0u) << c.name;
        ASSERT_NE(reason, nullptr) << c.name;
        // Two cases leave the message open because one change breaks more than one rule. Index
        // size 3, for instance, is invalid and also needs 9 bytes where the file has 6, so the
        // order of the reader's checks decides which is reported.
        if (c.reason) {
            EXPECT_STREQ(reason, c.reason) << c.name;
        }
    }
}

TEST(ModelReader, SecondBatchFailureDropsTheFirst) {
    std::vector<unsigned char> one = validFile();
    std::vector<unsigned char> two = one;
    put32(two, AT_BATCHES, 2);
    // Skips the 8 bytes of the file header, so only the batch itself is appended.
    two.insert(two.end(), one.begin() + 8, one.end());
    // The second batch starts at one.size() but lacks the file header, hence the - 8: its first
    // format is at 126 + 32 - 8 = 150. Attribute 9 is unknown, so the failure comes after the
    // first batch has been read without trouble.
    put32(two, one.size() + AT_FORMAT0 - 8, 9);
    Model model;
    EXPECT_FALSE(model.loadFromMemory(two.data(), two.size()));
    EXPECT_EQ(model.batches.count, 0u);
    // Once repaired, the file must load into the same model: a refused load leaves nothing behind
    // that would spoil the next.
    put32(two, one.size() + AT_FORMAT0 - 8, ATTRIBUTE_POSITION);
    EXPECT_TRUE(model.loadFromMemory(two.data(), two.size()));
    EXPECT_EQ(model.batches.count, 2u);
}

TEST(ModelReader, FileFormsAndTheErrorLog) {
    clearErrors();
    Model model;
    EXPECT_FALSE(model.loadFromFile("/nonexistent/Candle.omdl"));
    EXPECT_EQ(errorCount(), 0u); // a missing model is not reported

    std::string path = testing::TempDir() + "model_test.omdl";
    std::vector<unsigned char> file = validFile();
    // Attribute 4 is unknown, so unlike the missing file this one can be opened but is refused for
    // its contents.
    put32(file, AT_FORMAT0, 4);
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    EXPECT_FALSE(model.loadFromFile(path.c_str()));
    EXPECT_EQ(model.batches.count, 0u);
    // The refusal is reported once, with both the path and the reader's reason.
    ASSERT_EQ(errorCount(), 1u);
    EXPECT_EQ(std::string(errorLine(0)),
              "Couldn't load \"" + path + "\": unknown vertex attribute");
    clearErrors();

    Model good;
    // The two calls make separate vectors with equal bytes. Both temporaries live until
    // loadFromMemory returns, so the pointer stays valid during the load.
    ASSERT_TRUE(good.loadFromMemory(validFile().data(), validFile().size()));
    // Overwrites the refused file at the same path, so loading it below also shows that the old
    // contents are gone.
    ASSERT_TRUE(good.saveToFile(path.c_str()));
    Model back;
    ASSERT_TRUE(back.loadFromFile(path.c_str()));
    EXPECT_EQ(back.batches.count, 1u);
    std::remove(path.c_str());
}

// Every accepted file is consistent whatever its bytes: corrupted copies of
// the real candle either fail or pass checkBatch (ASan watches the reads).
TEST(ModelReader, CorruptedFilesAreRefusedOrConsistent) {
    std::vector<unsigned char> original;
    FILE *f = std::fopen(CANDLES_BUILD_DIR "/Models/Candle.omdl", "rb");
    ASSERT_NE(f, nullptr);
    unsigned char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0)
        original.insert(original.end(), chunk, chunk + n);
    std::fclose(f);
    ASSERT_GT(original.size(), 100u);

    // A fixed seed gives the same corrupted files on every run, so the round number printed by a
    // failure is enough to repeat it. The unsigned arithmetic wraps modulo 2^32 by definition.
    uint32_t seed = 12345;
    auto next = [&seed]() { return seed = seed * 1664525u + 1013904223u; };
    unsigned accepted = 0;
    for (int round = 0; round < 400; round++) {
        std::vector<unsigned char> file = original;
        // Mostly the header and the formats, where the counts and offsets live.
        for (int k = 0; k < 1 + int(next() % 4); k++) {
            // One draw chooses the region and the next the position: either the first 108 bytes or
            // anywhere in the file. Up to four bytes are changed in a round, and at least one is
            // written to.
            size_t at = next() % 2 ? next() % 108 : next() % file.size();
            // Takes the top byte, since the low bits of such a generator repeat after a short
            // period.
            file[at] = (unsigned char)(next() >> 24);
        }
        // Every fifth round also cuts the file, to any length from 0 up to one byte less than the
        // original.
        if (round % 5 == 0)
            file.resize(next() % file.size());
        VBOModel model;
        if (model.loadFromMemory(file.data(), file.size())) {
            accepted++;
            // checkBatch returns null for a consistent batch and otherwise a reason, which the
            // assertion prints.
            for (unsigned i = 0; i < model.batches.count; i++)
                ASSERT_EQ(checkBatch(*model.batches[i]), nullptr) << round;
        } else {
            ASSERT_EQ(model.batches.count, 0u) << round;
        }
    }
    // Without this the test would also pass if the reader refused everything and checkBatch never
    // ran.
    EXPECT_GT(accepted, 0u); // vertex bytes may change freely
}

TEST(ModelWriter, RefusesInconsistentBatches) {
    Model model;
    Batch *b = model.createBatch();
    // The list holds the pointer, so the fields filled in below and the later change of the offset
    // are seen by saveToMemory.
    model.batches.add(b);
    b->nVertices = 2;
    b->vertexSize = 12;
    b->vertices = new unsigned char[24]();
    // Three floats from offset 4 end at 16, past the 12-byte vertex. That is the only thing wrong
    // with the batch.
    AttributeFormat position = {ATTRIBUTE_POSITION, COMPONENT_FLOAT, 3, 4, 0};
    b->formats.add(position);
    std::vector<unsigned char> out;
    EXPECT_FALSE(model.saveToMemory(out));
    // Changes the list's own entry; the local position was copied by add.
    b->formats[0].offset = 0;
    EXPECT_TRUE(model.saveToMemory(out));
    // File header 8, batch header 24, one format 20 and 2 * 12 bytes of vertices, 76 in all; there
    // are no indices.
    EXPECT_EQ(out.size(), 8u + 24 + 20 + 24);
}

} // namespace
