// Image: one picture with its mip chain in one buffer, the 24 pixel formats,
// the DDS/PNG/TGA/BMP/PCX readers and writers, and the in-place conversions.
//
// ImageFormat is a plain enum: write `Rgba8` or `ImageFormat::Rgba8`, both work.
// Xlib defines `None` as a macro: the header sets it aside while it declares
// its own, so it may be included before or after <X11/Xlib.h>; in a file
// that includes Xlib, `None` means Xlib's 0L, and the format is ImageFormat(0).
//
// Owned pixel buffers are allocated with new unsigned char[] and released
// with delete[]; a buffer handed to setPixels with ownsPixels true must come
// from new unsigned char[] too.
//
// Readers and writers work on memory; the file forms read or write the whole
// file and call them. Failures are results; the one text this library writes
// is the error-log line of an image refused for the memory limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#pragma push_macro("None")
#undef None

namespace candles {

enum ImageFormat : int32_t {
    None = 0,
    Intensity8 = 1,
    IntensityAlpha8 = 2,
    Rgb8 = 3,
    Rgba8 = 4,
    Intensity16 = 5,
    IntensityAlpha16 = 6,
    Rgb16 = 7,
    Rgba16 = 8,
    Intensity16F = 9,
    IntensityAlpha16F = 10,
    Rgb16F = 11,
    Rgba16F = 12,
    Intensity32F = 13,
    IntensityAlpha32F = 14,
    Rgb32F = 15,
    Rgba32F = 16,
    Rgb565 = 17,
    Dxt1 = 18,
    Dxt3 = 19,
    Dxt5 = 20,
    Ati2 = 21,
    Mono16 = 22,
    Mono24 = 23,
};

// Level count meaning "to the end of the complete chain".
const int ALL_LEVELS = 0x7FFFFFFF;

// Largest side any reader accepts.
const int MAX_IMAGE_SIDE = 32768;

// The memory limit: the most bytes one image may allocate, its whole mip chain
// in the format it will hold. Every reader, and every conversion that grows an
// image, checks it before allocating; a refusal adds one line to the error log
// naming the file (or the conversion), the bytes needed and the limit. Sizes
// are 32-bit, so the limit is at most 2 GiB - 1; setting more or less than
// 1 ... 2 GiB - 1 gives the nearest of those. Process-wide.
const int64_t DEFAULT_IMAGE_MEMORY_LIMIT = int64_t(1) << 30;
void setImageMemoryLimit(int64_t bytes);
int64_t getImageMemoryLimit();

enum MipMapMode {
    NoMipMaps = 0,
    ReserveMipMaps = 1,
    BuildMipMaps = 2,
};

enum ResizeFilter {
    Nearest = 0,
    Bilinear = 1,
    Bicubic = 2,
};

// File kinds, chosen by the extension after the last '.'.
enum ImageFileType {
    IMAGE_FILE_UNKNOWN = 0,
    IMAGE_FILE_DDS,
    IMAGE_FILE_PNG,
    IMAGE_FILE_TGA,
    IMAGE_FILE_BMP,
    IMAGE_FILE_PCX,
};

// Case-insensitive match of the extension after the last '.'; no dot or an
// unknown extension gives IMAGE_FILE_UNKNOWN.
ImageFileType getImageFileType(const char *fileName);

// The side loadImage rounds to: the smallest power of two p not below the
// side, or p / 2 when 4 × side < 3 × p (640 → 512, 768 → 1024).
int roundToPowerOfTwo(int side);

// "Rgba8", "Dxt1", ...; "None" for values outside the table.
const char *getFormatName(ImageFormat format);

int getChannelCount(ImageFormat format);
int getBytesPerPixel(ImageFormat format); // 0 for None and block formats
int getBytesPerBlock(ImageFormat format); // 0 for non-block formats
bool isCompressedFormat(ImageFormat format);

float fastInverseSqrt(float x);

class Image {
public:
    unsigned char *pixels;
    int32_t width;
    int32_t height;
    int32_t levelCount;
    ImageFormat format;
    bool ownsPixels;

    Image();
    ~Image();
    Image(const Image &) = delete;
    Image &operator=(const Image &) = delete;

    void clear();
    void setPixels(unsigned char *pixels, int width, int height, ImageFormat format,
                   bool ownsPixels, bool mipMapped);

    unsigned char *getPixels(int level) const;
    int getWidth(int level) const;
    int getHeight(int level) const;
    int getFullLevelCount() const;
    int getDataSize(int firstLevel, int count, ImageFormat format = None) const;
    int getPixelCount(int firstLevel, int count) const;

    // Readers. Each clears the image first and leaves it cleared on failure.
    bool loadImage(const char *fileName, bool rgbOrder, MipMapMode mode);
    bool loadDDS(const char *fileName, bool rgbOrder, bool reserveMipMaps);
    bool loadPNG(const char *fileName, bool rgbOrder, bool reserveMipMaps);
    bool loadTGA(const char *fileName, bool rgbOrder, bool reserveMipMaps);
    bool loadBMP(const char *fileName, bool rgbOrder, bool reserveMipMaps);
    bool loadPCX(const char *fileName, bool rgbOrder, bool reserveMipMaps);

    // `name` is the file the bytes came from, for the error log; null for data
    // of no file.
    bool loadImageFromMemory(const void *data, size_t size, ImageFileType type, bool rgbOrder,
                             MipMapMode mode, const char *name = nullptr);
    bool loadDDSFromMemory(const void *data, size_t size, bool rgbOrder, bool reserveMipMaps,
                           const char *name = nullptr);
    bool loadPNGFromMemory(const void *data, size_t size, bool rgbOrder, bool reserveMipMaps,
                           const char *name = nullptr);
    bool loadTGAFromMemory(const void *data, size_t size, bool rgbOrder, bool reserveMipMaps,
                           const char *name = nullptr);
    bool loadBMPFromMemory(const void *data, size_t size, bool rgbOrder, bool reserveMipMaps,
                           const char *name = nullptr);
    bool loadPCXFromMemory(const void *data, size_t size, bool rgbOrder, bool reserveMipMaps,
                           const char *name = nullptr);
    // What loadImage does after its reader (which reserved the levels unless
    // mode is NoMipMaps): one level, or the sides rounded to powers of two
    // and the chain reserved or built. For callers that read by themselves;
    // false (the image cleared) when the rounded image would pass the memory
    // limit.
    bool applyMipMapMode(MipMapMode mode, const char *name = nullptr);

    // Writers. A format the writer does not accept returns false before the
    // file is opened; a failed write removes the partial file. `rgbOrder`
    // states the order of the image's 3- and 4-channel pixels. The image is
    // unchanged when they return.
    bool saveImage(const char *fileName, bool rgbOrder) const;
    bool saveDDS(const char *fileName, bool rgbOrder) const;
    bool savePNG(const char *fileName, bool rgbOrder) const;
    bool saveTGA(const char *fileName, bool rgbOrder) const;
    bool saveBMP(const char *fileName, bool rgbOrder) const;
    bool savePCX(const char *fileName, bool rgbOrder) const;

    // Memory writers replace the contents of `out`.
    bool saveImageToMemory(std::vector<unsigned char> &out, ImageFileType type,
                           bool rgbOrder) const;
    bool saveDDSToMemory(std::vector<unsigned char> &out, bool rgbOrder) const;
    bool savePNGToMemory(std::vector<unsigned char> &out, bool rgbOrder) const;
    bool saveTGAToMemory(std::vector<unsigned char> &out, bool rgbOrder) const;
    bool saveBMPToMemory(std::vector<unsigned char> &out, bool rgbOrder) const;
    bool savePCXToMemory(std::vector<unsigned char> &out, bool rgbOrder) const;

    // Conversions, in place. Those that grow the buffer (mipmaps, resize,
    // decompress, normal map) refuse, image untouched, past the memory limit.
    bool createMipMaps();
    bool resize(int newWidth, int newHeight, ResizeFilter filter);
    bool decompress(bool rgbOrder);
    bool toNormalMap(bool rgbOrder, bool keepHeight);
    bool toGrayscale(bool rgbOrder, bool shrinkBuffer);
};

} // namespace candles

#pragma pop_macro("None")
