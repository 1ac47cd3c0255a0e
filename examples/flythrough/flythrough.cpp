// flythrough: a camera path recorded and played back. Two rings of pillars
// stand on a chequered plain in fog; the console command "fly 20" flies the
// camera once round the avenue between them in 20 seconds (the lap time is
// kept in the settings as LapSeconds, so a bare "fly" repeats it), and the
// L key (a key of its own, rebound in the menu's Controls page) does too. The
// framework records whatever moves the camera, so
//     fly 20
//     demorec lap.dem
// records the lap, and `flythrough --timedemo lap.dem` plays it back at full
// speed and prints the frame times. The scene itself never moves: a
// timedemo of the same path draws the same frames on every run.
#include <candles/core/error_log.h>
#include <candles/core/vec.h>
#include <candles/framework/tokenizer.h>
#include <candles/render/gl_api.h>
#include <candles/framework/gl_application.h>
#include <candles/render/render_device.h>
#include <candles/framework/settings_store.h>
#include <candles/framework/shell.h>

#include <cmath>
#include <cstdlib>
#include <strings.h>

using namespace candles;

namespace {

const float PI = 3.14159265f;
const int PILLARS_PER_RING = 14;
const float RING_RADII[2] = {250, 550};
const float COURSE_RADIUS = 400, COURSE_HEIGHT = 90; // between the rings
const float PILLAR_HALF_WIDTH = 25, GROUND_HALF_SIZE = 3000;

// The course at p (0 to 1 is one lap): weaving up and down round the circle.
vec3 coursePoint(float p) {
    float a = 2 * PI * p;
    return vec3{COURSE_RADIUS * std::cos(a), COURSE_HEIGHT + 20 * std::sin(3 * a),
                COURSE_RADIUS * std::sin(a)};
}

// A box from lo to hi without its bottom; each face's colour runs from
// `bottom` at y = lo.y to `top` at y = hi.y.
void drawBox(RenderDevice &d, vec3 lo, vec3 hi, vec3 bottom, vec3 top) {
    // Per face: the normal, then its corners, bit 0 choosing x, bit 1 y and
    // bit 2 z from hi (set) or lo (clear).
    static const struct {
        vec3 normal;
        int corners[4];
    } faces[5] = {{{0, 0, -1}, {0, 2, 3, 1}},
                  {{0, 0, 1}, {5, 7, 6, 4}},
                  {{-1, 0, 0}, {4, 6, 2, 0}},
                  {{1, 0, 0}, {1, 3, 7, 5}},
                  {{0, 1, 0}, {2, 6, 7, 3}}};
    d.beginPrimitives(GL_QUADS);
    for (const auto &f : faces) {
        d.normal(f.normal.x, f.normal.y, f.normal.z);
        for (int c : f.corners) {
            vec3 v{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
            vec3 colour = c & 2 ? top : bottom;
            d.setColor(colour.x, colour.y, colour.z);
            d.vertex(v.x, v.y, v.z);
        }
    }
    d.endPrimitives();
}

class FlyThrough : public GLApplication {
public:
    ShaderHandle shader = -1;
    int lapSeconds = 20; // saved as LapSeconds
    float lapStart = -1; // sceneTime the lap began at; -1 while not flying
    int32_t lapKey = 'L'; // starts or stops a lap; rebound in Configure > Controls

    FlyThrough() { commandNames.add("fly"); }

    // The settings file is read before init and written after exit.
    bool init() override {
        lapSeconds = settings.getInteger("LapSeconds", lapSeconds);
        if (lapSeconds < 1 || lapSeconds > 3600)
            lapSeconds = 20; // a hand-edited file
        addKeyBinding("Fly a lap", &lapKey); // the Controls page shows "Fly a lap: L"
        return true;
    }
    bool exit() override {
        settings.setInteger("LapSeconds", lapSeconds); // the other lines of the file stay
        return true;
    }

    bool load() override {
        if (!renderer->gles &&
            (!GL_ARB_shader_objects || !GL_ARB_vertex_shader || !GL_ARB_fragment_shader)) {
            addError("No GLSL support (GL_ARB_shader_objects, GL_ARB_vertex_shader, "
                     "GL_ARB_fragment_shader)");
            return false;
        }
        return (shader = renderer->loadShader("flythrough.shd", nullptr)) != -1;
    }

    void resetCamera() override {
        position = vec3{0, 520, -1050}; // above the plain, looking in
        pitch = 0.42f;
        yaw = roll = 0;
    }

    // While a lap is flown the camera is put on the course before the
    // framework's turn, which records the pose like any other move. A demo
    // being played takes the camera instead.
    void processControls() override {
        if (lapStart >= 0 && !demoPlaying) {
            float p = std::fmin((sceneTime - lapStart) / float(lapSeconds), 1);
            // Facing a point a little further on turns the view into the bend.
            vec3 ahead = normalize(coursePoint(p + 0.04f) - coursePoint(p));
            position = coursePoint(p);
            // The camera looks down +z turned by yaw, then pitched down.
            yaw = std::atan2(-ahead.x, ahead.z);
            pitch = -std::asin(ahead.y);
            roll = 0;
            if (p >= 1)
                lapStart = -1;
        }
        GLApplication::processControls();
    }

    bool drawFrame() override {
        if (clientWidth <= 0 || clientHeight <= 0)
            return true; // minimised
        renderer->changeMask(MASK_ALL);
        glClearColor(0.55f, 0.65f, 0.8f, 1); // the fog's colour
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The camera's transforms; the framework's camera reads its axes back.
        setCameraMatrices(1.3f, 1, 8000);

        renderer->setShader(shader);
        renderer->apply();
        renderer->setShaderConstant3f("camPos", position);
        renderer->setShaderConstant1f("checker", 1);
        const vec3 grass = {0.35f, 0.5f, 0.3f};
        drawBox(*renderer, vec3{-GROUND_HALF_SIZE, -1, -GROUND_HALF_SIZE},
                vec3{GROUND_HALF_SIZE, 0, GROUND_HALF_SIZE}, grass, grass);
        renderer->setShaderConstant1f("checker", 0);
        for (int ring = 0; ring < 2; ring++)
            for (int i = 0; i < PILLARS_PER_RING; i++) {
                float a = 2 * PI * (float(i) + 0.5f * float(ring)) / PILLARS_PER_RING;
                vec3 c{RING_RADII[ring] * std::cos(a), 0, RING_RADII[ring] * std::sin(a)};
                float height = 160 + 110 * std::sin(float(7 * i + 3 * ring));
                vec3 half{PILLAR_HALF_WIDTH, 0, PILLAR_HALF_WIDTH};
                drawBox(*renderer, c - half, c + half + vec3{0, height, 0}, vec3{0.45f, 0.3f, 0.25f},
                        vec3{0.95f, 0.8f, 0.55f});
            }
        return true;
    }

    void onKey(unsigned key, bool pressed) override {
        bool first = pressed && !keys[key & 0xFFFF]; // not a repeat
        GLApplication::onKey(key, pressed);
        if (first && key == unsigned(lapKey))
            lapStart = lapStart >= 0 ? -1 : sceneTime;
    }

    // "fly SECONDS" starts a lap of that many seconds, "fly" one of the
    // last, "fly 0" stops; the rest goes to the framework's commands.
    bool processCommand(String &response) override {
        Tokenizer words(1);
        words.setText(consoleLine.c_str());
        const char *word = words.next(isLetterOrUnderscore);
        if (!word || strcasecmp(word, "fly") != 0)
            return GLApplication::processCommand(response);
        const char *value = words.next(isLetterOrUnderscore);
        char *end = nullptr;
        long seconds = value ? std::strtol(value, &end, 10) : lapSeconds;
        if (value && (*end || seconds < 0 || seconds > 3600)) {
            response.assign("fly takes a lap time in whole seconds, 1 to 3600 (0 stops)");
            return false;
        }
        if (seconds == 0) {
            lapStart = -1;
            response.assign("Landed");
            return true;
        }
        lapSeconds = int(seconds);
        lapStart = sceneTime;
        response.appendFormat("Flying a lap of %d s", lapSeconds);
        return true;
    }
};

} // namespace

int main(int argc, char **argv) {
    // Settings in $XDG_CONFIG_HOME/flythrough/settings.
    return runApplication<FlyThrough>(argc, argv, "flythrough");
}
