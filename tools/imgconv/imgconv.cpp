// imgconv: converts between DDS, PNG, TGA, BMP and PCX files and applies the
// image library's conversions on the way; --info describes a file.
#include <candles/core/error_log.h>
#include <candles/core/file.h>
#include <candles/core/version.h>
#include <candles/image/image.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace candles;

namespace {

// The README shows this text as it stands; the imgconv tests compare the two.
const char *const USAGE =
    "usage: imgconv [options] IN OUT\n"
    "       imgconv --info IN\n"
    "Each format is chosen by the file's extension (case-insensitive).\n"
    "  --mipmaps             build the mipmap chain (sides rounded to powers of two:\n"
    "                        640 -> 512, 768 -> 1024, unless --resize gives the\n"
    "                        size); only DDS stores the levels\n"
    "  --resize WxH          resize to W x H (1-32768 each)\n"
    "  --filter NAME         nearest, bilinear (default) or bicubic\n"
    "  --decompress          decode DXT1/DXT3/DXT5/ATI2 to Rgb8/Rgba8 (needed before\n"
    "                        writing block data to PNG, TGA, BMP or PCX)\n"
    "  --grey                convert colour to grey (77 R + 151 G + 28 B)\n"
    "  --normal-map          turn a grey height map into a normal map (Rgb8)\n"
    "  --normal-map-height   the same, keeping the height as alpha (Rgba8)\n"
    "  --blue-first          read and write 3-/4-channel pixels blue first\n"
    "  --max-memory MIB      the most one image may take, in MiB (default 1024, at most 2048)\n"
    "  --info IN             print \"IN: W x H, N levels, FORMAT\"\n"
    "  --help                show this text\n"
    "  --version             print \"imgconv %s\"\n";

// Returns the status it is given, so a caller can print the reason and leave in one statement. The
// default of 1 means the work itself failed; mistakes on the command line pass 2.
int fail(const std::string &message, int status = 1) {
    fprintf(stderr, "imgconv: %s\n", message.c_str());
    return status;
}

// Something the user may not expect, though the conversion goes on.
void note(const std::string &message) { fprintf(stderr, "imgconv: note: %s\n", message.c_str()); }

// For errors in the arguments: ends with status 2 and points to the help text, which fail() does
// not.
int usageError(const std::string &message) {
    fprintf(stderr, "imgconv: %s (see imgconv --help)\n", message.c_str());
    return 2;
}

std::string quoted(const char *name) { return std::string("\"") + name + "\""; }

// The image library logs only a refusal for memory, the limit's or a buffer
// the process could not get: when a step failed with one, that line is the
// reason.
bool refusedForMemory() { return errorCount() > 0; }

// Needs at least one logged line, since it reads index errorCount() - 1, the latest one. The
// prefix says which step failed; an empty one prints the log line alone.
int memoryFailure(const std::string &prefix) {
    std::string line = errorLine(errorCount() - 1);
    // The hint depends on the wording of the library's message: a refusal by the limit gets it,
    // while a buffer the process could not get does not, as a higher limit would not help there.
    // If the library's text changes, this search must follow.
    if (line.find("over the image memory limit") != std::string::npos)
        line += "; --max-memory raises it";
    return fail(prefix + line);
}

// Indexed by the enum's value, so the names must stay in the order of ImageFileType, and a new
// type needs its entry here.
const char *typeName(ImageFileType type) {
    static const char *const names[] = {"unknown", "DDS", "PNG", "TGA", "BMP", "PCX"};
    return names[type];
}

// A file name without a known extension is refused before anything is
// read (status 2, like the other mistakes of the command line).
int checkExtension(const char *name, const char *verb) {
    // 0 means the extension is known, which lets callers write "if (int status = ...) return
    // status".
    if (getImageFileType(name) != IMAGE_FILE_UNKNOWN)
        return 0;
    return fail(std::string(verb) + " " + quoted(name) +
                    ": the extension is not .dds, .png, .tga, .bmp or .pcx",
                2);
}

// Reads and decodes one file, returning 0 or the exit status with the message already printed.
// With keepFileLevels the mode is not applied and the image stays as the file describes it;
// otherwise the mode may change its size after decoding.
int readImage(const char *name, Image &image, bool rgbOrder, MipMapMode mode, bool keepFileLevels) {
    if (int status = checkExtension(name, "cannot read"))
        return status;
    ImageFileType type = getImageFileType(name);
    std::vector<unsigned char> data;
    if (!readFile(name, data))
        return fail("cannot read " + quoted(name) + ": " + strerror(errno));
    // The readers themselves, so that the size in the file is known before
    // --mipmaps rounds it; --info keeps a DDS file's own levels.
    bool reserve = keepFileLevels ? type == IMAGE_FILE_DDS : mode != NoMipMaps;
    bool ok;
    // checkExtension has already turned away unknown types, so the default case is left with PCX.
    // A new file type needs a case of its own, or its bytes would go to the PCX reader.
    switch (type) {
    case IMAGE_FILE_DDS:
        ok = image.loadDDSFromMemory(data.data(), data.size(), rgbOrder, reserve, name);
        break;
    case IMAGE_FILE_PNG:
        ok = image.loadPNGFromMemory(data.data(), data.size(), rgbOrder, reserve, name);
        break;
    case IMAGE_FILE_TGA:
        ok = image.loadTGAFromMemory(data.data(), data.size(), rgbOrder, reserve, name);
        break;
    case IMAGE_FILE_BMP:
        ok = image.loadBMPFromMemory(data.data(), data.size(), rgbOrder, reserve, name);
        break;
    default:
        ok = image.loadPCXFromMemory(data.data(), data.size(), rgbOrder, reserve, name);
        break;
    }
    // Asked before the general message below, so that a valid file that is merely too large is not
    // reported as invalid.
    if (!ok && refusedForMemory())
        return memoryFailure("cannot read ");
    if (!ok)
        return fail("cannot read " + quoted(name) + ": not a supported or valid " + typeName(type) +
                    " file");
    // The reader keeps 8 bits of each 16-bit channel (the depth is byte 24,
    // in the header chunk that every PNG starts with).
    if (type == IMAGE_FILE_PNG && data.size() > 24 && data[24] == 16)
        note(quoted(name) + " has 16 bits per channel; read as 8");
    if (keepFileLevels) {
        // A count of 0 becomes 1, so that --info prints "1 level" for a plain picture.
        if (image.levelCount == 0)
            image.levelCount = 1;
        return 0;
    }
    // Kept from before applyMipMapMode, which may change the sides: a 640x768 file becomes
    // 512x1024, and the note can then name both sizes.
    int fileWidth = image.width, fileHeight = image.height;
    if (!image.applyMipMapMode(mode, name))
        return memoryFailure("cannot read ");
    if (image.width != fileWidth || image.height != fileHeight)
        note("--mipmaps rounded " + std::to_string(fileWidth) + "x" + std::to_string(fileHeight) +
             " to " + std::to_string(image.width) + "x" + std::to_string(image.height) +
             " (sides become powers of two)");
    return 0;
}

// Encodes the whole file in memory before opening the output, so an image the format cannot hold
// leaves an existing file of that name untouched. The extension must have been checked by the
// caller.
int writeImage(const char *name, const Image &image, bool rgbOrder) {
    ImageFileType type = getImageFileType(name);
    std::vector<unsigned char> data;
    if (!image.saveImageToMemory(data, type, rgbOrder)) {
        std::string hint = isCompressedFormat(image.format) ? " (try --decompress)" : "";
        return fail("cannot write " + quoted(name) + ": a " + typeName(type) +
                    " file cannot hold a " + getFormatName(image.format) + " image" + hint);
    }
    // Opening with "wb" empties an existing file, so from here on its old content is gone even if
    // the write fails.
    FILE *file = fopen(name, "wb");
    if (!file)
        return fail("cannot write " + quoted(name) + ": " + strerror(errno));
    bool ok = fwrite(data.data(), 1, data.size(), file) == data.size();
    // Saved at once, because fclose and remove may change errno before the message is built.
    int error = errno;
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here first.
    // Testing ok keeps the error of an earlier failed write.
    if (fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        // A partly written file is removed, so that it cannot be taken for a finished picture.
        remove(name);
        return fail("cannot write " + quoted(name) + ": " + strerror(error));
    }
    return 0;
}

// Parses "640x480": the first strtol stops at the x, the second must end at the end of the text.
// "640x", "x480" and "640x480px" are refused, and w and h are set only on success.
bool parseSize(const char *text, int &w, int &h) {
    char *end;
    long a = strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char *second = end + 1;
    long b = strtol(second, &end, 10);
    if (end == second || *end)
        return false;
    // Compared as long, before narrowing to int. A number too large for long comes back from
    // strtol as its largest value and is refused here too.
    if (a < 1 || b < 1 || a > MAX_IMAGE_SIDE || b > MAX_IMAGE_SIDE)
        return false;
    w = int(a);
    h = int(b);
    return true;
}

} // namespace

// Reads all options first, then runs the steps in a fixed order: read, decompress, resize, grey,
// normal map, write. The order of the options therefore does not matter, except that a repeated
// setting takes its last value and --help or --version ends the run at once.
int main(int argc, char **argv) {
    bool mipmaps = false, decompress = false, grey = false, normalMap = false, keepHeight = false;
    bool rgbOrder = true, resize = false;
    int newWidth = 0, newHeight = 0;
    ResizeFilter filter = Bilinear;
    const char *info = nullptr;
    std::vector<const char *> files;

    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        // Captures i by reference and moves it on, so the loop does not take the value for an
        // option or a file. It gives null when the option is the last argument; the next argument
        // is taken even if it starts with a dash.
        auto value = [&](const char *option) -> const char * {
            if (i + 1 >= argc)
                return nullptr;
            (void)option;
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // The usage text is itself the format string, its one %s taking the version, so a
            // literal percent sign added to it must be doubled.
            printf(USAGE, candlesVersion);
            return 0;
        } else if (arg == "--version") {
            printf("imgconv %s\n", candlesVersion);
            return 0;
        } else if (arg == "--mipmaps") {
            mipmaps = true;
        } else if (arg == "--decompress") {
            decompress = true;
        } else if (arg == "--grey" || arg == "--gray") {
            grey = true;
        } else if (arg == "--normal-map") {
            normalMap = true;
        } else if (arg == "--normal-map-height") {
            normalMap = keepHeight = true;
        } else if (arg == "--blue-first") {
            rgbOrder = false;
        } else if (arg == "--resize") {
            const char *size = value("--resize");
            if (!size || !parseSize(size, newWidth, newHeight))
                return usageError("--resize needs WxH with sides from 1 to 32768");
            resize = true;
        } else if (arg == "--filter") {
            const char *name = value("--filter");
            std::string f = name ? name : "";
            if (f == "nearest")
                filter = Nearest;
            else if (f == "bilinear")
                filter = Bilinear;
            else if (f == "bicubic")
                filter = Bicubic;
            else
                return usageError("--filter needs nearest, bilinear or bicubic");
        } else if (arg == "--max-memory") {
            const char *size = value("--max-memory");
            char *end = nullptr;
            long mib = size ? strtol(size, &end, 10) : 0;
            if (!size || end == size || *end || mib < 1 || mib > 2048)
                return usageError("--max-memory needs a size in MiB from 1 to 2048");
            // Widened before the shift: 2048 << 20 is 2147483648, one more than a 32-bit signed
            // integer holds. Set while parsing, so the limit is in force before an image is read.
            setImageMemoryLimit(int64_t(mib) << 20);
        } else if (arg == "--info") {
            info = value("--info");
            if (!info)
                return usageError("--info needs a file name");
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            return usageError("unknown option " + arg);
        } else {
            // Stores the argv pointer, which lasts as long as the program, and not arg, which is
            // gone after this round of the loop.
            files.push_back(argv[i]);
        }
    }

    // The conversion options have no effect on --info; of the others, --blue-first and
    // --max-memory still reach the reader.
    if (info) {
        if (!files.empty())
            return usageError("--info takes one file and no output");
        Image image;
        if (int status = readImage(info, image, rgbOrder, NoMipMaps, true))
            return status;
        printf("%s: %d x %d, %d level%s, %s\n", info, image.width, image.height, image.levelCount,
               image.levelCount == 1 ? "" : "s", getFormatName(image.format));
        return 0;
    }
    if (files.size() != 2)
        return usageError("expected an input and an output file");
    // Known before a large input is read.
    if (int status = checkExtension(files[1], "cannot write"))
        return status;

    Image image;
    // A resize gives the size itself: rounding the file's sides first would
    // resample the picture twice and note a size it does not end with.
    MipMapMode readMode = mipmaps && !resize ? BuildMipMaps : NoMipMaps;
    if (int status = readImage(files[0], image, rgbOrder, readMode, false))
        return status;
    // Comes before the resize, which may refuse block data and then suggests --decompress.
    if (decompress && !image.decompress(rgbOrder))
        return memoryFailure("");
    if (resize) {
        if (!image.resize(newWidth, newHeight, filter)) {
            if (refusedForMemory())
                return memoryFailure("");
            return fail(std::string("cannot resize a ") + getFormatName(image.format) + " image" +
                        (isCompressedFormat(image.format) ? " (try --decompress)" : ""));
        }
        // Built from the resized picture, since the read left the chain out in this case. A
        // failure other than for memory does not stop the conversion.
        if (mipmaps && !image.createMipMaps() && refusedForMemory())
            return memoryFailure("");
    }
    // An image that is already Intensity8 is passed over, so --grey on a grey file is not an
    // error.
    if (grey && image.format != Intensity8 && !image.toGrayscale(rgbOrder, true))
        return fail(std::string("cannot convert a ") + getFormatName(image.format) +
                    " image to grey");
    // Follows the grey step, so --grey --normal-map turns a colour picture into a normal map in
    // one run.
    if (normalMap && !image.toNormalMap(rgbOrder, keepHeight)) {
        if (refusedForMemory())
            return memoryFailure("");
        return fail(std::string("cannot make a normal map of a ") + getFormatName(image.format) +
                    " image (it needs a grey height map; add --grey)");
    }
    // The output file is first touched here, so a failure in any earlier step leaves an existing
    // one as it was.
    return writeImage(files[1], image, rgbOrder);
}
