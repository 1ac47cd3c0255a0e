// Demo recording and playback: 24-byte camera records written while the
// camera moves, played back in a loop with each frame's duration logged to
// "demo.log"; and the --timedemo run built on the playback.
#include "interaction/demo.h"

#include "shell/application.h"
#include "shell/command_line.h"
#include "shell/shell.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The last pose written to a recording; recordFrame compares the camera with it to leave out
// frames without movement.
DemoFrame lastRecorded;
Timedemo timedemo;

// Six 4-byte floats: position x, y, z, then pitch, yaw, roll. A demo file is these records end to
// end, with no header.
static const unsigned RECORD_SIZE = 24;

// Writes each float low byte first whatever the host's byte order: 1.0f has the bits 0x3F800000
// and is stored as 00 00 80 3F. decodeFrame must mirror any change.
static void encodeFrame(const DemoFrame &frame, unsigned char *out) {
    const float values[6] = {frame.position.x, frame.position.y, frame.position.z,
                             frame.pitch,      frame.yaw,        frame.roll};
    for (int i = 0; i < 6; i++) {
        uint32_t bits;
        std::memcpy(&bits, &values[i], 4);
        for (int b = 0; b < 4; b++)
            out[4 * i + b] = (unsigned char)(bits >> (8 * b));
    }
}

static DemoFrame decodeFrame(const unsigned char *in) {
    float values[6];
    for (int i = 0; i < 6; i++) {
        uint32_t bits = 0;
        // The cast comes before the shift because a byte promotes to signed int, where 0x80 << 24
        // would not fit.
        for (int b = 0; b < 4; b++)
            bits |= uint32_t(in[4 * i + b]) << (8 * b);
        std::memcpy(&values[i], &bits, 4);
    }
    return DemoFrame{vec3{values[0], values[1], values[2]}, values[3], values[4], values[5]};
}

// The frames come from realloc, hence free and not delete. Count and index are reset too, so
// nothing can index the freed array.
static void releaseFrames(Application &a) {
    std::free(a.demoFrames);
    a.demoFrames = nullptr;
    a.demoFrameCount = 0;
    a.demoFrameIndex = 0;
}

// The old frames go first, so a failed load leaves no demo at all. A file shorter than one record
// still returns true, with a count of 0; demoPlayCommand checks for that.
bool Application::loadDemo(const char *fileName) {
    releaseFrames(*this);

    FILE *file = std::fopen(fileName, "rb");
    if (!file)
        return false;
    // Records are read until the file ends rather than counted from its
    // size, which a pipe or a folder does not give reliably; a trailing
    // partial record is left out either way.
    DemoFrame *frames = nullptr;
    uint32_t count = 0, capacity = 0;
    unsigned char record[RECORD_SIZE];
    while (count < 0xFFFFFFFFu && std::fread(record, 1, RECORD_SIZE, file) == RECORD_SIZE) {
        if (count == capacity) {
            // Capacity runs 64, 128, 256 and so on; above 0x7FFFFFFF doubling would wrap in 32
            // bits, so it is pinned to the maximum.
            uint32_t grown = capacity ? (capacity > 0x7FFFFFFFu ? 0xFFFFFFFFu : capacity * 2) : 64;
            // Kept apart from frames because a failed realloc leaves the old block allocated, and
            // it must still be freed.
            void *p = std::realloc(frames, size_t(grown) * sizeof(DemoFrame));
            if (!p) {
                std::free(frames);
                std::fclose(file);
                return false;
            }
            frames = static_cast<DemoFrame *>(p);
            capacity = grown;
        }
        frames[count++] = decodeFrame(record);
    }
    std::fclose(file);

    demoFrames = frames;
    demoFrameCount = count;
    demoFrameIndex = 0;
    return true;
}

// Writes only when the pose differs exactly from the last one written, so pauses of the camera
// take no space and are absent from playback. demoFile must be open.
void Application::recordFrame() {
    if (position.x == lastRecorded.position.x && position.y == lastRecorded.position.y &&
        position.z == lastRecorded.position.z && pitch == lastRecorded.pitch &&
        yaw == lastRecorded.yaw && roll == lastRecorded.roll)
        return;
    lastRecorded = DemoFrame{position, pitch, yaw, roll};
    unsigned char record[RECORD_SIZE];
    encodeFrame(lastRecorded, record);
    std::fwrite(record, 1, RECORD_SIZE, demoFile);
}

// Needs at least one loaded frame and an open log in demoFile, which demoPlayCommand ensures
// before it sets demoPlaying. The start marker is logged again on every loop.
void Application::playFrame() {
    String text;
    if (demoFrameIndex == 0)
        text.append("[Beginning of demo]\r\n");
    text.appendFormat("%f\r\n", double(frameTime));
    std::fwrite(text.data, 1, text.length, demoFile);

    const DemoFrame &frame = demoFrames[demoFrameIndex];
    position = frame.position;
    pitch = frame.pitch;
    yaw = frame.yaw;
    roll = frame.roll;

    demoFrameIndex++;
    // timedemoStep recognises a finished pass by this return to 0.
    if (demoFrameIndex >= demoFrameCount)
        demoFrameIndex = 0;
}

// One stream serves both recording and playback, so a playback is ended
// before anything else takes the stream.
static void stopPlayback(Application &a) {
    // Without this check a stream that belongs to a recording could be closed here.
    if (!a.demoPlaying)
        return;
    std::fclose(a.demoFile);
    a.demoFile = nullptr;
    a.demoPlaying = false;
}

void demoRecordCommand(Application &a, const char *name, String &response) {
    if (a.demoRecording) {
        response.assign("Demo already being recorded");
        return;
    }
    if (!name) {
        response.assign("No filename specified");
        return;
    }
    // Comes after the checks, so a refused command leaves a running playback alone; once here,
    // playback ends even if the new file can't be opened.
    stopPlayback(a);
    a.demoFile = std::fopen(name, "wb");
    a.demoRecording = a.demoFile != nullptr;
    response.assign(a.demoRecording ? "Demo recording initialized" : "Error recording demo");
}

void demoStopCommand(Application &a, String &response) {
    if (a.demoRecording) {
        std::fclose(a.demoFile);
        a.demoFile = nullptr;
        a.demoRecording = false;
        response.assign("Demo recording stopped");
    } else if (a.demoPlaying) {
        stopPlayback(a);
        response.assign("Demo play stopped");
    } else {
        response.assign("No demo active");
    }
}

void demoPlayCommand(Application &a, const char *name, String &response) {
    if (a.demoRecording) {
        response.assign("Stop demo recording first");
        return;
    }
    if (!name) {
        response.assign("No filename specified");
        return;
    }
    stopPlayback(a);
    // A file without one complete record has nothing to play, and a playback
    // without its log would write to a missing stream: both are refused.
    FILE *log = nullptr;
    // The log is opened only after the demo has loaded, since "wb" would otherwise empty the
    // previous demo.log for nothing.
    if (a.loadDemo(name) && a.demoFrameCount > 0)
        log = std::fopen("demo.log", "wb");
    if (!log) {
        releaseFrames(a);
        response.assign("Error playing demo");
        return;
    }
    a.demoFile = log;
    a.demoFrameIndex = 0;
    a.demoPlaying = true;
    response.assign("Demo play initialized");
}

// Takes seconds and prints the median and percentile in milliseconds. With a count of 0 every
// figure is 0.
String timedemoSummary(const float *times, unsigned count) {
    double seconds = 0;
    for (unsigned i = 0; i < count; i++)
        seconds += times[i];
    // Sorts a copy, so the caller's times keep their order.
    float *sorted = new float[count ? count : 1];
    std::copy(times, times + count, sorted);
    std::sort(sorted, sorted + count);
    double median = 0, p99 = 0;
    if (count) {
        // An odd count has a middle element; for 4 frames it is the mean of sorted[1] and
        // sorted[2].
        median =
            count % 2 ? sorted[count / 2] : (double(sorted[count / 2 - 1]) + sorted[count / 2]) / 2;
        // Nearest rank: the smallest time that at least 99 % of the frames do not exceed.
        unsigned rank = unsigned((uint64_t(count) * 99 + 99) / 100);
        // The rank counts from 1 and is rounded up: 150 frames give (14850 + 99) / 100 = 149, so
        // sorted[148]; a single frame gives rank 1.
        p99 = sorted[rank - 1];
    }
    delete[] sorted;

    char line[160];
    std::snprintf(line, sizeof line,
                  "timedemo: %u frames, %.3f s, %.1f fps, median %.2f ms, 99th percentile %.2f ms",
                  count, seconds, seconds > 0 ? count / seconds : 0.0, median * 1000, p99 * 1000);
    return String(line);
}

// Playback may already have been stopped from the console, so it is ended only if still running.
// The summary is built before the times are freed.
static void finishTimedemo(Application &a) {
    String response;
    if (a.demoPlaying)
        demoStopCommand(a, response);
    String line = timedemoSummary(timedemo.times, timedemo.count);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    delete[] timedemo.times;
    timedemo.times = nullptr;
    timedemo.state = Timedemo::DONE;
    closeWindow();
}

// Lets the warm-up frames pass unmeasured, starts playback, then stores one frame time per call
// until a pass ends. DONE makes later calls harmless while the window closes.
void timedemoStep(Application &a) {
    switch (timedemo.state) {
    case Timedemo::WARMUP: {
        if (timedemo.warmupLeft > 0) {
            timedemo.warmupLeft--;
            return;
        }
        String response;
        demoPlayCommand(a, commandLine.timedemoFile, response);
        if (!a.demoPlaying) {
            std::fprintf(stderr, "timedemo: %s: %s\n", commandLine.timedemoFile, response.c_str());
            setExitStatus(1);
            timedemo.state = Timedemo::DONE;
            closeWindow();
            return;
        }
        // One slot per recorded frame; a successful demoPlayCommand guarantees at least one.
        timedemo.times = new float[a.demoFrameCount];
        timedemo.capacity = a.demoFrameCount;
        timedemo.count = 0;
        timedemo.state = Timedemo::PLAYING;
        break;
    }
    case Timedemo::PLAYING:
        break;
    case Timedemo::DONE:
        return;
    }
    // Back at frame 0 after a full pass, or stopped from the console.
    if (!a.demoPlaying || (a.demoFrameIndex == 0 && timedemo.count > 0) ||
        timedemo.count >= timedemo.capacity) {
        finishTimedemo(a);
        return;
    }
    // The first time is stored in the same call that starts playback. The index is 0 then as well,
    // which is why the end test also wants a count above 0.
    timedemo.times[timedemo.count++] = frameTime;
}
