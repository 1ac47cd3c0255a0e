// The process-wide shell state with its defaults, and the base operations of
// Application that the shell itself supplies.
#include <candles/framework/application.h>

#include <candles/core/version.h>
#include <candles/framework/display_modes.h>
#include <candles/platform/platform.h>
#include <candles/render/render_device.h>
#include <candles/framework/shell.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace candles {

// Null until a program creates its object. It has no initialiser that runs at start-up, so an
// object assigned during static initialisation is not overwritten. setCursorVisible and
// toggleFullscreen dereference it unchecked, so both need it set first.
Application *app;

namespace {

// Own copies of the names; an empty string means "not given" and selects the fallback in the
// getters below. A pointer taken from a getter can go stale at the next setApplicationName.
std::string nameOfApplication, companyOfApplication, versionOfApplication;

} // namespace

void setApplicationName(const char *name, const char *company, const char *version) {
    // A null pointer must not reach std::string's assignment, so null becomes the empty string
    // here and for the two below.
    nameOfApplication = name ? name : "";
    setProgramName(name);
    companyOfApplication = company ? company : "";
    versionOfApplication = version ? version : "";
}

// Unnamed, an application is called after its executable.
const char *applicationName() {
    return nameOfApplication.empty() ? programName() : nameOfApplication.c_str();
}

const char *applicationVersion() {
    return versionOfApplication.empty() ? candlesVersion : versionOfApplication.c_str();
}

// Falls back from company to application name to executable name. The settings store asks for it
// each time it builds a path or registry key, so a name set after loadSettings would make
// saveSettings write elsewhere.
const char *settingsFolderName() {
    return companyOfApplication.empty() ? applicationName() : companyOfApplication.c_str();
}

// loadSettings repeats these defaults for settings that are absent or unusable, such as 5 here and
// for MouseSpeed; change both places together.
int32_t mouseSpeed = 5;
bool invertMouse = true;
bool showFPS = true;
int32_t windowedLeft = 0, windowedTop = 0, windowedRight = 800, windowedBottom = 600;
bool fullscreen = false;
int32_t fullscreenWidth = 1024, fullscreenHeight = 768;
int32_t refreshRate = 85;
int32_t fsaaLevel = 4;
bool vsync = false;

bool menuOpen, consoleOpen;
uint64_t tickRate;
float frameTime;
float clockFrameTime;
float sceneTime;
bool restart;
bool mouseCaptured;
int32_t centreX, centreY;
bool graphicsReady;
bool loaded;
int32_t clientWidth, clientHeight;

Application::Application()
    : renderer(nullptr), speed(1024.0f), position{0, 0, 0}, pitch(0), yaw(0), roll(0),
      modelView(identity4()), projection(identity4()), fontTexture(-1), menus(createMenuHolder()),
      configureMenu(nullptr), fullscreenModeMenu(nullptr), controlsMenu(nullptr),
      consoleCursor(0), consoleHistory{0, nullptr, nullptr}, mouseX(0), mouseY(0),
      leftButton(false), rightButton(false), cursorVisible(true), window(nullptr),
      displayModes(nullptr), demoRecording(false), demoPlaying(false), demoFile(nullptr),
      demoFrames(nullptr), demoFrameCount(0), demoFrameIndex(0), recallIndex(0) {
    std::memset(fontGlyphs, 0, sizeof(fontGlyphs));
    std::memset(keys, 0, sizeof(keys));
}

Application::~Application() {
    // Recording and playback share demoFile. Clearing it after the first close keeps the second
    // test from closing it again when both flags are set.
    if (demoRecording && demoFile) {
        std::fclose(demoFile);
        demoFile = nullptr;
    }
    std::free(demoFrames);
    demoFrames = nullptr;
    if (demoPlaying && demoFile) {
        std::fclose(demoFile);
        demoFile = nullptr;
    }
    deleteMenuHolder(menus);
    menus = nullptr;
    delete displayModes;
    displayModes = nullptr;
    ConsoleLine *line = consoleHistory.head;
    while (line) {
        // The link is read before the delete, since the line's memory is gone afterwards.
        ConsoleLine *next = line->next;
        delete line;
        line = next;
    }
    consoleHistory = ConsoleHistory{0, nullptr, nullptr};
}

bool Application::init() { return true; }
bool Application::exit() { return true; }
void Application::selectPixelFormat(PixelFormatRequest &) {}
bool Application::load() { return true; }
bool Application::unload() { return true; }

void Application::resetCamera() {
    position = vec3{0, 0, 0};
    pitch = yaw = roll = 0;
}

bool Application::setCameraMatrices(float fov, float zNear, float zFar) {
    // A zero client width would divide by zero in the aspect ratio below. On false, the matrices
    // keep their previous values.
    if (clientWidth <= 0 || clientHeight <= 0 || !renderer)
        return false;
    projection = perspectiveMatrix(fov, float(clientHeight) / float(clientWidth), zNear, zFar);
    // The view undoes the camera's placement, so the angles and the position go in negated.
    modelView = rotateZXY(-pitch, -yaw, -roll);
    translate(modelView, -position);
    renderer->setMatrices(projection, modelView);
    return true;
}

void Application::setPosition(const vec3 &p) { position = p; }

void Application::rotateView(float dPitch, float dYaw) {
    pitch += dPitch;
    yaw += dYaw;
}

void setCursorVisible(bool visible) {
    if (visible == app->cursorVisible)
        return;
    platform->showCursor(visible);
    app->cursorVisible = visible;
}

void toggleFullscreen() {
    restart = true;
    // This tests the mode being left, so the flip has to come last: only leaving fullscreen
    // restores the display mode and the cursor.
    if (fullscreen) {
        app->resetDisplayMode();
        setCursorVisible(true);
    }
    fullscreen = !fullscreen;
}

} // namespace candles
