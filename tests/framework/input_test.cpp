// Key dispatch order, camera movement and mouse look.
#include <candles/framework/shell.h>
#include <candles/platform/keys.h>
#include "test_app.h"

#include <cmath>

using namespace candles;

namespace {

using InputTest = InteractionTest;

// One key press: the menu and console flags before it, and after it the same flags and whether the
// key counts as held.
struct DispatchCase {
    const char *name;
    bool menuOpen, consoleOpen;
    unsigned key;
    // Expected afterwards.
    bool menuOpenAfter, consoleOpenAfter, keyHeld;
};

// The rows fix who gets a key first. An open menu or console takes it, even when it is bound to
// something else, and a key taken that way must not count as held, or the camera would move behind
// the menu.
TEST_F(InputTest, DispatchOrder) {
    const DispatchCase cases[] = {
        {"menu key opens the menu", false, false, VK_F1, true, false, false},
        {"menu key closes the menu", true, false, VK_F1, false, false, false},
        {"menu key does nothing with the console open", false, true, VK_F1, false, true, false},
        {"console key opens the console", false, false, VK_TAB, false, true, false},
        {"console key does nothing with the menu open", true, false, VK_TAB, true, false, false},
        {"a movement key with the menu open is not held", true, false, 'W', true, false, false},
        {"Up navigates the open menu", true, false, VK_UP, true, false, false},
        {"a key with the console open is not held", false, true, VK_UP, false, true, false},
        {"Escape closes the console", false, true, VK_ESCAPE, false, false, false},
        {"an unbound key is held", false, false, 'W', false, false, true},
        {"a movement key is held", false, false, VK_UP, false, false, true},
    };
    for (const DispatchCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A row must not see keys held by the row before it, so each gets a fresh application and
        // sets both flags itself.
        fresh();
        a->createMenus();
        menuOpen = c.menuOpen;
        consoleOpen = c.consoleOpen;
        a->onKeyDown(c.key);
        EXPECT_EQ(menuOpen, c.menuOpenAfter);
        EXPECT_EQ(consoleOpen, c.consoleOpenAfter);
        EXPECT_EQ(a->keys[c.key], c.keyHeld);
    }
}

// While a binding is pending the next key becomes the binding and does nothing else. Return starts
// the wait, the first F2 is stored and leaves the menu open, the second F2 works as the menu key
// and closes it. F1 is then unbound, so it is held like an ordinary key.
TEST_F(InputTest, PendingBindingTakesEveryKeyFirst) {
    a->createMenus();
    menuOpen = true;
    a->menus->current = a->controlsMenu;
    a->controlsMenu->selected = 9; // "Menu: "
    a->onKeyDown(VK_RETURN);
    ASSERT_TRUE(waitingForKey);
    a->onKeyDown(VK_F1 + 1); // F2, bound although F1 would toggle the menu
    EXPECT_FALSE(waitingForKey);
    EXPECT_EQ(menuKey, int(VK_F1 + 1));
    EXPECT_TRUE(menuOpen);
    a->onKeyDown(VK_F1 + 1);
    EXPECT_FALSE(menuOpen);
    a->onKeyDown(VK_F1);
    EXPECT_TRUE(a->keys[VK_F1]);
}

// The key goes down with the menu closed and up with it open. If the menu swallowed the release as
// it does a press, the key would stay held and the camera would keep moving once the menu closed.
TEST_F(InputTest, KeyUpAlwaysReleases) {
    WindowEvent e{};
    e.type = EVENT_KEY_DOWN;
    e.key = VK_UP;
    shellEvents().handleWindowEvent(e);
    ASSERT_TRUE(a->keys[VK_UP]);
    menuOpen = true;
    e.type = EVENT_KEY_UP;
    shellEvents().handleWindowEvent(e);
    EXPECT_FALSE(a->keys[VK_UP]);
}

// Characters go to the open console, to nobody while the menu is open, and
// otherwise to the program's onChar, control characters included.
TEST_F(InputTest, TypedCharactersReachTheProgramWhileTheConsoleIsClosed) {
    struct Typing : TestApp {
        std::string typed;
        void onChar(unsigned char c) override { typed += char(c); }
    } typing;
    // The console drops characters that its font lacks, so without a font "hi" would not reach the
    // line either.
    typing.giveFont();
    app = &typing;
    struct Case {
        bool console, menu;
        const char *consoleText, *typed;
    };
    const Case cases[] = {
        {false, false, "", "hi\b\r"},
        {true, false, "hi", ""}, // control characters the font lacks are dropped there
        {false, true, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "console " << c.console << " menu " << c.menu);
        consoleOpen = c.console;
        menuOpen = c.menu;
        typing.typed.clear();
        // Text and cursor are reset together, since the cursor is a position in the line and the
        // row before may have left it at 2.
        typing.consoleLine.assign("");
        typing.consoleCursor = 0;
        for (unsigned char ch : std::string("hi\b\r")) {
            WindowEvent e{};
            e.type = EVENT_CHAR;
            e.key = ch;
            shellEvents().handleWindowEvent(e);
        }
        EXPECT_EQ(typing.typed, c.typed);
        EXPECT_STREQ(typing.consoleLine.c_str(), c.consoleText);
    }
    // typing lives on this function's stack, so the global goes back to the fixture's application
    // before it is destroyed.
    app = a;
}

// In a window the first Escape gives the mouse back and the second closes. In fullscreen Escape
// closes at once and leaves the mouse captured. closes() counts from the start of the test, hence
// 2 at the end.
TEST_F(InputTest, EscapeReleasesThenCloses) {
    mouseCaptured = true;
    a->cursorVisible = false;
    a->onKeyDown(VK_ESCAPE);
    EXPECT_FALSE(mouseCaptured);
    EXPECT_TRUE(a->cursorVisible);
    EXPECT_EQ(closes(), 0);
    a->onKeyDown(VK_ESCAPE);
    EXPECT_EQ(closes(), 1);

    fullscreen = true;
    mouseCaptured = true;
    a->onKeyDown(VK_ESCAPE);
    EXPECT_TRUE(mouseCaptured);
    EXPECT_EQ(closes(), 2);
}

// Escape is not used up by its own action: one press both asks for the close and runs the binding
// placed on it.
TEST_F(InputTest, EscapeIsTestedBeforeTheBindings) {
    fpsKey = VK_ESCAPE;
    a->onKeyDown(VK_ESCAPE);
    EXPECT_TRUE(showFPS);
    EXPECT_EQ(closes(), 1);
}

TEST_F(InputTest, FpsAndScreenshotKeys) {
    a->onKeyDown(VK_SPACE);
    EXPECT_FALSE(showFPS);
    a->onKeyDown(VK_SPACE);
    EXPECT_TRUE(showFPS);
    EXPECT_FALSE(a->keys[VK_SPACE]);
}

struct MoveCase {
    const char *name;
    std::vector<unsigned> held;
    vec3 expected; // movement over one frame of 0.1 s at speed 1024
};

TEST_F(InputTest, CameraMovement) {
    // Two directions at once share the length of one: 102.4 / sqrt(2) is about 72.4 on each axis,
    // so moving diagonally is no faster than moving straight.
    const float d = 102.4f / std::sqrt(2.0f);
    const MoveCase cases[] = {
        {"forward", {VK_UP}, {0, 0, 102.4f}},
        {"backward", {VK_DOWN}, {0, 0, -102.4f}},
        {"left", {VK_LEFT}, {-102.4f, 0, 0}},
        {"up", {VK_CONTROL}, {0, 102.4f, 0}},
        {"down", {VK_SHIFT}, {0, -102.4f, 0}},
        {"forward and right along the diagonal", {VK_UP, VK_RIGHT}, {d, 0, d}},
        {"forward and backward cancel", {VK_UP, VK_DOWN}, {0, 0, 0}},
        {"nothing held", {}, {0, 0, 0}},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // A start away from the origin, with a different number on each axis, shows that movement
        // is added to the position and reaches the right axis.
        a->position = vec3{1, 2, 3};
        for (unsigned k : c.held)
            a->onKeyDown(k);
        a->processControls();
        EXPECT_NEAR(a->position.x, 1 + c.expected.x, 1e-3);
        EXPECT_NEAR(a->position.y, 2 + c.expected.y, 1e-3);
        EXPECT_NEAR(a->position.z, 3 + c.expected.z, 1e-3);
        EXPECT_EQ(a->resets, 0);
    }
}

// The camera moves along the rows of the view matrix and not along the world axes. The third group
// of numbers, -1 0 0, is the forward row, so one frame of Up gives x = -102.4 and leaves z at 0.
TEST_F(InputTest, MovementFollowsTheViewRows) {
    // A view turned so that its third row (forward) is world -x.
    a->modelView = mat4(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1);
    a->position = vec3{0, 0, 0};
    a->onKeyDown(VK_UP);
    a->processControls();
    EXPECT_NEAR(a->position.x, -102.4f, 1e-3);
    EXPECT_NEAR(a->position.z, 0, 1e-6);
}

// With both keys held, each frame first resets and then moves. Two frames therefore end at z =
// -210 + 102.4 = -107.6. Moving before the reset would give -210, and resetting just once would
// give -5.2.
TEST_F(InputTest, ResetWhileMovingGivesStartPosePlusOneFrame) {
    a->position = vec3{500, 500, 500};
    a->onKeyDown(VK_RETURN);
    a->onKeyDown(VK_UP);
    a->processControls();
    a->processControls();
    EXPECT_EQ(a->resets, 2);
    EXPECT_NEAR(a->position.x, 0, 1e-4);
    EXPECT_NEAR(a->position.y, 170, 1e-4);
    EXPECT_NEAR(a->position.z, -210 + 102.4f, 1e-3);
}

TEST_F(InputTest, MouseLook) {
    a->pitch = a->yaw = 0;
    a->mouseLook(10, 10);
    EXPECT_EQ(a->yaw, 0); // not captured
    EXPECT_EQ(cursorMoves(), 0);

    // From here on each pixel from the centre turns the view by 0.0025: 10 pixels to the right
    // lower yaw by 0.025, and 4 pixels down change pitch by 0.01.
    mouseCaptured = true;
    // Client (410, 300) is screen (510, 350): 10 pixels right of the centre.
    a->mouseLook(410, 300);
    EXPECT_NEAR(a->yaw, -0.025f, 1e-6);
    EXPECT_EQ(a->pitch, 0);
    ASSERT_EQ(cursorMoves(), 1);
    EXPECT_EQ(fakePlatform.cursorX, 500);
    EXPECT_EQ(fakePlatform.cursorY, 350);

    // The re-centring move flips the toggle back without moving the cursor.
    a->mouseLook(400, 300);
    EXPECT_EQ(cursorMoves(), 1);

    // Downwards by 4: inverted mouse lowers pitch, otherwise raises it.
    a->mouseLook(400, 304);
    EXPECT_NEAR(a->pitch, -0.01f, 1e-6);
    EXPECT_EQ(cursorMoves(), 2);
    invertMouse = false;
    // The toggle holds back just the cursor move, not the look: this call directly follows one
    // that moved the cursor and still adds 0.01, which takes pitch from -0.01 to 0.
    a->mouseLook(400, 304);
    EXPECT_NEAR(a->pitch, 0, 1e-6);
    a->mouseLook(400, 304);
    EXPECT_NEAR(a->pitch, 0.01f, 1e-6);
}

} // namespace
