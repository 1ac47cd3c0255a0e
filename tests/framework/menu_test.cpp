// Menu pages, navigation, toggles, key binding and the key names.
#include <candles/platform/keys.h>
#include <candles/framework/display_modes.h>
#include "test_app.h"

using namespace candles;

namespace {

using MenuTest = InteractionTest;

// Copies the labels in page order, so that one comparison checks the wording, the order and the
// number of entries together.
std::vector<std::string> texts(const Menu *page) {
    std::vector<std::string> t;
    for (unsigned i = 0; i < page->items.count; i++)
        t.push_back(page->items[i]->text);
    return t;
}

// A display-mode list without asking the platform.
DisplayModeList *modeList(std::vector<DisplayMode> modes) {
    // Allocated with new, because the caller hands the list to the app through a->displayModes.
    // That has to happen before createMenus(), which builds the mode page from it.
    DisplayModeList *list = new DisplayModeList;
    // Drops whatever the new list already holds, so that the page lists exactly the given modes in
    // the given order.
    while (list->modes.count)
        list->modes.removeOrdered(0);
    for (const DisplayMode &m : modes)
        list->modes.add(m);
    return list;
}

TEST_F(MenuTest, Pages) {
    a->displayModes = modeList({{800, 600, 32, 72, 0}, {1024, 768, 32, 85, 1}});
    a->createMenus();
    const Menu *root = a->menus->root;
    EXPECT_EQ(texts(root), (std::vector<std::string>{"Toggle Fullscreen", "Configure", "Exit"}));
    EXPECT_EQ(root->items[1]->subMenu, a->configureMenu);
    EXPECT_EQ(texts(a->configureMenu),
              (std::vector<std::string>{"Set Fullscreen mode", "Controls"}));
    EXPECT_EQ(a->configureMenu->parent, root);
    EXPECT_EQ(a->configureMenu->items[0]->subMenu, a->fullscreenModeMenu);
    EXPECT_EQ(a->configureMenu->items[1]->subMenu, a->controlsMenu);
    EXPECT_EQ(texts(a->fullscreenModeMenu), (std::vector<std::string>{"800X600", "1024X768"}));
    // The marked entry is the one 1024 wide, the width EmptyPageIsSafe finds in fullscreenWidth
    // when no mode was picked.
    EXPECT_FALSE(a->fullscreenModeMenu->items[0]->checked);
    EXPECT_TRUE(a->fullscreenModeMenu->items[1]->checked);
    // Other tests address this page by index: 0 is the mouse toggle, 1 is Forward and 11 is
    // Screenshot. Moving an entry here means changing those indexes too.
    EXPECT_EQ(
        texts(a->controlsMenu),
        (std::vector<std::string>{"Invert Mouse: True", "Forward: Up Arrow", "Backward: Down Arrow",
                                  "Left: Left Arrow", "Right: Right Arrow", "Up: Ctrl",
                                  "Down: Shift", "Reset camera: Enter", "Toggle Fps: Space",
                                  "Menu: F1", "Console: Tab", "Screenshot: F9"}));
}

TEST_F(MenuTest, NavigationWrapsAndWalksThePages) {
    a->createMenus();
    menuOpen = true;
    Menu *root = a->menus->root;
    // Up from entry 0 wraps to 2, the last of the three root entries, and Down from there wraps
    // back to 0.
    a->menuNavigate(VK_UP);
    EXPECT_EQ(root->selected, 2u);
    a->menuNavigate(VK_DOWN);
    EXPECT_EQ(root->selected, 0u);
    // One Down reaches entry 1, "Configure", and Return enters its sub menu.
    a->menuNavigate(VK_DOWN);
    a->menuNavigate(VK_RETURN);
    EXPECT_EQ(a->menus->current, a->configureMenu);
    a->menuNavigate(VK_DOWN);
    a->menuNavigate(VK_RETURN);
    EXPECT_EQ(a->menus->current, a->controlsMenu);
    // Escape climbs one page at a time: controls to configure, then configure to root with the
    // menu still open. Only the third Escape, pressed on the root page, closes the menu, and it
    // leaves root current for the next opening.
    a->menuNavigate(VK_ESCAPE);
    EXPECT_EQ(a->menus->current, a->configureMenu);
    EXPECT_EQ(a->configureMenu->selected, 1u); // each page keeps its selection
    a->menuNavigate(VK_ESCAPE);
    EXPECT_TRUE(menuOpen);
    a->menuNavigate(VK_ESCAPE);
    EXPECT_FALSE(menuOpen);
    EXPECT_EQ(a->menus->current, root);
}

TEST_F(MenuTest, InvertMouseToggles) {
    a->createMenus();
    a->menus->current = a->controlsMenu;
    // Return, Left and Right all flip the toggle. Comparing with the value before each press keeps
    // the check independent of the starting value; three flips leave it opposite to where it
    // began.
    for (unsigned key : {VK_RETURN, VK_LEFT, VK_RIGHT}) {
        bool before = invertMouse;
        a->menuNavigate(key);
        EXPECT_NE(invertMouse, before);
        EXPECT_EQ(a->controlsMenu->items[0]->text,
                  std::string("Invert Mouse: ") + (invertMouse ? "True" : "False"));
    }
    a->controlsMenu->selected = 1; // Left/Right on a key binding do nothing
    a->menuNavigate(VK_LEFT);
    EXPECT_STREQ(a->controlsMenu->items[1]->text, "Forward: Up Arrow");
    EXPECT_FALSE(waitingForKey);
}

TEST_F(MenuTest, Binding) {
    a->createMenus();
    menuOpen = true;
    a->menus->current = a->controlsMenu;
    a->controlsMenu->selected = 1;
    // Binding rewrites the text of this same item, so the pointer stays good for the whole test.
    MenuItem *forward = a->controlsMenu->items[1];

    // The keys go in through onKeyDown because it decides between navigating and binding: Return
    // starts the wait, and the next key is stored instead of moving the selection.
    a->onKeyDown(VK_RETURN);
    EXPECT_STREQ(forward->text, "Forward: -?-");
    a->onKeyDown('W');
    EXPECT_STREQ(forward->text, "Forward: W");
    EXPECT_EQ(forwardKey, int('W'));

    // Cancelling must bring back W, the latest binding, and not the Up Arrow the page started
    // with.
    a->onKeyDown(VK_RETURN);
    a->onKeyDown(VK_ESCAPE); // no name: cancels
    EXPECT_STREQ(forward->text, "Forward: W");
    EXPECT_EQ(forwardKey, int('W'));
    EXPECT_TRUE(menuOpen);

    // With the menu closed the same key reaches the camera. One processControls() moves z forward
    // by 102.4, from -210 to -107.6, so movement follows the new binding.
    menuOpen = false;
    a->onKeyDown('W');
    a->processControls();
    EXPECT_NEAR(a->position.z, -210 + 102.4f, 1e-3);
}

TEST_F(MenuTest, ProgramKeysFollowTheFrameworksOnTheControlsPage) {
    // The bindings keep the addresses of these variables and a rebinding writes through them, so
    // both must live as long as the page is used.
    int32_t pauseKey = 'P', zoomKey = VK_F4;
    a->addKeyBinding("Pause", &pauseKey); // before the pages exist, as init() does
    a->createMenus();
    a->addKeyBinding("Zoom: in", &zoomKey); // after: added at once; the last colon is the page's
    // Twelve framework entries, 0 to 11, plus the two added here make 14. The ASSERT stops the
    // test before it reads indexes 12 and 13 of a shorter page.
    unsigned n = a->controlsMenu->items.count;
    ASSERT_EQ(n, 14u);
    EXPECT_STREQ(a->controlsMenu->items[11]->text, "Screenshot: F9");
    EXPECT_STREQ(a->controlsMenu->items[12]->text, "Pause: P");
    EXPECT_STREQ(a->controlsMenu->items[13]->text, "Zoom: in: F4");

    menuOpen = true;
    a->menus->current = a->controlsMenu;
    a->controlsMenu->selected = 12;
    a->onKeyDown(VK_RETURN);
    EXPECT_STREQ(a->controlsMenu->items[12]->text, "Pause: -?-");
    a->onKeyDown('K');
    EXPECT_STREQ(a->controlsMenu->items[12]->text, "Pause: K");
    EXPECT_EQ(pauseKey, int('K'));
    a->controlsMenu->selected = 13;
    a->onKeyDown(VK_RETURN);
    a->onKeyDown(VK_ESCAPE); // cancels, as for the framework's keys
    EXPECT_STREQ(a->controlsMenu->items[13]->text, "Zoom: in: F4");
    EXPECT_EQ(zoomKey, int(VK_F4));
}

TEST_F(MenuTest, AValueEntryWithoutAColonGetsTheSeparator) {
    int32_t key = 'P';
    // A page works without an app: startBinding() and bindKey() act on its selected entry, here
    // entry 0.
    Menu page;
    page.addItem("Pause", &key, MENU_KEY);
    page.startBinding();
    EXPECT_STREQ(page.items[0]->text, "Pause: -?-");
    page.bindKey('K');
    EXPECT_STREQ(page.items[0]->text, "Pause: K");
    // With a null value pointer there is nothing to show, so the label stays as given, without a
    // separator.
    page.addItem("Plain", nullptr, MENU_KEY);
    EXPECT_STREQ(page.items[1]->text, "Plain");
}

TEST_F(MenuTest, LongPagesScrollToTheSelection) {
    Menu page;
    for (int i = 0; i < 15; i++)
        page.addItem("x", nullptr, MENU_KEY);
    struct Step {
        int moves; // Down (+) or Up (-) presses from the last step
        unsigned first;
    };
    // Down to the last row in view does not scroll; past it the view follows
    // one entry at a time; Down from the last wraps to the top, Up from the
    // first to the bottom.
    const Step steps[] = {{0, 0},  {9, 0},  {1, 1},  {4, 5}, {-5, 5},
                          {-5, 4}, {-4, 0}, {-1, 5}, {1, 0}};
    // The selection goes through 0, 9, 10, 14, 9, 4, 0, 14, 0. With ten rows in view, 10 needs
    // rows 1 to 10 and 14 needs rows 5 to 14; going back up to 9 stays inside that window, and 4
    // pulls its top to 4.
    for (const Step &s : steps) {
        // At most one of the two loops runs: a negative count skips this one and a positive count
        // skips the next.
        for (int i = 0; i < s.moves; i++)
            page.next();
        for (int i = 0; i < -s.moves; i++)
            page.previous();
        unsigned first, count;
        // The range depends on the earlier window as well as on the selection: entry 9 gives first
        // 0 on the way down but 5 on the way back up.
        page.shownRange(first, count);
        SCOPED_TRACE(testing::Message() << "selected " << page.selected);
        EXPECT_EQ(first, s.first);
        EXPECT_EQ(count, MENU_ROWS_SCROLLED);
    }
    Menu fits;
    for (unsigned i = 0; i < MENU_ROWS_FIT; i++)
        fits.addItem("x", nullptr, MENU_KEY);
    // The longest page shown whole: even with its last entry selected it does not scroll.
    fits.selected = MENU_ROWS_FIT - 1;
    unsigned first, count;
    fits.shownRange(first, count);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(count, MENU_ROWS_FIT);
}

TEST_F(MenuTest, EscapeRestoresTheBinding) {
    a->createMenus();
    menuOpen = true;
    a->menus->current = a->controlsMenu;
    a->controlsMenu->selected = 1;
    a->onKeyDown(VK_RETURN);
    a->onKeyDown(VK_ESCAPE);
    EXPECT_STREQ(a->controlsMenu->items[1]->text, "Forward: Up Arrow");
    EXPECT_EQ(forwardKey, int(VK_UP));
}

TEST_F(MenuTest, ForwardBoundToTheMenuKeyStillOpensTheMenu) {
    a->createMenus();
    // F1 is already the menu key. The menu must win, and the press must not be left in keys as a
    // held Forward.
    forwardKey = VK_F1;
    a->onKeyDown(VK_F1);
    EXPECT_TRUE(menuOpen);
    EXPECT_FALSE(a->keys[VK_F1]);
}

TEST_F(MenuTest, ModePage) {
    a->displayModes = modeList({{800, 600, 32, 72, 0}, {1024, 768, 32, 85, 1}});
    a->createMenus();
    a->menus->current = a->fullscreenModeMenu;
    // A new page has entry 0 selected, so Return picks 800X600 at 72. The mark moves along with
    // the choice, off the second entry.
    a->menuNavigate(VK_RETURN);
    EXPECT_EQ(fullscreenWidth, 800);
    EXPECT_EQ(fullscreenHeight, 600);
    EXPECT_EQ(refreshRate, 72);
    EXPECT_TRUE(a->fullscreenModeMenu->items[0]->checked);
    EXPECT_FALSE(a->fullscreenModeMenu->items[1]->checked);
}

TEST_F(MenuTest, EmptyPageIsSafe) {
    a->createMenus(); // no display modes: an empty mode page
    menuOpen = true;
    a->menus->current = a->fullscreenModeMenu;
    // No entry can be selected here, so each key must leave the selection at 0 and touch no item.
    // Escape, below, still leads to the parent page.
    for (unsigned key : {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT, VK_RETURN})
        a->menuNavigate(key);
    EXPECT_EQ(a->fullscreenModeMenu->selected, 0u);
    EXPECT_EQ(a->menus->current, a->fullscreenModeMenu);
    EXPECT_FALSE(waitingForKey);
    EXPECT_EQ(fullscreenWidth, 1024);
    a->menuNavigate(VK_ESCAPE);
    EXPECT_EQ(a->menus->current, a->configureMenu);
}

TEST_F(MenuTest, RootEntries) {
    a->createMenus();
    menuOpen = true;
    // Entry 2 is "Exit": it asks to close without a restart. "Toggle Fullscreen" closes too, but
    // sets restart and flips fullscreen first. closes() adds up over the test, hence 2 the second
    // time.
    a->menus->root->selected = 2;
    a->menuNavigate(VK_RETURN);
    EXPECT_EQ(closes(), 1);
    EXPECT_FALSE(restart);

    a->menus->root->selected = 0;
    a->menuNavigate(VK_RETURN);
    EXPECT_EQ(closes(), 2);
    EXPECT_TRUE(restart);
    EXPECT_TRUE(fullscreen);
    EXPECT_TRUE(menuOpen);
    // These are globals, not members of the app, so they are put back for the tests that follow.
    restart = false;
    fullscreen = false;
}

TEST(KeyName, Table) {
    struct Case {
        int key;
        const char *name;
    };
    const Case cases[] = {
        {9, "Tab"},        {16, "Shift"},      {17, "Ctrl"},       {13, "Enter"},
        {8, "Backspace"},  {32, "Space"},      {36, "Home"},       {35, "End"},
        {45, "Insert"},    {46, "Delete"},     {37, "Left Arrow"}, {39, "Right Arrow"},
        {38, "Up Arrow"},  {40, "Down Arrow"}, {48, "0"},          {57, "9"},
        {65, "A"},         {87, "W"},          {90, "Z"},          {96, "Numpad 0"},
        {105, "Numpad 9"}, {107, "+"},         {109, "-"},         {106, "*"},
        {111, "/"},        {108, "Separator"}, {110, "Decimal"},   {112, "F1"},
        {123, "F12"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(keyName(c.key), c.name) << c.key;
    // The total catches a name given to a key the table does not list: 10 digits, 26 letters, 10
    // numpad digits, 6 numpad operators, 12 function keys, 4 arrows and 10 others make 78.
    int named = 0;
    for (int key = -1; key < 70000; key++)
        named += keyName(key) != nullptr;
    EXPECT_EQ(named, 78);
    // Mostly the neighbours of the named ranges: 47 and 58 enclose the digits, 64 and 91 the
    // letters. The last value would pass for "A" if the key were cut to 16 bits.
    for (int key : {27, 0, 47, 58, 64, 91, 95, 124, 65536 + 65})
        EXPECT_EQ(keyName(key), nullptr) << key;
}

TEST(SetValueText, ReplacesAfterTheLastColon) {
    Menu page;
    int32_t key = 'A';
    page.addItem("Odd: label: ", &key, MENU_KEY);
    EXPECT_STREQ(page.items[0]->text, "Odd: label: A");
    // Only what follows the last colon changes, so a colon inside the label survives.
    setValueText(*page.items[0], "Space");
    EXPECT_STREQ(page.items[0]->text, "Odd: label: Space");
    // Key 27 has no name, so nothing is appended after the separator.
    int32_t unnamed = 27;
    page.addItem("Nameless: ", &unnamed, MENU_KEY);
    EXPECT_STREQ(page.items[1]->text, "Nameless: ");
    // The space after the colon comes from the label: without one, the value follows directly.
    page.addItem("Bare:", &key, MENU_KEY);
    EXPECT_STREQ(page.items[2]->text, "Bare:A");
}

} // namespace
