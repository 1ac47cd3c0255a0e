// The application class family's base, `Application`, and the process-wide
// shell state that outlives it (settings-backed variables, key bindings,
// clock, flags). The single object of the most derived class is `app`.
#pragma once

#include <candles/core/string.h>
#include <candles/core/vec.h>
#include <candles/framework/font.h>

#include <candles/core/array.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace candles {

class RenderDevice;
class Image;
class Menu;
class DisplayModeList;
struct PixelFormatRequest;

// One 24-byte record of a demo file.
struct DemoFrame {
    vec3 position;
    float pitch, yaw, roll;
};
static_assert(sizeof(DemoFrame) == 24, "demo records are read and written as they are");

struct ConsoleLine {
    String text;
    ConsoleLine *prev;
    ConsoleLine *next;
};

// Console output, oldest line at the head; never trimmed.
struct ConsoleHistory {
    unsigned count;
    ConsoleLine *head;
    ConsoleLine *tail;
};

struct MenuHolder {
    Menu *root;
    Menu *current;
};

// A key of the program's own on the Controls page: its label (without the
// ": " the page puts after it) and the program's variable holding the key.
struct ProgramKey {
    String label;
    int32_t *binding;
};

class Application {
public:
    RenderDevice *renderer;
    float speed;
    vec3 position;
    float pitch, yaw, roll;
    mat4 modelView;
    mat4 projection;
    FontGlyph fontGlyphs[256];
    int fontTexture;
    MenuHolder *menus;
    Menu *configureMenu, *fullscreenModeMenu, *controlsMenu;
    String consoleLine;
    uint32_t consoleCursor;
    ConsoleHistory consoleHistory;
    bool keys[65536];
    int32_t mouseX, mouseY;
    bool leftButton, rightButton;
    bool cursorVisible;
    void *window;
    DisplayModeList *displayModes;
    bool demoRecording, demoPlaying;
    FILE *demoFile;
    DemoFrame *demoFrames;
    uint32_t demoFrameCount, demoFrameIndex;

    // Console recall: the lines entered this run, oldest first; the entry Up
    // and Down show (enteredLines.size() while editing a new line) and that
    // new line, kept while an older one is shown.
    std::vector<String> enteredLines;
    size_t recallIndex;
    String recallDraft;
    // Command names Tab completes besides the framework's own; a demo adds
    // those its processCommand knows.
    Array<const char *> commandNames;

    Application();

    // Virtual operations, in their fixed order.
    virtual ~Application();
    virtual void createMenus();
    virtual bool onMenuItem();
    virtual bool init();
    virtual bool exit();
    virtual bool initGraphics() = 0;
    virtual void selectPixelFormat(PixelFormatRequest &request);
    virtual bool exitGraphics() = 0;
    virtual bool load();
    virtual bool unload();
    virtual void beginFrame() = 0;
    virtual bool drawFrame() = 0;
    virtual void present() = 0;
    virtual void onSize(int width, int height) = 0;
    virtual void resetCamera();
    virtual void processControls();
    virtual void setPosition(const vec3 &p);
    virtual void rotateView(float dPitch, float dYaw);
    virtual void onKey(unsigned key, bool pressed);
    virtual void onMouseButton(int button, bool pressed);
    virtual bool processCommand(String &response);
    virtual void drawText(const char *text, float x, float y, float charWidth, float charHeight,
                          float r, float g, float b) = 0;
    virtual void drawOverlay();
    virtual bool captureScreenshot(Image &image) = 0;
    // A typed character (the text of a key press, after the layout and
    // Shift; byte codes of the system's code page) while neither the console
    // nor the menu is open: text input of the program's own. The base does
    // nothing.
    virtual void onChar(unsigned char c);

    // The camera's transforms for a frame: projection (fov radians across,
    // the client area's aspect) and the view from position, pitch, yaw and
    // roll, kept in the fields of those names and set on the device. False,
    // with nothing set, while the window has no area.
    bool setCameraMatrices(float fov, float zNear, float zFar);

    // Key dispatch, camera and mouse look.
    void onKeyDown(unsigned key);
    void mouseLook(int x, int y);

    // Console.
    void consoleEditKey(unsigned key);
    void consoleChar(unsigned char c);
    // Enter with a non-empty line: history, processCommand, response lines.
    // Returns processCommand's result (true for an empty line).
    bool runConsoleLine();
    void addConsoleLine(const char *text);
    // A line for whoever watches: the console history and standard error.
    void reportLine(const char *text);
    void copyHistoryToClipboard();
    // Up/Down: an earlier or later entered line; Tab: the command word.
    void recallLine(int direction);
    void completeCommand();

    // Demo recording and playback.
    bool loadDemo(const char *fileName);
    void recordFrame();
    void playFrame();

    // Menu.
    void menuNavigate(unsigned key);
    // Puts a key of the program's own on the Controls page, after the
    // framework's: the entry "label: KEY" rebinds *binding as the others are
    // rebound, and like them it starts at the value the program gives it
    // (keys are not saved). Call it in init(); later calls add the entry at
    // once. The program tests its key with keys[*binding] or in onKey.
    void addKeyBinding(const char *label, int32_t *binding);
    std::vector<ProgramKey> programKeys;

    // Font and overlay.
    bool loadFont(const char *fontFile, const char *textureFile);
    // The framework's built-in font, compiled into the library (the same
    // glyphs and texture as DEFAULT_FONT_FILE and DEFAULT_FONT_TEXTURE), which
    // the shell loads after a load() that left no font, so that the console,
    // menu and frame-rate counter work in every application wherever it is
    // installed. False when there is no device or the texture cannot be made.
    bool loadDefaultFont();
    float textWidth(const char *text, int count);
    float fpsEstimate();

    // Screenshots into the desktop folder.
    void takeScreenshot();

    // Display modes.
    void initDisplayModes();
    bool setDisplayMode(int width, int height, int refreshRate);
    bool resetDisplayMode();
};

extern Application *app;

// The built-in font's files, which the framework also installs, named like
// every asset as seen from bin/ (found in the build tree and in the data
// folder, share/candles), for programs that load the font by name.
extern const char *const DEFAULT_FONT_FILE;    // "../Textures/Fonts/Future.font"
extern const char *const DEFAULT_FONT_TEXTURE; // "../Textures/Fonts/Future.dds"

// The menu holder's life: an empty root page at construction, the whole tree
// deleted with the application object.
MenuHolder *createMenuHolder();
void deleteMenuHolder(MenuHolder *holder);

// Settings-backed shell state.
extern int32_t mouseSpeed;
extern bool invertMouse;
extern bool showFPS;
extern int32_t windowedLeft, windowedTop, windowedRight, windowedBottom;
extern bool fullscreen;
extern int32_t fullscreenWidth, fullscreenHeight;
extern int32_t refreshRate;
extern int32_t fsaaLevel;
// Saved as "VSync"; off unless asked for, so frames run as fast as they can.
extern bool vsync;

// Key bindings (virtual-key codes of candles/platform/keys.h), reset to their defaults
// at every start; candles/framework/input.cpp holds the defaults.
extern int32_t forwardKey, backwardKey, leftKey, rightKey, upKey, downKey;
extern int32_t resetKey, fpsKey, menuKey, consoleKey, screenshotKey;
void resetKeyBindings();

extern bool menuOpen, consoleOpen;
extern uint64_t tickRate;
extern float frameTime;
// The clock's reading of the last frame's length, which --fixed-step does not
// replace.
extern float clockFrameTime;
// Seconds accumulated over all frames: the scene's, the particles' and the
// camera's only clock. (Not called `time`, which the C library owns.)
extern float sceneTime;
extern bool restart;
extern bool mouseCaptured;
extern int32_t centreX, centreY;
extern bool graphicsReady;
extern bool loaded;
extern int32_t clientWidth, clientHeight;

void setCursorVisible(bool visible);
void closeWindow();
void toggleFullscreen();

} // namespace candles
