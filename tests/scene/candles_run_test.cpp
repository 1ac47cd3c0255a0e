// The real demo under X: a copy of build/bin with its assets, run with
// --frames, --fixed-step and --screenshot. The picture is checked where the
// candles, flames and glow must be; each missing asset gives its outcome.
#include "image/image.h"
#include "scene/candle_app.h"
#include "scene/particle_system.h"
#include "scene_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

const float STEP = 0.0166f;

class CandlesRun : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (the suite runs under xvfb-run)";
        std::string pattern = testing::TempDir() + "candles_run_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "bin");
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
        std::ostringstream cmd;
        cmd << "cd '" << (root / "bin").string() << "' && XDG_CONFIG_HOME='"
            << (root / "config").string() << "' timeout 60 ./candles --frames " << frames
            << " --fixed-step " << STEP;
        if (screenshot)
            cmd << " --screenshot ../shot.png";
        cmd << " 2> ../stderr.txt";
        int status = std::system(cmd.str().c_str());
        std::ifstream in(root / "stderr.txt");
        std::stringstream text;
        text << in.rdbuf();
        *errors = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

struct Pixel {
    int r, g, b;
};

// Where the candles stand after `frames` frames of the fixed step: the same
// draws from the same never-seeded generator as the demo's own.
void candlePositionsAfter(int frames, vec3 positions[4]) {
    std::srand(1); // the sequence of a process that never seeds
    lastPhase = 1.0f;
    swapA = swapB = 0;
    CandleApp scene;
    scene.init();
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
    mat4 view = rotateZXY(-0.6f, 0, 0);
    translate(view, -vec3{0, 170, -210});
    mat4 proj = perspectiveMatrix(1.5f, float(height) / float(width), 1, 2000);
    float v[4] = {p.x, p.y, p.z, 1}, e[4], c[4];
    for (int r = 0; r < 4; r++)
        e[r] = view(r, 0) * v[0] + view(r, 1) * v[1] + view(r, 2) * v[2] + view(r, 3) * v[3];
    for (int r = 0; r < 4; r++)
        c[r] = proj(r, 0) * e[0] + proj(r, 1) * e[1] + proj(r, 2) * e[2] + proj(r, 3) * e[3];
    x = int((c[0] / c[3] + 1) / 2 * width);
    y = int((1 - c[1] / c[3]) / 2 * height);
}

Pixel pixelAt(const Image &image, int x, int y) {
    int channels = getChannelCount(image.format);
    const unsigned char *p = image.pixels + channels * (y * image.width + x);
    return Pixel{p[0], p[1], p[2]};
}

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
            lifted += positions[i].y > 10;
            int x, y;
            project(positions[i] + vec3{0, 20, 0}, 800, 600, x, y);
            Pixel wax = pixelAt(shot, x, y);
            EXPECT_GT(wax.r, 60) << "candle " << i << " at frame " << frames;
            EXPECT_GE(wax.r, wax.g) << "warm wax, candle " << i;
            EXPECT_GT(wax.g, wax.b) << "warm wax, candle " << i;

            project(positions[i] + vec3{0, 58, 0}, 800, 600, x, y);
            Pixel flame = pixelAt(shot, x, y);
            EXPECT_GT(flame.r, 200) << "flame " << i << " at frame " << frames;
            EXPECT_GT(flame.g, 150) << "flame " << i;

            if (positions[i].y > 0.01f)
                continue; // a moving flame's glow trails behind it
            project(positions[i] + vec3{0, 58, 0}, 800, 600, x, y);
            Pixel glow = pixelAt(shot, x - 24, y);
            EXPECT_GT(glow.r, 60) << "glow beside flame " << i;
            EXPECT_GT(glow.r, glow.g + 30) << "orange glow beside flame " << i;
            EXPECT_LT(glow.b, 30) << "orange glow beside flame " << i;
        }
        EXPECT_EQ(lifted, 2) << "two candles in the air";

        for (auto corner : {std::pair<int, int>{5, 5}, {795, 595}, {400, 590}, {5, 595}}) {
            Pixel p = pixelAt(shot, corner.first, corner.second);
            EXPECT_LT(p.r + p.g + p.b, 30) << corner.first << "," << corner.second;
        }
    }
}

TEST_F(CandlesRun, EachMissingAssetHasItsOutcome) {
    const struct {
        const char *file;
        int status;
        const char *message;
    } cases[] = {
        {"bin/lighting.shd", 1, "Couldn't load \"lighting.shd\""},
        {"bin/GaussianBlur.shd", 1, "Couldn't load \"GaussianBlur.shd\""},
        {"Textures/Particle.png", 1, "Couldn't load \"../Textures/Particle.png\""},
        {"Models/Candle.omdl", 0, nullptr},
        {"Textures/Fonts/Future.font", 0, nullptr},
        {"Textures/Fonts/Future.dds", 0, nullptr},
    };
    for (const auto &c : cases) {
        fs::path file = root / c.file, kept = root / "kept";
        fs::rename(file, kept);
        std::string errors;
        EXPECT_EQ(run(3, &errors, false), c.status) << c.file << ": " << errors;
        if (c.message) {
            EXPECT_NE(errors.find(c.message), std::string::npos) << c.file << ": " << errors;
        }
        fs::rename(kept, file);
    }
}

TEST_F(CandlesRun, WithoutAModelOnlyFlamesAndGlowRemain) {
    // A truncated model is refused like a missing one: the scene still runs.
    fs::resize_file(root / "Models/Candle.omdl", 100);
    std::string errors;
    ASSERT_EQ(run(60, &errors), 0) << errors;
    Image shot;
    ASSERT_TRUE(shot.loadPNG((root / "shot.png").c_str(), true, false));
    vec3 positions[4];
    candlePositionsAfter(60, positions);
    for (int i = 0; i < 4; i++) {
        int x, y;
        project(positions[i] + vec3{0, 10, 0}, 800, 600, x, y);
        Pixel p = pixelAt(shot, x, y);
        EXPECT_LT(p.r, 60) << "no wax where candle " << i << " stands";
        project(positions[i] + vec3{0, 58, 0}, 800, 600, x, y);
        EXPECT_GT(pixelAt(shot, x, y).r, 200) << "flame " << i;
    }
}

} // namespace
