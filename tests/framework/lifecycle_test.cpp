// Start-up, window passes, the frame loop, event effects, the fullscreen
// restart cycle and the failure paths, through the fake platform.
#include <candles/image/image.h>
#include <candles/framework/command_line.h>
#include <candles/platform/keys.h>
#include <candles/framework/settings_store.h>
#include <candles/framework/shell.h>
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>

using namespace candles;

namespace {

// Lets the callbacks below, which capture nothing, reach the platform of the running fixture;
// TearDown clears it.
FakePlatform *fake;

class LifecycleTest : public ::testing::Test {
protected:
    TestSettings config;
    FakePlatform fakePlatform;
    // The same object as app until a run completes. runApplication then deletes it and clears app
    // but not this pointer, so after a run test app and assign both when making a new one.
    TestApp *testApp = nullptr;

    void SetUp() override {
        fake = &fakePlatform;
        platform = fake;
        // Sends the events queued on the fake to the shell's own handler, so the tests drive the
        // real event code.
        platform->eventHandler = &shellEvents();
        settings.clear();
        clearErrors();
        appLog.clear();
        testApp = new TestApp();
        app = testApp;
        // tickRate = 1000 ticks per 10 ms: every frame reads 1000 ticks more.
        fake->frequency = 100;
        // One counter step at frequency 100 is 10 ms. Calibrating 1000 time-stamp ticks against it
        // gives a tickRate of 100000 per second, and a frame of 1000 ticks lasts 0.01 s.
        fake->counterStep = 1;
        fake->timeStampStep = 1000;
    }
    void TearDown() override {
        if (app) // runApplication keeps the object when init fails
            delete app;
        app = nullptr;
        platform = nullptr;
        fake = nullptr;
        settings.clear();
        clearErrors();
        resetCommandLine();
    }
    // Puts a program name in front, as argv[0], so that callers list just the options. The status
    // that main would return comes back.
    int run(std::vector<const char *> args) {
        args.insert(args.begin(), "test");
        return runApplication(int(args.size()), const_cast<char **>(args.data()));
    }
    // Reduces the log to the start-up and shutdown steps in the order they happened, leaving out
    // the calls of each frame, so one string shows both a missing step and a misplaced one.
    static std::string lifecycle() {
        return logOf({"init", "exit", "resetCamera", "createMenus", "initGraphics", "load",
                      "unload", "exitGraphics", "destructor"});
    }
};

TEST_F(LifecycleTest, NormalRunInOrder) {
    EXPECT_EQ(run({"--frames", "3"}), 0);
    EXPECT_EQ(lifecycle(),
              "init resetCamera createMenus initGraphics load unload exitGraphics exit destructor");
    // Three frames give three identical rounds; present comes last, after the overlay has been
    // drawn over the frame.
    EXPECT_EQ(logOf({"processControls", "beginFrame", "drawFrame", "drawOverlay", "present"}),
              "processControls beginFrame drawFrame drawOverlay present "
              "processControls beginFrame drawFrame drawOverlay present "
              "processControls beginFrame drawFrame drawOverlay present");
    EXPECT_EQ(fake->calls.front(), "registerWindowClass");
    EXPECT_NE(fake->find("createWindow 0 0 800 600 windowed"), -1);
    EXPECT_EQ(fake->title, "800x600");
    EXPECT_EQ(clientWidth, 800);
    EXPECT_EQ(clientHeight, 600);
    // A run with a frame limit counts as one without a user, so it neither becomes interactive nor
    // captures the mouse.
    EXPECT_FALSE(fake->interactive);
    EXPECT_FALSE(mouseCaptured);
    EXPECT_EQ(centreX, 400);
    EXPECT_EQ(centreY, 300);
    EXPECT_EQ(app, nullptr);
    EXPECT_TRUE(config.exists());
    EXPECT_EQ(fake->count("messageBox"), 0);
    // onSize reaches the application during creation, before initGraphics.
    EXPECT_EQ(logOf({"onSize", "initGraphics"}), "onSize 800x600 initGraphics");
}

TEST_F(LifecycleTest, FrameTimeFromTheCalibratedCounter) {
    // Static because the callback captures nothing, and cleared because a static keeps its
    // contents when the test is repeated in one process.
    static std::vector<float> times;
    times.clear();
    testApp->onFrame = [](int) {
        times.push_back(frameTime);
        times.push_back(sceneTime);
    };
    EXPECT_EQ(run({"--frames", "2"}), 0);
    ASSERT_EQ(times.size(), 4u);
    EXPECT_EQ(tickRate, 100000u);
    // The callback stores frameTime and sceneTime in turn. Both frames last 1000 / 100000 = 0.01
    // s, while the scene time adds up to 0.01 and then 0.02.
    EXPECT_FLOAT_EQ(times[0], 0.01f);
    EXPECT_FLOAT_EQ(times[1], 0.01f);
    EXPECT_FLOAT_EQ(times[2], 0.01f);
    EXPECT_FLOAT_EQ(times[3], 0.02f);
}

TEST_F(LifecycleTest, FirstFrameIncludesTheWindowCreation) {
    static float first;
    testApp->onFrame = [](int frame) {
        if (frame == 1)
            first = frameTime;
    };
    // Creating the window costs 5000 ticks more than a frame (50 ms).
    fake->onPump = [](int pump) {
        // Pump 0 comes before the first frame, so the frame sees 5000 + 1000 ticks, and 6000 /
        // 100000 is 0.06 s.
        if (pump == 0)
            fake->timeStamp += 5000;
    };
    EXPECT_EQ(run({"--frames", "1"}), 0);
    EXPECT_FLOAT_EQ(first, 0.06f);
}

// sceneTime is the sum of the fixed steps, 4 times 0.25 = 1.0, whatever the time stamp reads.
TEST_F(LifecycleTest, FixedStepReplacesTheClock) {
    static float last;
    testApp->onFrame = [](int) { last = sceneTime; };
    EXPECT_EQ(run({"--frames", "4", "--fixed-step", "0.25"}), 0);
    EXPECT_FLOAT_EQ(frameTime, 0.25f);
    EXPECT_FLOAT_EQ(last, 1.0f);
}

TEST_F(LifecycleTest, WindowEventEffects) {
    // With borders of 8 and 30 the outer and the client size differ: the first window of 800 by
    // 600 reports 792x570, and the resize to 648 by 510 reports 640x480.
    fake->borderWidth = 8;
    fake->borderHeight = 30;
    fake->onPump = [](int pump) {
        if (pump == 1) {
            fake->queueMove(100, 50, 648, 510, true);  // user resize
            fake->queueMove(120, 60, 648, 510, false); // user move
            // A zeroed event has width and height 0, which is how a minimised window reports its
            // size.
            WindowEvent minimised{};
            minimised.type = EVENT_SIZE;
            fake->queueEvent(minimised);
            fake->queueKeyUp(65);
            fake->queueSysKeyDown(115, true); // Alt+F4 is consumed
            fake->queueButton(0, true);
            // A second press with the mouse already captured; it reaches onMouseButton but must
            // not hide the cursor again.
            fake->queueButton(0, true);
            fake->queueButton(1, true);
            fake->queueMouseMove(17, 23);
        }
        // Events queued in one pump take effect after its callback has returned, so their results
        // are checked in the next one.
        if (pump == 2) {
            EXPECT_EQ(windowedLeft, 120);
            EXPECT_EQ(windowedTop, 60);
            EXPECT_EQ(windowedRight, 768);
            EXPECT_EQ(windowedBottom, 570);
            // The centre is that of the outer window in screen coordinates: 120 + 648 / 2 = 444
            // and 60 + 510 / 2 = 315. The size of 0x0 has not moved it.
            EXPECT_EQ(centreX, 444);
            EXPECT_EQ(centreY, 315);
            EXPECT_EQ(fake->title, "0x0");
            EXPECT_EQ(clientWidth, 0);
            EXPECT_TRUE(mouseCaptured);
            EXPECT_FALSE(app->cursorVisible);
            EXPECT_TRUE(app->leftButton);
            EXPECT_TRUE(app->rightButton);
            EXPECT_EQ(app->mouseX, 17);
            EXPECT_EQ(app->mouseY, 23);
            EXPECT_FALSE(restart);
        }
    };
    EXPECT_EQ(run({"--frames", "3"}), 0);
    // Three entries for four window events: the plain move changes no size and so causes no
    // onSize.
    EXPECT_EQ(logOf({"onSize"}), "onSize 792x570 onSize 640x480 onSize 0x0");
    EXPECT_NE(fake->find("setWindowTitle 640x480"), -1);
    EXPECT_EQ(logOf({"onKey", "onMouseButton"}),
              "onKey 65 up onMouseButton 0 down onMouseButton 0 down onMouseButton 1 down");
    // The first capture warps the cursor to the centre, then hides it, once.
    EXPECT_EQ(fake->count("showCursor 0"), 1);
    ASSERT_NE(fake->find("setCursorPos 444 315"), -1);
    EXPECT_LT(fake->find("setCursorPos 444 315"), fake->find("showCursor 0"));
    // None of these events may start a new window pass.
    EXPECT_EQ(fake->count("createWindow"), 1);
    EXPECT_EQ(config.read().find("WindowedLeft=120\n") != std::string::npos, true);
}

TEST_F(LifecycleTest, AltEnterSwitchesToFullscreenAndBack) {
    // Two modes share the default fullscreen size and differ in refresh rate; the higher one, 85,
    // is the one expected to be set.
    fake->addMode(1024, 768, 32, 60);
    fake->addMode(1024, 768, 32, 85);
    fake->addMode(1280, 1024, 32, 60);
    fake->onPump = [](int pump) {
        if (pump == 2) {
            // Moves the window before the switch, so that coming back to 10, 20 shows the
            // rectangle was remembered.
            fake->queueMove(10, 20, 800, 600, false);
            fake->queueSysKeyDown(VK_RETURN, true);
        }
        if (pump == 4) {
            EXPECT_TRUE(fullscreen);
            EXPECT_TRUE(mouseCaptured);
            EXPECT_EQ(centreX, 512);
            EXPECT_EQ(centreY, 384);
            EXPECT_EQ(fake->title, "1024x768");
            fake->queueSysKeyDown(VK_RETURN, true);
        }
        // Ends the test if the frame limit fails to, since a restart that never settles would
        // otherwise pump for ever.
        if (pump > 20)
            fake->queueClose();
    };
    static float cameraYaw;
    testApp->onFrame = [](int frame) {
        // Set in the first frame alone, so the last value read has to have survived both window
        // passes.
        if (frame == 1)
            app->yaw = 0.5f;
        cameraYaw = app->yaw;
    };
    EXPECT_EQ(run({"--frames", "8"}), 0);
    // Each pass repeats the steps from initGraphics to exitGraphics. init, resetCamera,
    // createMenus, exit and the destructor happen once, because the application object outlives
    // its windows.
    EXPECT_EQ(lifecycle(), "init resetCamera createMenus initGraphics load unload exitGraphics "
                           "initGraphics load unload exitGraphics initGraphics load unload "
                           "exitGraphics exit destructor");
    int windowed1 = fake->find("createWindow 0 0 800 600 windowed");
    int fullscreenModeSet = fake->find("changeDisplayMode 1024x768 32 85Hz");
    int hide = fake->find("showCursor 0");
    int warp = fake->find("setCursorPos 512 384");
    int full = fake->find("createWindow 0 0 1024 768 fullscreen");
    // The search starts at the fullscreen window's own call, so an earlier entry of the same name
    // cannot satisfy the order checks below.
    int restore = fake->find("restoreDisplayMode", full);
    int show = fake->find("showCursor 1", full);
    int windowed2 = fake->find("createWindow 10 20 800 600 windowed");
    ASSERT_NE(windowed1, -1);
    ASSERT_NE(full, -1);
    ASSERT_NE(windowed2, -1);
    // The mode is set before the fullscreen window exists, and the desktop mode and the cursor are
    // back before the next window is made; otherwise that window would be created at the wrong
    // resolution or without a cursor.
    EXPECT_LT(windowed1, fullscreenModeSet);
    EXPECT_LT(fullscreenModeSet, hide);
    EXPECT_LT(hide, warp);
    EXPECT_LT(warp, full);
    EXPECT_LT(full, restore);
    EXPECT_LT(restore, windowed2);
    EXPECT_LT(show, windowed2);
    // The fullscreen window's position events left the windowed rectangle alone.
    EXPECT_EQ(windowedLeft, 10);
    EXPECT_EQ(windowedRight, 810);
    EXPECT_FALSE(fullscreen);
    EXPECT_EQ(cameraYaw, 0.5f); // the camera carried over
    EXPECT_NE(config.read().find("Fullscreen=0\n"), std::string::npos);
}

TEST_F(LifecycleTest, ClosingAFullscreenWindowRestoresTheDesktopMode) {
    config.write("Fullscreen=1\nWidth=1280\nHeight=1024\n");
    fake->addMode(1280, 1024, 32, 60);
    EXPECT_EQ(run({"--frames", "1"}), 0);
    EXPECT_NE(fake->find("createWindow 0 0 1280 1024 fullscreen"), -1);
    EXPECT_EQ(fake->restoreCount, 1);
    EXPECT_EQ(logOf({"unload", "exitGraphics"}), "unload exitGraphics");
    // The desktop mode comes back while the window still exists, and once only, as restoreCount
    // shows.
    EXPECT_LT(fake->find("restoreDisplayMode"), fake->find("destroyWindow"));
}

TEST_F(LifecycleTest, FullscreenWindowCoversTheModeItRunsIn) {
    // 1024 x 768 asked for, only 1280 x 1024 offered.
    config.write("Fullscreen=1\n");
    fake->addMode(1280, 1024, 32, 60);
    EXPECT_EQ(run({"--frames", "1"}), 0);
    // 640, 512 is the middle of 1280 by 1024. The warp comes before the window does, so the centre
    // has to be taken from the mode in use and not from the 1024 by 768 asked for.
    int warp = fake->find("setCursorPos 640 512");
    int create = fake->find("createWindow 0 0 1280 1024 fullscreen");
    ASSERT_NE(create, -1);
    EXPECT_NE(warp, -1);
    EXPECT_LT(warp, create);
    EXPECT_EQ(logOf({"onSize"}), "onSize 1280x1024");
    EXPECT_EQ(fake->title, "1280x1024");
    EXPECT_EQ(centreX, 640);
    EXPECT_EQ(centreY, 512);
    // The settings keep the size asked for.
    EXPECT_EQ(fullscreenWidth, 1024);
    EXPECT_EQ(fullscreenHeight, 768);
}

// A size that no mode has is one warning naming its lines (registry values),
// and the default, which is saved over it; a mode's size, or the default, is
// kept silently.
TEST_F(LifecycleTest, AFullscreenSizeNoModeHasIsGivenUpForTheDefault) {
    struct Case {
        // The settings, one "Name=value" each; both, since a registry key
        // keeps the values of the case before.
        std::vector<std::string> lines;
        const char *size;               // the size warned about; null: none
        std::vector<std::string> saved; // lines the saved settings hold
    };
    // In the second row the width and the height each occur, in the default and in a mode, but not
    // together: the pair has to match. In the last row no offered mode is 1024 by 768, yet being
    // the default keeps it silent.
    const Case cases[] = {
        {{"Width=1000", "Height=700"}, "1000x700", {"Width=1024", "Height=768"}},
        {{"Width=1024", "Height=1024"}, "1024x1024", {"Width=1024", "Height=768"}},
        {{"Width=1280", "Height=1024"}, nullptr, {"Width=1280", "Height=1024"}},
        {{"Width=1024", "Height=768"}, nullptr, {"Width=1024", "Height=768"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines[0]);
        // All rows share one platform, so the modes of the row before are removed first.
        fakePlatform.modes.clear();
        fake->addMode(800, 600, 32, 60);
        fake->addMode(1280, 1024, 32, 60);
        std::string file;
        for (const std::string &line : c.lines)
            file += line + "\n";
        config.write(file);
        settings.clear();
        // The first row still has the fixture's object; later ones need a new one because the run
        // deleted it.
        if (!app)
            app = testApp = new TestApp();
        testing::internal::CaptureStderr();
        EXPECT_EQ(run({"--frames", "1"}), 0);
        std::string expected;
        if (c.size) {
            expected = std::string(programName()) + ": warning: ";
            for (size_t i = 0; i < c.lines.size(); i++) {
                expected += std::string(i ? " and " : "") + "the " + settings.location();
#ifdef _WIN32
                expected += ", value " + c.lines[i];
#else
                expected += ", line " + std::to_string(i + 1) + ": " + c.lines[i];
#endif
            }
            expected += ": no display mode is " + std::string(c.size) +
                        "; using Width=1024 Height=768, the default\n";
        }
        // Compared in full, so the silent rows also prove that nothing else is printed.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
        // The added newline lets the first line be matched like the others. With a newline on both
        // sides "Width=1024" cannot match the end of a longer name.
        std::string saved = "\n" + config.read();
        for (const std::string &line : c.saved)
            EXPECT_NE(saved.find("\n" + line + "\n"), std::string::npos) << saved;
    }
}

// A mode that is offered but cannot be set costs one message and not the run: the program goes on
// in a window with the mouse free, and saves Fullscreen=0, so the next start does not try again.
TEST_F(LifecycleTest, UnsetDisplayModeFallsBackToAWindow) {
    config.write("Fullscreen=1\n");
    fake->addMode(1024, 768, 32, 85);
    fake->changeModeResult = false;
    EXPECT_EQ(run({"--frames", "1"}), 0);
    ASSERT_EQ(fake->messages.size(), 1u);
    EXPECT_EQ(fake->messages[0], "Error: Could not set display mode");
    EXPECT_NE(fake->find("createWindow 0 0 800 600 windowed"), -1);
    EXPECT_FALSE(mouseCaptured);
    EXPECT_NE(config.read().find("Fullscreen=0\n"), std::string::npos);
}

// The one-line main: the name given, the object made of the class named and
// deleted at shutdown; a second object is refused.
TEST_F(LifecycleTest, RunApplicationOfAClassMakesItsObject) {
    struct Named : TestApp {
        // Logs the name that is in force when init runs, which shows that it was set before the
        // object was started.
        bool init() override {
            appLog.push_back(std::string("init as ") + applicationName());
            return true;
        }
    };
    // runApplication of a class refuses to work while an application exists, so the fixture's own
    // has to go first.
    delete app;
    app = testApp = nullptr;
    appLog.clear();
    const char *args[] = {"test", "--frames", "2", nullptr};
    EXPECT_EQ(runApplication<Named>(3, const_cast<char **>(args), "oneliner", "Orvax"), 0);
    EXPECT_EQ(lifecycle(), "init as oneliner resetCamera createMenus initGraphics load unload "
                           "exitGraphics exit destructor");
    EXPECT_EQ(app, nullptr);

    testApp = new TestApp();
    app = testApp;
    appLog.clear();
    EXPECT_EQ(runApplication<Named>(3, const_cast<char **>(args), "oneliner", "Orvax"), 1);
    // The refusal leaves the existing object in place, and the empty log shows that no Named was
    // started or destroyed.
    EXPECT_EQ(app, testApp);
    EXPECT_EQ(lifecycle(), "");
    // The application name is global, so it is put back for the tests that follow.
    setApplicationName("candles", "Orvax");
}

// A failed init ends before the camera, the menus and the window, and writes no settings. The
// object is kept in app, which is why the second half can run the same one again.
TEST_F(LifecycleTest, InitFailureEndsAtOnceWithStatusOne) {
    testApp->initResult = false;
    EXPECT_EQ(run({}), 1);
    EXPECT_EQ(lifecycle(), "init");
    EXPECT_EQ(fake->count("createWindow"), 0);
    EXPECT_EQ(fake->count("messageBox"), 0);
    EXPECT_FALSE(config.exists());
    EXPECT_EQ(app, testApp);

    // What init says goes to standard error and, in a run with a user, a box.
    clearErrors();
    appLog.clear();
    testApp->initError = "Couldn't load \"model\": not found in here, there\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string(programName()) + ": Couldn't load \"model\": not found in here, there\n");
    ASSERT_EQ(fake->messages.size(), 1u);
    EXPECT_EQ(fake->messages[0], "Error: Couldn't load \"model\": not found in here, there\n");
    EXPECT_EQ(lifecycle(), "init");
    EXPECT_FALSE(config.exists());
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(LifecycleTest, ExitStatusSetWhileRunningIsReturnedAfterAnOrderlyShutdown) {
    testApp->onFrame = [](int frame) {
        // Setting the status does not end the run: the remaining frames are drawn, and the 3 is
        // returned after the usual shutdown.
        if (frame == 2)
            setExitStatus(3);
    };
    EXPECT_EQ(run({"--frames", "4"}), 3);
    EXPECT_EQ(lifecycle(),
              "init resetCamera createMenus initGraphics load unload exitGraphics exit destructor");
    EXPECT_TRUE(config.exists());

    // Each run starts from 0.
    app = testApp = new TestApp();
    EXPECT_EQ(run({"--frames", "1"}), 0);
}

// Without a context there is nothing to load or release, so load, unload and exitGraphics are all
// absent, while exit and the destructor still run and the settings are saved. The box shows "\r\n"
// as "\n", and the error log is emptied once it has been shown.
TEST_F(LifecycleTest, InitGraphicsFailureShowsTheLogAndShutsDown) {
    testApp->initGraphicsResult = false;
    testApp->initGraphicsError = "No context\r\nfor you\n";
    EXPECT_EQ(run({}), 1);
    ASSERT_EQ(fake->messages.size(), 1u);
    EXPECT_EQ(fake->messages[0], "Error: No context\nfor you\n");
    EXPECT_EQ(lifecycle(), "init resetCamera createMenus initGraphics exit destructor");
    EXPECT_TRUE(fake->interactive);
    EXPECT_TRUE(config.exists());
    EXPECT_EQ(errorCount(), 0u);
}

// A failed load is not paired with unload, but the context made before it is released by
// exitGraphics. The logged error has no newline of its own; the box shows it as a line, with one
// added.
TEST_F(LifecycleTest, LoadFailureReleasesTheContextOnly) {
    testApp->loadResult = false;
    testApp->loadError = "Couldn't load \"x.png\"";
    EXPECT_EQ(run({"--frames", "5"}), 1);
    ASSERT_EQ(fake->messages.size(), 1u);
    EXPECT_EQ(fake->messages[0], "Error: Couldn't load \"x.png\"\n");
    EXPECT_EQ(lifecycle(),
              "init resetCamera createMenus initGraphics load exitGraphics exit destructor");
    EXPECT_EQ(logCount("present"), 0); // the close posted after the message comes first
    EXPECT_TRUE(config.exists());
}

// The window class is registered before init, so that failure leaves the object untouched and the
// second run can use it. When the window itself fails, init has already run, and exit and the
// destructor follow.
TEST_F(LifecycleTest, WindowClassOrWindowFailure) {
    fake->registerResult = false;
    EXPECT_EQ(run({}), 1);
    EXPECT_EQ(lifecycle(), "");
    EXPECT_FALSE(config.exists());

    fake->registerResult = true;
    fake->createWindowResult = false;
    EXPECT_EQ(run({"--frames", "1"}), 1);
    EXPECT_EQ(lifecycle(), "init resetCamera createMenus exit destructor");
    // One message for both runs: the failed registration showed none.
    ASSERT_EQ(fake->messages.size(), 1u);
    EXPECT_EQ(fake->messages[0], "Error: Could not create the window\n");
}

// The capture has to come before present, because the back buffer's contents are undefined after a
// swap. It also comes after the overlay, so the picture is what the user would see. A capture that
// fails turns the exit status into 1.
TEST_F(LifecycleTest, ScreenshotIsCapturedBeforeTheLastPresent) {
    std::string shot = testing::TempDir() + "shot.png"; // never written: the capture fails
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--frames", "2", "--screenshot", shot.c_str()}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not capture the screenshot"),
              std::string::npos);
    EXPECT_EQ(logOf({"drawOverlay", "captureScreenshot", "present"}),
              "drawOverlay present drawOverlay captureScreenshot present");
}

// Without a frame limit the last frame is known only once something has closed the window. Frame 1
// merely restarts it and is not captured; frame 3 closes it and is captured before its own
// present.
TEST_F(LifecycleTest, ScreenshotWithoutAFrameLimitIsTheFrameThatClosed) {
    testApp->toggleInFrame = 1; // a restart is not the end
    testApp->closeInFrame = 3;
    std::string shot = testing::TempDir() + "shot.png";
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--screenshot", shot.c_str()}), 1);
    // Ends the capture and drops the expected complaint about the failed screenshot.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(logCount("captureScreenshot"), 1);
    EXPECT_EQ(logOf({"present", "captureScreenshot"}), "present present captureScreenshot present");
}

TEST_F(LifecycleTest, ExecCommandsRunOnceAfterTheFirstLoad) {
    fake->onPump = [](int pump) {
        if (pump == 1)
            fake->queueSysKeyDown(VK_RETURN, true); // a second window pass
    };
    EXPECT_EQ(run({"--frames", "3", "--exec", "setspeed 10", "--exec", "pos"}), 0);
    // The commands follow the first load and precede the first frame. The second load, after the
    // switch, is followed by frames alone, and the limit of 3 counts frames over both passes.
    EXPECT_EQ(logOf({"load", "command", "processControls"}),
              "load command setspeed 10 command pos processControls load processControls "
              "processControls");
}

TEST_F(LifecycleTest, AFailedExecCommandFailsTheRunOnceItHasEnded) {
    // The failure is named, the other commands and every frame still run.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = run({"--frames", "3", "--exec", "bogus 1", "--exec", "pos"});
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "candles: --exec \"bogus 1\": Unknown command\n");
    // What the commands answer goes to standard output, while the line naming the failed one goes
    // to standard error.
    EXPECT_EQ(out, "Unknown command\nCommand OK\n");
    EXPECT_EQ(logOf({"command"}), "command bogus 1 command pos");
    EXPECT_EQ(logCount("present"), 3);
    EXPECT_TRUE(config.exists()); // a normal shutdown
}

#ifndef _WIN32 // SIGTERM and sigaction are POSIX's
TEST_F(LifecycleTest, ASignalClosesTheWindowAsTheCloseBoxDoes) {
    // Caught in frame 3 of a run of a million: the window closes through the
    // usual path, the changed setting is saved, no screenshot of a frame that
    // was not the last is taken, and the status says which signal it was.
    const struct { int signal, status; } cases[] = {{SIGTERM, 143}, {SIGINT, 130}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.signal);
        appLog.clear();
        if (!app)
            app = testApp = new TestApp();
        // Static so that the callback can read it without a capture, and assigned separately
        // because it has to change with each case.
        static int signal;
        signal = c.signal;
        testApp->onFrame = [](int frame) {
            // Changed one frame before the signal, so that finding the 9 in the saved settings
            // proves the shutdown was a normal one.
            if (frame == 2)
                mouseSpeed = 9;
            if (frame == 3)
                std::raise(signal);
        };
        std::string shot = config.dir + "/shot.png";
        testing::internal::CaptureStderr();
        int status = run({"--frames", "1000000", "--screenshot", shot.c_str()});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "candles: interrupted\n");
        EXPECT_EQ(status, c.status);
        // The frame in which the signal arrives is still finished and presented; the window closes
        // after it.
        EXPECT_EQ(logCount("present"), 3);
        EXPECT_EQ(logCount("captureScreenshot"), 0);
        EXPECT_FALSE(std::filesystem::exists(shot));
        EXPECT_EQ(lifecycle(), "init resetCamera createMenus initGraphics load unload "
                               "exitGraphics exit destructor");
        EXPECT_NE(config.read().find("MouseSpeed=9\n"), std::string::npos);
        // The setting is a global, so the next case has to start from a value other than 9 again.
        mouseSpeed = 5;
        // The handler is the program's own again.
        struct sigaction now {};
        // With a null second argument sigaction changes nothing and just reports the current
        // handler.
        sigaction(c.signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}
#endif

// Parsing has to start from the defaults each time: the second command line names no options, and
// frames is back at -1, the value for no limit, after the 60 of the first.
TEST(CommandLineTest, OptionsAndErrors) {
    const char *good[] = {"candles", "--frames",   "60",     "--fixed-step", "0.02",
                          "--exec",  "setspeed 5", "--exec", "pos",          "--screenshot",
                          "a.png",   "--timedemo", "d.demo"};
    ASSERT_TRUE(parseCommandLine(13, const_cast<char **>(good)));
    EXPECT_EQ(commandLine.frames, 60);
    EXPECT_FLOAT_EQ(commandLine.fixedStep, 0.02f);
    ASSERT_EQ(commandLine.execCommands.count, 2u);
    EXPECT_STREQ(commandLine.execCommands[0], "setspeed 5");
    EXPECT_STREQ(commandLine.execCommands[1], "pos");
    EXPECT_STREQ(commandLine.screenshotFile, "a.png");
    EXPECT_STREQ(commandLine.timedemoFile, "d.demo");
    EXPECT_TRUE(commandLine.nonInteractive());

    const char *none[] = {"candles"};
    ASSERT_TRUE(parseCommandLine(1, const_cast<char **>(none)));
    EXPECT_FALSE(commandLine.nonInteractive());
    EXPECT_EQ(commandLine.frames, -1);

    // Covers a number out of range, a word, "nan", which a number parser may accept, an unknown
    // option, and an option at the end without its value. The last row's null marks that the
    // argument count is 2.
    const char *bad[][3] = {{"candles", "--frames", "-1"},
                            {"candles", "--frames", "ten"},
                            {"candles", "--fixed-step", "nan"},
                            {"candles", "--bogus", "1"},
                            {"candles", "--frames", nullptr}};
    for (auto &argv : bad) {
        SCOPED_TRACE(argv[1]);
        int argc = argv[2] ? 3 : 2;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(parseCommandLine(argc, const_cast<char **>(argv)));
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    }
    resetCommandLine();
}

// An option that has no effect without another one is refused while parsing, before a window
// opens, and the message names both. File names are checked then too, for a writable folder and,
// with --plot, a known extension, so a long run does not end in a file that cannot be written.
TEST(CommandLineTest, TimedemoFilesAndCaptureNeedTheirCompanions) {
    const char *good[] = {"candles", "--timedemo", "d.demo", "--csv",        "t.csv", "--plot",
                          "t.png",   "--capture",  "frames", "--fixed-step", "0.02"};
    ASSERT_TRUE(parseCommandLine(11, const_cast<char **>(good)));
    EXPECT_STREQ(commandLine.csvFile, "t.csv");
    EXPECT_STREQ(commandLine.plotFile, "t.png");
    EXPECT_STREQ(commandLine.captureDir, "frames");

    struct Case {
        std::vector<const char *> argv;
        const char *message;
    };
    const Case cases[] = {
        {{"candles", "--csv", "t.csv"}, "--csv needs --timedemo"},
        {{"candles", "--plot", "t.png", "--frames", "3"}, "--plot needs --timedemo"},
        {{"candles", "--capture", "frames", "--frames", "3"}, "--capture needs --fixed-step"},
        {{"candles", "--capture", ""}, "--capture needs a folder name"},
        {{"candles", "--timedemo", "d", "--csv"}, "--csv needs a file name"},
        {{"candles", "--timedemo", "d", "--plot", "t.jpg"},
         "--plot t.jpg: no image writer for .jpg files"},
        {{"candles", "--timedemo", "d", "--plot", "/no/such/folder/t.png"},
         "--plot /no/such/folder/t.png: cannot write into the folder \"/no/such/folder\""},
        {{"candles", "--timedemo", "d", "--csv", "/no/such/folder/t.csv"},
         "--csv /no/such/folder/t.csv: cannot write into the folder \"/no/such/folder\""},
        {{"candles", "--screenshot", "a.png", "--frames", "0"},
         "--screenshot a.png: --frames 0 draws no frame to save"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(parseCommandLine(int(c.argv.size()), const_cast<char **>(c.argv.data())));
        // Searched for and not compared, since the message is printed as part of a longer text.
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.message), std::string::npos);
    }
    resetCommandLine();
    // The strings belong to the local arrays above, so the global must not keep pointing at them.
    EXPECT_EQ(commandLine.csvFile, nullptr);
    EXPECT_EQ(commandLine.captureDir, nullptr);
}

// A capture folder for one test, removed afterwards.
struct CaptureFolder {
    // The random number keeps test processes that run at the same time out of each other's
    // folders.
    std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) /
        ("capture-" + std::to_string(std::random_device()()));
    // Members are initialised in the order they are declared, so dir has to stay above name. The
    // string is kept as a member because run is given a pointer into it.
    std::string name = dir.string();
    // Clears a leftover folder but makes none: creating it is left to the run.
    CaptureFolder() { std::filesystem::remove_all(dir); }
    ~CaptureFolder() { std::filesystem::remove_all(dir); }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        // A run that saved nothing may have made no folder, and iterating over a missing one would
        // throw; an empty list is returned instead.
        if (std::filesystem::exists(dir))
            for (const auto &e : std::filesystem::directory_iterator(dir))
                names.push_back(e.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(LifecycleTest, CaptureTakesEveryFrameOfEveryWindowPassBeforeItsPresent) {
    CaptureFolder folder;
    testApp->captureResult = true;
    testApp->toggleInFrame = 2; // the third frame is drawn in a new window
    EXPECT_EQ(run({"--capture", folder.name.c_str(), "--frames", "4", "--fixed-step", "0.1"}), 0);
    EXPECT_EQ(logOf({"drawOverlay", "captureScreenshot", "present"}),
              "drawOverlay captureScreenshot present drawOverlay captureScreenshot present "
              "drawOverlay captureScreenshot present drawOverlay captureScreenshot present");
    // The numbers run on through the new window: a count starting again with each pass would
    // overwrite frame00000.png and leave fewer than four files.
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"frame00000.png", "frame00001.png",
                                                        "frame00002.png", "frame00003.png"}));
    Image last;
    ASSERT_TRUE(last.loadPNG((folder.dir / "frame00003.png").string().c_str(), true, false));
    // The test application writes the number of the capture into the pixels. File numbers start at
    // 0 and captures at 1, so frame00003.png holds 4.
    EXPECT_EQ(last.pixels[0], 4); // the fourth capture
}

TEST_F(LifecycleTest, AFrameThatCannotBeCapturedEndsTheCaptureAndTheRun) {
    struct Case {
        bool readBack;
        ImageFormat format;
        const char *message;
    };
    // The two ways to fail: the pixels cannot be read back, or they arrive in a compressed format
    // that the PNG writer has no use for.
    const Case cases[] = {
        {false, Rgb8, "capture: cannot read frame 0 back"},
        {true, Dxt1, "capture: frame 0 is read back as Dxt1, which PNG cannot hold"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        CaptureFolder folder;
        // Deleted by hand for the first case; after a completed run app is null, and deleting null
        // does nothing.
        delete app; // a fresh application for each case
        appLog.clear();
        testApp = new TestApp();
        app = testApp;
        testApp->captureResult = c.readBack;
        testApp->captureFormat = c.format;
        testing::internal::CaptureStderr();
        EXPECT_EQ(run({"--capture", folder.name.c_str(), "--frames", "50", "--fixed-step", "0.1"}),
                  1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.message), std::string::npos);
        // The first failure ends the capture, so no second frame is tried.
        EXPECT_EQ(logCount("captureScreenshot"), 1);
        // The close takes effect a little after the failure, so some frames may still be
        // presented, but far fewer than the 50 asked for.
        EXPECT_LT(logCount("present"), 5);
        EXPECT_TRUE(folder.files().empty());
    }
}

} // namespace
