// The SDL platform on the real X display of the test run: window events,
// display modes, the OpenGL context and its fallback, clipboard, clocks.
#include <candles/framework/shell.h>
#include <candles/framework/display_modes.h>
#include <candles/platform/keys.h>
#include <candles/platform/platform.h>
#include "test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace candles;

namespace {

class PlatformSDLTest : public ::testing::Test {
protected:
    TestApp *testApp = nullptr;
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        appLog.clear();
        testApp = new TestApp();
        app = testApp;
        platform = createSDLPlatform();
        platform->eventHandler = &shellEvents();
        platform->interactive = false;
        ASSERT_TRUE(platform->registerWindowClass());
    }
    void TearDown() override {
        delete platform;
        platform = nullptr;
        delete testApp;
        app = nullptr;
    }
};

TEST_F(PlatformSDLTest, WindowDeliversItsEventsSynchronously) {
    ASSERT_TRUE(platform->createWindow(40, 30, 320, 200, false));
    EXPECT_NE(app->window, nullptr);
    EXPECT_EQ(clientWidth, 320);
    EXPECT_EQ(clientHeight, 200);
    EXPECT_EQ(logOf({"onSize"}), "onSize 320x200");
    int x, y, w, h;
    platform->getWindowRect(x, y, w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);

    // A close request goes through the queue and ends the message loop;
    // a second one for the same window is not left for the next window.
    platform->postClose();
    platform->postClose();
    graphicsReady = false;
    bool running = true;
    for (int i = 0; i < 100 && running; i++)
        running = platform->pumpEvents();
    EXPECT_FALSE(running);
    platform->postClose(); // no window: nothing to close
    ASSERT_TRUE(platform->createWindow(40, 30, 320, 200, false));
    for (int i = 0; i < 10; i++)
        EXPECT_TRUE(platform->pumpEvents());
    platform->destroyWindow();
}

TEST_F(PlatformSDLTest, ContextFallbackAndWindowSystemServices) {
    ASSERT_TRUE(platform->createWindow(0, 0, 256, 128, false));
    appLog.clear();
    // No visual offers 64 samples; the window survives the attempt.
    GLContextRequest tooMany{8, 8, 8, 8, 24, 0, 0, 1, 64, true};
    EXPECT_FALSE(platform->createGLContext(tooMany));
    GLContextRequest plain{8, 8, 8, 8, 24, 8, 0, 0, 0, true};
    ASSERT_TRUE(platform->createGLContext(plain));
    EXPECT_EQ(appLog.size(), 0u); // re-creating the window sent the shell nothing
    int w, h;
    platform->getClientSize(w, h);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 128);
    EXPECT_NE(platform->getProcAddress("glClear"), nullptr);
    const char *glx = platform->windowSystemExtensions();
    ASSERT_NE(glx, nullptr);
    EXPECT_NE(std::string(glx).find("GLX_"), std::string::npos);
    platform->setSwapInterval(0);
    platform->swapBuffers();
    platform->destroyGLContext();
    platform->destroyWindow();
}

TEST_F(PlatformSDLTest, DisplayModesAndClocks) {
    PlatformDisplayMode mode;
    ASSERT_TRUE(platform->enumDisplayMode(0, mode));
    EXPECT_GT(mode.width, 0);
    EXPECT_EQ(mode.bitsPerPixel, 32); // 8 bits per channel count as 32
    EXPECT_FALSE(platform->enumDisplayMode(100000, mode));
    EXPECT_TRUE(platform->changeDisplayMode(mode));
    PlatformDisplayMode bogus = mode;
    bogus.width += 1;
    EXPECT_FALSE(platform->changeDisplayMode(bogus));
    EXPECT_TRUE(platform->restoreDisplayMode());

    uint64_t t0 = platform->readTimeStamp();
    uint64_t rate = calibrateTickRate();
    uint64_t t1 = platform->readTimeStamp();
    EXPECT_GT(t1, t0);
    EXPECT_GT(rate, 1000000u); // any clock here runs faster than 1 MHz
}

TEST_F(PlatformSDLTest, ClipboardGetsLatin1AsUtf8) {
    if (std::system("command -v xclip >/dev/null") != 0)
        GTEST_SKIP() << "no xclip";
    ASSERT_TRUE(platform->createWindow(0, 0, 64, 64, false));
    ASSERT_TRUE(platform->setClipboardText("caf\xe9 \xd7 1\r\n"));
    char name[] = "/tmp/candles-clip-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    // xclip asks this process for the text, so keep pumping while it runs.
    std::string command = std::string("timeout 10 xclip -o -selection clipboard > ") + name +
                          " 2>/dev/null; echo >> " + name + ".done";
    std::thread reader([&] { std::system(command.c_str()); });
    std::string done = std::string(name) + ".done";
    for (int i = 0; i < 500; i++) {
        platform->pumpEvents();
        if (std::ifstream(done).good())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reader.join();
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(name);
    std::remove(done.c_str());
    EXPECT_EQ(text.str(), "caf\xc3\xa9 \xc3\x97 1\r\n");
    platform->destroyWindow();
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

// Ctrl as it was when C went down, though the whole press arrives in one
// batch: Ctrl+C in the console copies its history only when Ctrl was held.
TEST_F(PlatformSDLTest, CtrlIsTakenAtTheKeyPress) {
    ASSERT_TRUE(platform->createWindow(0, 0, 64, 64, false));
    const SDL_Event ctrlDown = keyEvent(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
    const SDL_Event ctrlUp = keyEvent(SDL_KEYUP, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_NONE);
    const SDL_Event cWithCtrl = keyEvent(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL);
    const SDL_Event cAlone = keyEvent(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_NONE);
    struct Case {
        std::vector<SDL_Event> batch;
        bool copied;
    } cases[] = {
        {{ctrlDown, cWithCtrl, ctrlUp}, true},
        {{ctrlDown, ctrlUp, cAlone}, false},
    };
    app->addConsoleLine("history");
    consoleOpen = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.copied ? "Ctrl held" : "Ctrl released first");
        ASSERT_EQ(SDL_SetClipboardText("untouched"), 0);
        platform->pumpEvents();
        for (SDL_Event e : c.batch)
            SDL_PushEvent(&e);
        platform->pumpEvents();
        EXPECT_FALSE(platform->isKeyDown(VK_CONTROL)); // afterwards, as the last event left it
        char *text = SDL_GetClipboardText();
        EXPECT_STREQ(text, c.copied ? "history\r\n" : "untouched");
        SDL_free(text);
    }
    consoleOpen = false;
    platform->destroyWindow();
}

// Backspace, Tab and Enter type their control characters after the key-down,
// as on Windows (SDL's text events have none), so a program's own text input
// can be edited; with Ctrl or Alt held they type nothing.
TEST_F(PlatformSDLTest, EditingKeysTypeTheirControlCharacters) {
    struct Typing : TestApp {
        std::string typed;
        void onChar(unsigned char c) override { typed += char(c); }
    } typing;
    app = &typing;
    const int32_t savedConsoleKey = consoleKey;
    consoleKey = VK_F2; // Tab would open the console, which takes the characters
    ASSERT_TRUE(platform->createWindow(0, 0, 64, 64, false));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof(text.text.text), "ab");
    const std::vector<SDL_Event> batch = {
        text,
        keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE),
        keyEvent(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE),
        keyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE),
        keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_LCTRL),
        keyEvent(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LALT),
    };
    platform->pumpEvents();
    for (SDL_Event e : batch)
        SDL_PushEvent(&e);
    platform->pumpEvents();
    EXPECT_EQ(typing.typed, "ab\b\t\r");
    platform->destroyWindow();
    consoleKey = savedConsoleKey;
    app = testApp;
}

} // namespace
