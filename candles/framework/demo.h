// Demo recording and playback commands and the --timedemo run; the console
// (console.cpp) and processControls call these.
#pragma once

#include <candles/core/string.h>

#include <cstdint>
#include <cstdio>

namespace candles {

class Application;
struct DemoFrame;

// name: the rest of the console line after the command word minus its first
// character, or null when the command word ends the line. Record and play
// return whether the recording or playback started; a file that cannot be
// used puts a second line in the response that names it and says why
// ("not found", "empty", "not a demo file: ...", the system's reason).
bool demoRecordCommand(Application &a, const char *name, String &response);
void demoStopCommand(Application &a, String &response);
bool demoPlayCommand(Application &a, const char *name, String &response);

// Reads 24-byte records from `file` until it ends (a trailing partial record
// is left out) into a new malloc'ed array; false, with nothing held, when
// memory runs out. The memory grows with what the stream holds.
bool readDemoFrames(FILE *file, DemoFrame **frames, uint32_t *count);

// Pose last written by recordFrame; kept for the whole process.
extern DemoFrame lastRecorded;

// The --timedemo run, driven from processControls: a few frames are drawn
// before the playback starts (the first carries the start-up time, the next
// ones the driver's lazy compilation), then one pass is played and timed, the
// summary line goes to standard output, the --csv and --plot files are
// written and the window is closed. A file without a record to play is
// reported on standard error ("timedemo: " and why) and ends the run with
// status 1.
const int TIMEDEMO_WARMUP_FRAMES = 3;
struct Timedemo {
    enum State { WARMUP, PLAYING, DONE } state = WARMUP;
    int warmupLeft = TIMEDEMO_WARMUP_FRAMES;
    float *times = nullptr;      // frame times of the pass, one per demo frame
    float *sceneTimes = nullptr; // the scene's clock at each of those frames
    unsigned count = 0;
    unsigned capacity = 0;
};
extern Timedemo timedemo;
// Called at the start of processControls while --timedemo is given.
void timedemoStep(Application &a);
// After the last window: a --timedemo whose window was closed before its
// pass ended (Escape, the close box, --frames) has no summary and no files;
// that is said on standard error and fails the run.
void reportUnfinishedTimedemo();
// The summary of one pass: "timedemo: 120 frames, 1.234 s, 97.2 fps,
// median 10.12 ms, 99th percentile 15.30 ms" (nearest-rank percentile).
String timedemoSummary(const float *times, unsigned count);
// --csv: a header line, then "frame,frame time in ms,scene time in s" per
// frame. False when the file cannot be written; a partial file is removed.
bool writeTimedemoCsv(const char *fileName, const float *times, const float *sceneTimes,
                      unsigned count);

} // namespace candles
