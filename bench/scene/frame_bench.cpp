// candles_frame_bench: the real demo's frame against an empty frame. Each
// round runs the demo, then a plain SDL window of the same size and pixel
// format that only clears and swaps, each in a process of its own with a
// fresh settings folder; the figures are medians over the rounds of each
// run's median frame. Runs from build/bin (the demo's working directory).
#include <candles/render/gl_api.h>
#include <candles/render/gl_recorder.h>
#include <candles/scene/candle_app.h>
#include <candles/platform/platform.h>
#include <candles/framework/shell.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace candles;

namespace {

// Plays two roles in one executable. As the driver it reads the options and has launch() start the
// same program again with --child for every run, collecting text lines through a pipe. As the
// child it runs the demo or the empty window, notes the clocks in the shared frameLog after each
// swap and prints report() at the end. In a round the scene goes first, because the empty window
// copies the size and sample count it reports. Pass timing, call counting and memory sampling get
// runs of their own, so their overhead stays out of the compared figures.
const char *const USAGE =
    "usage: candles_frame_bench [options]\n"
    "  --rounds N        rounds per thread setting, scene and empty window alternating (7)\n"
    "  --frames N        measured frames per run (300)\n"
    "  --warmup N        frames before measuring (60)\n"
    "  --threads LIST    llvmpipe threads per setting, comma-separated; \"default\" leaves\n"
    "                    LP_NUM_THREADS unset (default,2)\n"
    "  --passes          one more run with glFinish after every pass, timing each\n"
    "  --calls           one more run counting GL calls per frame\n"
    "  --memory N        one more run of N frames, printing the resident size\n"
    "  --exec \"COMMAND\"  passed on to the demo (repeatable)\n";

// Kept as text because runScene hands it to the demo as a command-line argument.
const char *const FIXED_STEP = "0.0166";

double clockSeconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Takes a copy because sorting reorders it. An even count averages the middle two: {9, 1, 4, 2}
// sorts to 1, 2, 4, 9 and gives 3. An empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The second field of statm is the resident size in pages, hence the page size: 25600 pages of
// 4096 bytes are 100 MB. Returns 0 when the file cannot be read.
double residentMB() {
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The size and multisampling of the demo's window; the rest of its format
// is the framework's fixed request, which the empty window repeats.
struct Format {
    int width = 0, height = 0, samples = 0;

    // The counterpart of parse(): "800 600 4" travels in this form both in a child's report and as
    // the single --format argument of the empty run.
    std::string text() const {
        char s[48];
        std::snprintf(s, sizeof(s), "%d %d %d", width, height, samples);
        return s;
    }
    // True only when all three numbers are read; after a partial match the leading fields are
    // already overwritten.
    bool parse(const char *s) { return std::sscanf(s, "%d %d %d", &width, &height, &samples) == 3; }
};

// What a measured process records: the end of every frame (after the swap)
// in wall and main-thread CPU time, the resident size at chosen frames and,
// when timing passes, the time of each.
struct FrameLog {
    int warmup = 0;
    // The three lists grow together, one entry per finished frame, so an index means the same
    // frame in each. They hold clock readings, not durations; report() takes the differences.
    std::vector<double> wall, cpu, allCpu;
    std::vector<int> memoryFrames;
    std::vector<std::pair<int, double>> memory;
    // Names in the order they first appear, since the map below would give them alphabetically.
    std::vector<std::string> passOrder;
    std::map<std::string, std::vector<double>> passes;
    double passStart = 0;
    Format format;

    void frameDone() {
        wall.push_back(clockSeconds(CLOCK_MONOTONIC));
        cpu.push_back(clockSeconds(CLOCK_THREAD_CPUTIME_ID));
        allCpu.push_back(clockSeconds(CLOCK_PROCESS_CPUTIME_ID));
        // Counted after the push, so frame numbers start at 1 and memory frame 1 is the first
        // swap.
        int frame = int(wall.size());
        if (std::find(memoryFrames.begin(), memoryFrames.end(), frame) != memoryFrames.end())
            memory.push_back({frame, residentMB()});
        // The next frame's first pass is timed from this swap, so whatever happens between the two
        // frames is charged to it.
        passStart = wall.back();
    }

    // Charges the time since the previous mark to the named pass, so the passes must be reported
    // in the order they run, with no gaps.
    void pass(const char *name) {
        double now = clockSeconds(CLOCK_MONOTONIC);
        // wall.size() is the number of finished frames: with a warm-up of 60, the first pass kept
        // belongs to frame 61.
        if (int(wall.size()) >= warmup) {
            if (!passes.count(name))
                passOrder.push_back(name);
            passes[name].push_back((now - passStart) * 1e3);
        }
        passStart = now;
    }

    // The lines the driver reads from the run's standard output.
    void report() const {
        std::vector<double> dw, dc, da;
        // A frame's time is its end minus the previous frame's end. Warm-up 60 and 300 measured
        // frames give indices 60 to 359, so 300 values; with no warm-up the loop starts at 1,
        // because frame 0 has no predecessor.
        for (size_t i = size_t(std::max(warmup, 1)); i < wall.size(); i++) {
            dw.push_back((wall[i] - wall[i - 1]) * 1e3);
            dc.push_back((cpu[i] - cpu[i - 1]) * 1e3);
            da.push_back((allCpu[i] - allCpu[i - 1]) * 1e3);
        }
        std::printf("format %s\n", format.text().c_str());
        // The last number is the raw clock reading of the first swap, in seconds. The driver
        // subtracts its own launch time from it, which works because both processes read the same
        // monotonic clock.
        std::printf("frames %zu %.4f %.4f %.4f %.6f\n", dw.size(), median(dw), median(dc),
                    median(da), wall.empty() ? 0.0 : wall[0]);
        for (const std::string &name : passOrder)
            std::printf("pass %.4f %s\n", median(passes.at(name)), name.c_str());
        for (const auto &m : memory)
            std::printf("memory %d %.1f\n", m.first, m.second);
        std::fflush(stdout);
    }
};

FrameLog frameLog;

// Waits for the driver to complete the pass before reading the clock, so the time covers the
// drawing and not just the issuing of calls. The waits also change the frame's total.
void finishPass(const char *name) {
    glFinish();
    frameLog.pass(name);
}

GLRecorder recorder;
bool countingCalls;
uint64_t callsAtWarmup;

class MeasuredCandles : public CandleApp {
public:
    // The base class goes first: the sample query needs a current context, and the window must
    // have its size before it is noted for the empty run.
    bool initGraphics() override {
        if (!CandleApp::initGraphics())
            return false;
        frameLog.format.width = clientWidth;
        frameLog.format.height = clientHeight;
        glGetIntegerv(GL_SAMPLES, &frameLog.format.samples);
        if (countingCalls) {
            // Set before the recorder goes in, so a long run keeps a count and not a list of every
            // call.
            recorder.recordCalls = false;
            installGLRecorder(recorder, true);
        }
        return true;
    }
    void drawOverlay() override {
        CandleApp::drawOverlay();
        endPass("overlay");
    }
    void present() override {
        CandleApp::present();
        // The pass must end before frameDone(), which adds a frame and restarts the pass clock;
        // the other way round, presenting would be counted in the wrong frame.
        endPass("present");
        frameLog.frameDone();
        // True once, at the swap ending the warm-up. With 60 and 300 the difference taken in
        // runScene covers frames 61 to 360.
        if (int(frameLog.wall.size()) == frameLog.warmup)
            callsAtWarmup = recorder.totalCalls;
    }
};

struct RunOptions {
    int frames = 300, warmup = 60;
    bool passes = false;
    std::vector<int> memoryFrames;
    std::vector<std::string> execs;
    Format format; // the empty window's
};

// args followed by an --exec for each command, as a null-terminated
// vector pointing into args.
std::vector<char *> argumentVector(std::vector<std::string> &args,
                                   const std::vector<std::string> &execs) {
    for (const std::string &e : execs) {
        args.push_back("--exec");
        args.push_back(e);
    }
    // Pointers are taken only once args is complete, because a later push_back could move the
    // strings. The caller must keep args alive and unchanged while the vector is in use.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    return argv;
}

int runScene(const RunOptions &o) {
    MeasuredCandles *scene = new MeasuredCandles;
    if (o.passes)
        scene->passDone = finishPass;
    app = scene;
    std::vector<std::string> args = {"candles", "--frames", std::to_string(o.warmup + o.frames),
                                     "--fixed-step", FIXED_STEP};
    std::vector<char *> argv = argumentVector(args, o.execs);
    // The terminating null is in the vector but not in the argument count.
    int status = runApplication(int(argv.size() - 1), argv.data());
    if (countingCalls) {
        removeGLRecorder();
        std::printf("calls %.1f\n", double(recorder.totalCalls - callsAtWarmup) / o.frames);
    }
    frameLog.report();
    return status;
}

// Receives the empty window's events, which the shell's handler passes on.
class EmptyWindow : public GLApplication {
public:
    // Draws nothing; runEmpty clears and swaps in a loop of its own.
    bool drawFrame() override { return true; }
};

// The floor: a window of the demo's size and format, straight from the
// platform, that clears colour and depth and swaps; no framework between.
int runEmpty(const RunOptions &o) {
    const Format &f = o.format;
    app = new EmptyWindow;
    platform = createSDLPlatform();
    platform->eventHandler = &shellEvents();
    platform->interactive = false;
    // The last numbers follow the scene's samples: 4 gives 1 and 4, while 0 gives 0 and 0.
    GLContextRequest request = {8, 8, 8, 8, 24, 0, 0, f.samples > 0 ? 1 : 0, f.samples, true};
    typedef void(GL_STDCALL * ClearFunction)(GLbitfield);
    ClearFunction clear = nullptr;
    // Each step needs the one before it, and a failure in any of them leaves clear null, so the
    // single test below covers them all.
    if (platform->registerWindowClass() && platform->createWindow(0, 0, f.width, f.height, false) &&
        platform->createGLContext(request))
        clear = reinterpret_cast<ClearFunction>(platform->getProcAddress("glClear"));
    int status = 1;
    if (clear) {
        frameLog.format = f;
        // Closing the window ends the loop early; the frames measured until then are still
        // reported.
        for (int i = 0; i < o.warmup + o.frames && platform->pumpEvents(); i++) {
            clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            platform->swapBuffers();
            frameLog.frameDone();
        }
        frameLog.report();
        status = 0;
    } else {
        std::fprintf(stderr, "candles_frame_bench: no OpenGL window for the empty frame\n");
    }
    // Runs after success and failure alike: the context goes before its window, and both before
    // the platform that made them.
    platform->destroyGLContext();
    platform->destroyWindow();
    delete platform;
    platform = nullptr;
    delete app;
    app = nullptr;
    return status;
}

// One measured process as the driver sees it.
struct Run {
    // Stays false until a "frames" line with a positive count has been read, so every early return
    // from launch() means failure.
    bool ok = false;
    Format format;
    int frames = 0;
    double frameMs = 0, cpuMs = 0, allCpuMs = 0, firstFrameMs = 0, calls = 0;
    std::vector<std::pair<std::string, double>> passes;
    std::vector<std::pair<int, double>> memory;
};

// Set in main before the first launch. Every child of one driver gets the same configDir as its
// XDG_CONFIG_HOME.
std::string selfPath, binDir, configDir;

// Runs one child to its end and turns its output into a Run. The options are spelled out as
// arguments that childMain reads back, so a new option has to be added in both places.
Run launch(const char *kind, const char *threads, const RunOptions &o, bool counting = false) {
    std::vector<std::string> args = {selfPath,
                                     "--child",
                                     kind,
                                     "--frames",
                                     std::to_string(o.frames),
                                     "--warmup",
                                     std::to_string(o.warmup),
                                     "--format",
                                     o.format.text()};
    if (o.passes)
        args.push_back("--passes");
    if (counting)
        args.push_back("--calls");
    for (int m : o.memoryFrames) {
        args.push_back("--memory-frame");
        args.push_back(std::to_string(m));
    }
    std::vector<char *> argv = argumentVector(args, o.execs);

    Run run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    // Read just before the fork, so the time to the first frame includes starting the process,
    // loading the program and opening the window.
    double start = clockSeconds(CLOCK_MONOTONIC);
    pid_t pid = fork();
    if (pid == 0) {
        // The pipe becomes the child's standard output, while standard error still goes to the
        // terminal.
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        // Unset and not merely left alone, so a value in the driver's own environment cannot slip
        // into the "default" rows.
        if (std::strcmp(threads, "default") == 0)
            unsetenv("LP_NUM_THREADS");
        else
            setenv("LP_NUM_THREADS", threads, 1);
        setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
        if (chdir(binDir.c_str()) != 0)
            _exit(127);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit skips the flushing of stdio buffers, which after a
        // fork may still hold the driver's own pending text.
        _exit(127);
    }
    // The driver must give up its write end, or the read loop below would never see the end of the
    // output.
    close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    // The pipe is emptied before the wait; a child with more output than the pipe holds would
    // otherwise block and never exit.
    while ((n = read(out[0], buffer, sizeof(buffer))) > 0)
        text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    // A failed fork arrives here too: with no writer left, the read loop ended at once.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "candles_frame_bench: the %s run failed\n", kind);
        return run;
    }

    size_t at = 0;
    // Lines that match none of the known forms are skipped, so other output of the demo does no
    // harm, and the order of the lines does not matter.
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        double first = 0, value = 0;
        int frame = 0, used = 0;
        if (line.compare(0, 7, "format ") == 0) {
            run.format.parse(line.c_str() + 7);
        } else if (std::sscanf(line.c_str(), "frames %d %lf %lf %lf %lf", &run.frames, &run.frameMs,
                               &run.cpuMs, &run.allCpuMs, &first) == 5) {
            // Seconds to milliseconds since the launch: start 100.00 and first 100.75 give 750.
            run.firstFrameMs = (first - start) * 1e3;
            run.ok = run.frames > 0;
        } else if (std::sscanf(line.c_str(), "pass %lf %n", &value, &used) == 1 && used > 0) {
            // used is the offset just past the number and its space, which lets a name contain
            // spaces: in "pass 1.2500 glow blur" it is 12, leaving "glow blur".
            run.passes.push_back({line.substr(size_t(used)), value});
        } else if (std::sscanf(line.c_str(), "memory %d %lf", &frame, &value) == 2) {
            run.memory.push_back({frame, value});
        } else if (std::sscanf(line.c_str(), "calls %lf", &value) == 1) {
            run.calls = value;
        }
    }
    if (!run.ok)
        std::fprintf(stderr, "candles_frame_bench: the %s run measured no frames\n", kind);
    return run;
}

// Accepts a whole decimal number from low to 1000000. "12x" fails because parsing stops at the x,
// and an empty string fails too. On failure value is untouched, so the defaults stand.
bool number(const char *s, int &value, int low) {
    char *end;
    long v = std::strtol(s, &end, 10);
    if (*s == '\0' || *end != '\0' || v < low || v > 1000000)
        return false;
    value = int(v);
    return true;
}

int childMain(int argc, char **argv) {
    RunOptions o;
    const char *kind = argv[2];
    for (int i = 3; i < argc; i++) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        int m = 0;
        if (a == "--frames" && hasValue && number(argv[i + 1], o.frames, 1))
            i++;
        else if (a == "--warmup" && hasValue && number(argv[i + 1], o.warmup, 0))
            i++;
        else if (a == "--format" && hasValue && o.format.parse(argv[i + 1]))
            i++;
        else if (a == "--memory-frame" && hasValue && number(argv[++i], m, 1))
            o.memoryFrames.push_back(m);
        else if (a == "--exec" && hasValue)
            o.execs.push_back(argv[++i]);
        else if (a == "--passes")
            o.passes = true;
        else if (a == "--calls")
            countingCalls = true;
        else
            return 2;
    }
    // Copied before either kind of run starts, because frameDone() and pass() consult them from
    // the first frame on.
    frameLog.memoryFrames = o.memoryFrames;
    frameLog.warmup = o.warmup;
    // Any kind other than "empty" runs the scene.
    return std::strcmp(kind, "empty") == 0 ? runEmpty(o) : runScene(o);
}

} // namespace

int main(int argc, char **argv) {
    // Tested before the normal options, which do not include --child and would answer it with the
    // usage text.
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0)
        return childMain(argc, argv);

    RunOptions o;
    int rounds = 7, memoryFrames = 0;
    bool calls = false;
    std::vector<std::string> threads;
    std::string threadList = "default,2";
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--rounds" && hasValue && number(argv[i + 1], rounds, 1))
            i++;
        else if (a == "--frames" && hasValue && number(argv[i + 1], o.frames, 1))
            i++;
        else if (a == "--warmup" && hasValue && number(argv[i + 1], o.warmup, 0))
            i++;
        else if (a == "--threads" && hasValue)
            threadList = argv[++i];
        else if (a == "--memory" && hasValue && number(argv[i + 1], memoryFrames, 1))
            i++;
        else if (a == "--exec" && hasValue)
            o.execs.push_back(argv[++i]);
        else if (a == "--passes")
            o.passes = true;
        else if (a == "--calls")
            calls = true;
        else {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    // The <= lets an empty last item be seen and refused: "2," yields "2" and then "", which
    // number() rejects. "default,2" yields its two items at offsets 0 and 8 and stops at 10.
    for (size_t at = 0; at <= threadList.size();) {
        size_t end = std::min(threadList.find(',', at), threadList.size());
        std::string t = threadList.substr(at, end - at);
        int count = 0;
        if (t != "default" && !number(t.c_str(), count, 1)) {
            std::fprintf(stderr, "candles_frame_bench: bad thread setting \"%s\"\n", t.c_str());
            return 2;
        }
        threads.push_back(t);
        at = end + 1;
    }

    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return 1;
    // readlink writes no terminator; the buffer size passed to it left room for this one.
    path[n] = '\0';
    selfPath = path;
    // Children change to this folder, so the benchmark can be started from anywhere. selfPath is
    // absolute and still works after that change.
    binDir = selfPath.substr(0, selfPath.rfind('/'));
    // A writable array, because mkdtemp replaces the X's in place.
    char config[] = "/tmp/candles_frame_bench_XXXXXX";
    if (!mkdtemp(config)) {
        std::perror("candles_frame_bench: mkdtemp");
        return 1;
    }
    configDir = config;

    bool failed = false;
    // Held back until the rounds are done: a glFinish after every pass would distort the
    // comparison with the empty window.
    bool passesWanted = o.passes;
    o.passes = false;
    Format format;
    std::printf("%-8s %9s %9s %6s %9s %9s %9s %9s %11s %11s\n", "threads", "scene ms", "empty ms",
                "ratio", "scene CPU", "empty CPU", "scene all", "empty all", "scene start",
                "empty start");
    for (const std::string &t : threads) {
        std::vector<double> scene, empty, sceneCpu, emptyCpu, sceneAll, emptyAll, sceneStart,
            emptyStart;
        // Scene and empty window alternate, so a slow drift in the machine's speed falls on both
        // and not on one of them.
        for (int r = 0; r < rounds && !failed; r++) {
            RunOptions so = o;
            Run s = launch("scene", t.c_str(), so);
            if (!s.ok) {
                failed = true;
                break;
            }
            format = s.format;
            RunOptions eo = o;
            eo.format = s.format;
            // The commands are meant for the demo; the empty window has nothing to run them.
            eo.execs.clear();
            Run e = launch("empty", t.c_str(), eo);
            if (!e.ok) {
                failed = true;
                break;
            }
            scene.push_back(s.frameMs);
            empty.push_back(e.frameMs);
            sceneCpu.push_back(s.cpuMs);
            emptyCpu.push_back(e.cpuMs);
            sceneAll.push_back(s.allCpuMs);
            emptyAll.push_back(e.allCpuMs);
            sceneStart.push_back(s.firstFrameMs);
            emptyStart.push_back(e.firstFrameMs);
        }
        if (failed)
            break;
        // The ratio is taken between the two medians, not as a median of per-round ratios: 12 ms
        // against 4 ms prints 3.00.
        std::printf("%-8s %9.2f %9.2f %6.2f %9.2f %9.2f %9.2f %9.2f %11.1f %11.1f\n", t.c_str(),
                    median(scene), median(empty), median(scene) / median(empty), median(sceneCpu),
                    median(emptyCpu), median(sceneAll), median(emptyAll), median(sceneStart),
                    median(emptyStart));
        std::fflush(stdout);
    }
    if (!failed) {
        std::printf("(ms per frame, medians of %d rounds of %d frames after %d; CPU: the main "
                    "thread's, all: every thread's; start: process start to the first frame's "
                    "swap)\n",
                    rounds, o.frames, o.warmup);
        std::printf("window %d x %d, %d samples\n", format.width, format.height, format.samples);
    }
    // The extra runs below use only the first thread setting, not each one in the list.
    const char *first = threads.empty() ? "default" : threads[0].c_str();
    if (!failed && passesWanted) {
        RunOptions po = o;
        po.passes = true;
        Run p = launch("scene", first, po);
        failed = !p.ok;
        double sum = 0;
        std::printf("passes, glFinish after each (threads %s):\n", first);
        for (const auto &pass : p.passes) {
            std::printf("  %-12s %7.2f ms\n", pass.first.c_str(), pass.second);
            // A sum of medians need not equal the median frame, so the frame's own figure is
            // printed beside it.
            sum += pass.second;
        }
        std::printf("  %-12s %7.2f ms (frame %.2f ms)\n", "sum", sum, p.frameMs);
    }
    if (!failed && calls) {
        Run c = launch("scene", first, o, true);
        failed = !c.ok;
        std::printf("GL calls per frame: %.1f\n", c.calls);
    }
    if (!failed && memoryFrames > 0) {
        RunOptions mo = o;
        mo.frames = memoryFrames;
        // With no warm-up the run is exactly as many frames long as --memory asked for.
        mo.warmup = 0;
        // Checkpoints below the requested length, then the length itself: 600 gives 1, 10, 100,
        // 500 and 600. The strict comparison keeps 1000 from being listed twice.
        for (int f : {1, 10, 100, 500, 1000, 2000, 3000, 5000, 10000, 20000, 50000})
            if (f < memoryFrames)
                mo.memoryFrames.push_back(f);
        mo.memoryFrames.push_back(memoryFrames);
        Run m = launch("scene", first, mo);
        failed = !m.ok;
        std::printf("resident MB (threads %s):", first);
        for (const auto &point : m.memory)
            std::printf(" frame %d: %.1f;", point.first, point.second);
        std::printf("\n");
    }
    // With an error code the removal does not throw on a file system error, and a leftover folder
    // does not alter the exit status. Failed runs get here too, so the folder is removed after
    // them as well.
    std::error_code ignored;
    std::filesystem::remove_all(configDir, ignored);
    return failed ? 1 : 0;
}
