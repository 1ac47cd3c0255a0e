// Writes small valid files of every kind and variant into the seed folders
// of the fuzz harnesses: fuzz_seeds DIR makes DIR/dds, DIR/png, ... for the
// images, DIR/model, DIR/font, DIR/shader, DIR/settings and DIR/demo.
#include <candles/core/file.h>
#include <candles/image/image.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace candles;

namespace {

using Bytes = std::vector<unsigned char>;

// Returns true only when each byte reached the file. Empty data succeeds too and leaves an empty
// file, since fwrite then returns 0, which equals the size.
bool writeFile(const std::string &path, const Bytes &data) {
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose flushes what is still buffered, so its result counts as well. It stands before ok so
    // that the file is closed even after a short write.
    return fclose(f) == 0 && ok;
}

Bytes pattern(size_t n) {
    Bytes b(n);
    // For n = 15 the first 7 bytes are 40; byte 7 is 7 * 37 = 259, which the cast to eight bits
    // turns into 3.
    for (size_t i = 0; i < n; i++)
        b[i] = uint8_t(i < n / 2 ? 40 : i * 37); // a run, then variety
    return b;
}

bool save(const std::string &dir, const char *name, int w, int h, ImageFormat format,
          bool mipmapped, ImageFileType type) {
    Image image;
    // A second Image that carries only dimensions and format, no pixels, because the byte count is
    // needed before the pixel array can be allocated.
    Image sizer;
    sizer.width = w;
    sizer.height = h;
    sizer.format = format;
    Bytes data = pattern(size_t(sizer.getDataSize(0, mipmapped ? ALL_LEVELS : 1, None)));
    // The image is handed a new[] array of its own rather than the vector's storage, which the
    // vector frees itself. Nothing in this function deletes p.
    unsigned char *p = new unsigned char[data.size()];
    memcpy(p, data.data(), data.size());
    image.setPixels(p, w, h, format, true, mipmapped);
    Bytes file;
    // The write is reached only if encoding succeeded, so a refused format leaves no half-made
    // seed behind.
    return image.saveImageToMemory(file, type, true) && writeFile(dir + "/" + name, file);
}

void put32(Bytes &out, uint32_t v) {
    // Low byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; i++)
        out.push_back(uint8_t(v >> (8 * i)));
}

void putFloat(Bytes &out, float f) {
    uint32_t bits;
    // Copies the bit pattern instead of converting the value: 0.5f becomes 0x3F000000, written 00
    // 00 00 3F.
    memcpy(&bits, &f, 4);
    put32(out, bits);
}

Bytes text(const char *s) { return Bytes(s, s + strlen(s)); }

// One .omdl batch: the header, the attribute records (attribute, component
// type, components, offset, texture unit), the vertices and the indices.
void putBatch(Bytes &out, uint32_t nVertices, uint32_t vertexSize, uint32_t indexSize,
              uint32_t primitive, const std::vector<std::vector<uint32_t>> &formats,
              const std::vector<uint32_t> &indices) {
    put32(out, nVertices);
    // Taken from the list itself, as is the format count below, so the header cannot disagree with
    // the data that follows.
    put32(out, uint32_t(indices.size()));
    put32(out, vertexSize);
    put32(out, indexSize);
    put32(out, primitive);
    put32(out, uint32_t(formats.size()));
    for (const auto &f : formats)
        for (uint32_t v : f)
            put32(out, v);
    // Fills whole 4-byte words, so the vertex size should be a multiple of 4: 3 vertices of 32
    // bytes give 24 floats, cycling from 0 to 3 in steps of 0.5. Byte attributes get the same
    // float bits.
    for (uint32_t i = 0; i < nVertices * vertexSize / 4; i++)
        putFloat(out, float(i % 7) * 0.5f);
    for (uint32_t index : indices) {
        // Size 2 drops the upper half of the index; every other size is written as 32 bits.
        if (indexSize == 2)
            out.insert(out.end(), {uint8_t(index), uint8_t(index >> 8)});
        else
            put32(out, index);
    }
}

bool modelSeeds(const std::string &dir) {
    // Positions, normals and texture coordinates with 16-bit indices.
    Bytes lit;
    put32(lit, 0);
    put32(lit, 1);
    // The offsets pack without gaps: 3 floats at 0, 3 at 12 and 2 at 24 make the 32-byte vertex.
    putBatch(lit, 3, 32, 2, 0, {{0, 0, 3, 0, 0}, {1, 0, 3, 12, 0}, {2, 0, 2, 24, 0}}, {0, 1, 2});
    // Two batches: byte colours with 32-bit indices, and unindexed points.
    Bytes two;
    put32(two, 0);
    put32(two, 2);
    putBatch(two, 4, 16, 4, 2, {{0, 0, 3, 0, 0}, {3, 1, 4, 12, 0}}, {0, 1, 2, 3, 2});
    // An empty index list writes a count of 0, while the index size in the header stays 2.
    putBatch(two, 2, 8, 2, 9, {{0, 0, 2, 0, 0}}, {});
    Bytes empty;
    // The second word is the batch count, so this model ends after its eight-byte header.
    put32(empty, 0);
    put32(empty, 0);
    return writeFile(dir + "/lit", lit) && writeFile(dir + "/two", two) &&
           writeFile(dir + "/empty", empty);
}

bool fontSeeds(const std::string &dir) {
    Bytes full;
    put32(full, 0);
    for (int c = 0; c < 256; c++) {
        // The table is a 16 by 16 grid of cells: character 65 is in column 1, row 4, so its corner
        // is (0.0625, 0.25).
        float s0 = float(c % 16) / 16, t0 = float(c / 16) / 16;
        putFloat(full, s0);
        putFloat(full, t0);
        putFloat(full, s0 + 1.0f / 16);
        putFloat(full, t0 + 1.0f / 16);
        putFloat(full, c >= 32 && c < 127 ? 0.6f : 0.0f);
    }
    // Cuts inside a record: the 4-byte header, 40 whole glyphs of 20 bytes and 6 bytes of the
    // next, 810 in all.
    Bytes shortFile(full.begin(), full.begin() + 4 + 20 * 40 + 6);
    return writeFile(dir + "/full", full) && writeFile(dir + "/short", shortFile);
}

bool shaderSeeds(const std::string &dir) {
    bool ok = true;
    for (const char *name : {"lighting.shd", "GaussianBlur.shd"}) {
        Bytes source;
        // A source that can't be read is not written. The &= still evaluates its right side after
        // an earlier failure, so the remaining seeds are attempted.
        ok &= readFile((std::string(FUZZ_SHADER_DIR) + "/" + name).c_str(), source) &&
              writeFile(dir + "/" + name, source);
    }
    // The sections come in reverse order, with a uniform declared before the first header.
    ok &= writeFile(dir + "/fragment_first", text("uniform float k;\n[Fragment shader]\nvoid "
                                                  "main(){gl_FragColor=vec4(k);}\n[Vertex "
                                                  "shader]\nvoid main(){gl_Position=ftransform();}"
                                                  "\n"));
    ok &= writeFile(dir + "/no_fragment", text("[Vertex shader]\nvoid main(){}\n"));
    return ok;
}

bool settingsSeeds(const std::string &dir) {
    // The odd file mixes line endings and key case, repeats a key, leaves a name or a value empty
    // and ends without a newline. Its numbers touch the 32-bit limits: -2147483648 fits,
    // 2147483648 is one too many.
    return writeFile(dir + "/typical", text("MouseSpeed=5\nInvertMouse=1\nShowFPS=1\n"
                                            "WindowedLeft=0\nWindowedTop=0\nWindowedRight=800\n"
                                            "WindowedBottom=600\nFullscreen=0\nWidth=1024\n"
                                            "Height=768\nRefreshRate=85\nFSAALevel=4\n")) &&
           writeFile(dir + "/odd", text("# kept as it is\r\nwidth=-2147483648\r\nHEIGHT=+12\n"
                                        "=3\nName=\nToo=2147483648\nWidth=7\nLast=1"));
}

bool demoSeeds(const std::string &dir) {
    Bytes path;
    for (int frame = 0; frame < 5; frame++)
        for (int k = 0; k < 6; k++)
            putFloat(path, float(frame * 10 + k) * 0.25f);
    // Two whole 24-byte frames and 11 bytes of the third.
    Bytes partial(path.begin(), path.begin() + 2 * 24 + 11);
    return writeFile(dir + "/path", path) && writeFile(dir + "/partial", partial);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    std::string root = argv[1];
    // The result is ignored because the folder may exist from an earlier run; if it can't be made,
    // the writes below fail and are reported. Only the last path component is created, so the
    // parent must exist.
    mkdir(root.c_str(), 0755);
    const char *kinds[] = {"dds", "png", "tga", "bmp", "pcx"};
    // Runs parallel to kinds: the same index must name the same file type in both.
    const ImageFileType types[] = {IMAGE_FILE_DDS, IMAGE_FILE_PNG, IMAGE_FILE_TGA, IMAGE_FILE_BMP,
                                   IMAGE_FILE_PCX};
    bool ok = true;
    for (int k = 0; k < 5; k++) {
        std::string dir = root + "/" + kinds[k];
        mkdir(dir.c_str(), 0755);
        ok &= save(dir, "grey", 5, 3, Intensity8, false, types[k]);
        ok &= save(dir, "rgb", 7, 2, Rgb8, false, types[k]);
        ok &= save(dir, "rgba", 3, 4, Rgba8, false, types[k]);
        // One row of 210 bytes, whose first 105 are equal: 35 identical pixels, then varied ones.
        ok &= save(dir, "wide", 70, 1, Rgb8, false, types[k]);
    }
    std::string dds = root + "/dds";
    // These variants are written as DDS alone, some with mipmaps. The folder already exists from
    // the loop above.
    ok &= save(dds, "rgba_mips", 8, 4, Rgba8, true, IMAGE_FILE_DDS);
    ok &= save(dds, "ia8", 4, 4, IntensityAlpha8, false, IMAGE_FILE_DDS);
    ok &= save(dds, "rgb565", 4, 2, Rgb565, true, IMAGE_FILE_DDS);
    ok &= save(dds, "dxt1", 8, 8, Dxt1, true, IMAGE_FILE_DDS);
    ok &= save(dds, "dxt3", 4, 4, Dxt3, false, IMAGE_FILE_DDS);
    ok &= save(dds, "dxt5", 8, 4, Dxt5, true, IMAGE_FILE_DDS);
    ok &= save(dds, "ati2", 4, 4, Ati2, false, IMAGE_FILE_DDS);

    // Run-length and 16-bit TGA files, which the writer never makes.
    Bytes rle = {0, 0,  10,   0,    0, 0, 0, 0,    0, 0, 0, 0, 3, 0, 2,
                 0, 24, 0x20, 0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9};
    ok &= writeFile(root + "/tga/rle24", rle);
    Bytes mapped = {2, 1, 9, 0,   0,   2,    0,    16,   0,    0,    0, 0,    2, 0, 2,
                    0, 8, 0, 'i', 'd', 0x00, 0x7C, 0xE0, 0x03, 0x81, 0, 0x01, 1, 0};
    ok &= writeFile(root + "/tga/mapped_rle", mapped);
    Bytes sixteen = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 16, 0, 0x00, 0xFC, 0x1F, 0x00};
    ok &= writeFile(root + "/tga/rgb16", sixteen);

    // The folders must come before the seed functions, since fopen creates files but no
    // directories.
    for (const char *kind : {"model", "font", "shader", "settings", "demo"})
        mkdir((root + "/" + kind).c_str(), 0755);
    ok &= modelSeeds(root + "/model");
    ok &= fontSeeds(root + "/font");
    ok &= shaderSeeds(root + "/shader");
    ok &= settingsSeeds(root + "/settings");
    ok &= demoSeeds(root + "/demo");
    // One failure anywhere gives exit status 1, though the seeds that were written stay in place.
    if (!ok) {
        fprintf(stderr, "fuzz_seeds: could not write the seeds under %s\n", root.c_str());
        return 1;
    }
    return 0;
}
