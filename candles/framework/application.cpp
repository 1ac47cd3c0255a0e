// Start-up, the window passes with their frame loops, the window's event
// effects and shutdown.
#include <candles/framework/shell.h>

#include <candles/image/image.h>
#include <candles/framework/demo.h>
#include <candles/framework/frame_capture.h>
#include <candles/framework/application.h>
#include <candles/framework/command_line.h>
#include <candles/framework/display_modes.h>
#include <candles/framework/interrupt.h>
#include <candles/platform/keys.h>
#include <candles/core/error_log.h>
#include <candles/platform/platform.h>
#include <candles/framework/settings_store.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace candles {

Platform *platform;

namespace {

uint64_t previousStamp;
int frameCount;
bool execDone;
// CANDLES_SHELL_TRACE=1 reports the lifecycle on standard error, for the
// tests that drive the real program.
bool tracing;

void trace(const char *what, const char *detail = "") {
    if (tracing)
        std::fprintf(stderr, "shell: %s%s\n", what, detail);
}

void sizeChanged(int width, int height) {
    clientWidth = width;
    clientHeight = height;
    app->onSize(width, height);
    char title[32];
    std::snprintf(title, sizeof(title), "%dx%d", width, height);
    platform->setWindowTitle(title);
    trace("title ", title);
}

// The message box may never show, so its text goes to standard error first.
void showError(const char *text) {
    printError(text);
    platform->messageBox(text, "Error");
}

void printErrorLog() {
    char *text = errorText();
    printError(text);
    std::free(text);
}

void showErrorLog() {
    char *text = errorText();
    showError(text);
    std::free(text);
}

// Each command's response lines, as the console shows them, also go to
// standard output for the script that gave them. A command that fails
// (unknown, missing arguments, a demo that cannot be played) is named on
// standard error with its response and fails the run once it has ended, so
// a script can tell.
void runExecCommands() {
    for (unsigned i = 0; i < commandLine.execCommands.count; i++) {
        const char *command = commandLine.execCommands[i];
        app->consoleLine.assign(command);
        app->consoleCursor = app->consoleLine.length;
        unsigned before = app->consoleHistory.count;
        bool ok = app->runConsoleLine();
        ConsoleLine *line = app->consoleHistory.head;
        for (unsigned n = 0; line && n <= before; n++)
            line = line->next; // past the older lines and the command's own
        std::string response;
        for (; line; line = line->next) {
            std::printf("%s\n", line->text.c_str());
            response += (response.empty() ? "" : "\n") + std::string(line->text.c_str());
        }
        if (!ok) {
            std::fflush(stdout);
            printError(("--exec \"" + std::string(command) + "\": " + response).c_str());
            setExitStatus(1);
        }
    }
    std::fflush(stdout);
}

// Set by closeWindow during the current window pass.
bool closeRequested;

// The frame being drawn is the last one of the run: the frame limit is
// reached, or a close (other than a restart or an interrupt, which cuts the
// run short) was asked for while drawing it.
bool lastFrame() {
    return (commandLine.frames >= 0 && frameCount + 1 >= commandLine.frames) ||
           (closeRequested && !restart && !caughtInterrupt());
}

int exitStatus;

void saveScreenshot() {
    Image image;
    unsigned firstError = errorCount();
    if (!app->captureScreenshot(image)) {
        printError("Could not capture the screenshot");
        setExitStatus(1);
        return;
    }
    // The folder was checked at start-up; what goes wrong now (the folder
    // gone, the disk full) is the system's to say.
    errno = 0;
    if (!image.saveImage(commandLine.screenshotFile, true)) {
        int error = errno;
        for (unsigned i = firstError; i < errorCount(); i++)
            printError(errorLine(i));
        std::string text =
            std::string("Could not save the screenshot \"") + commandLine.screenshotFile + "\"";
        if (error)
            text += std::string(": ") + std::strerror(error);
        printError(text.c_str());
        setExitStatus(1);
        return;
    }
    platform->offerFile(commandLine.screenshotFile);
}

// --capture: every drawn frame, read back here and written by the workers.
FrameCapture capture;

void stopCapture() {
    String error;
    if (!capture.finish(error)) {
        printError(("capture: " + error).c_str());
        setExitStatus(1);
    }
}

// A frame that cannot be read back or written ends the capture (a video
// with a gap would be wrong), and a scripted run with it.
void captureFrame() {
    Image image;
    unsigned frame = capture.framesSubmitted();
    char text[96] = "";
    if (!app->captureScreenshot(image))
        std::snprintf(text, sizeof text, "capture: cannot read frame %u back", frame);
    else if (!FrameCapture::canSubmit(image))
        std::snprintf(text, sizeof text,
                      "capture: frame %u is read back as %s, which PNG cannot hold", frame,
                      getFormatName(image.format));
    else if (capture.submit(image))
        return;
    // A refused frame: the worker's reason comes from stopCapture.
    if (text[0])
        printError(text);
    stopCapture();
    setExitStatus(1);
    if (commandLine.nonInteractive())
        closeWindow();
}

// One turn of the frame loop; false once the pass's quit was retrieved.
bool closePosted, interruptSeen;

bool runFrame() {
    if (commandLine.frames >= 0 && frameCount >= commandLine.frames && !closePosted) {
        closeWindow();
        closePosted = true;
    }
    // SIGINT or SIGTERM: the window closes as its close box closes it.
    if (caughtInterrupt() && !interruptSeen) {
        trace("interrupted");
        closeWindow();
        interruptSeen = true;
    }
    if (!platform->pumpEvents())
        return false;

    uint64_t now = platform->readTimeStamp();
    uint64_t delta = now - previousStamp;
    previousStamp = now;
    clockFrameTime = float(double(int64_t(delta)) / double(int64_t(tickRate)));
    frameTime = commandLine.fixedStep >= 0 ? commandLine.fixedStep : clockFrameTime;
    sceneTime = sceneTime + frameTime;

    app->processControls();
    app->beginFrame();
    app->drawFrame();
    app->drawOverlay();
    if (capture.running() && graphicsReady && loaded)
        captureFrame();
    if (commandLine.screenshotFile && lastFrame() && graphicsReady && loaded)
        saveScreenshot();
    app->present();
    frameCount++;
    return true;
}

struct WindowPlace {
    int x, y, width, height;
};

// Where the window of this pass goes, from the mode and the settings; the
// cursor and the centre point follow it.
WindowPlace placeWindow(const char *what) {
    WindowPlace p;
    if (fullscreen) {
        p = WindowPlace{0, 0, fullscreenWidth, fullscreenHeight};
        // The nearest mode need not be the size asked for; the window covers
        // the screen in the mode it runs in (without a window manager to
        // stretch it, a smaller window would leave part of the screen unowned).
        const DisplayModeList *list = app->displayModes;
        if (list && list->currentMode >= 0) {
            p.width = list->modes[unsigned(list->currentMode)].width;
            p.height = list->modes[unsigned(list->currentMode)].height;
        }
    } else {
        p = WindowPlace{windowedLeft, windowedTop, windowedRight - windowedLeft,
                        windowedBottom - windowedTop};
    }
    mouseCaptured = fullscreen;
    centreX = p.x + p.width / 2;
    centreY = p.y + p.height / 2;
    if (fullscreen) {
        setCursorVisible(false);
        platform->setCursorPos(centreX, centreY);
    }
    char geometry[64];
    std::snprintf(geometry, sizeof(geometry), " %s %dx%d", fullscreen ? "fullscreen" : "windowed",
                  p.width, p.height);
    trace(what, geometry);
    return p;
}

bool isDefaultWindow() {
    return !fullscreen && windowedLeft == 0 && windowedTop == 0 && windowedRight == 800 &&
           windowedBottom == 600;
}

// A saved rectangle or mode that the window system refuses would refuse
// every later start as well, so it is given up once for the defaults, which
// are then what gets saved.
bool createWindowOrDefault() {
    WindowPlace p = placeWindow("window pass");
    unsigned firstError = errorCount();
    if (platform->createWindow(p.x, p.y, p.width, p.height, fullscreen))
        return true;
    if (isDefaultWindow())
        return false;
    char value[160];
    if (fullscreen) {
        std::snprintf(value, sizeof value, "Fullscreen=1 (a %dx%d window)", p.width, p.height);
        app->resetDisplayMode();
        setCursorVisible(true);
    } else {
        std::snprintf(value, sizeof value,
                      "WindowedLeft=%d WindowedTop=%d WindowedRight=%d WindowedBottom=%d",
                      int(windowedLeft), int(windowedTop), int(windowedRight), int(windowedBottom));
    }
    std::string text = "the window system refused " + std::string(value) +
                       " of the " + settings.location();
    if (errorCount() > firstError)
        text += std::string(" (") + errorLine(firstError) + ")";
    text += "; using a window of 800x600 at 0,0";
    printWarning(text.c_str());
    fullscreen = false;
    windowedLeft = windowedTop = 0;
    windowedRight = 800;
    windowedBottom = 600;
    p = placeWindow("window retry");
    return platform->createWindow(p.x, p.y, p.width, p.height, false);
}

// A fullscreen size that no display mode has (typed into the settings, or
// saved on another screen) is one warning naming its lines, and the default
// size, which the next save writes over it. The default itself is kept
// without a word: the nearest mode stands in for it.
void checkFullscreenSize() {
    const DisplayModeList *list = app->displayModes;
    if (!list || list->modes.count == 0 || (fullscreenWidth == 1024 && fullscreenHeight == 768))
        return;
    for (unsigned i = 0; i < list->modes.count; i++)
        if (list->modes[i].width == fullscreenWidth && list->modes[i].height == fullscreenHeight)
            return;
    std::string text;
    for (const char *name : {"Width", "Height"}) {
        const SettingEntry *e = settings.entry(name);
        if (e && !e->unusable)
            text += (text.empty() ? "the " : " and the ") + settings.describe(*e);
    }
    text += ": no display mode is " + std::to_string(fullscreenWidth) + "x" +
            std::to_string(fullscreenHeight) + "; using Width=1024 Height=768, the default";
    printWarning(text.c_str());
    fullscreenWidth = 1024;
    fullscreenHeight = 768;
}

// The run between start-up and shutdown, as the platform's frame loop
// drives it.
struct Run {
    bool started;    // init succeeded: shutdown has the application to end
    bool inPass;     // a window pass is running its frames
    bool ownPlatform;
    int exitCode;
} run;

// The start of one window: the display switch, the window, initGraphics,
// load and the --exec commands. False when the window, initGraphics or load
// failed; the frames then run only until the closed window's quit, or not at
// all without a window.
bool startWindowPass() {
    run.inPass = false;
    restart = false;
    closeRequested = false;
    closePosted = interruptSeen = false;
    if (fullscreen && !app->setDisplayMode(fullscreenWidth, fullscreenHeight, refreshRate)) {
        showError("Could not set display mode");
        fullscreen = false;
    }

    if (!createWindowOrDefault()) {
        addError("Could not create the window");
        showErrorLog();
        graphicsReady = false;
        if (fullscreen)
            app->resetDisplayMode();
        return false;
    }
    run.inPass = true;

    bool ok = true;
    graphicsReady = app->initGraphics();
    if (graphicsReady)
        loaded = app->load();
    if (graphicsReady && loaded && app->fontTexture == -1)
        app->loadDefaultFont();
    if (!graphicsReady || !loaded) {
        showErrorLog();
        closeWindow();
        ok = false;
    } else if (!execDone) {
        execDone = true;
        runExecCommands();
    }
    return ok;
}

// One frame, and at the end of a window pass the next pass (a fullscreen
// switch); false once the run is over.
bool runStep() {
    if (!run.inPass)
        return false;
    if (runFrame())
        return true;
    run.inPass = false;
    // An interrupt during a fullscreen switch opens no other window.
    while (restart && !caughtInterrupt()) {
        if (!startWindowPass())
            run.exitCode = 1;
        if (run.inPass)
            return true;
    }
    return false;
}

int finishRun() {
    int exitCode = run.exitCode;
    if (run.started) {
        run.started = false;
        if (capture.running())
            stopCapture();
        // An interrupt says so itself, and a timedemo cut short by it
        // prints no summary either.
        if (!caughtInterrupt())
            reportUnfinishedTimedemo();
        if (exitCode == 0)
            exitCode = exitStatus;

        trace("exit");
        app->exit();
        delete app;
        app = nullptr;
        saveSettings();
        clearErrors();
    }
    if (run.ownPlatform) {
        delete platform;
        platform = nullptr;
    }
    releaseInterrupts();
    // Cut short: the shell's status for the signal, whatever happened before.
    if (int signal = caughtInterrupt()) {
        printError("interrupted");
        exitCode = 128 + signal;
    }
    return exitCode;
}

} // namespace

void setExitStatus(int status) { exitStatus = status; }

void closeWindow() {
    closeRequested = true;
    platform->postClose();
}

namespace {

// The window's events, as every platform delivers them.
class ShellEvents : public WindowEventHandler {
public:
    void handleWindowEvent(const WindowEvent &e) override;
} shellEventHandler;

} // namespace

WindowEventHandler &shellEvents() { return shellEventHandler; }

void ShellEvents::handleWindowEvent(const WindowEvent &e) {
    if (tracing && (e.type == EVENT_KEY_DOWN || e.type == EVENT_KEY_UP || e.type == EVENT_CHAR ||
                    e.type == EVENT_SYS_KEY_DOWN)) {
        static const char *const names[] = {"key down ", "key up ", "char ", "sys key down "};
        char detail[16];
        std::snprintf(detail, sizeof(detail), "%u", e.key);
        trace(names[e.type - EVENT_KEY_DOWN], detail);
    }
    switch (e.type) {
    case EVENT_CREATE:
        app->window = e.window;
        break;
    case EVENT_DESTROY:
        platform->postQuit(0);
        break;
    case EVENT_CLOSE:
        if (fullscreen)
            app->resetDisplayMode();
        if (graphicsReady) {
            if (loaded)
                app->unload();
            app->exitGraphics();
        }
        // The font's texture went with the device: the next window's load
        // (or the built-in font after it) makes a new one.
        app->fontTexture = -1;
        platform->destroyWindow();
        break;
    case EVENT_POS_CHANGED: {
        if (!restart && !fullscreen) {
            windowedLeft = e.x;
            windowedTop = e.y;
            windowedRight = e.x + e.width;
            windowedBottom = e.y + e.height;
        }
        centreX = e.x + e.width / 2;
        centreY = e.y + e.height / 2;
        if (!e.sizeChanged)
            break;
        int width, height;
        platform->getClientSize(width, height);
        sizeChanged(width, height);
        break;
    }
    case EVENT_SIZE:
        sizeChanged(e.width & 0xFFFF, e.height & 0xFFFF);
        break;
    case EVENT_KEY_DOWN:
        app->onKeyDown(e.key);
        break;
    case EVENT_KEY_UP:
        app->onKey(e.key, false);
        break;
    case EVENT_CHAR:
        if (consoleOpen)
            app->consoleChar(static_cast<unsigned char>(e.key));
        else if (!menuOpen)
            app->onChar(static_cast<unsigned char>(e.key));
        break;
    case EVENT_SYS_KEY_DOWN:
        if (e.altDown && e.key == VK_RETURN) {
            toggleFullscreen();
            closeWindow();
        }
        break;
    case EVENT_MOUSE_MOVE:
        app->mouseLook(e.x, e.y);
        app->mouseX = e.x;
        app->mouseY = e.y;
        break;
    case EVENT_BUTTON_DOWN:
        if (e.button == 0 && !mouseCaptured) {
            platform->setCursorPos(centreX, centreY);
            setCursorVisible(false);
            mouseCaptured = true;
        }
        app->onMouseButton(e.button, true);
        break;
    case EVENT_BUTTON_UP:
        app->onMouseButton(e.button, false);
        break;
    }
}

int runApplication(int argc, char **argv) {
    if (!parseCommandLine(argc, argv))
        return 2;
    if (commandLine.help) {
        printUsage(stdout);
        return 0;
    }
    if (commandLine.version) {
        std::printf("%s %s\n", applicationName(), applicationVersion());
        return 0;
    }
    if (!app) {
        printError("No application object");
        return 1;
    }
    run = Run{};
    if (!platform) {
#if defined(CANDLES_NO_DEFAULT_PLATFORM)
        printError("No platform: this build has no window system of its own");
        return 1;
#elif defined(_WIN32)
        platform = createWin32Platform();
#elif defined(CANDLES_PLATFORM_WEB)
        platform = createWebPlatform();
#else
        platform = createSDLPlatform();
#endif
        run.ownPlatform = true;
    }
    platform->interactive = !commandLine.nonInteractive();
    platform->headless = commandLine.headless;
    platform->windowClass = applicationName();
    platform->eventHandler = &shellEvents();
    frameCount = 0;
    execDone = false;
    exitStatus = 0;
    const char *traceVar = std::getenv("CANDLES_SHELL_TRACE");
    tracing = traceVar && traceVar[0] && std::strcmp(traceVar, "0") != 0;

    catchInterrupts(); // before the window system starts
    String captureError;
    if (commandLine.captureDir &&
        !capture.start(commandLine.captureDir, FrameCapture::defaultThreads(), captureError)) {
        printError(("capture: " + captureError).c_str());
        run.exitCode = 1;
    } else if (!platform->registerWindowClass()) {
        printErrorLog();
        clearErrors();
        run.exitCode = 1;
    } else {
        loadSettings();
        tickRate = calibrateTickRate();
        trace("init");
        if (!app->init()) {
            // What init says (a missing model) is the user's to see, as a
            // failed load is; an init with nothing to say ends silently.
            if (errorCount() > 0)
                showErrorLog();
            clearErrors();
            run.exitCode = 1;
        } else {
            run.started = true;
            app->resetCamera();
            app->initDisplayModes();
            checkFullscreenSize();
            app->createMenus();
            sceneTime = 0;
            previousStamp = platform->readTimeStamp();

            // An interrupt during start-up opens no window.
            if (!caughtInterrupt() && !startWindowPass())
                run.exitCode = 1;
            return platform->runFrames(&runStep, &finishRun);
        }
    }
    return finishRun();
}

} // namespace candles
