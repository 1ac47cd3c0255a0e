// The real demo under X: a copy of build/bin with its assets, run with
// --frames, --fixed-step and --screenshot. The picture is checked where the
// candles, flames and glow must be; each missing asset gives its outcome.
#include <candles/image/image.h>
#include <candles/framework/timedemo_plot.h>
#include <candles/framework/frame_graph.h>
#include <candles/scene/candle_app.h>
#include <candles/scene/particle_system.h>
#include "scene_fixture.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace candles;

namespace fs = std::filesystem;

namespace {

// Streamed with the default precision this prints as 0.0166, the same text that other tests write
// out in their options, so the demo and candlePositionsAfter step by one value.
const float STEP = 0.0166f;

// Each test gets a throwaway tree of its own, with bin, Models and Textures as siblings because
// the demo reaches its assets through "../". Tests may therefore rename, truncate or rewrite any
// asset without touching the build.
class CandlesRun : public ::testing::Test {
protected:
    // Stays empty until SetUp has made the directory; TearDown relies on that to know whether
    // there is anything to remove.
    fs::path root;

    // Skipping returns from here before root is set. The test body is then not run, but TearDown
    // still is.
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (the suite runs under xvfb-run)";
        std::string pattern = testing::TempDir() + "candles_run_XXXXXX";
        // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer,
        // and root may only be taken from pattern afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "bin");
        // Only the program and its two shaders go into bin. The demo also writes here, since bin
        // is its working directory: demo.log appears beside it.
        for (const char *f : {"candles", "lighting.shd", "GaussianBlur.shd"})
            fs::copy_file(buildPath(std::string("bin/") + f), root / "bin" / f);
        fs::copy(buildPath("Models"), root / "Models", fs::copy_options::recursive);
        fs::copy(buildPath("Textures"), root / "Textures", fs::copy_options::recursive);
    }

    void TearDown() override {
        if (!root.empty())
            fs::remove_all(root);
    }

    // Exit status of the demo; its standard error goes to *errors.
    int run(int frames, std::string *errors, bool screenshot = true) {
        // Paths in the options are relative to bin, so "../shot.png" ends up as root/shot.png,
        // where the tests load it. A later run in the same test overwrites it.
        std::ostringstream options;
        options << "--frames " << frames << " --fixed-step " << STEP;
        if (screenshot)
            options << " --screenshot ../shot.png";
        return runWith(options.str(), errors);
    }

    // The demo with these (shell-quoted) options in bin/, after the variable
    // assignments or `env` options of envPrefix; standard error to *errors,
    // standard output to *output. 124 when it had to be stopped.
    int runWith(const std::string &options, std::string *errors, std::string *output = nullptr,
                const std::string &envPrefix = "") {
        // envPrefix comes first because env accepts options such as -u only ahead of the
        // assignments. The options go in unquoted so that the caller's own quotes reach the shell.
        // The no-data folder is not created by the fixture, and the private config folder keeps
        // the user's settings out of the result.
        std::string cmd = "cd '" + (root / "bin").string() + "' && env " + envPrefix +
                          " CANDLES_DATA_DIR='" + (root / "no-data").string() +
                          "' XDG_CONFIG_HOME='" + (root / "config").string() +
                          "' timeout 60 ./candles " + options + " > ../stdout.txt 2> ../stderr.txt";
        // system() returns a wait status, not an exit code, so it is decoded below; -1 stands for
        // a shell that did not exit normally. The demo is the last command of the && chain, so its
        // status, or the 124 of timeout, is what the shell passes on.
        int status = std::system(cmd.c_str());
        *errors = readFile(root / "stderr.txt");
        if (output)
            *output = readFile(root / "stdout.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Binary mode keeps "\r\n" intact, which logLines depends on. A file that cannot be opened
    // yields an empty string instead of an error, so a caller may poll for a file that does not
    // exist yet.
    static std::string readFile(const fs::path &path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

struct Pixel {
    int r, g, b;
};

// Where the candles stand after `frames` frames of the fixed step: the same
// draws from the same never-seeded generator as the demo's own.
void candlePositionsAfter(int frames, vec3 positions[4]) {
    setRandomState(1); // the sequence of a process that never seeds
    lastPhase = 1.0f;
    swapA = swapB = 0;
    CandleApp scene;
    ASSERT_TRUE(scene.init());
    float t = 0;
    for (int f = 0; f < frames; f++) {
        t = t + STEP;
        scene.flame->update(t);
        animateCandles(t, positions);
    }
    scene.exit();
}

// Screen point (top-left origin) of a world point, for the start camera.
void project(const vec3 &p, int width, int height, int &x, int &y) {
    // The camera sits at (0, 170, -210), the position the "pos" command prints at start-up, and
    // the view matrix carries its negation. The aspect argument is height over width, 0.75 for 800
    // x 600.
    mat4 view = rotateZXY(-0.6f, 0, 0);
    translate(view, -vec3{0, 170, -210});
    mat4 proj = perspectiveMatrix(1.5f, float(height) / float(width), 1, 2000);
    float v[4] = {p.x, p.y, p.z, 1}, e[4], c[4];
    for (int r = 0; r < 4; r++)
        e[r] = view(r, 0) * v[0] + view(r, 1) * v[1] + view(r, 2) * v[2] + view(r, 3) * v[3];
    for (int r = 0; r < 4; r++)
        c[r] = proj(r, 0) * e[0] + proj(r, 1) * e[1] + proj(r, 2) * e[2] + proj(r, 3) * e[3];
    // Dividing by c[3] gives -1 to 1 across the picture, and y is flipped because rows count
    // downwards. At 800 x 600 the centre (0, 0) becomes (400, 300), and (0.5, 0.5) becomes (600,
    // 150).
    x = int((c[0] / c[3] + 1) / 2 * width);
    y = int((1 - c[1] / c[3]) / 2 * height);
}

// Neither coordinates nor format are checked: x and y must lie inside the picture, and the format
// needs at least three one-byte channels. With 3 channels and a width of 800, pixel (5, 2) starts
// at byte 3 * (2 * 800 + 5) = 4815.
Pixel pixelAt(const Image &image, int x, int y) {
    int channels = getChannelCount(image.format);
    const unsigned char *p = image.pixels + channels * (y * image.width + x);
    return Pixel{p[0], p[1], p[2]};
}

// The expected places are computed, not stored: candlePositionsAfter replays the animation and
// project turns each position into a pixel. A change to the start camera or the animation's use of
// random numbers must be matched in those helpers.
TEST_F(CandlesRun, ScreenshotShowsLitCandlesFlamesAndGlow) {
    // Frame 64 falls in the middle of the swap of the two inner candles.
    for (int frames : {64}) {
        std::string errors;
        ASSERT_EQ(run(frames, &errors), 0) << errors;
        Image shot;
        ASSERT_TRUE(shot.loadPNG((root / "shot.png").c_str(), true, false)) << frames;
        ASSERT_EQ(shot.width, 800);
        ASSERT_EQ(shot.height, 600);

        vec3 positions[4];
        candlePositionsAfter(frames, positions);
        int lifted = 0;
        for (int i = 0; i < 4; i++) {
            // Adds 1 for a candle more than 10 units up. Exactly two must be, which also proves
            // that the chosen frame really lies within a swap.
            lifted += positions[i].y > 10;
            int x, y;
            // Heights are measured from the candle's position: 20 units up is on the wax, 58 units
            // up is in the flame.
            project(positions[i] + vec3{0, 20, 0}, 800, 600, x, y);
            Pixel wax = pixelAt(shot, x, y);
            EXPECT_GT(wax.r, 60) << "candle " << i << " at frame " << frames << " at " << x << ","
                                 << y;
            EXPECT_GE(wax.r, wax.g) << "warm wax, candle " << i;
            EXPECT_GT(wax.g, wax.b) << "warm wax, candle " << i;

            project(positions[i] + vec3{0, 58, 0}, 800, 600, x, y);
            Pixel flame = pixelAt(shot, x, y);
            EXPECT_GT(flame.r, 200) << "flame " << i << " at frame " << frames;
            EXPECT_GT(flame.g, 150) << "flame " << i;

            // The candles at rest have y near 0, so this leaves the two that are not being swapped
            // for the glow check.
            if (positions[i].y > 0.01f)
                continue; // a moving flame's glow trails behind it
            project(positions[i] + vec3{0, 58, 0}, 800, 600, x, y);
            // 24 pixels to the left is beside the flame rather than in it: red must lead green by
            // more than 30 and blue must be nearly absent, where the flame itself is bright in red
            // and green.
            Pixel glow = pixelAt(shot, x - 24, y);
            EXPECT_GT(glow.r, 60) << "glow beside flame " << i;
            EXPECT_GT(glow.r, glow.g + 30) << "orange glow beside flame " << i;
            EXPECT_LT(glow.b, 30) << "orange glow beside flame " << i;
        }
        EXPECT_EQ(lifted, 2) << "two candles in the air";

        // Three corners and the middle of the bottom edge must be almost black, a sum below 30 out
        // of 765, so a glow that spilled over the whole picture would fail.
        for (auto corner : {std::pair<int, int>{5, 5}, {795, 595}, {400, 590}, {5, 595}}) {
            Pixel p = pixelAt(shot, corner.first, corner.second);
            EXPECT_LT(p.r + p.g + p.b, 30) << corner.first << "," << corner.second;
        }
    }
}

// Peak signal-to-noise ratio in dB over every channel of two pictures of
// one size and format.
double psnr(const Image &a, const Image &b) {
    // Widened before multiplying so that the product is not computed in int. The count comes from
    // a alone, so b must have the same size and format or the loop reads past its end.
    size_t n = size_t(a.width) * size_t(a.height) * size_t(getChannelCount(a.format));
    double sum = 0;
    for (size_t i = 0; i < n; i++) {
        double d = double(a.pixels[i]) - double(b.pixels[i]);
        sum += d * d;
    }
    // Identical pictures would divide by zero, so they get 99, above every minimum in use. If
    // every channel is off by 1 the result is about 48.1 dB; off by 3 gives about 38.6, which
    // passes a minimum of 38, and off by 4 about 36.1, which passes only 36.
    return sum == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * double(n) / sum);
}

TEST_F(CandlesRun, FramesMatchTheReferencePictures) {
    // Frames of the fixed step, drawn from the project's own random
    // sequence, so the same on every platform. The thresholds leave room for
    // another driver's rasterisation and rounding; the close-up on the
    // right-hand candle, where a triangle covers many pixels, is allowed
    // more. The frame counter is not part of the picture. Frame 120 is the
    // one the Windows build's demo is held to as well.
    fs::create_directories(root / "config/Orvax");
    // The temporary stream is closed at the end of this statement, so the line is on disk before
    // the demo starts. The folder has to exist first, as a stream does not create it.
    std::ofstream(root / "config/Orvax/settings") << "ShowFPS=0\n";
    // The minimum is in dB, as psnr returns it. The options are appended to the common ones, with
    // inner quotes for the shell.
    const struct {
        const char *reference;
        int frames;
        const char *options;
        double minimum;
    } cases[] = {
        {"frame64.png", 64, "", 38},
        {"closeup_frame64.png", 64, "--exec 'setpos 150, 45, -75' --exec 'setangles 0.25 0 0'",
         36},
        {"frame120.png", 120, "", 40},
    };
    for (const auto &c : cases) {
        std::string errors;
        std::ostringstream options;
        // Off-screen, which draws the same frames: keys that tests running at
        // the same time send to their windows cannot reach it.
        options << "--headless --frames " << c.frames << " --fixed-step " << STEP
                << " --screenshot ../shot.png " << c.options;
        ASSERT_EQ(runWith(options.str(), &errors), 0) << c.reference << ": " << errors;
        Image shot, reference;
        ASSERT_TRUE(shot.loadPNG((root / "shot.png").c_str(), true, false));
        ASSERT_TRUE(reference.loadPNG(
            (std::string(CANDLES_TEST_DATA_DIR) + "/" + c.reference).c_str(), true, false));
        ASSERT_EQ(shot.width, reference.width);
        ASSERT_EQ(shot.height, reference.height);
        // This and the two size checks must be fatal, because psnr trusts them when it walks both
        // buffers.
        ASSERT_EQ(shot.format, reference.format);
        EXPECT_GE(psnr(shot, reference), c.minimum) << c.reference;
    }
}

TEST_F(CandlesRun, EachMissingAssetHasItsOutcome) {
    // Started in its own folder, the demo tries that folder and the data folder.
    const std::string tried =
        ": not found in " + (root / "bin").string() + ", " + (root / "no-data").string();
    const struct {
        const char *file;
        int status;
        std::string message;
    } cases[] = {
        {"bin/lighting.shd", 1, "Couldn't load \"lighting.shd\"" + tried},
        {"bin/GaussianBlur.shd", 1, "Couldn't load \"GaussianBlur.shd\"" + tried},
        {"Textures/Particle.png", 1, "Couldn't load \"../Textures/Particle.png\"" + tried},
        {"Models/Candle.omdl", 1, "candles: Couldn't load \"../Models/Candle.omdl\"" + tried},
        {"Textures/Fonts/Future.font", 0, ""},
        {"Textures/Fonts/Future.dds", 0, ""},
    };
    for (const auto &c : cases) {
        fs::path file = root / c.file, kept = root / "kept";
        fs::rename(file, kept);
        std::string errors;
        EXPECT_EQ(run(3, &errors, false), c.status) << c.file << ": " << errors;
        if (!c.message.empty()) {
            EXPECT_NE(errors.find(c.message), std::string::npos) << c.file << ": " << errors;
        }
        fs::rename(kept, file);
    }
}

TEST_F(CandlesRun, AShaderThatDoesNotCompileAtStartUpNamesItsFileAndLine) {
    fs::path shader = root / "bin/lighting.shd";
    std::string text = readFile(shader);
    size_t at = text.find("normalize(worldNormal)");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 9, "normalizex");
    std::ofstream(shader, std::ios::binary | std::ios::trunc) << text;
    int line = int(std::count(text.begin(), text.begin() + long(at), '\n')) + 1;
    // The GLES path compiles the file as GLSL ES behind a prefix of its
    // own; the line is still the file's.
    for (const char *path : {"", " --gles"}) {
        SCOPED_TRACE(path);
        std::string errors;
        EXPECT_EQ(runWith(std::string("--frames 3 --fixed-step 0.0166") + path, &errors), 1)
            << errors;
        std::string named = "candles: lighting.shd:" + std::to_string(line) + ":";
        size_t found = errors.find(named);
        ASSERT_NE(found, std::string::npos) << errors;
        EXPECT_NE(errors.find("normalizex", found), std::string::npos) << errors;
    }
}

// A model that is there but cannot be used stops the start-up as a missing
// one does: before any window, nothing saved, its reason named.
TEST_F(CandlesRun, ADamagedModelStopsTheStartUp) {
    fs::path model = root / "Models/Candle.omdl", kept = root / "kept.omdl";
    fs::copy_file(model, kept);
    const struct {
        void (*damage)(const fs::path &);
        const char *reason;
    } cases[] = {
        {[](const fs::path &file) { fs::resize_file(file, 100); }, ": vertex data past the end"},
        {[](const fs::path &file) {
             fs::remove(file);
             fs::create_directory(file);
         },
         ": Is a directory"},
    };
    for (const auto &c : cases) {
        c.damage(model);
        std::string errors;
        EXPECT_EQ(runWith("--frames 3", &errors, nullptr, "CANDLES_SHELL_TRACE=1"), 1) << errors;
        std::string named = "candles: Couldn't load \"../Models/Candle.omdl\"" + std::string(c.reason);
        EXPECT_NE(errors.find(named), std::string::npos) << errors;
        EXPECT_EQ(errors.find("shell: window pass"), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(root / "config/Orvax/settings"));
        fs::remove_all(model);
        fs::copy_file(kept, model);
    }
}

// A demo file of `frames` records going round the candles.
void writeDemo(const fs::path &file, int frames) {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < frames; i++) {
        // Dividing by frames, not frames - 1, stops one step short of the full turn, so the first
        // position is not repeated at the end.
        float a = float(i) / float(frames) * 6.2832f;
        // A record is six raw floats, 24 bytes: the position, then the angles. It starts at (0,
        // 200, -400); a quarter of the way round a is about 1.57 and the position (400, 200, 0),
        // while the angle -a turns along with it.
        float record[6] = {400 * std::sin(a), 200, -400 * std::cos(a), 0.4f, -a, 0};
        out.write(reinterpret_cast<const char *>(record), sizeof record);
    }
}

TEST_F(CandlesRun, TimedemoWritesOneCsvRowPerFrameAndAPlot) {
    writeDemo(root / "bin/path.dem", 40);
    std::string errors, output;
    ASSERT_EQ(
        runWith("--timedemo path.dem --csv ../frames.csv --plot ../plot.png", &errors, &output), 0)
        << errors;
    unsigned played = 0;
    // sscanf matches from the first character, so the summary has to be the first thing on
    // standard output.
    ASSERT_EQ(std::sscanf(output.c_str(), "timedemo: %u frames", &played), 1) << output;
    EXPECT_EQ(played, 40u);

    std::istringstream csv(readFile(root / "frames.csv"));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "frame,frame_time_ms,scene_time_s");
    unsigned rows = 0;
    // Starts below zero so that a first row at scene time 0 still counts as an increase; after
    // that each time must exceed the one before.
    double lastScene = -1;
    while (std::getline(csv, line)) {
        unsigned frame;
        double ms, scene;
        ASSERT_EQ(std::sscanf(line.c_str(), "%u,%lf,%lf", &frame, &ms, &scene), 3) << line;
        // Frame numbers start at 0 and have no gaps, since each must equal the number of rows read
        // before it.
        EXPECT_EQ(frame, rows);
        EXPECT_GT(ms, 0);
        EXPECT_GT(scene, lastScene);
        lastScene = scene;
        rows++;
    }
    EXPECT_EQ(rows, played);

    Image plot;
    ASSERT_TRUE(plot.loadPNG((root / "plot.png").c_str(), true, false));
    EXPECT_EQ(plot.width, TIMEDEMO_PLOT_WIDTH);
    EXPECT_EQ(plot.height, TIMEDEMO_PLOT_HEIGHT);
    // The title is written in the corner with the demo's font.
    int lit = 0;
    // Counts bright green values in the top left 300 x 40 pixels, 12000 in all; more than 200 is
    // taken as text being there, whatever it says.
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 300; x++)
            lit += pixelAt(plot, x, y).g > 150;
    EXPECT_GT(lit, 200);

    // A CSV whose folder is missing is refused before the run it would
    // come after.
    EXPECT_EQ(runWith("--timedemo path.dem --csv ../missing/frames.csv", &errors, &output), 2);
    // runWith has replaced output with that of the refused run, so the earlier summary cannot be
    // found here by mistake.
    EXPECT_EQ(output.find("timedemo:"), std::string::npos) << output;
    EXPECT_NE(errors.find("missing/frames.csv"), std::string::npos) << errors;
}

TEST_F(CandlesRun, CaptureWritesExactlyTheFramesDrawn) {
    std::string errors;
    ASSERT_EQ(runWith("--capture ../frames --frames 30 --fixed-step 0.0166", &errors), 0) << errors;
    std::vector<std::string> names;
    for (const fs::directory_entry &e : fs::directory_iterator(root / "frames"))
        names.push_back(e.path().filename().string());
    // A directory is listed in no particular order. The zero-padded numbers make alphabetical
    // order the frame order, from 00000 to 00029 for 30 frames.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(names.front(), "frame00000.png");
    EXPECT_EQ(names.back(), "frame00029.png");

    Image first, last;
    ASSERT_TRUE(first.loadPNG((root / "frames/frame00000.png").c_str(), true, false));
    ASSERT_TRUE(last.loadPNG((root / "frames/frame00029.png").c_str(), true, false));
    ASSERT_EQ(first.width, 800);
    ASSERT_EQ(first.height, 600);
    ASSERT_EQ(last.width, 800);
    ASSERT_EQ(last.height, 600);
    // Three bytes a pixel; the size checks above are fatal because memcmp reads this many bytes
    // from both pictures.
    size_t bytes = size_t(first.width) * size_t(first.height) * 3;
    EXPECT_NE(std::memcmp(first.pixels, last.pixels, bytes), 0) << "the flames did not move";

    // The same folder again: refused before a window opens, the frames kept.
    EXPECT_EQ(runWith("--capture ../frames --frames 5 --fixed-step 0.0166", &errors), 1);
    EXPECT_NE(errors.find("already holds frames"), std::string::npos) << errors;
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "frames"), fs::directory_iterator()), 30);
    // Without a fixed step the video's time would be the clock's: refused.
    EXPECT_EQ(runWith("--capture ../other --frames 5", &errors), 2);
    EXPECT_NE(errors.find("--capture needs --fixed-step"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(root / "other"));
}

TEST_F(CandlesRun, WithoutADisplayItStopsAtOnceAndPointsToHeadless) {
    // As a new user starts it: before, this ran unseen until the timeout.
    std::string errors;
    EXPECT_EQ(runWith("", &errors, nullptr, "-u DISPLAY -u WAYLAND_DISPLAY"), 1) << errors;
    // Exactly one line break: the message is a single line with no usage text or second error
    // after it.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    // rfind with position 0 can only match at the very start, so this tests for a prefix; later
    // tests use the same form.
    EXPECT_EQ(errors.rfind("candles: no display", 0), 0u) << errors;
    EXPECT_NE(errors.find("--headless renders off-screen"), std::string::npos) << errors;
}

// Pixels whose channels differ by more than a rounding step.
int differingPixels(const Image &a, const Image &b) {
    // Both pictures are read with the size of a, so the caller must have checked that they are
    // equal. A pixel counts once however many of its channels differ, and a difference of exactly
    // 24 still passes.
    int count = 0;
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++) {
            Pixel p = pixelAt(a, x, y), q = pixelAt(b, x, y);
            count +=
                std::abs(p.r - q.r) > 24 || std::abs(p.g - q.g) > 24 || std::abs(p.b - q.b) > 24;
        }
    return count;
}

TEST_F(CandlesRun, HeadlessDrawsTheFrameAWindowShows) {
    const std::string args = "--frames 60 --fixed-step 0.0166 --screenshot ";
    std::string errors;
    // Both display variables are removed for this run only, which proves that it needs no display;
    // the windowed run below gets them back.
    ASSERT_EQ(runWith("--headless " + args + "../headless.png", &errors, nullptr,
                      "-u DISPLAY -u WAYLAND_DISPLAY"),
              0)
        << errors;
    ASSERT_EQ(runWith(args + "../window.png", &errors), 0) << errors;
    Image headless, window;
    ASSERT_TRUE(headless.loadPNG((root / "headless.png").c_str(), true, false));
    ASSERT_TRUE(window.loadPNG((root / "window.png").c_str(), true, false));
    ASSERT_EQ(headless.width, window.width);
    ASSERT_EQ(headless.height, window.height);
    // Half a percent of the picture may differ, 2400 pixels at 800 x 600.
    EXPECT_LE(differingPixels(headless, window), window.width * window.height / 200);
    vec3 positions[4];
    candlePositionsAfter(60, positions);
    int x, y;
    project(positions[0] + vec3{0, 58, 0}, 800, 600, x, y);
    EXPECT_GT(pixelAt(headless, x, y).r, 200) << "a flame off-screen too";
}

TEST_F(CandlesRun, TheGLESPathDrawsTheFramesOfTheDefaultOne) {
    // The same frame on an OpenGL ES 3.0 context: shaders for the
    // combiners, buffers for the arrays, ES texture formats. With the frame
    // graph, its bars, marks and labels are compared too.
    for (const char *extra : {"", " --exec graph"}) {
        SCOPED_TRACE(extra);
        const std::string args = std::string("--headless --frames 120 --fixed-step 0.0166") + extra;
        std::string errors;
        ASSERT_EQ(runWith(args + " --screenshot ../default.png", &errors), 0) << errors;
        ASSERT_EQ(runWith(args + " --gles --screenshot ../gles.png", &errors), 0) << errors;
        Image desktop, gles;
        ASSERT_TRUE(desktop.loadPNG((root / "default.png").c_str(), true, false));
        ASSERT_TRUE(gles.loadPNG((root / "gles.png").c_str(), true, false));
        ASSERT_EQ(gles.width, 800);
        ASSERT_EQ(gles.height, 600);
        ASSERT_EQ(gles.width, desktop.width);
        ASSERT_EQ(gles.height, desktop.height);
        ASSERT_EQ(gles.format, desktop.format);
        EXPECT_GE(psnr(gles, desktop), 38);
    }
}

// Settings the demo cannot use: one warning each, the default in force (an
// 800-pixel window), and the default saved over the bad line, so that the
// next run is silent.
TEST_F(CandlesRun, SettingsThatCannotBeUsedGiveWayToTheDefaults) {
    std::string settingsFile = (root / "config/Orvax/settings").string();
    const struct {
        const char *file;
        std::string warning;
        const char *saved;
    } cases[] = {
        {"WindowedRight=40000\n",
         "candles: warning: the window system refused WindowedLeft=0 WindowedTop=0 "
         "WindowedRight=40000 WindowedBottom=600 of the settings file \"" +
             settingsFile + "\"",
         "WindowedRight=800\n"},
        {"WindowedRight=-5\n",
         "candles: warning: WindowedLeft=0 WindowedTop=0 WindowedRight=-5 WindowedBottom=600 of "
         "the settings file \"" +
             settingsFile + "\" is no window (",
         "WindowedRight=800\n"},
        {"MouseSpeed=abc\n",
         "candles: warning: the settings file \"" + settingsFile +
             "\", line 1: MouseSpeed=abc is not a decimal 32-bit integer; using MouseSpeed=5, the "
             "default\n",
         "MouseSpeed=5\n"},
        {"WindowedLeft=10\nWindowedTop=10\nWindowedRight=11\nWindowedBottom=11\n",
         "candles: warning: WindowedLeft=10 WindowedTop=10 WindowedRight=11 WindowedBottom=11 of "
         "the settings file \"" +
             settingsFile + "\" is no window (it is 1x1, less than 64x48)",
         "WindowedLeft=0\n"},
        {"MouseSpeed=-5\n",
         "candles: warning: the settings file \"" + settingsFile +
             "\", line 1: MouseSpeed=-5 is out of range (0 to 100); using MouseSpeed=5, the "
             "default\n",
         "MouseSpeed=5\n"},
    };
    fs::create_directories(root / "config/Orvax");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(settingsFile) << c.file;
        std::string errors;
        ASSERT_EQ(run(3, &errors), 0) << errors;
        EXPECT_NE(errors.find(c.warning), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        Image shot;
        ASSERT_TRUE(shot.loadPNG((root / "shot.png").c_str(), true, false));
        EXPECT_EQ(shot.width, 800);
        std::string saved = readFile(settingsFile);
        EXPECT_EQ(saved.rfind(c.saved, 0), 0u) << saved;
        std::string name = std::string(c.saved).substr(0, std::strchr(c.saved, '=') - c.saved);
        EXPECT_EQ(saved.find("\n" + name + "="), std::string::npos) << "saved twice: " << saved;
        ASSERT_EQ(run(3, &errors), 0) << errors;
        EXPECT_EQ(errors.find("warning"), std::string::npos) << errors;
    }
}

TEST_F(CandlesRun, WhatAKilledSaveLeftBesideTheSettingsGoesAtTheNextExit) {
    fs::create_directories(root / "config/Orvax");
    // Half a line without a value, as an interrupted write would leave it. No settings file exists
    // yet, so the first run has one to create and the second does not; the leftover must go in
    // both cases.
    std::ofstream(root / "config/Orvax/settings.tmp") << "MouseSpeed=";
    std::string errors;
    ASSERT_EQ(run(3, &errors, false), 0) << errors;
    EXPECT_TRUE(fs::exists(root / "config/Orvax/settings"));
    EXPECT_FALSE(fs::exists(root / "config/Orvax/settings.tmp"));
    std::ofstream(root / "config/Orvax/settings.tmp") << "MouseSpeed=";
    ASSERT_EQ(run(3, &errors, false), 0) << errors; // nothing to save this time
    EXPECT_FALSE(fs::exists(root / "config/Orvax/settings.tmp"));
}

// The lines of a timing log, each checked for its form; false when the text
// does not end with a whole line.
bool logLines(const std::string &text, std::vector<std::string> &lines) {
    lines.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            return false;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return true;
}

TEST_F(CandlesRun, TheTimingLogKeepsEveryLineThroughAKill) {
    {
        // The block closes the file, so that all 50 records are written out before the demo opens
        // it.
        std::ofstream demo(root / "path.dem", std::ios::binary);
        for (int i = 0; i < 50; i++) {
            float record[6] = {float(i), 170, -210, 0.6f, 0, 0};
            demo.write(reinterpret_cast<const char *>(record), sizeof record);
        }
    }
    std::string out, errors;
    ASSERT_EQ(runWith("--frames 30 --exec 'demoplay ../path.dem'", &errors, &out), 0) << errors;
    std::vector<std::string> lines;
    ASSERT_TRUE(logLines(readFile(root / "bin/demo.log"), lines));
    // The heading and one line for each of the 30 frames; the demo file's 50 records are more than
    // the run can use up.
    ASSERT_EQ(lines.size(), 31u) << "closed after the last frame";
    EXPECT_EQ(lines[0], "[Beginning of demo]");

    // Otherwise the 31 lines of the first run could satisfy the wait below before the new process
    // had written anything.
    fs::remove(root / "bin/demo.log");
    // Started directly rather than through runWith, so that pid is the demo itself. With a shell
    // and timeout in between, the kill would hit the wrong process.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child leaves through _exit so that it does not flush buffers or run exit handlers
        // inherited from the test process.
        if (chdir((root / "bin").c_str()) != 0)
            _exit(127);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        freopen("/dev/null", "w", stdout);
        // The frame count is far beyond what can be drawn during the wait, so only the kill ends
        // the run. No shell is involved, so the command is one argument without quotes.
        execl("./candles", "candles", "--frames", "100000000", "--exec", "demoplay ../path.dem",
              nullptr);
        _exit(127);
    }
    std::string text;
    // Waits for five whole lines, looking every 0.1 s and at most 600 times, about a minute. If
    // the program could not be started the text stays empty and the line count further down fails.
    for (int i = 0; i < 600 && std::count(text.begin(), text.end(), '\n') < 5; i++) {
        usleep(100000);
        text = readFile(root / "bin/demo.log");
    }
    // SIGKILL cannot be caught, so the demo gets no chance to flush or close: the log holds only
    // what had already been handed to the system.
    kill(pid, SIGKILL);
    // Once this returns the process is gone and the log can no longer grow, so the text is read
    // again to get its final state.
    waitpid(pid, nullptr, 0);
    text = readFile(root / "bin/demo.log");
    ASSERT_TRUE(logLines(text, lines))
        << "a line cut off: " << text.substr(text.size() < 20 ? 0 : text.size() - 20);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "[Beginning of demo]");
    // The heading may occur again later on. Any other line must begin with a positive number, as
    // atof gives 0 for text that is not one.
    for (size_t i = 1; i < lines.size(); i++)
        EXPECT_TRUE(lines[i] == "[Beginning of demo]" || std::atof(lines[i].c_str()) > 0)
            << lines[i];
}

TEST_F(CandlesRun, TheCommandLineAnswersLikeAUnixTool) {
    // An --exec that fails does not stop the ones after it: "pos" still prints the start position
    // after "bogus", yet the exit status is 1. The bad options and the unusable picture name give
    // 2 without a window.
    const struct {
        const char *args;
        int status;
        const char *out;   // what standard output begins with
        const char *error; // found in standard error
        bool window;       // whether a window pass began
    } cases[] = {
        {"--help", 0, "usage: candles [options]\n", "", false},
        {"--frames 1 --bogus", 2, "", "candles: unknown option --bogus\nusage: candles", false},
        {"--frames 1 --exec bogus --exec pos", 1, "Unknown command\n0, 170, -210\n",
         "candles: --exec \"bogus\": Unknown command\n", true},
        {"--frames 1 --screenshot ../x.jpg", 2, "",
         "candles: --screenshot ../x.jpg: no image writer for .jpg files; the name must end in "
         ".png, .bmp, .tga, .pcx or .dds\nusage: candles",
         false},
    };
    for (const auto &c : cases) {
        std::string out, errors;
        // The trace variable makes the demo report its window pass on standard error, which is how
        // the window column is checked.
        EXPECT_EQ(runWith(c.args, &errors, &out, "CANDLES_SHELL_TRACE=1"), c.status) << c.args;
        EXPECT_EQ(out.rfind(c.out, 0), 0u) << c.args << ": " << out;
        EXPECT_NE(errors.find(c.error), std::string::npos) << c.args << ": " << errors;
        EXPECT_EQ(errors.find("shell: window pass") != std::string::npos, c.window) << c.args;
    }
    EXPECT_FALSE(fs::exists(root / "x.jpg"));
}

TEST_F(CandlesRun, TheFrameGraphDrawsInItsCornerOnly) {
    std::string errors;
    Image plain, graph;
    ASSERT_EQ(run(30, &errors), 0) << errors;
    // Loaded before the second run, which writes its picture to the same shot.png.
    ASSERT_TRUE(plain.loadPNG((root / "shot.png").c_str(), true, false));
    ASSERT_EQ(
        runWith("--frames 30 --fixed-step 0.0166 --screenshot ../shot.png --exec graph", &errors),
        0)
        << errors;
    ASSERT_TRUE(graph.loadPNG((root / "shot.png").c_str(), true, false));
    ASSERT_EQ(graph.width, plain.width);
    ASSERT_EQ(graph.height, plain.height);

    // The graph's edges are fractions of the picture, turned into pixels here; the right and
    // bottom ones are exclusive in the test below.
    int x0 = int(GRAPH_LEFT * 800), x1 = int(GRAPH_RIGHT * 800);
    int y0 = int(GRAPH_TOP * 600), y1 = int(GRAPH_BOTTOM * 600);
    int changedInside = 0, changedOutside = 0, greenBars = 0;
    for (int y = 0; y < 600; y++) {
        for (int x = 0; x < 800; x++) {
            Pixel a = pixelAt(plain, x, y), b = pixelAt(graph, x, y);
            // The three differences are added up, so several small ones can pass 24 together,
            // stricter than differingPixels with its limit for each channel.
            bool changed = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
            bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            (in ? changedInside : changedOutside) += changed;
            // 16.6 ms frames stay under the 60 Hz mark: green bars.
            greenBars += in && b.g > 150 && b.r < 120 && b.b < 120;
        }
    }
    EXPECT_GT(changedInside, 2000); // 30 bars, the marks and the labels
    // No allowance in number: both runs draw the same 30 fixed-step frames, so beyond the limit of
    // 24 any change outside the rectangle comes from the graph.
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(greenBars, 1000);
}

} // namespace
