// Options for scripted runs, tests and benchmarks; without any the program
// behaves as it always has. Parsed once by runApplication.
#pragma once

#include <candles/core/array.h>

#include <cstdio>

namespace candles {

struct CommandLine {
    int frames = -1;                      // close the window after this many frames; -1 none
    float fixedStep = -1;                 // seconds of scene time per frame; < 0 uses the clock
    Array<const char *> execCommands;     // console commands run once after the first load
    const char *screenshotFile = nullptr; // saved after the last frame
    const char *timedemoFile = nullptr;   // played once at full speed, then exit
    const char *csvFile = nullptr;        // the timedemo's frame times, one row per frame
    const char *plotFile = nullptr;       // the timedemo's frame times as a picture
    const char *captureDir = nullptr;     // every frame written there as frameNNNNN.png
    bool headless = false;                // render off-screen, without a display
    bool gles = false;                    // draw through OpenGL ES 3.0
    bool help = false;                    // print the usage and exit
    bool version = false;                 // print the name and version and exit

    // Scripted runs report failures on standard error and by exit status,
    // never through a message box.
    bool nonInteractive() const {
        return frames >= 0 || timedemoFile || screenshotFile || headless;
    }
};

extern CommandLine commandLine;

// Fills commandLine from argv (the strings must outlive it). On a malformed
// or unknown option writes what is wrong and the usage to standard error and
// returns false; also false, with the system's reason, when the folder of
// the --screenshot, --csv or --plot file is missing or cannot be written into.
bool parseCommandLine(int argc, char **argv);
// Back to no options (tests).
void resetCommandLine();
void printUsage(FILE *out);

} // namespace candles
