// The imgconv tool: conversions between the five formats, its options, and
// its failures (one line on standard error, non-zero status, no output file).
#include "tests/image/test_util.h"

#include <candles/core/file.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Made absolute before any test changes the working folder: on Windows a
// path without a drive is taken on the working folder's drive.
const std::string imgconvPath = std::filesystem::absolute(IMGCONV_PATH).string();

// What one run of the tool left behind. A status of -1 means that it could not be started or did
// not exit normally, so a test expecting a particular failure should compare the message as well
// as a non-zero status.
struct Result {
    int status;
    std::string output; // standard output and standard error together
};

// Gives each test a fresh folder and runs the tool inside it. Arguments to run therefore use bare
// file names, which the tool repeats in its messages, while the test process reaches the same
// files through path().
class Imgconv : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override { dir = makeTempDir(); }
    void TearDown() override { removeTree(dir); }

    std::string path(const std::string &name) const { return dir + "/" + name; }

    Result run(const std::string &args) const {
        Result result = {-1, ""};
#ifdef _WIN32
        // Started directly, not through cmd.exe, whose start-up under Wine
        // now and then takes the whole line for the program's name.
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        HANDLE readEnd, writeEnd;
        if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
            return result;
        // The child must inherit the write end only. Taking the flag off the read end keeps a
        // stray copy of it out of the child.
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA start = {};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = INVALID_HANDLE_VALUE;
        start.hStdOutput = writeEnd;
        start.hStdError = writeEnd;
        PROCESS_INFORMATION process;
        // The command line starts with the quoted program path because the child takes its first
        // word as argv[0]; without it the first option would be lost.
        std::string line = "\"" + imgconvPath + "\" " + args;
        BOOL started = CreateProcessA(imgconvPath.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, dir.c_str(), &start, &process);
        // The parent's copy of the write end has to go before reading starts. While it stays open
        // the pipe still has a writer, and ReadFile would wait forever after the child exits.
        CloseHandle(writeEnd);
        if (!started) {
            CloseHandle(readEnd);
            return result;
        }
        char buffer[4096];
        DWORD n;
        // Drained before waiting for the process: a child with more output than the pipe holds
        // blocks until someone reads, so waiting first could deadlock.
        while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0)
            result.output.append(buffer, n);
        CloseHandle(readEnd);
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = DWORD(-1);
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        result.status = int(status);
        // The child's text-mode streams end lines with CR LF.
        size_t at;
        // Drops the CR of each pair so that the expected strings, which end in a bare LF, serve
        // both platforms.
        while ((at = result.output.find("\r\n")) != std::string::npos)
            result.output.erase(at, 1);
#else
        // The shell splits args into words, so a test can quote an argument itself, even an empty
        // one. The final 2>&1 merges standard error into the pipe that popen reads.
        std::string command =
            std::string("cd '") + dir + "' && '" + imgconvPath + "' " + args + " 2>&1";
        FILE *pipe = popen(command.c_str(), "r");
        if (!pipe)
            return result;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            result.output.append(buffer, n);
        int status = pclose(pipe);
        // pclose returns a wait status, not an exit code, and the code is meaningful only after a
        // normal exit.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
        return result;
    }

    // Opening for reading is the test, so an empty or half-written file counts as existing too.
    bool exists(const std::string &name) const {
        FILE *f = fopen(path(name).c_str(), "rb");
        if (f)
            fclose(f);
        return f != nullptr;
    }

    void writeImage(const std::string &name, int w, int h, ImageFormat format,
                    const Bytes &data) const {
        Image image;
        makeImage(image, w, h, format, data);
        // A failed ASSERT returns from this helper only. The test is marked as failed but carries
        // on without the file.
        ASSERT_TRUE(image.saveImage(path(name).c_str(), true));
    }
};

TEST_F(Imgconv, ConvertsBetweenAllFiveFormats) {
    // The sides are odd on purpose of coverage: a row is 27 bytes, which BMP pads to 28, so a
    // writer or reader that mishandles padding changes the bytes.
    Bytes rgb = noise(9 * 5 * 3);
    writeImage("in.png", 9, 5, Rgb8, rgb);
    const char *formats[] = {"dds", "png", "tga", "bmp", "pcx"};
    for (const char *from : formats) {
        std::string source = std::string("src.") + from;
        // Makes one source per format from the same PNG; the inner loop then converts it to the
        // five formats, its own included.
        ASSERT_EQ(run("in.png " + source).status, 0) << from;
        for (const char *to : formats) {
            std::string target = std::string("from_") + from + "." + to;
            Result r = run(source + " " + target);
            ASSERT_EQ(r.status, 0) << from << " -> " << to << ": " << r.output;
            EXPECT_TRUE(r.output.empty()) << r.output;
            Image image;
            ASSERT_TRUE(image.loadImage(path(target).c_str(), true, NoMipMaps)) << target;
            EXPECT_EQ(image.format, Rgb8);
            // Comparing exact bytes also catches swapped red and blue or rows stored upside down,
            // which the size and format would not show.
            EXPECT_EQ(levelBytes(image), rgb) << from << " -> " << to;
        }
    }
}

TEST_F(Imgconv, Options) {
    writeImage("in.tga", 6, 3, Rgb8, noise(6 * 3 * 3));
    Result info = run("--info in.tga");
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.output, "in.tga: 6 x 3, 1 level, Rgb8\n");

    ASSERT_EQ(run("--mipmaps in.tga out.dds").status, 0);
    // Without --resize, --mipmaps rounds the sides to powers of two: 6 becomes 8 and 3 becomes 4.
    // The levels are 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
    EXPECT_EQ(run("--info out.dds").output, "out.dds: 8 x 4, 4 levels, Rgb8\n");

    // With --resize the picture is resampled once, from the file's own
    // pixels: a nearest resize to the file's size keeps them exactly, and
    // the mipmaps are built at that size.
    Result same = run("--mipmaps --resize 6x3 --filter nearest in.tga same.dds");
    ASSERT_EQ(same.status, 0);
    // An explicit size is kept as given, so there is no rounding and no note about it.
    EXPECT_EQ(same.output, "");
    Image kept;
    ASSERT_TRUE(kept.loadImage(path("same.dds").c_str(), true, NoMipMaps));
    // noise starts from a fixed seed, so calling it again yields the bytes that went into in.tga.
    EXPECT_EQ(levelBytes(kept), noise(6 * 3 * 3));
    // The levels are 6 x 3, 3 x 1 and 1 x 1, as halving rounds down.
    EXPECT_EQ(run("--info same.dds").output, "same.dds: 6 x 3, 3 levels, Rgb8\n");

    ASSERT_EQ(run("--resize 3x2 --filter nearest in.tga small.png").status, 0);
    EXPECT_EQ(run("--info small.png").output, "small.png: 3 x 2, 1 level, Rgb8\n");
    ASSERT_EQ(run("--resize 12x7 --filter bicubic in.tga big.bmp").status, 0);
    EXPECT_EQ(run("--info big.bmp").output, "big.bmp: 12 x 7, 1 level, Rgb8\n");

    ASSERT_EQ(run("--grey in.tga grey.png").status, 0);
    EXPECT_EQ(run("--info grey.png").output, "grey.png: 6 x 3, 1 level, Intensity8\n");
    // A normal map needs a grey height map, hence --grey on this colour picture. The plain option
    // gives three channels; the height variant below gives four.
    ASSERT_EQ(run("--grey --normal-map in.tga normal.png").status, 0);
    EXPECT_EQ(run("--info normal.png").output, "normal.png: 6 x 3, 1 level, Rgb8\n");
    ASSERT_EQ(run("--grey --normal-map-height in.tga normal.tga").status, 0);
    EXPECT_EQ(run("--info normal.tga").output, "normal.tga: 6 x 3, 1 level, Rgba8\n");

    // --blue-first reads and writes blue first: the bytes come through unchanged.
    writeImage("rgba.tga", 1, 1, Rgba8, Bytes{10, 20, 30, 40});
    ASSERT_EQ(run("--blue-first rgba.tga out.bmp").status, 0);
    Image image;
    ASSERT_TRUE(image.loadImage(path("out.bmp").c_str(), true, NoMipMaps));
    // Swapping on one side only would give 30, 20, 10, 40.
    EXPECT_EQ(levelBytes(image), (Bytes{10, 20, 30, 40}));

    // Block data: refused by the plain writers unless decompressed.
    Image dxt;
    // One Dxt1 block: two 16-bit colours, low byte first, both 0xF800, then four bytes of zero
    // indices that pick the first colour for all 16 pixels.
    Bytes block = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    makeImage(dxt, 4, 4, Dxt1, block);
    ASSERT_TRUE(dxt.saveImage(path("red.dds").c_str(), true));
    EXPECT_EQ(run("--info red.dds").output, "red.dds: 4 x 4, 1 level, Dxt1\n");
    Result refused = run("red.dds red.png");
    EXPECT_NE(refused.status, 0);
    EXPECT_EQ(refused.output, "imgconv: cannot write \"red.png\": a PNG file cannot hold a Dxt1 "
                              "image (try --decompress)\n");
    EXPECT_FALSE(exists("red.png"));
    ASSERT_EQ(run("--decompress red.dds red.png").status, 0);
    ASSERT_TRUE(image.loadImage(path("red.png").c_str(), true, NoMipMaps));
    // 0xF800 has red at 31 of 31 and no green or blue. The decoder scales red by 8, so full red
    // comes out as 248 and not 255.
    EXPECT_EQ(Bytes(image.pixels, image.pixels + 3), (Bytes{248, 0, 0}));
}

TEST_F(Imgconv, NotesWhatItChangedAndStillSucceeds) {
    writeImage("photo.tga", 640, 480, Rgb8, noise(640 * 480 * 3));
    writeImage("square.tga", 64, 64, Rgb8, noise(64 * 64 * 3));
#ifdef _WIN32
    bool haveMagick = false; // Windows's convert.exe converts file systems
#else
    // Only ImageMagick's convert supplies the 16-bit PNG. If the command fails, the case that
    // needs deep.png is skipped.
    bool haveMagick =
        std::system(
            ("convert -size 8x4 gradient: PNG48:'" + path("deep.png") + "' 2>/dev/null").c_str()) ==
        0;
#endif
    struct Case {
        const char *args;
        const char *output;
    };
    // 640 is below 768, the midpoint between 512 and 1024, so it goes down to 512, while 480 is
    // above 384 and goes up to 512. Sides of 64 need no rounding, so that case must print nothing.
    const Case cases[] = {
        {"--mipmaps photo.tga photo.dds",
         "imgconv: note: --mipmaps rounded 640x480 to 512x512 (sides become powers of two)\n"},
        {"--mipmaps square.tga square.dds", ""},
        {"square.tga square.png", ""},
        {"deep.png deep.tga", "imgconv: note: \"deep.png\" has 16 bits per channel; read as 8\n"},
    };
    for (const Case &c : cases) {
        if (!haveMagick && std::string(c.args).find("deep") != std::string::npos)
            continue;
        Result r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.args;
        EXPECT_EQ(r.output, c.output) << c.args;
    }
    // Reads what the first case wrote. A side of 512 halves nine times to reach 1, which makes 10
    // levels.
    EXPECT_EQ(run("--info photo.dds").output, "photo.dds: 512 x 512, 10 levels, Rgb8\n");
}

TEST_F(Imgconv, FailuresAreOneLineAndLeaveNoFile) {
    writeImage("in.png", 2, 2, Rgb8, noise(12));
    // Three bytes are fewer than a TGA header, so the extension is accepted and the contents are
    // refused.
    ASSERT_TRUE(writeBytes(path("bad.tga"), Bytes{1, 2, 3}));
    struct Case {
        const char *args;
        const char *message;
        const char *output; // must not exist afterwards
    };
    // Where both names are wrong, as in missing.png to out.gif, the message is about the output,
    // which shows that its extension is checked before the input is opened. The last case names no
    // output, so in.png.none merely fills the field.
    const Case cases[] = {
        {"missing.png out.tga", "imgconv: cannot read \"missing.png\": No such file or directory\n",
         "out.tga"},
        {"bad.tga out.png", "imgconv: cannot read \"bad.tga\": not a supported or valid TGA file\n",
         "out.png"},
        {"in.jpg out.png",
         "imgconv: cannot read \"in.jpg\": the extension is not .dds, .png, .tga, .bmp or .pcx\n",
         "out.png"},
        {"in.png out.gif",
         "imgconv: cannot write \"out.gif\": the extension is not .dds, .png, .tga, .bmp or .pcx\n",
         "out.gif"},
        {"missing.png out.gif",
         "imgconv: cannot write \"out.gif\": the extension is not .dds, .png, .tga, .bmp or .pcx\n",
         "out.gif"},
        {"in.png nodir/out.png",
         "imgconv: cannot write \"nodir/out.png\": No such file or directory\n", "nodir/out.png"},
        {"--normal-map in.png out.png",
         "imgconv: cannot make a normal map of a Rgb8 image (it needs a grey height map; add "
         "--grey)\n",
         "out.png"},
        {"--resize 0x4 in.png out.png",
         "imgconv: --resize needs WxH with sides from 1 to 32768 (see imgconv --help)\n",
         "out.png"},
        {"--filter box in.png out.png",
         "imgconv: --filter needs nearest, bilinear or bicubic (see imgconv --help)\n", "out.png"},
        {"--bogus in.png out.png", "imgconv: unknown option --bogus (see imgconv --help)\n",
         "out.png"},
        {"in.png", "imgconv: expected an input and an output file (see imgconv --help)\n",
         "in.png.none"},
    };
    for (const Case &c : cases) {
        Result r = run(c.args);
        EXPECT_NE(r.status, 0) << c.args;
        // Compares the whole output, so an extra line beside the expected one fails as well.
        EXPECT_EQ(r.output, c.message) << c.args;
        EXPECT_FALSE(exists(c.output)) << c.args;
    }
    // Names no reader or writer takes are refused as mistakes of the command
    // line, before any input is read.
    for (const char *args : {"in.jpg out.png", "in.png out.gif", "missing.png out.gif"})
        EXPECT_EQ(run(args).status, 2) << args;
    Result help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("usage: imgconv"), std::string::npos);
#ifdef CANDLES_README
    // The README shows the usage as the tool prints it.
    std::vector<unsigned char> readme;
    ASSERT_TRUE(readFile(CANDLES_README, readme));
    std::string text(readme.begin(), readme.end());
    // Searching for the fence together with the usage line finds the right block even if other
    // code blocks come before it.
    size_t start = text.find("```\nusage: imgconv");
    ASSERT_NE(start, std::string::npos);
    // Steps over the three backticks and the newline, so the text compared starts at the word
    // usage and ends before the closing fence.
    start += 4;
    EXPECT_EQ(text.substr(start, text.find("```", start) - start), help.output);
#endif
}

#ifndef _WIN32
// The peak resident size in KiB of "imgconv --info FILE", which must exit
// with `status`.
long peakOfInfo(const std::string &file, int status) {
    // Forks directly instead of using run() because wait4 reports the usage of this one child. The
    // child keeps the test's own working folder, so callers pass a full path.
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(IMGCONV_PATH, IMGCONV_PATH, "--info", file.c_str(), (char *)nullptr);
        // Reached only if execl fails. _exit leaves without running the test program's exit
        // handlers in the child, and 127 differs from the statuses callers expect.
        _exit(127);
    }
    int exitStatus = 0;
    struct rusage usage = {};
    if (wait4(child, &exitStatus, 0, &usage) != child)
        return -1;
    EXPECT_EQ(WEXITSTATUS(exitStatus), status) << file;
    // Linux gives this in KiB.
    return usage.ru_maxrss;
}
#endif

TEST_F(Imgconv, MaxMemoryLowersAndRaisesTheLimit) {
    writeImage("in.png", 512, 512, Rgba8, noise(512 * 512 * 4)); // 1 MiB
    // 512 x 512 x 4 is exactly 1048576 bytes, so an image equal to the limit is still accepted.
    ASSERT_EQ(run("--max-memory 1 in.png out.tga").status, 0);
    // The same picture with its full chain has 349525 pixels, or 1398100 bytes, and the mipmaps
    // are counted before reading succeeds.
    Result lowered = run("--max-memory 1 --mipmaps in.png out.bmp");
    EXPECT_EQ(lowered.status, 1);
    EXPECT_EQ(lowered.output,
              "imgconv: cannot read \"in.png\": a 512 x 512 Rgba8 image of 10 levels needs 1398100 "
              "bytes (1.3 MiB), over the image memory limit of 1048576 bytes (1.0 MiB); "
              "--max-memory raises it\n");
    EXPECT_FALSE(exists("out.bmp"));
    // Here the source fits and the result does not, so the refusal comes from the resizing step
    // and not from reading.
    Result resized = run("--max-memory 1 --resize 1024x512 in.png out.bmp");
    EXPECT_EQ(resized.status, 1);
    EXPECT_EQ(resized.output,
              "imgconv: Resizing: a 1024 x 512 Rgba8 image needs 2097152 bytes (2.0 MiB), over the "
              "image memory limit of 1048576 bytes (1.0 MiB); --max-memory raises it\n");
    EXPECT_FALSE(exists("out.bmp"));
    // The source takes 1 MiB and the result 2 MiB, so passing at 2 shows that the limit applies to
    // single images and not to their sum.
    EXPECT_EQ(run("--max-memory 2 --resize 1024x512 in.png out.bmp").status, 0);

    // A 65 KB PNG that reads as 2 GiB: refused at the default limit and at a
    // raised one, with the process staying small.
    ASSERT_TRUE(writeBytes(path("huge.png"), paletteWithTransparency(32768, 16383)));
    // The empty option tests the default limit of 1024 MiB; the second raises it to just below
    // what the picture needs.
    const char *const limits[][2] = {{"", "1073741824 bytes (1024.0 MiB)"},
                                     {"--max-memory 2047 ", "2146435072 bytes (2047.0 MiB)"}};
    for (const auto &limit : limits) {
        Result r = run(std::string(limit[0]) + "huge.png out.tga");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output, std::string("imgconv: cannot read \"huge.png\": a 32768 x 16383 Rgba8 "
                                        "image needs 2147352576 bytes (2047.9 MiB), over the "
                                        "image memory limit of ") +
                                limit[1] + "; --max-memory raises it\n");
    }
#ifndef _WIN32
    // The refusal's peak beside that of reading a 1 × 1 image: the sanitizers'
    // own memory is in both.
    writeImage("tiny.png", 1, 1, Rgb8, Bytes{1, 2, 3});
    long tiny = peakOfInfo(path("tiny.png"), 0);
    long huge = peakOfInfo(path("huge.png"), 1);
    // Both figures are in KiB, so the refusal may cost at most about 16 MiB more than reading one
    // pixel. Allocating the pixels before checking the limit could break this.
    EXPECT_LT(huge - tiny, 16 * 1024) << "peaks of " << huge << " and " << tiny << " KiB";
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(huge, 64 * 1024) << "peak of " << huge << " KiB";
#endif
#endif

    // 0 and 2049 lie just outside the range, 12x has trailing text, and the last is empty.
    for (const char *bad : {"0", "2049", "12x", ""}) {
        // The quotes keep the empty value as an argument of its own under the shell; without them
        // in.png would be taken as the size.
        Result r = run(std::string("--max-memory '") + bad + "' in.png out.tga");
        // Status 2 marks a mistake on the command line, unlike the 1 given above for images over
        // the limit.
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(r.output, "imgconv: --max-memory needs a size in MiB from 1 to 2048 (see "
                            "imgconv --help)\n");
    }
}

} // namespace
