// Files written by ImageMagick read as ImageMagick itself reads them. The
// fixtures are made at test time; without /usr/bin/convert the tests skip.
#include "tests/image/test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

// Turns a few generated pictures into many file variants with the convert program, then checks
// that loadImage yields the same pixels as convert itself reports. The suite makes one temporary
// directory with four source pictures before its first test; each test writes its own files there,
// and an empty directory name means convert is absent and skips the tests. Expected pixels travel
// as 8-bit RGBA, and images with fewer channels are widened during comparison. One test goes the
// other way and has convert read files the library saved.
const char *const CONVERT = "/usr/bin/convert";

class MagickFiles : public ::testing::Test {
protected:
    // Shared by the whole suite and empty until setup finds the program; run and reference work
    // inside it.
    static std::string dir;

    static void SetUpTestSuite() {
        if (access(CONVERT, X_OK) != 0)
            return;
        dir = makeTempDir();
        // Odd sides and more than 256 colours; a version with an alpha ramp,
        // and one with sides that are multiples of 4 for the block formats.
        run("-size 37x23 -seed 4 plasma:red-blue -depth 8 base.png");
        run("base.png -alpha set -channel A -fx i/w +channel -depth 8 alpha.png");
        run("-size 37x23 -seed 5 plasma:red-blue -alpha set -channel A -fx j/h +channel -depth 16 "
            "deep.png");
        run("-size 16x8 -seed 9 plasma:green-yellow -alpha set -channel A -fx j/h +channel -depth "
            "8 square.png");
    }

    static void TearDownTestSuite() {
        removeTree(dir);
        // An empty name again means no directory, in case the suite is set up a second time in the
        // same process.
        dir.clear();
    }

    void SetUp() override {
        if (dir.empty())
            GTEST_SKIP() << CONVERT << " (ImageMagick) is not installed";
    }

    // Runs one conversion through the shell from inside dir, so plain file names suffice. The
    // arguments go in unquoted to be split into words, so a name with spaces needs its own quotes.
    // Error output is discarded, and just an exit status of 0 counts as success.
    static bool run(const std::string &args) {
        std::string command = "cd '" + dir + "' && " + CONVERT + " " + args + " 2>/dev/null";
        return system(command.c_str()) == 0;
    }

    // ImageMagick's own reading of `name` as 8-bit RGBA; 16-bit samples are
    // reduced to their high byte, as the library does. ImageMagick keeps a
    // TGA's bottom-left origin as a tag instead of flipping the rows, so the
    // reference is auto-oriented to the picture as the file describes it.
    static Bytes reference(const std::string &name) {
        std::string raw = name + ".rgba";
        // [0] takes just the first picture of a file, the largest level of a DDS. Asking for 16
        // bits with the high byte first lets the loop keep the even bytes: 0x12FF gives 0x12,
        // where rounding to 8 bits would give 0x13. 37 × 23 pixels make 6808 bytes, cut to 3404.
        if (!run("'" + name + "[0]' -auto-orient -depth 16 -endian MSB rgba:'" + raw + "'"))
            return Bytes();
        Bytes wide, out;
        if (!readBytes(dir + "/" + raw, wide))
            return Bytes();
        for (size_t i = 0; i + 1 < wide.size(); i += 2)
            out.push_back(wide[i]);
        return out;
    }
};

std::string MagickFiles::dir;

// One convert call: source, options, then the file to write and read back.
struct Variant {
    const char *source;
    const char *options;
    const char *file;
    // A 5-bit 31 shifted left by 3 gives 248 where a full-range expansion gives 255, a gap of 7
    // that a tolerance of 8 admits.
    int tolerance; // per channel; the block formats expand 5- and 6-bit fields by shifting
};

void compare(const Image &image, const Bytes &expected, int tolerance, const std::string &what) {
    ASSERT_EQ(expected.size(), size_t(image.width) * size_t(image.height) * 4) << what;
    int c = getChannelCount(image.format);
    // Keeping the largest gap gives one message per file instead of one per pixel.
    int worst = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < size_t(image.width) * size_t(image.height); i++) {
        const unsigned char *p = image.pixels + i * size_t(c);
        // Grey is repeated into green and blue to match the reference. Alpha is compared for
        // four-channel images only, so an image without it passes whatever alpha the reference
        // holds.
        int got[4] = {p[0], c >= 3 ? p[1] : p[0], c >= 3 ? p[2] : p[0], c == 4 ? p[3] : 255};
        for (int k = 0; k < (c == 4 ? 4 : 3); k++) {
            int d = std::abs(got[k] - int(expected[4 * i + size_t(k)]));
            if (d > worst) {
                worst = d;
                worstAt = i;
            }
        }
    }
    EXPECT_LE(worst, tolerance) << what << ": pixel " << worstAt % size_t(image.width) << ","
                                << worstAt / size_t(image.width);
}

TEST_F(MagickFiles, ReadLikeImageMagick) {
    const Variant variants[] = {
        {"base.png", "PNG24:", "rgb.png", 0},
        {"alpha.png", "PNG32:", "rgba.png", 0},
        {"deep.png", "-alpha off PNG48:", "rgb16.png", 0},
        {"deep.png", "PNG64:", "rgba16.png", 0},
        {"base.png", "-colorspace Gray -define png:color-type=0 -define png:bit-depth=8",
         "grey8.png", 0},
        {"base.png", "-colorspace Gray -define png:color-type=0 -define png:bit-depth=4",
         "grey4.png", 0},
        {"base.png", "-colorspace Gray -define png:color-type=0 -define png:bit-depth=2",
         "grey2.png", 0},
        {"base.png", "-colorspace Gray -define png:color-type=0 -define png:bit-depth=1",
         "grey1.png", 0},
        {"deep.png", "-alpha off -colorspace Gray -depth 16 -define png:color-type=0", "grey16.png",
         0},
        {"base.png", "PNG8:", "palette8.png", 0},
        {"base.png", "-colors 16 -define png:bit-depth=4 -define png:color-type=3", "palette4.png",
         0},
        {"base.png", "-interlace PNG PNG24:", "interlaced.png", 0},
        {"deep.png", "-interlace PNG PNG64:", "interlaced16.png", 0},
        {"base.png", "-compress None", "rgb.tga", 0},
        {"base.png", "-compress RLE", "rgb_rle.tga", 0},
        {"alpha.png", "-compress None", "rgba.tga", 0},
        {"alpha.png", "-compress RLE", "rgba_rle.tga", 0},
        {"base.png", "-colorspace Gray -compress None", "grey.tga", 0},
        {"base.png", "-colorspace Gray -compress RLE", "grey_rle.tga", 0},
        {"base.png", "-colors 92 -type Palette -compress None", "mapped.tga", 0},
        {"base.png", "-colors 92 -type Palette -compress RLE", "mapped_rle.tga", 0},
        {"base.png", "-type Palette -compress None BMP3:", "palette3.bmp", 0},
        {"base.png", "-type TrueColor BMP3:", "rgb3.bmp", 0},
        {"base.png", "-type Palette -compress None", "palette5.bmp", 0},
        {"base.png", "-colors 40 -type Palette -compress None", "palette40.bmp", 0},
        {"base.png", "-type TrueColor", "rgb5.bmp", 0},
        {"alpha.png", "-type TrueColorAlpha", "rgba5.bmp", 0},
        {"base.png", "-type TrueColor", "rgb.pcx", 0},
        {"base.png", "-type Palette", "palette.pcx", 0},
        {"square.png", "-define dds:compression=dxt1 -define dds:mipmaps=0", "dxt1.dds", 8},
        {"square.png", "-define dds:compression=dxt5", "dxt5.dds", 8},
        {"square.png", "-define dds:compression=none", "plain.dds", 0},
    };
    for (const Variant &v : variants) {
        std::string args = std::string(v.source) + " " + v.options + v.file;
        // Options ending in a colon are a format prefix that must touch the file name, as in
        // PNG24:rgb.png; others need a space. back() requires non-empty options.
        if (std::string(v.options).back() != ':')
            args = std::string(v.source) + " " + v.options + " " + v.file;
        ASSERT_TRUE(run(args)) << args;
        Bytes expected = reference(v.file);
        ASSERT_FALSE(expected.empty()) << v.file;
        Image image;
        ASSERT_TRUE(image.loadImage((dir + "/" + v.file).c_str(), true, NoMipMaps)) << v.file;
        if (isCompressedFormat(image.format)) {
            ASSERT_TRUE(image.decompress(true));
        }
        compare(image, expected, v.tolerance, v.file);

        // Blue first gives the same pixels with red and blue exchanged (PNG stays red first).
        Image blueFirst;
        ASSERT_TRUE(blueFirst.loadImage((dir + "/" + v.file).c_str(), false, NoMipMaps)) << v.file;
        if (isCompressedFormat(blueFirst.format)) {
            ASSERT_TRUE(blueFirst.decompress(false));
        }
        int c = getChannelCount(blueFirst.format);
        // Exchanging red and blue back lets both loads share one reference. Grey has nothing to
        // exchange.
        if (c >= 3 && getImageFileType(v.file) != IMAGE_FILE_PNG) {
            for (size_t i = 0; i < size_t(blueFirst.width) * size_t(blueFirst.height); i++)
                std::swap(blueFirst.pixels[i * size_t(c)], blueFirst.pixels[i * size_t(c) + 2]);
        }
        compare(blueFirst, expected, v.tolerance, std::string(v.file) + " blue first");
    }
}

TEST_F(MagickFiles, MipmappedDdsKeepsItsLevels) {
    ASSERT_TRUE(run("square.png -define dds:compression=dxt5 chain.dds"));
    ASSERT_TRUE(run("square.png -define dds:compression=none chain_plain.dds"));
    for (const char *name : {"chain.dds", "chain_plain.dds"}) {
        Image image;
        ASSERT_TRUE(image.loadImage((dir + "/" + name).c_str(), false, ReserveMipMaps)) << name;
        // 16 × 8 halves through 8 × 4, 4 × 2 and 2 × 1 to 1 × 1, five levels.
        EXPECT_EQ(image.levelCount, 5) << name;
        // The levels are the file's own: its last bytes are the 1 × 1 level.
        Bytes file;
        ASSERT_TRUE(readBytes(dir + "/" + name, file));
        Bytes last = levelBytes(image, 4);
        ASSERT_FALSE(last.empty());
        EXPECT_EQ(Bytes(file.end() - long(last.size()), file.end()), last) << name;
    }
}

TEST_F(MagickFiles, ImageMagickReadsWhatTheWritersWrite) {
    Image image;
    ASSERT_TRUE(image.loadImage((dir + "/alpha.png").c_str(), true, NoMipMaps));
    ASSERT_EQ(image.format, Rgba8);
    Bytes rgba = levelBytes(image);
    for (const char *name : {"out.dds", "out.png", "out.tga", "out.bmp", "out.pcx"}) {
        ASSERT_TRUE(image.saveImage((dir + "/" + name).c_str(), true)) << name;
        Bytes theirs = reference(name);
        // Needed before the byte loop: reference returns nothing on failure, and theirs[i] would
        // then read past the end.
        ASSERT_EQ(theirs.size(), rgba.size()) << name;
        // The PCX file holds no alpha, so each fourth byte is skipped for it; the rest must match
        // exactly.
        bool alpha = std::string(name) != "out.pcx";
        bool same = true;
        for (size_t i = 0; i < rgba.size() && same; i++)
            if ((i % 4 != 3 || alpha) && theirs[i] != rgba[i])
                same = false;
        EXPECT_TRUE(same) << name;
    }
}

} // namespace
