// spinner: the smallest whole program on the candles framework. A textured
// cube spins in front of the camera, lit per pixel by a .shd shader of its
// own; the framework gives it the window, the free camera (arrow keys, mouse),
// the console (Tab), the menu (F1), demo recording (demorec/demoplay), F9
// screenshots and the frame-rate counter (Space) without a line of its own.
#include <candles/core/vec.h>
#include <candles/render/gl_api.h>
#include <candles/framework/gl_application.h>
#include <candles/render/render_device.h>
#include <candles/core/error_log.h>
#include <candles/framework/shell.h>

#include <cstdlib>
#include <cstring>

using namespace candles;

namespace {

const float HALF_SIZE = 60; // the cube's half edge, in world units
const vec3 LIGHT_POSITION = {-150, 200, -250};

class Spinner : public GLApplication {
public:
    ShaderHandle shader = -1;
    TextureHandle texture = -1;
    float spinSpeed = 0.8f; // radians per second; the "spin" console command sets it

    Spinner() { commandNames.add("spin"); } // so that Tab completes it

    // Graphics resources belong to one window: load() runs for every window
    // (a fullscreen switch makes a new one) and the device frees them all
    // when the window closes.
    bool load() override {
        if (!renderer->gles &&
            (!GL_ARB_shader_objects || !GL_ARB_vertex_shader || !GL_ARB_fragment_shader)) {
            addError("No GLSL support (GL_ARB_shader_objects, GL_ARB_vertex_shader, "
                     "GL_ARB_fragment_shader)");
            return false;
        }
        // Relative names are found beside the working directory, beside the
        // executable or in the data folder; a failure is already logged.
        if ((shader = renderer->loadShader("spinner.shd", nullptr)) == -1)
            return false;
        if ((texture = renderer->loadTexture("spinner.png", 0)) == -1)
            return false;
        return true; // no loadFont: the framework's own font is loaded for us
    }

    void resetCamera() override {
        position = vec3{0, 90, -220};
        pitch = 0.38f;
        yaw = roll = 0;
    }

    bool drawFrame() override {
        if (clientWidth <= 0 || clientHeight <= 0)
            return true; // minimised
        // The overlay left depth writes off, and glClear obeys the write mask.
        renderer->changeMask(MASK_ALL);
        glClearColor(0.08f, 0.1f, 0.14f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The camera's transforms; the framework's camera reads its axes back.
        setCameraMatrices(1.2f, 1, 2000);

        // Select, apply, then constants and GL calls. apply() puts every
        // selection back to its default, so the next draw starts clean.
        renderer->setShader(shader);
        renderer->setTexture("Base", texture);
        renderer->apply();
        renderer->setShaderConstant4x4f("model", rotateZXY(-0.5f, sceneTime * spinSpeed, 0));
        renderer->setShaderConstant3f("lightPos", LIGHT_POSITION);
        renderer->setShaderConstant3f("camPos", position);
        drawCube();
        return true;
    }

    // "spin 2.5" sets the speed; everything else goes to the framework's
    // commands (pos, setpos, demorec, ...).
    bool processCommand(String &response) override {
        const char *line = consoleLine.c_str();
        if (std::strncmp(line, "spin", 4) != 0 || (line[4] != ' ' && line[4] != '\0'))
            return GLApplication::processCommand(response);
        char *end;
        float speed = std::strtof(line + 4, &end);
        if (end == line + 4) {
            response.appendFormat("spin %f", spinSpeed);
            return true;
        }
        spinSpeed = speed;
        return true;
    }

    void drawCube() {
        // Each face: its normal, then the two axes that span it.
        static const vec3 faces[6][3] = {
            {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
            {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
            {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        };
        static const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        renderer->beginPrimitives(GL_QUADS);
        for (const auto &f : faces) {
            renderer->normal(f[0].x, f[0].y, f[0].z);
            for (const auto &c : corners) {
                vec3 v = (f[0] + f[1] * c[0] + f[2] * c[1]) * HALF_SIZE;
                renderer->texCoord(0.5f + 0.5f * c[0], 0.5f - 0.5f * c[1]);
                renderer->vertex(v.x, v.y, v.z);
            }
        }
        renderer->endPrimitives();
    }
};

} // namespace

int main(int argc, char **argv) {
    // Settings in $XDG_CONFIG_HOME/spinner/settings; window class "spinner".
    return runApplication<Spinner>(argc, argv, "spinner");
}
