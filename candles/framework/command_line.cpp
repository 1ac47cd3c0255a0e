// Parsing of the scripting options.
#include <candles/framework/command_line.h>

#include <candles/image/image.h>
#include <candles/framework/shell.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace candles {

// Turns the program's arguments into the shared commandLine object, which the framework reads
// later. parseCommandLine first resets that object, then walks argv once, storing flags, numbers
// and pointers to file names. Checks that involve several options wait until the walk is over, so
// the order of options on the command line does not matter. Output names are then tested against
// the file system, so a long run does not end without its file. Each failure writes its reason and
// makes the parse return false, while the fields read up to then stay set.
CommandLine commandLine;

namespace {

// Accepts a whole decimal number from 0 to 2147483647 and leaves out untouched otherwise. Refusing
// negatives keeps -1 free to mean "no frame limit".
bool parseInt(const char *s, int &out) {
    char *end;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    long v = std::strtol(s, &end, 10);
    // end == s catches text without digits, and *end catches trailing text: "12x" stops at the x
    // and is refused. The upper bound matters where long has 64 bits, since 3000000000 then parses
    // without an error but does not fit an int.
    if (end == s || *end || errno || v < 0 || v > 2147483647L)
        return false;
    out = int(v);
    return true;
}

bool parseSeconds(const char *s, float &out) {
    char *end;
    errno = 0;
    double v = std::strtod(s, &end);
    // strtod also reads "inf" and "nan". isfinite refuses both, and nan would slip past the two
    // range comparisons because they are false for it.
    if (end == s || *end || errno || !std::isfinite(v) || v < 0 || v > 1e6)
        return false;
    out = float(v);
    return true;
}

// Returns false in every case, so a caller can report and fail in one return statement. The format
// receives both a and b; one with a single %s simply ignores the second, as printf allows.
bool badOption(const char *format, const char *a, const char *b = "") {
    std::fprintf(stderr, "%s: ", programName());
    std::fprintf(stderr, format, a, b);
    std::fputc('\n', stderr);
    printUsage(stderr);
    return false;
}

#ifdef _WIN32
const char *const SEPARATORS = "/\\";
const int WRITE_INTO = W_OK; // _access knows no search permission
#else
const char *const SEPARATORS = "/";
// Creating a file in a folder takes write permission and search permission on that folder.
const int WRITE_INTO = W_OK | X_OK;
#endif

// Whether a file of this name can be created: its folder exists, is a
// folder and may be written into, and the name itself is not a folder.
// Otherwise reason is the system's word for what stands in the way.
bool canCreateFileIn(const char *file, std::string &reason) {
    std::string path = file;
    size_t slash = path.find_last_of(SEPARATORS);
    // "out/run.csv" gives "out", a bare "run.csv" gives the current folder, and "/run.csv" gives
    // the root, where cutting at position 0 would leave an empty name.
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : path.substr(0, slash);
    struct stat st;
    int error = 0;
    // The tests stop at the first failure, and errno is copied at once because later library calls
    // may change it.
    if (stat(folder.c_str(), &st) != 0)
        error = errno;
    else if (!S_ISDIR(st.st_mode))
        error = ENOTDIR;
    else if (access(folder.c_str(), WRITE_INTO) != 0)
        error = errno;
    if (error) {
        reason = "cannot write into the folder \"" + folder + "\": " + std::strerror(error);
        return false;
    }
    // A failing stat is no error here: the file usually does not exist yet. Only an existing
    // folder of that name is refused.
    if (stat(file, &st) == 0 && S_ISDIR(st.st_mode)) {
        reason = std::string("cannot write \"") + file + "\": " + std::strerror(EISDIR);
        return false;
    }
    return true;
}

// An image option's file must name a format that has a writer.
bool hasImageWriter(const char *option, const char *file) {
    // A null file means the option was not given, which passes.
    if (!file || getImageFileType(file) != IMAGE_FILE_UNKNOWN)
        return true;
    const char *slash = std::strrchr(file, '/');
    // The search for the dot starts at the last slash, so a dot in a folder name does not count:
    // "shots.d/last" is reported as extension-less, not as a ".d/last" file.
    const char *dot = std::strrchr(slash ? slash : file, '.');
    return badOption("%s: no image writer for %s files; the name must end in "
                     ".png, .bmp, .tga, .pcx or .dds",
                     (std::string(option) + " " + file).c_str(), dot ? dot : "extension-less");
}

} // namespace

// The stream is a parameter because badOption sends the same text to standard error. The list is
// written by hand, so an option added to parseCommandLine needs its line here too.
void printUsage(FILE *out) {
    std::fprintf(out,
                 "usage: %s [options]\n"
                 "Without options the demo runs in a window until it is closed.\n"
                 "  --frames N         close the window after N frames\n"
                 "  --fixed-step S     advance the scene by S seconds every frame\n"
                 "  --exec COMMAND     run a console command once loaded and print its\n"
                 "                     response (repeatable, run in order)\n"
                 "  --screenshot FILE  save the last frame to FILE (.png, .bmp, .tga, .pcx\n"
                 "                     or .dds)\n"
                 "  --timedemo FILE    play the demo FILE once at full speed, print a summary\n"
                 "                     line and exit\n"
                 "  --csv FILE         with --timedemo: every frame's time as a CSV row\n"
                 "  --plot FILE        with --timedemo: the frame times drawn as a picture\n"
                 "  --capture DIR      with --fixed-step: every frame written to\n"
                 "                     DIR/frame00000.png upwards\n"
                 "  --headless         render off-screen, without a display (for scripts)\n"
                 "  --gles             draw through an OpenGL ES 3.0 context\n"
                 "  --help             show this text\n"
                 "  --version          print the name and version and exit\n",
                 programName());
}

void resetCommandLine() {
    // The negative values mean "not given". Zero cannot serve for that, as both options accept it
    // as a real value.
    commandLine.frames = -1;
    commandLine.fixedStep = -1;
    // Commands are appended during parsing, so without this a second parse would keep those of the
    // first.
    commandLine.execCommands.count = 0;
    commandLine.screenshotFile = nullptr;
    commandLine.timedemoFile = nullptr;
    commandLine.csvFile = nullptr;
    commandLine.plotFile = nullptr;
    commandLine.captureDir = nullptr;
    commandLine.headless = false;
#if defined(CANDLES_PLATFORM_WEB)
    // The browser's WebGL 2 is OpenGL ES 3.0: a page always draws through it.
    commandLine.gles = true;
#else
    commandLine.gles = false;
#endif
    commandLine.help = false;
    commandLine.version = false;
}

bool parseCommandLine(int argc, char **argv) {
    resetCommandLine();
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; i++) {
        const char *option = argv[i];
        if (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0) {
            // Parsing goes on after a flag, so "--help --bogus" still fails on the unknown option.
            commandLine.help = true;
            continue;
        }
        if (std::strcmp(option, "--version") == 0) {
            commandLine.version = true;
            continue;
        }
        if (std::strcmp(option, "--headless") == 0) {
            commandLine.headless = true;
            continue;
        }
        if (std::strcmp(option, "--gles") == 0) {
            commandLine.gles = true;
            continue;
        }
        // Stays null for --frames, --fixed-step and --exec, whose values are not stored as a
        // single string pointer; need completes the error message for a missing or bad value.
        const char **file = nullptr;
        const char *need = "a file name";
        if (std::strcmp(option, "--frames") == 0)
            need = "a frame count (0 or more)";
        else if (std::strcmp(option, "--fixed-step") == 0)
            need = "a step in seconds (0 or more)";
        else if (std::strcmp(option, "--exec") == 0)
            need = "a command";
        else if (std::strcmp(option, "--screenshot") == 0)
            file = &commandLine.screenshotFile;
        else if (std::strcmp(option, "--timedemo") == 0)
            file = &commandLine.timedemoFile;
        else if (std::strcmp(option, "--csv") == 0)
            file = &commandLine.csvFile;
        else if (std::strcmp(option, "--plot") == 0)
            file = &commandLine.plotFile;
        else if (std::strcmp(option, "--capture") == 0) {
            file = &commandLine.captureDir;
            need = "a folder name";
        } else
            return badOption("unknown option %s", option);
        // The next argument is taken as the value whatever it looks like: "--frames --gles" hands
        // "--gles" to parseInt, which refuses it. At the end of argv the value is null.
        const char *value = i + 1 < argc ? argv[++i] : nullptr;
        bool valid = value != nullptr;
        // Each branch tests valid before it touches value, so a null value is not dereferenced.
        // For file options the pointer is stored first and an empty name then refused. A repeated
        // file option keeps its last value, whereas --exec collects them all.
        if (file)
            valid = valid && (*file = value)[0] != 0;
        else if (std::strcmp(option, "--frames") == 0)
            valid = valid && parseInt(value, commandLine.frames);
        else if (std::strcmp(option, "--fixed-step") == 0)
            valid = valid && parseSeconds(value, commandLine.fixedStep);
        else if (valid)
            commandLine.execCommands.add(value);
        if (!valid)
            return badOption("%s needs %s", option, need);
    }
    // Known before any window is made, rather than after the last frame.
    const char *shot = commandLine.screenshotFile;
    // Runs for both image options even when neither was given, since hasImageWriter lets null
    // pass.
    if (!hasImageWriter("--screenshot", shot) || !hasImageWriter("--plot", commandLine.plotFile))
        return false;
    // Without a frame there is nothing to save, and no file would be written.
    if (shot && commandLine.frames == 0)
        return badOption("--screenshot %s: --frames 0 draws no frame to save%s", shot);
    // When both files lack a timedemo, the message names --csv.
    if ((commandLine.csvFile || commandLine.plotFile) && !commandLine.timedemoFile)
        return badOption("%s needs --timedemo", commandLine.csvFile ? "--csv" : "--plot");
    // A video's time must not depend on how long each frame took to draw.
    if (commandLine.captureDir && commandLine.fixedStep < 0)
        return badOption("--capture needs --fixed-step%s", "");
    // A folder that cannot take the file is known now, not after the last
    // frame of a long run.
    const struct {
        const char *option, *file;
    } outputs[] = {{"--screenshot", shot},
                   {"--csv", commandLine.csvFile},
                   {"--plot", commandLine.plotFile}};
    // Options that were not given have a null file and are skipped; the first file that cannot be
    // created ends the parse.
    for (const auto &output : outputs) {
        std::string reason;
        if (output.file && !canCreateFileIn(output.file, reason)) {
            printError((std::string(output.option) + " " + output.file + ": " + reason).c_str());
            return false;
        }
    }
    return true;
}

} // namespace candles
