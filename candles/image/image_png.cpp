// PNG reader and writer over libpng 1.6. Every colour type and bit depth but
// grey with alpha reads into an 8-bit format: 16-bit samples keep their high
// byte, grey below 8 bits is scaled up, palettes are expanded to RGB (RGBA
// when the palette has transparency). The result is always red first.
#include <candles/image/image.h>
#include <candles/image/image_internal.h>

#include <png.h>

#include <csetjmp>

namespace candles {

using namespace imagedetail;

namespace {

// Deflate cannot expand a stream by more than 1032:1 (a 258-byte match in two
// bits), which bounds the rows a file of a given size can hold.
const int64_t DEFLATE_MAX_RATIO = 1032;

struct MemoryReader {
    const unsigned char *data;
    size_t size;
    size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    MemoryReader *reader = static_cast<MemoryReader *>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset)
        png_error(png, "read past end");
    memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

void writeToMemory(png_structp png, png_bytep in, png_size_t length) {
    std::vector<unsigned char> *out =
        static_cast<std::vector<unsigned char> *>(png_get_io_ptr(png));
    out->insert(out->end(), in, in + length);
}

void flushMemory(png_structp) {}

// libpng's own handlers print; the library stays silent.
void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

// Runs the libpng part of the read; kept apart from loadPNGFromMemory so that
// no object with a destructor lives across setjmp.
bool readPNG(png_structp png, png_infop info, Image &image, bool reserveMipMaps, size_t fileSize,
             const char *name, png_bytep *volatile *rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;

    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    if (!validSide(w) || !validSide(h))
        return false;
    if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        return false;

    int64_t fileRowBits = int64_t(w) * png_get_channels(png, info) * bitDepth;
    if (int64_t(h) * ((fileRowBits + 7) / 8) > int64_t(fileSize) * DEFLATE_MAX_RATIO)
        return false;

    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (interlace != PNG_INTERLACE_NONE)
        png_set_interlace_handling(png);
    png_read_update_info(png, info);

    int channels = png_get_channels(png, info);
    ImageFormat fmt = channels == 1   ? Intensity8
                      : channels == 3 ? Rgb8
                      : channels == 4 ? Rgba8
                                      : None;
    if (fmt == None || png_get_bit_depth(png, info) != 8)
        return false;
    size_t rowBytes = size_t(w) * size_t(channels);
    if (png_get_rowbytes(png, info) != rowBytes)
        return false;

    if (!allocateImage(image, w, h, fmt, levelsFor(reserveMipMaps), interlace != PNG_INTERLACE_NONE,
                       name))
        return false;
    *rows = static_cast<png_bytep *>(png_malloc(png, sizeof(png_bytep) * h));
    for (png_uint_32 y = 0; y < h; y++)
        (*rows)[y] = image.pixels + y * rowBytes;
    png_read_image(png, *rows);
    png_read_end(png, nullptr);
    return true;
}

bool writePNG(png_structp png, png_infop info, const Image &image,
              std::vector<unsigned char> &out) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    int colourType = image.format == Intensity8 ? PNG_COLOR_TYPE_GRAY
                     : image.format == Rgb8     ? PNG_COLOR_TYPE_RGB
                                                : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_write_fn(png, &out, writeToMemory, flushMemory);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    size_t rowBytes = size_t(image.width) * size_t(getChannelCount(image.format));
    for (int y = 0; y < image.height; y++)
        png_write_row(png, image.pixels + size_t(y) * rowBytes);
    png_write_end(png, info);
    return true;
}

} // namespace

bool Image::loadPNGFromMemory(const void *data, size_t size, bool, bool reserveMipMaps,
                              const char *name) {
    clear();
    const unsigned char *file = static_cast<const unsigned char *>(data);
    if (!file || size < 8 || png_sig_cmp(file, 0, 8) != 0)
        return false;

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryReader reader = {file, size, 8};
    png_set_read_fn(png, &reader, readFromMemory);
    png_set_sig_bytes(png, 8);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Lets the fuzzer past the checksums.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
#endif

    png_bytep *rows = nullptr;
    bool ok = readPNG(png, info, *this, reserveMipMaps, size, name, &rows);
    png_free(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        clear();
    return ok;
}

bool Image::savePNGToMemory(std::vector<unsigned char> &out, bool) const {
    if (format != Intensity8 && format != Rgb8 && format != Rgba8)
        return false;
    if (!pixels || width < 1 || height < 1)
        return false;
    out.clear();

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    bool ok = writePNG(png, info, *this, out);
    png_destroy_write_struct(&png, &info);
    if (!ok)
        out.clear();
    return ok;
}

} // namespace candles
