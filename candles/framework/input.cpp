// The key bindings with their defaults, key dispatch, the camera half of processControls, mouse look and capture.
#include <candles/framework/input.h>

#include <candles/framework/demo.h>
#include <candles/platform/keys.h>
#include <candles/framework/menu.h>
#include <candles/framework/application.h>
#include <candles/framework/command_line.h>
#include <candles/platform/platform.h>

#include <cmath>

namespace candles {

bool recentreToggle = false;

// The same defaults are repeated in resetKeyBindings; a change to one must be made in both.
int32_t forwardKey = VK_UP, backwardKey = VK_DOWN, leftKey = VK_LEFT, rightKey = VK_RIGHT;
int32_t upKey = VK_CONTROL, downKey = VK_SHIFT, resetKey = VK_RETURN, fpsKey = VK_SPACE;
int32_t menuKey = VK_F1, consoleKey = VK_TAB, screenshotKey = VK_F9;

void resetKeyBindings() {
    forwardKey = VK_UP;
    backwardKey = VK_DOWN;
    leftKey = VK_LEFT;
    rightKey = VK_RIGHT;
    upKey = VK_CONTROL;
    downKey = VK_SHIFT;
    resetKey = VK_RETURN;
    fpsKey = VK_SPACE;
    menuKey = VK_F1;
    consoleKey = VK_TAB;
    screenshotKey = VK_F9;
}

// The order of the tests sets the priority: a pending key binding, the menu key, the console key,
// the open menu, the open console, then the game. Only what is left reaches onKey, so typing in
// the console does not move the camera.
void Application::onKeyDown(unsigned key) {
    // Comes first so that even the menu key or Escape can be bound.
    if (waitingForKey) {
        menus->current->bindKey(int(key));
        waitingForKey = false;
        return;
    }
    if (key == unsigned(menuKey)) {
        // The key is swallowed while the console is open, as the console key is under an open
        // menu, so these keys never open both together.
        if (!consoleOpen)
            menuOpen = !menuOpen;
        return;
    }
    if (key == unsigned(consoleKey)) {
        // Tab as the console key closes an empty line only; with text it completes.
        if (consoleOpen && key == VK_TAB && consoleLine.length > 0)
            completeCommand();
        else if (!menuOpen)
            consoleOpen = !consoleOpen;
        return;
    }
    if (menuOpen) {
        menuNavigate(key);
        return;
    }
    if (consoleOpen) {
        consoleEditKey(key);
        return;
    }
    if (key == VK_ESCAPE) {
        // In a window the first Escape frees a captured mouse and the next closes the window; in
        // fullscreen the first one closes it.
        if (!fullscreen && mouseCaptured) {
            setCursorVisible(true);
            mouseCaptured = false;
        } else {
            closeWindow();
        }
    } else if (key == unsigned(fpsKey)) {
        showFPS = !showFPS;
    } else if (key == unsigned(screenshotKey)) {
        takeScreenshot();
    } else {
        onKey(key, true);
    }
}

// The mask keeps the index below 65536 and matches the one in processControls, so both reach the
// same entry.
void Application::onKey(unsigned key, bool pressed) { keys[key & 0xFFFF] = pressed; }

void Application::onChar(unsigned char) {}

void Application::onMouseButton(int button, bool pressed) {
    // Any button other than 0 counts as the right one.
    if (button == 0)
        leftButton = pressed;
    else
        rightButton = pressed;
}

void Application::processControls() {
    if (commandLine.timedemoFile)
        timedemoStep(*this);

    if (demoPlaying) {
        // Playback replaces the movement keys for this frame.
        playFrame();
    } else {
        // The axes for right, up and forward, as the keys below use them. They are read before a
        // possible resetCamera, so movement in that frame still follows the old view.
        vec3 r0{modelView.m[0], modelView.m[1], modelView.m[2]};
        vec3 r1{modelView.m[4], modelView.m[5], modelView.m[6]};
        vec3 r2{modelView.m[8], modelView.m[9], modelView.m[10]};
        vec3 d{0, 0, 0};
        auto held = [&](int32_t binding) { return keys[uint32_t(binding) & 0xFFFF]; };
        if (held(leftKey))
            d -= r0;
        if (held(rightKey))
            d += r0;
        if (held(backwardKey))
            d -= r2;
        if (held(forwardKey))
            d += r2;
        if (held(downKey))
            d -= r1;
        if (held(upKey))
            d += r1;
        if (held(resetKey))
            resetCamera();
        // Two keys at right angles give dd = 2 and a factor of about 0.71, so diagonal movement is
        // no faster. Opposite keys cancel to zero, which must not be divided by.
        float dd = dot(d, d);
        if (dd != 0)
            d *= 1 / std::sqrt(dd);
        setPosition(position + d * (frameTime * speed));
    }

    // Comes after the movement, so the recorded frame has the new position.
    if (demoRecording)
        recordFrame();
}

void Application::mouseLook(int x, int y) {
    if (!mouseCaptured)
        return;
    // The centre is held in screen coordinates, so the client position is converted before
    // subtracting.
    int sx = x, sy = y;
    platform->clientToScreen(sx, sy);
    // A mouseSpeed of 10 gives 0.005 per pixel, so a cursor 20 pixels right of the centre yields a
    // dYaw of -0.1.
    float s = float(mouseSpeed) * 0.0005f;
    float dYaw = float(centreX - sx) * s;
    float dPitch = float(centreY - sy) * (invertMouse ? 1.0f : -1.0f) * s;
    rotateView(dPitch, dYaw);

    // Moving the cursor raises a move event of its own. Re-centring on every event would let each
    // one cause the next; the toggle lets that event pass without another.
    recentreToggle = !recentreToggle;
    if (recentreToggle)
        platform->setCursorPos(centreX, centreY);
}

} // namespace candles
