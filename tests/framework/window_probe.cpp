// A program on the framework made to be looked at in a real window: the
// tests read its pixels and its standard output while they send it keys.
//   - a dark blue frame (dark green once the program's own key, "Probe
//     colour" on the Controls page, 'K' unless rebound, has been pressed)
//     with a white square that crosses it once a second, so a frame that is
//     no longer drawn shows;
//   - the word "PROBE" in white in the built-in font, 0.08 x 0.12 per
//     character from (0.3, 0.4), and the characters typed outside the
//     console (onChar) below it from (0.1, 0.7);
//   - the console command "probe TEXT" prints "probe: TEXT"; the key
//     prints "colour key N" with its key code; a resize prints "size WxH";
//     the exit prints "typed: TEXT".
#include <candles/framework/gl_application.h>
#include <candles/framework/overlay.h>
#include <candles/framework/shell.h>
#include <candles/render/overlay_shapes.h>
#include <candles/render/render_device.h>

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace candles;

namespace {

class Probe : public GLApplication {
public:
    int32_t colourKey = 'K';
    bool green = false;
    String typed;

    Probe() { commandNames.add("probe"); }

    bool init() override {
        addKeyBinding("Probe colour", &colourKey);
        return true;
    }

    bool exit() override {
        std::printf("typed: %s\n", typed.c_str());
        std::fflush(stdout);
        return true;
    }

    void onSize(int width, int height) override {
        GLApplication::onSize(width, height);
        std::printf("size %dx%d\n", width, height);
        std::fflush(stdout);
    }

    void onKey(unsigned key, bool pressed) override {
        bool first = pressed && !keys[key & 0xFFFF];
        GLApplication::onKey(key, pressed);
        if (first && key == unsigned(colourKey)) {
            green = !green;
            std::printf("colour key %u\n", key);
            std::fflush(stdout);
        }
    }

    void onChar(unsigned char c) override {
        if (c >= 32 && c < 127)
            typed.append(reinterpret_cast<const char *>(&c), 1);
    }

    bool processCommand(String &response) override {
        if (std::strncmp(consoleLine.c_str(), "probe ", 6) != 0)
            return GLApplication::processCommand(response);
        std::printf("probe: %s\n", consoleLine.c_str() + 6);
        std::fflush(stdout);
        response.assign("probed");
        return true;
    }

    // The whole frame as overlay rectangles: nothing of OpenGL but the
    // device's default state.
    bool drawFrame() override {
        renderer->setDepthFunc(-1); // the depth buffer is never cleared
        renderer->apply();
        float x = float(std::fmod(double(sceneTime), 1.0)) * 0.9f;
        OverlayShape shapes[2] = {
            green ? OverlayShape{0, 0, 1, 1, 0.05f, 0.3f, 0.1f, 1}
                  : OverlayShape{0, 0, 1, 1, 0.1f, 0.15f, 0.35f, 1},
            OverlayShape{x, 0.88f, x + 0.1f, 0.98f, 1, 1, 1, 1},
        };
        drawOverlayRects(*renderer, shapes, 2);
        return true;
    }

    void drawOverlay() override {
        GLApplication::drawOverlay();
        if (fontTexture == -1)
            return;
        applyTextState(*this);
        drawText("PROBE", 0.3f, 0.4f, 0.08f, 0.12f, 1, 1, 1);
        if (typed.length)
            drawText(typed.c_str(), 0.1f, 0.7f, 0.05f, 0.08f, 1, 1, 1);
    }
};

} // namespace

int main(int argc, char **argv) { return runApplication<Probe>(argc, argv, "window_probe"); }
