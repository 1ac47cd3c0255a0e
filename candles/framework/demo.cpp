// Demo recording and playback: 24-byte camera records written while the
// camera moves, played back in a loop with each frame's duration logged to
// "demo.log"; and the --timedemo run built on the playback.
#include <candles/framework/demo.h>

#include <candles/core/file.h>
#include <candles/image/image.h>
#include <candles/framework/timedemo_plot.h>
#include <candles/render/render_device.h>
#include <candles/framework/application.h>
#include <candles/framework/command_line.h>
#include <candles/framework/shell.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace candles {

DemoFrame lastRecorded;
Timedemo timedemo;

static const unsigned RECORD_SIZE = 24;

// A DemoFrame is its six floats in record order (its size is asserted).
// Their bits are copied, never carried as float values: x87 floating point
// (32-bit x86) quiets a signalling NaN on the way, and the record would not
// read back as it was written.
static void encodeFrame(const DemoFrame &frame, unsigned char *out) {
    for (int i = 0; i < 6; i++) {
        uint32_t bits;
        std::memcpy(&bits, reinterpret_cast<const unsigned char *>(&frame) + 4 * i, 4);
        for (int b = 0; b < 4; b++)
            out[4 * i + b] = (unsigned char)(bits >> (8 * b));
    }
}

static void decodeFrame(const unsigned char *in, DemoFrame &frame) {
    for (int i = 0; i < 6; i++) {
        uint32_t bits = 0;
        for (int b = 0; b < 4; b++)
            bits |= uint32_t(in[4 * i + b]) << (8 * b);
        std::memcpy(reinterpret_cast<unsigned char *>(&frame) + 4 * i, &bits, 4);
    }
}

static void releaseFrames(Application &a) {
    std::free(a.demoFrames);
    a.demoFrames = nullptr;
    a.demoFrameCount = 0;
    a.demoFrameIndex = 0;
}

bool readDemoFrames(FILE *file, DemoFrame **framesOut, uint32_t *countOut) {
    // Records are read until the stream ends rather than counted from its
    // size, which a pipe or a folder does not give reliably; a trailing
    // partial record is left out either way.
    DemoFrame *frames = nullptr;
    uint32_t count = 0, capacity = 0;
    unsigned char record[RECORD_SIZE];
    while (count < 0xFFFFFFFFu && std::fread(record, 1, RECORD_SIZE, file) == RECORD_SIZE) {
        if (count == capacity) {
            uint32_t grown = capacity ? (capacity > 0x7FFFFFFFu ? 0xFFFFFFFFu : capacity * 2) : 64;
            // On a 32-bit target the bytes of 2^28 frames wrap to fewer than
            // those already held.
            size_t bytes = 0;
            void *p = arrayBytes(grown, sizeof(DemoFrame), bytes) ? std::realloc(frames, bytes)
                                                                  : nullptr;
            if (!p) {
                std::free(frames);
                return false;
            }
            frames = static_cast<DemoFrame *>(p);
            capacity = grown;
        }
        decodeFrame(record, frames[count++]);
    }
    *framesOut = frames;
    *countOut = count;
    return true;
}

bool Application::loadDemo(const char *fileName) {
    releaseFrames(*this);

    FILE *file = std::fopen(fileName, "rb");
    if (!file)
        return false;
    DemoFrame *frames = nullptr;
    uint32_t count = 0;
    bool ok = readDemoFrames(file, &frames, &count);
    std::fclose(file);
    if (!ok)
        return false;

    demoFrames = frames;
    demoFrameCount = count;
    demoFrameIndex = 0;
    return true;
}

// `"name": ` and the reason, the second line of a refused command's response.
static String fileProblem(const char *name, const char *reason) {
    String text("\"");
    text.append(name);
    text.append("\": ");
    text.append(reason);
    return text;
}

// The recording under way, for the line that says why it stopped.
static struct {
    String name;
    unsigned records;
} recording;

void Application::recordFrame() {
    if (position.x == lastRecorded.position.x && position.y == lastRecorded.position.y &&
        position.z == lastRecorded.position.z && pitch == lastRecorded.pitch &&
        yaw == lastRecorded.yaw && roll == lastRecorded.roll)
        return;
    lastRecorded = DemoFrame{position, pitch, yaw, roll};
    unsigned char record[RECORD_SIZE];
    encodeFrame(lastRecorded, record);
    // Each record reaches the file at once, as the timing log's lines do, so
    // a killed recording keeps every whole record it made; one the file does
    // not take (a full disk) ends the recording rather than lose the rest
    // unseen.
    if (std::fwrite(record, 1, RECORD_SIZE, demoFile) == RECORD_SIZE &&
        std::fflush(demoFile) == 0) {
        recording.records++;
        return;
    }
    String reason(std::strerror(errno));
    std::fclose(demoFile);
    demoFile = nullptr;
    demoRecording = false;
    char kept[64];
    std::snprintf(kept, sizeof kept, "; recording stopped, %u whole records in the file",
                  recording.records);
    reportLine("Error recording demo");
    reportLine(fileProblem(recording.name.c_str(), (reason + kept).c_str()).c_str());
    setExitStatus(1);
}

void Application::playFrame() {
    String text;
    if (demoFrameIndex == 0)
        text.append("[Beginning of demo]\r\n");
    text.appendFormat("%f\r\n", double(frameTime));
    // Each line reaches the file at once, so a killed demo keeps its log; a
    // flush a frame costs nothing beside the frame. A log that takes no more
    // (a full disk) ends the playback: its timings would be incomplete.
    if (std::fwrite(text.data, 1, text.length, demoFile) != text.length ||
        std::fflush(demoFile) != 0) {
        String reason = String(std::strerror(errno)) + "; playback stopped";
        std::fclose(demoFile);
        demoFile = nullptr;
        demoPlaying = false;
        reportLine("Error playing demo");
        reportLine(fileProblem("demo.log", reason.c_str()).c_str());
        setExitStatus(1);
        return;
    }

    const DemoFrame &frame = demoFrames[demoFrameIndex];
    position = frame.position;
    pitch = frame.pitch;
    yaw = frame.yaw;
    roll = frame.roll;

    demoFrameIndex++;
    if (demoFrameIndex >= demoFrameCount)
        demoFrameIndex = 0;
}

// One stream serves both recording and playback, so a playback is ended
// before anything else takes the stream.
static void stopPlayback(Application &a) {
    if (!a.demoPlaying)
        return;
    std::fclose(a.demoFile);
    a.demoFile = nullptr;
    a.demoPlaying = false;
}

static bool isFolder(const char *name) {
    struct stat st;
    return stat(name, &st) == 0 && S_ISDIR(st.st_mode);
}

// The reason a file could not be opened for writing. Windows's C runtime
// refuses a folder with EACCES where POSIX says EISDIR.
static const char *writeError(const char *name) {
    return std::strerror(errno == EACCES && isFolder(name) ? EISDIR : errno);
}

bool demoRecordCommand(Application &a, const char *name, String &response) {
    if (a.demoRecording) {
        response.assign("Demo already being recorded");
        return false;
    }
    if (!name) {
        response.assign("No filename specified");
        return false;
    }
    stopPlayback(a);
    a.demoFile = std::fopen(name, "wb");
    a.demoRecording = a.demoFile != nullptr;
    recording.name.assign(name);
    recording.records = 0;
    if (!a.demoRecording) {
        response.assign("Error recording demo\n");
        response.append(fileProblem(name, writeError(name)));
        return false;
    }
    response.assign("Demo recording initialized");
    return true;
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

// Why a file that loadDemo read no frame from holds none.
static String whyNoFrames(const char *name) {
    struct stat st;
    if (stat(name, &st) != 0)
        return fileProblem(name, std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        return fileProblem(name, "a folder, not a demo file");
    if (st.st_size == 0)
        return fileProblem(name, "empty");
    char reason[96];
    std::snprintf(reason, sizeof reason,
                  "not a demo file: its size, %lld bytes, is not a multiple of %u",
                  (long long)st.st_size, RECORD_SIZE);
    return fileProblem(name, reason);
}

// A file without one complete record has nothing to play, and a playback
// without its log would write to a missing stream: both are refused, and
// `why` says which it was.
static bool startPlayback(Application &a, const char *name, String &why) {
    errno = 0;
    if (!a.loadDemo(name)) {
        // Windows's C runtime opens no folder: told as a folder, as where the
        // open succeeds and nothing is read.
        if (isFolder(name))
            why = whyNoFrames(name);
        else
            why = fileProblem(name, errno == ENOENT ? "not found" : std::strerror(errno));
        return false;
    }
    if (a.demoFrameCount == 0) {
        releaseFrames(a);
        why = whyNoFrames(name);
        return false;
    }
    FILE *log = std::fopen("demo.log", "wb");
    if (!log) {
        String reason = String("cannot be created: ") + writeError("demo.log");
        releaseFrames(a);
        why = fileProblem("demo.log", reason.c_str());
        return false;
    }
    a.demoFile = log;
    a.demoFrameIndex = 0;
    a.demoPlaying = true;
    return true;
}

bool demoPlayCommand(Application &a, const char *name, String &response) {
    if (a.demoRecording) {
        response.assign("Stop demo recording first");
        return false;
    }
    if (!name) {
        response.assign("No filename specified");
        return false;
    }
    stopPlayback(a);
    String why;
    if (!startPlayback(a, name, why)) {
        response.assign("Error playing demo\n");
        response.append(why);
        return false;
    }
    response.assign("Demo play initialized");
    // A trailing partial record is left out; the user hears of it.
    struct stat st;
    if (stat(name, &st) == 0 && S_ISREG(st.st_mode) && st.st_size % RECORD_SIZE != 0) {
        char note[96];
        std::snprintf(note, sizeof note,
                      "the last %u bytes are not a whole %u-byte record and are left out",
                      unsigned(st.st_size % RECORD_SIZE), RECORD_SIZE);
        response.append("\n");
        response.append(fileProblem(name, note));
    }
    return true;
}

String timedemoSummary(const float *times, unsigned count) {
    double seconds = 0;
    for (unsigned i = 0; i < count; i++)
        seconds += times[i];
    double median, p99;
    framePercentiles(times, count, median, p99);

    char line[160];
    std::snprintf(line, sizeof line,
                  "timedemo: %u frames, %.3f s, %.1f fps, median %.2f ms, 99th percentile %.2f ms",
                  count, seconds, seconds > 0 ? count / seconds : 0.0, median * 1000, p99 * 1000);
    return String(line);
}

bool writeTimedemoCsv(const char *fileName, const float *times, const float *sceneTimes,
                      unsigned count) {
    FILE *file = std::fopen(fileName, "wb");
    if (!file)
        return false;
    bool ok = std::fputs("frame,frame_time_ms,scene_time_s\n", file) >= 0;
    for (unsigned i = 0; ok && i < count; i++)
        ok = std::fprintf(file, "%u,%.4f,%.6f\n", i, double(times[i]) * 1000,
                          double(sceneTimes[i])) > 0;
    if (std::fclose(file) != 0)
        ok = false;
    if (!ok) {
        int error = errno;
        std::remove(fileName);
        errno = error;
    }
    return ok;
}

// The font texture as the device holds it, for the plot's writing.
static const Image *fontImage(const Application &a) {
    if (!a.renderer || a.fontTexture < 0 || unsigned(a.fontTexture) >= a.renderer->textures.count)
        return nullptr;
    return a.renderer->textures[unsigned(a.fontTexture)].images[0];
}

static void writeTimedemoFiles(const Application &a, const String &summary) {
    if (commandLine.csvFile && !writeTimedemoCsv(commandLine.csvFile, timedemo.times,
                                                 timedemo.sceneTimes, timedemo.count)) {
        String text;
        text.appendFormat("timedemo: cannot write \"%s\": %s", commandLine.csvFile,
                          std::strerror(errno));
        printError(text.c_str());
        setExitStatus(1);
    }
    if (commandLine.plotFile) {
        Image plot;
        drawTimedemoPlot(plot, timedemo.times, timedemo.count, summary.c_str(), a.fontGlyphs,
                         fontImage(a));
        if (!plot.saveImage(commandLine.plotFile, true)) {
            String text;
            text.appendFormat("timedemo: cannot write the plot \"%s\"", commandLine.plotFile);
            printError(text.c_str());
            setExitStatus(1);
        }
    }
}

static void finishTimedemo(Application &a) {
    String response;
    if (a.demoPlaying)
        demoStopCommand(a, response);
    String line = timedemoSummary(timedemo.times, timedemo.count);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    writeTimedemoFiles(a, line);
    delete[] timedemo.times;
    delete[] timedemo.sceneTimes;
    timedemo.times = nullptr;
    timedemo.sceneTimes = nullptr;
    timedemo.state = Timedemo::DONE;
    closeWindow();
}

void reportUnfinishedTimedemo() {
    if (!commandLine.timedemoFile || timedemo.state == Timedemo::DONE)
        return;
    String text;
    if (timedemo.state == Timedemo::PLAYING)
        text.appendFormat("timedemo: the window closed after %d of %d frames; no summary",
                          int(timedemo.count), int(timedemo.capacity));
    else
        text.assign("timedemo: the window closed before the demo began; no summary");
    printError(text.c_str());
    setExitStatus(1);
    delete[] timedemo.times;
    delete[] timedemo.sceneTimes;
    timedemo.times = nullptr;
    timedemo.sceneTimes = nullptr;
    timedemo.state = Timedemo::DONE;
}

void timedemoStep(Application &a) {
    switch (timedemo.state) {
    case Timedemo::WARMUP: {
        if (timedemo.warmupLeft > 0) {
            timedemo.warmupLeft--;
            return;
        }
        String response;
        if (!demoPlayCommand(a, commandLine.timedemoFile, response)) {
            // The reason, without the console's "Error playing demo" above it.
            const char *lf = std::strchr(response.c_str(), '\n');
            printError((String("timedemo: ") + (lf ? lf + 1 : response.c_str())).c_str());
            setExitStatus(1);
            timedemo.state = Timedemo::DONE;
            closeWindow();
            return;
        }
        timedemo.times = new float[a.demoFrameCount];
        timedemo.sceneTimes = new float[a.demoFrameCount];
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
    timedemo.sceneTimes[timedemo.count] = sceneTime;
    timedemo.times[timedemo.count++] = frameTime;
}

} // namespace candles
