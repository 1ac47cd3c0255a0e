// Parsing of the scripting options.
#include "shell/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns the option and value pairs of argv into the fields of the global commandLine.
// parseCommandLine resets them, stores each value as it meets it and checks combinations only
// after the last pair. A failure prints one message to standard error and returns false, leaving
// what was stored so far in place. File names are kept as pointers into argv, so argv must outlive
// their use.
CommandLine commandLine;

namespace {

bool parseInt(const char *s, int &out) {
    char *end;
    // strtol sets errno on overflow but never clears it, so an old error would reject a good
    // number.
    errno = 0;
    long v = std::strtol(s, &end, 10);
    // An empty string gives end == s, and "12x" leaves end at the x. The upper bound matters where
    // long has 64 bits: 3000000000 fits there but not in an int.
    if (end == s || *end || errno || v < 0 || v > 2147483647L)
        return false;
    out = int(v);
    return true;
}

bool parseSeconds(const char *s, float &out) {
    char *end;
    errno = 0;
    double v = std::strtod(s, &end);
    // strtod also reads "nan" and "inf". A NaN would pass both range comparisons, as each is false
    // for it, so isfinite has to catch it.
    if (end == s || *end || errno || !std::isfinite(v) || v < 0 || v > 1e6)
        return false;
    out = float(v);
    return true;
}

} // namespace

void resetCommandLine() {
    // -1 means not given; the parsers refuse negative numbers, so no option can store it, while 0
    // is a real value.
    commandLine.frames = -1;
    commandLine.fixedStep = -1;
    commandLine.execCommands.count = 0;
    commandLine.screenshotFile = nullptr;
    commandLine.timedemoFile = nullptr;
    commandLine.csvFile = nullptr;
    commandLine.plotFile = nullptr;
    commandLine.captureDir = nullptr;
}

bool parseCommandLine(int argc, char **argv) {
    resetCommandLine();
    // Whatever follows an option is its value, even if it looks like an option: "--screenshot
    // --csv" names a file "--csv".
    for (int i = 1; i < argc; i += 2) {
        const char *option = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
        // A last option without a value starts out invalid, and the && chains below then never
        // read the null pointer.
        bool known = true, valid = value != nullptr;
        if (std::strcmp(option, "--frames") == 0)
            valid = valid && parseInt(value, commandLine.frames);
        else if (std::strcmp(option, "--fixed-step") == 0)
            valid = valid && parseSeconds(value, commandLine.fixedStep);
        else if (std::strcmp(option, "--exec") == 0) {
            // Commands add up in the order given; for the other options a repeat replaces the
            // earlier value.
            if (valid)
                commandLine.execCommands.add(value);
        } else if (std::strcmp(option, "--screenshot") == 0)
            valid = valid && (commandLine.screenshotFile = value)[0] != 0;
        else if (std::strcmp(option, "--timedemo") == 0)
            valid = valid && (commandLine.timedemoFile = value)[0] != 0;
        else if (std::strcmp(option, "--csv") == 0)
            valid = valid && (commandLine.csvFile = value)[0] != 0;
        else if (std::strcmp(option, "--plot") == 0)
            valid = valid && (commandLine.plotFile = value)[0] != 0;
        else if (std::strcmp(option, "--capture") == 0)
            valid = valid && (commandLine.captureDir = value)[0] != 0;
        else
            known = false;
        if (!known) {
            std::fprintf(stderr,
                         "unknown option %s\n"
                         "usage: candles [--frames N] [--fixed-step S] [--exec COMMAND]... "
                         "[--screenshot FILE] [--timedemo FILE [--csv FILE] [--plot FILE]] "
                         "[--capture DIR]\n",
                         option);
            return false;
        }
        if (!valid) {
            std::fprintf(stderr, "%s needs a %s\n", option,
                         std::strcmp(option, "--frames") == 0       ? "frame count (0 or more)"
                         : std::strcmp(option, "--fixed-step") == 0 ? "step in seconds (0 or more)"
                         : std::strcmp(option, "--exec") == 0       ? "command"
                         : std::strcmp(option, "--capture") == 0    ? "folder name"
                                                                    : "file name");
            return false;
        }
    }
    const char *needsTimedemo = commandLine.csvFile ? "--csv" : "--plot";
    // Checked after the loop so that --csv may come before --timedemo.
    if ((commandLine.csvFile || commandLine.plotFile) && !commandLine.timedemoFile) {
        std::fprintf(stderr, "%s needs --timedemo\n", needsTimedemo);
        return false;
    }
    // A video's time must not depend on how long each frame took to draw.
    if (commandLine.captureDir && commandLine.fixedStep < 0) {
        std::fprintf(stderr, "--capture needs --fixed-step\n");
        return false;
    }
    return true;
}
