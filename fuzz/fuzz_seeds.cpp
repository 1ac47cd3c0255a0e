// Writes small valid files of every kind and variant into the seed folders
// of the fuzz harnesses: fuzz_seeds DIR makes DIR/dds, DIR/png, ...
#include "image/image.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

bool writeFile(const std::string &path, const Bytes &data) {
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    return fclose(f) == 0 && ok;
}

Bytes pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; i++)
        b[i] = uint8_t(i < n / 2 ? 40 : i * 37); // a run, then variety
    return b;
}

bool save(const std::string &dir, const char *name, int w, int h, ImageFormat format,
          bool mipmapped, ImageFileType type) {
    Image image;
    Image sizer;
    sizer.width = w;
    sizer.height = h;
    sizer.format = format;
    Bytes data = pattern(size_t(sizer.getDataSize(0, mipmapped ? ALL_LEVELS : 1, None)));
    unsigned char *p = new unsigned char[data.size()];
    memcpy(p, data.data(), data.size());
    image.setPixels(p, w, h, format, true, mipmapped);
    Bytes file;
    return image.saveImageToMemory(file, type, true) && writeFile(dir + "/" + name, file);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    std::string root = argv[1];
    mkdir(root.c_str(), 0755);
    const char *kinds[] = {"dds", "png", "tga", "bmp", "pcx"};
    const ImageFileType types[] = {IMAGE_FILE_DDS, IMAGE_FILE_PNG, IMAGE_FILE_TGA, IMAGE_FILE_BMP,
                                   IMAGE_FILE_PCX};
    bool ok = true;
    for (int k = 0; k < 5; k++) {
        std::string dir = root + "/" + kinds[k];
        mkdir(dir.c_str(), 0755);
        ok &= save(dir, "grey", 5, 3, Intensity8, false, types[k]);
        ok &= save(dir, "rgb", 7, 2, Rgb8, false, types[k]);
        ok &= save(dir, "rgba", 3, 4, Rgba8, false, types[k]);
        ok &= save(dir, "wide", 70, 1, Rgb8, false, types[k]);
    }
    std::string dds = root + "/dds";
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
    if (!ok) {
        fprintf(stderr, "fuzz_seeds: could not write the seeds under %s\n", root.c_str());
        return 1;
    }
    return 0;
}
