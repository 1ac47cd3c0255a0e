// The image record, the format table, level geometry and size arithmetic,
// and the file wrappers around the memory readers and writers.
#include <candles/image/image.h>
#include <candles/image/image_internal.h>

#include <candles/core/error_log.h>
#include <candles/core/file.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace candles {

namespace {

// Keeps a picture and its mip chain in one buffer and moves it between files and memory. Loaders
// read the whole file and pass the bytes to a memory reader; savers encode into a vector first and
// write the file afterwards. loadImageFromMemory finishes with applyMipMapMode, which rounds the
// sides and reserves or builds levels. Sizes come from chainUnits in 64-bit arithmetic, and
// allocateImage compares them with the process-wide memoryLimit before it takes memory. ownsPixels
// decides whether a buffer is freed when it is replaced or the image is destroyed.
int64_t memoryLimit = DEFAULT_IMAGE_MEMORY_LIMIT;

// Block formats have bytesPerPixel 0 and the others bytesPerBlock 0, so a size uses whichever
// applies. None has 0 in both, which makes its sizes 0.
struct FormatInfo {
    const char *name;
    int channels;
    int bytesPerPixel;
    int bytesPerBlock;
};

const FormatInfo formatTable[] = {
    {"None", 0, 0, 0},
    {"Intensity8", 1, 1, 0},
    {"IntensityAlpha8", 2, 2, 0},
    {"Rgb8", 3, 3, 0},
    {"Rgba8", 4, 4, 0},
    {"Intensity16", 1, 2, 0},
    {"IntensityAlpha16", 2, 4, 0},
    {"Rgb16", 3, 6, 0},
    {"Rgba16", 4, 8, 0},
    {"Intensity16F", 1, 2, 0},
    {"IntensityAlpha16F", 2, 4, 0},
    {"Rgb16F", 3, 6, 0},
    {"Rgba16F", 4, 8, 0},
    {"Intensity32F", 1, 4, 0},
    {"IntensityAlpha32F", 2, 8, 0},
    {"Rgb32F", 3, 12, 0},
    {"Rgba32F", 4, 16, 0},
    {"Rgb565", 3, 2, 0},
    {"Dxt1", 3, 0, 8},
    {"Dxt3", 4, 0, 16},
    {"Dxt5", 4, 0, 16},
    {"Ati2", 2, 0, 16},
    {"Mono16", 1, 2, 0},
    {"Mono24", 1, 3, 0},
};
// The enum value is the row index, so a new format needs its row at the same position; this
// catches only a wrong number of rows.
static_assert(sizeof(formatTable) / sizeof(formatTable[0]) == Mono24 + 1, "one entry per format");

// Values outside the enum get the None row, so the getters below answer "None" or 0 instead of
// reading past the table.
const FormatInfo &info(ImageFormat format) {
    if (format < None || format > Mono24)
        return formatTable[0];
    return formatTable[format];
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool sameExtension(const char *a, const char *b) {
    while (*a && *b) {
        if (lower(*a) != lower(*b))
            return false;
        a++;
        b++;
    }
    // At least one string has ended here; they match only if both have, so ".tg" does not match
    // ".tga".
    return *a == *b;
}

// Writes all or nothing: a failed write removes what was created.
bool writeFile(const char *fileName, const std::vector<unsigned char> &data) {
    FILE *file = fopen(fileName, "wb");
    if (!file)
        return false;
    bool ok = data.empty() || fwrite(data.data(), 1, data.size(), file) == data.size();
    // Buffered bytes may reach the disk only at the flush or the close, so a full disk can show up
    // here after fwrite succeeded. The file is closed even after a failure, before it is removed.
    if (fflush(file) != 0)
        ok = false;
    if (fclose(file) != 0)
        ok = false;
    if (!ok)
        remove(fileName);
    return ok;
}

} // namespace

ImageFileType getImageFileType(const char *fileName) {
    const char *dot = fileName ? strrchr(fileName, '.') : nullptr;
    if (!dot)
        return IMAGE_FILE_UNKNOWN;
    if (sameExtension(dot, ".dds"))
        return IMAGE_FILE_DDS;
    if (sameExtension(dot, ".png"))
        return IMAGE_FILE_PNG;
    if (sameExtension(dot, ".tga"))
        return IMAGE_FILE_TGA;
    if (sameExtension(dot, ".bmp"))
        return IMAGE_FILE_BMP;
    if (sameExtension(dot, ".pcx"))
        return IMAGE_FILE_PCX;
    return IMAGE_FILE_UNKNOWN;
}

const char *getFormatName(ImageFormat format) { return info(format).name; }
int getChannelCount(ImageFormat format) { return info(format).channels; }
int getBytesPerPixel(ImageFormat format) { return info(format).bytesPerPixel; }
int getBytesPerBlock(ImageFormat format) { return info(format).bytesPerBlock; }
// Relies on the block formats being consecutive in the enum, from Dxt1 to Ati2.
bool isCompressedFormat(ImageFormat format) { return format >= Dxt1 && format <= Ati2; }

// Approximates 1 / sqrt(x) for positive x: halving the float's bit pattern as an integer gives a
// first estimate, and one Newton step refines it. For x = 4 the result is close to 0.5. memcpy
// moves the bits because a pointer cast would break the aliasing rules.
float fastInverseSqrt(float x) {
    int32_t i;
    memcpy(&i, &x, sizeof i);
    i = 0x5F3759DF - (i >> 1);
    float y;
    memcpy(&y, &i, sizeof y);
    return y * (1.5f - 0.5f * x * y * y);
}

Image::Image()
    : pixels(nullptr), width(0), height(0), levelCount(0), format(None), ownsPixels(true) {}

Image::~Image() {
    if (ownsPixels)
        delete[] pixels;
}

// Swaps in a buffer that the image will own and free with delete[]. Sides, format and level count
// stay as they were, so the caller sets them to match. The new buffer must not be the one already
// held, which is freed first.
void imagedetail::adoptPixels(Image &image, unsigned char *pixels) {
    if (image.ownsPixels)
        delete[] image.pixels;
    image.pixels = pixels;
    image.ownsPixels = true;
}

void Image::clear() {
    if (ownsPixels)
        delete[] pixels;
    pixels = nullptr;
    ownsPixels = true;
    width = 0;
    height = 0;
    levelCount = 0;
    format = None;
}

void Image::setPixels(unsigned char *newPixels, int newWidth, int newHeight, ImageFormat newFormat,
                      bool newOwnsPixels, bool mipMapped) {
    // Passing the current buffer again keeps it, so sides, format or ownership can be changed
    // without a copy.
    if (ownsPixels && pixels != newPixels)
        delete[] pixels;
    pixels = newPixels;
    width = newWidth;
    height = newHeight;
    format = newFormat;
    ownsPixels = newOwnsPixels;
    // getFullLevelCount reads width and height, so they must be assigned before this line.
    levelCount = mipMapped ? getFullLevelCount() : 1;
}

unsigned char *Image::getPixels(int level) const {
    if (level < 0 || level >= levelCount || !pixels)
        return nullptr;
    // Levels lie one after another, so a level starts after the bytes of all those before it. In a
    // 4 x 4 Rgb8 image level 2 starts at 48 + 12 = 60.
    return pixels + getDataSize(0, level, None);
}

int Image::getWidth(int level) const {
    // Shifting a 32-bit value by 32 or more is undefined; levels outside 0 to 30 give 1 instead.
    if (level < 0 || level >= 31)
        return 1;
    int w = width >> level;
    return w > 1 ? w : 1;
}

int Image::getHeight(int level) const {
    if (level < 0 || level >= 31)
        return 1;
    int h = height >> level;
    return h > 1 ? h : 1;
}

// Counts the halvings of the longer side down to 0, which is its bit length: 640 x 480 has 10
// levels, and an image with both sides 0 has none.
int Image::getFullLevelCount() const {
    unsigned int size = unsigned(width > height ? width : height);
    if (width < 0 || height < 0)
        return 0;
    int count = 0;
    while (size) {
        size >>= 1;
        count++;
    }
    return count;
}

// Bytes of count levels from firstLevel on, as if stored in sizeFormat; None stands for the
// image's own format. A complete 8 x 8 Dxt1 chain has 4 + 1 + 1 + 1 = 7 blocks of 8 bytes, so 56.
// A result too large for an int is held at INT32_MAX.
int Image::getDataSize(int firstLevel, int count, ImageFormat sizeFormat) const {
    if (sizeFormat == None)
        sizeFormat = format;
    int unit = isCompressedFormat(sizeFormat) ? getBytesPerBlock(sizeFormat)
                                              : getBytesPerPixel(sizeFormat);
    if (unit == 0 || firstLevel < 0)
        return 0;
    int64_t bytes = imagedetail::chainUnits(getWidth(firstLevel), getHeight(firstLevel), count,
                                            isCompressedFormat(sizeFormat)) *
                    unit;
    return bytes > INT32_MAX ? INT32_MAX : int(bytes);
}

// Block formats are counted in pixels here too, not in blocks.
int Image::getPixelCount(int firstLevel, int count) const {
    if (firstLevel < 0)
        return 0;
    int64_t sum =
        imagedetail::chainUnits(getWidth(firstLevel), getHeight(firstLevel), count, false);
    return sum > INT32_MAX ? INT32_MAX : int(sum);
}

namespace {

typedef bool (Image::*MemoryReader)(const void *, size_t, bool, bool, const char *);
typedef bool (Image::*MemoryWriter)(std::vector<unsigned char> &, bool) const;

// The codec of each file type, indexed by ImageFileType.
const MemoryReader memoryReaders[] = {
    nullptr,
    &Image::loadDDSFromMemory,
    &Image::loadPNGFromMemory,
    &Image::loadTGAFromMemory,
    &Image::loadBMPFromMemory,
    &Image::loadPCXFromMemory,
};
const MemoryWriter memoryWriters[] = {
    nullptr,
    &Image::saveDDSToMemory,
    &Image::savePNGToMemory,
    &Image::saveTGAToMemory,
    &Image::saveBMPToMemory,
    &Image::savePCXToMemory,
};
const unsigned FILE_TYPE_COUNT = IMAGE_FILE_PCX + 1;
static_assert(sizeof(memoryReaders) / sizeof(memoryReaders[0]) == FILE_TYPE_COUNT &&
                  sizeof(memoryWriters) / sizeof(memoryWriters[0]) == FILE_TYPE_COUNT,
              "one codec per file type");

} // namespace

bool Image::loadImageFromMemory(const void *data, size_t size, ImageFileType type, bool rgbOrder,
                                MipMapMode mode, const char *name) {
    clear();
    bool reserve = mode > NoMipMaps;
    // The unsigned cast turns a negative type into a large number, so one comparison rejects both
    // ends. IMAGE_FILE_UNKNOWN passes it but finds a null entry.
    MemoryReader reader = unsigned(type) < FILE_TYPE_COUNT ? memoryReaders[type] : nullptr;
    bool ok = reader && (this->*reader)(data, size, rgbOrder, reserve, name);
    if (!ok) {
        clear();
        return false;
    }
    return applyMipMapMode(mode, name);
}

bool Image::applyMipMapMode(MipMapMode mode, const char *name) {
    if (mode == NoMipMaps) {
        levelCount = 1;
        return true;
    }
    int newWidth = roundToPowerOfTwo(width);
    int newHeight = roundToPowerOfTwo(height);
    // Only 8-bit formats are resized; the others keep their size.
    bool resizable = format >= Intensity8 && format <= Rgba8;
    // A 640 x 480 Rgb8 image becomes 512 x 512 here. The limit is checked for the new sides, with
    // the whole chain counted only when it is going to be built.
    if (resizable && (newWidth != width || newHeight != height)) {
        // Checked here, so that the refusal names the file and the load fails
        // rather than leave an image the caller did not ask for.
        int levels = mode == BuildMipMaps ? ALL_LEVELS : 1;
        if (!imagedetail::fitsMemoryLimit(
                imagedetail::chainBytes(newWidth, newHeight, format, levels), newWidth, newHeight,
                format, levels, name, nullptr)) {
            clear();
            return false;
        }
        if (!resize(newWidth, newHeight, Bilinear)) {
            clear();
            return false;
        }
    }
    // allocateImage leaves levelCount at 0 to mean "not set yet"; a count that is already set is
    // kept.
    if (levelCount == 0)
        levelCount = getFullLevelCount();
    // A format without mipmaps keeps its one level; a chain the process could
    // not allocate (logged) fails the load.
    unsigned errors = errorCount();
    if (mode == BuildMipMaps && !createMipMaps() && errorCount() > errors) {
        clear();
        return false;
    }
    return true;
}

void setImageMemoryLimit(int64_t bytes) {
    memoryLimit = bytes < 1 ? 1 : bytes > INT32_MAX ? INT32_MAX : bytes;
}

int64_t getImageMemoryLimit() { return memoryLimit; }

// Takes the next power of two, then halves it when the side is below three quarters of it: 5 gives
// 8 and then 4, while 6 stays at 8. The products are 64-bit because 4 * side can overflow an int.
// A side of 0 gives 0.
int roundToPowerOfTwo(int side) {
    int p = 1;
    while (p < side && p < (1 << 30))
        p <<= 1;
    if (int64_t(4) * side < int64_t(3) * p)
        p >>= 1;
    return p;
}

bool Image::loadImage(const char *fileName, bool rgbOrder, MipMapMode mode) {
    // Clearing comes before the type check, so an unknown extension also leaves an empty image
    // rather than the previous picture.
    clear();
    ImageFileType type = getImageFileType(fileName);
    if (type == IMAGE_FILE_UNKNOWN)
        return false;
    std::vector<unsigned char> data;
    if (!readFile(fileName, data))
        return false;
    return loadImageFromMemory(data.data(), data.size(), type, rgbOrder, mode, fileName);
}

// Defines a file reader that forwards to the memory reader whose name adds FromMemory, as loadDDS
// does to loadDDSFromMemory. applyMipMapMode is not called, so the sides are not rounded here.
#define IMAGE_FILE_READER(NAME)                                                                    \
    bool Image::NAME(const char *fileName, bool rgbOrder, bool reserveMipMaps) {                   \
        clear();                                                                                   \
        std::vector<unsigned char> data;                                                           \
        if (!readFile(fileName, data))                                                             \
            return false;                                                                          \
        return NAME##FromMemory(data.data(), data.size(), rgbOrder, reserveMipMaps, fileName);     \
    }

IMAGE_FILE_READER(loadDDS)
IMAGE_FILE_READER(loadPNG)
IMAGE_FILE_READER(loadTGA)
IMAGE_FILE_READER(loadBMP)
IMAGE_FILE_READER(loadPCX)

bool Image::saveImageToMemory(std::vector<unsigned char> &out, ImageFileType type,
                              bool rgbOrder) const {
    MemoryWriter writer = unsigned(type) < FILE_TYPE_COUNT ? memoryWriters[type] : nullptr;
    return writer && (this->*writer)(out, rgbOrder);
}

bool Image::saveImage(const char *fileName, bool rgbOrder) const {
    ImageFileType type = getImageFileType(fileName);
    std::vector<unsigned char> data;
    // Encoding comes first, so an unknown extension or a refused format leaves an existing file of
    // that name untouched.
    if (!saveImageToMemory(data, type, rgbOrder))
        return false;
    return writeFile(fileName, data);
}

#define IMAGE_FILE_WRITER(NAME)                                                                    \
    bool Image::NAME(const char *fileName, bool rgbOrder) const {                                  \
        std::vector<unsigned char> data;                                                           \
        if (!NAME##ToMemory(data, rgbOrder))                                                       \
            return false;                                                                          \
        return writeFile(fileName, data);                                                          \
    }

IMAGE_FILE_WRITER(saveDDS)
IMAGE_FILE_WRITER(savePNG)
IMAGE_FILE_WRITER(saveTGA)
IMAGE_FILE_WRITER(saveBMP)
IMAGE_FILE_WRITER(savePCX)

namespace imagedetail {

// Adds up pixels, or 4 x 4 blocks with partial ones rounded up, over at most levels levels. For 4
// x 2 that is 8 + 2 + 1 = 11 pixels, or 3 blocks.
int64_t chainUnits(int64_t w, int64_t h, int levels, bool blocks) {
    int64_t sum = 0;
    for (int i = 0; i < levels; i++) {
        sum += blocks ? ((w + 3) / 4) * ((h + 3) / 4) : w * h;
        // This ends the loop for ALL_LEVELS. A side of 0 would not reach it, which is why callers
        // pass sides of at least 1.
        if (w == 1 && h == 1)
            break;
        if (w > 1)
            w >>= 1;
        if (h > 1)
            h >>= 1;
    }
    return sum;
}

int64_t chainBytes(int w, int h, ImageFormat format, int levels) {
    bool blocks = isCompressedFormat(format);
    int unit = blocks ? getBytesPerBlock(format) : getBytesPerPixel(format);
    return chainUnits(w < 1 ? 1 : w, h < 1 ? 1 : h, levels, blocks) * unit;
}

namespace {

// "N bytes", with the size in MiB too when it is at least one.
std::string byteCount(int64_t bytes) {
    std::string text = std::to_string(bytes) + " bytes";
    if (bytes >= (int64_t(1) << 20)) {
        char mib[32];
        snprintf(mib, sizeof mib, " (%.1f MiB)", double(bytes) / 1048576.0);
        text += mib;
    }
    return text;
}

// `"name": a W x H Format image of N levels needs B bytes`, naming the
// operation `what` when there is no file.
std::string imageNeeds(int64_t bytes, int64_t w, int64_t h, ImageFormat format, int levels,
                       const char *name, const char *what) {
    int chain = 0;
    // Counts the levels that exist, so ALL_LEVELS for 256 x 64 is reported as 9 levels.
    for (int64_t side = w > h ? w : h; side > 0 && chain < levels; side >>= 1)
        chain++;
    std::string line = name ? std::string("\"") + name + "\"" : what ? what : "Image data";
    line += ": a " + std::to_string(w) + " x " + std::to_string(h) + " " + getFormatName(format) +
            " image";
    if (chain > 1)
        line += " of " + std::to_string(chain) + " levels";
    return line + " needs " + byteCount(bytes);
}

} // namespace

// Takes the size in 64 bits, before it is narrowed. The limit is at most INT32_MAX, so a size that
// passes also fits the int results of getDataSize.
bool fitsMemoryLimit(int64_t bytes, int64_t w, int64_t h, ImageFormat format, int levels,
                     const char *name, const char *what) {
    if (bytes <= memoryLimit)
        return true;
    std::string line = imageNeeds(bytes, w, h, format, levels, name, what) +
                       ", over the image memory limit of " + byteCount(memoryLimit);
    addError(line.c_str());
    return false;
}

unsigned char *newBuffer(int64_t bytes, bool zero, int64_t w, int64_t h, ImageFormat format,
                         int levels, const char *name, const char *what) {
    // The trailing () zero-fills the buffer; without it the contents are indeterminate. nothrow
    // gives null on failure, which is logged and returned for the caller to test.
    unsigned char *buffer = zero ? new (std::nothrow) unsigned char[size_t(bytes)]()
                                 : new (std::nothrow) unsigned char[size_t(bytes)];
    if (!buffer) {
        std::string line = imageNeeds(bytes, w, h, format, levels, name, what) +
                           ", more than the process could allocate";
        addError(line.c_str());
    }
    return buffer;
}

// On failure the image keeps its old contents, because setPixels runs only once the new buffer
// exists. A refused side returns false without a log line from here.
bool allocateImage(Image &image, int64_t w, int64_t h, ImageFormat format, int levels, bool zero,
                   const char *name) {
    if (!validSide(w) || !validSide(h))
        return false;
    int64_t bytes = chainBytes(int(w), int(h), format, levels);
    // A format of None has unit size 0, so it is rejected by the bytes <= 0 test.
    if (bytes <= 0 || !fitsMemoryLimit(bytes, w, h, format, levels, name, nullptr))
        return false;
    unsigned char *buffer = newBuffer(bytes, zero, w, h, format, levels, name, nullptr);
    if (!buffer)
        return false;
    image.setPixels(buffer, int(w), int(h), format, true, false);
    // setPixels has just set one level; 0 marks the count as open for the reader or
    // applyMipMapMode to fill in.
    image.levelCount = 0;
    return true;
}

// Copies the last row first. dst advances by dstStride but only width * channels bytes are written
// per row, so padding bytes keep what the caller put there.
void writeRowsBottomUp(unsigned char *dst, size_t dstStride, const unsigned char *pixels, int width,
                       int height, int channels, bool rgbOrder) {
    size_t rowBytes = size_t(width) * size_t(channels);
    // With rgbOrder the first and third bytes trade places, so 10 20 30 is written as 30 20 10;
    // otherwise the order is kept. A fourth channel is copied as it is.
    int r = rgbOrder ? 2 : 0, b = rgbOrder ? 0 : 2;
    for (int y = height - 1; y >= 0; y--, dst += dstStride) {
        const unsigned char *src = pixels + size_t(y) * rowBytes;
        if (channels < 3) {
            memcpy(dst, src, rowBytes);
            continue;
        }
        for (size_t i = 0; i < rowBytes; i += size_t(channels)) {
            dst[i] = src[i + r];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + b];
            if (channels == 4)
                dst[i + 3] = src[i + 3];
        }
    }
}

} // namespace imagedetail

} // namespace candles
