// Menu pages and entries, the holder, the key-name table, the pages built by
// createMenus and the menu's key handling.
#include <candles/framework/menu.h>

#include <candles/platform/keys.h>
#include <candles/framework/display_modes.h>

#include <cstdlib>
#include <cstring>

namespace candles {

// Builds the tree of menu pages and turns key presses into page changes and edits of live
// settings. Entries with a value hold a raw pointer to the variable they edit, so toggle and
// bindKey write straight through it and then rebuild the entry's text, which is what the overlay
// draws. Rebinding takes two steps: menuNavigate raises waitingForKey and shows a placeholder, and
// bindKey later stores the key, leaving the flag alone. The holder must exist before createMenus
// fills its root page, and deleting that root frees each page attached below it.
bool waitingForKey = false;

Menu::Menu() : parent(nullptr), selected(0), firstShown(0) {}

// Deleting a sub-page runs this destructor on it in turn, so a page may hang under one entry only.
// The values are left alone: they point at variables the menu does not own. The texts go to free
// because setValueText allocates them with malloc.
Menu::~Menu() {
    for (unsigned i = 0; i < items.count; i++) {
        delete items[i]->subMenu;
        std::free(items[i]->text);
        delete items[i];
    }
}

// The kind decides how the untyped pointer is read, so it must match the variable's real type.
// Null comes back for a key code that keyName does not know.
static const char *valueName(const MenuItem &item) {
    if (item.kind == MENU_ON_OFF)
        return *static_cast<bool *>(item.value) ? "True" : "False";
    return keyName(*static_cast<int32_t *>(item.value));
}

// Returns the new entry's index, which setSubMenu and setChecked take. "Menu: " bound to VK_TAB
// becomes "Menu: Tab".
unsigned Menu::addItem(const char *label, void *value, int kind) {
    // The value's text follows the label's last colon: a label without one
    // gets ": ", or every new value would be appended to the old.
    String text(label);
    if (value && !std::strchr(label, ':'))
        text.append(": ");
    MenuItem *item = new MenuItem{copyString(text.c_str(), text.length), nullptr, value, kind, false};
    if (value) {
        // A code without a name leaves the bare label, to be completed when a named key is bound.
        const char *name = valueName(*item);
        if (name)
            setValueText(*item, name);
    }
    return items.add(item);
}

void Menu::shownRange(unsigned &first, unsigned &count) {
    if (items.count <= MENU_ROWS_FIT) {
        first = 0;
        count = items.count;
        return;
    }
    // With 20 entries and firstShown 0, selecting entry 11 scrolls to 11 - 10 + 1 = 2, so entries
    // 2 to 11 show; wrapping round to entry 0 scrolls back to 0.
    count = MENU_ROWS_SCROLLED;
    if (selected < firstShown)
        firstShown = selected;
    else if (selected >= firstShown + count)
        firstShown = selected - count + 1;
    // The unsigned subtraction cannot wrap: a page that gets here has at least 13 entries and
    // count is 10.
    if (firstShown > items.count - count)
        firstShown = items.count - count;
    first = firstShown;
}

// Links both ways: enter follows subMenu down and back follows parent up. On success the entry
// owns the page; with an index out of range the page stays the caller's.
void Menu::setSubMenu(unsigned index, Menu *page) {
    if (index >= items.count)
        return;
    items[index]->subMenu = page;
    page->parent = this;
}

// Leaves one entry marked at most; an index past the end clears the marks.
void Menu::setChecked(unsigned index) {
    for (unsigned i = 0; i < items.count; i++)
        items[i]->checked = i == index;
}

// A page without entries keeps selected at 0 and has nothing to move to.
void Menu::next() {
    if (items.count == 0)
        return;
    selected++;
    if (selected >= items.count)
        selected = 0;
}

void Menu::previous() {
    if (items.count == 0)
        return;
    // selected is unsigned, so 0 is first moved to the count; decrementing it directly would wrap
    // to a huge index instead of the last entry.
    if (selected == 0)
        selected = items.count;
    selected--;
}

// menuNavigate calls this for Left and Right on whatever entry is selected, so the kind check
// keeps a key code from being flipped as if it were a bool.
void Menu::toggle() {
    MenuItem *item = selectedItem();
    if (!item || !item->value || item->kind != MENU_ON_OFF)
        return;
    bool &on = *static_cast<bool *>(item->value);
    on = !on;
    setValueText(*item, valueName(*item));
}

// Changes the text only, "Forward: W" to "Forward: -?-"; the old binding stays in force until
// bindKey replaces it.
void Menu::startBinding() {
    if (MenuItem *item = selectedItem())
        setValueText(*item, "-?-");
}

void Menu::bindKey(int key) {
    MenuItem *item = selectedItem();
    if (!item || !item->value || item->kind != MENU_KEY)
        return;
    int32_t &binding = *static_cast<int32_t *>(item->value);
    if (keyName(key))
        binding = key;
    // The name is taken from the binding, not from the key pressed: after a key without a name,
    // such as Escape, the old name replaces the "-?-".
    if (const char *name = keyName(binding))
        setValueText(*item, name);
}

// False means there is no page to open, which tells menuNavigate to act on the entry itself.
bool enter(MenuHolder *holder) {
    MenuItem *item = holder->current->selectedItem();
    if (!item || !item->subMenu)
        return false;
    holder->current = item->subMenu;
    return true;
}

// False on the root page; menuNavigate stores the result in menuOpen, so Escape there closes the
// menu.
bool back(MenuHolder *holder) {
    if (!holder->current->parent)
        return false;
    holder->current = holder->current->parent;
    return true;
}

// In "Forward: W" the colon is at 7, so keep becomes 8, then 9 with the space, and the new value
// lands after "Forward: ". Value texts must hold no colon themselves, or the next call would cut
// inside the value.
void setValueText(MenuItem &item, const char *valueText) {
    const char *colon = std::strrchr(item.text, ':');
    size_t keep;
    if (colon) {
        keep = size_t(colon - item.text) + 1;
        // A text that ends at its colon has no character to skip; stepping on would copy the
        // terminator and hide the value behind it.
        if (item.text[keep])
            keep++;
    } else {
        keep = std::strlen(item.text);
    }
    size_t n = std::strlen(valueText);
    char *text = static_cast<char *>(std::malloc(keep + n + 1));
    if (!text)
        std::abort();
    std::memcpy(text, item.text, keep);
    std::memcpy(text + keep, valueText, n + 1);
    // Freed only now, because the kept part was copied out of the old text.
    std::free(item.text);
    item.text = text;
}

// The names are static strings that callers must not free. Digits, letters, numpad and function
// keys are looked up by their distance from the first code of their run, so each table must keep
// the order of the codes.
const char *keyName(int key) {
    struct Named {
        int key;
        const char *name;
    };
    static const Named named[] = {
        {VK_TAB, "Tab"},       {VK_SHIFT, "Shift"},     {VK_CONTROL, "Ctrl"},
        {VK_RETURN, "Enter"},  {VK_BACK, "Backspace"},  {VK_SPACE, "Space"},
        {VK_HOME, "Home"},     {VK_END, "End"},         {VK_INSERT, "Insert"},
        {VK_DELETE, "Delete"}, {VK_LEFT, "Left Arrow"}, {VK_RIGHT, "Right Arrow"},
        {VK_UP, "Up Arrow"},   {VK_DOWN, "Down Arrow"},
    };
    static const char *const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char *const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                          "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                          "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char *const numpad[] = {"Numpad 0", "Numpad 1", "Numpad 2", "Numpad 3",
                                         "Numpad 4", "Numpad 5", "Numpad 6", "Numpad 7",
                                         "Numpad 8", "Numpad 9"};
    static const Named operators[] = {
        {VK_ADD, "+"},    {VK_SUBTRACT, "-"},          {VK_MULTIPLY, "*"},
        {VK_DIVIDE, "/"}, {VK_SEPARATOR, "Separator"}, {VK_DECIMAL, "Decimal"},
    };
    static const char *const functions[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                            "F7", "F8", "F9", "F10", "F11", "F12"};

    for (const Named &n : named)
        if (n.key == key)
            return n.name;
    if (key >= int(VK_0) && key <= int(VK_9))
        return digits[key - int(VK_0)];
    if (key >= int(VK_A) && key <= int(VK_Z))
        return letters[key - int(VK_A)];
    if (key >= int(VK_NUMPAD0) && key <= int(VK_NUMPAD9))
        return numpad[key - int(VK_NUMPAD0)];
    for (const Named &n : operators)
        if (n.key == key)
            return n.name;
    if (key >= int(VK_F1) && key <= int(VK_F12))
        return functions[key - int(VK_F1)];
    return nullptr;
}

MenuHolder *createMenuHolder() {
    Menu *root = new Menu;
    return new MenuHolder{root, root};
}

// Deleting the root is enough: current is the root or a page below it.
void deleteMenuHolder(MenuHolder *holder) {
    if (!holder)
        return;
    delete holder->root;
    delete holder;
}

void Application::createMenus() {
    Menu *root = menus->root;
    root->addItem("Toggle Fullscreen", nullptr, MENU_KEY);
    unsigned configure = root->addItem("Configure", nullptr, MENU_KEY);
    root->addItem("Exit", nullptr, MENU_KEY);

    configureMenu = new Menu;
    root->setSubMenu(configure, configureMenu);
    unsigned modes = configureMenu->addItem("Set Fullscreen mode", nullptr, MENU_KEY);
    unsigned controls = configureMenu->addItem("Controls", nullptr, MENU_KEY);

    fullscreenModeMenu = new Menu;
    configureMenu->setSubMenu(modes, fullscreenModeMenu);
    if (displayModes) {
        for (unsigned i = 0; i < displayModes->modes.count; i++) {
            const DisplayMode &mode = displayModes->modes[i];
            String text;
            text.appendFormat("%dX%d", mode.width, mode.height);
            // Entries are added in the order of displayModes, one for each mode; onMenuItem uses
            // the selected index for both lists.
            unsigned index = fullscreenModeMenu->addItem(text.c_str(), nullptr, MENU_KEY);
            if (mode.width == fullscreenWidth && mode.height == fullscreenHeight)
                fullscreenModeMenu->items[index]->checked = true;
        }
    }

    controlsMenu = new Menu;
    configureMenu->setSubMenu(controls, controlsMenu);
    controlsMenu->addItem("Invert Mouse: ", &invertMouse, MENU_ON_OFF);
    static const struct {
        const char *label;
        int32_t *binding;
    } bindings[] = {
        {"Forward: ", &forwardKey},
        {"Backward: ", &backwardKey},
        {"Left: ", &leftKey},
        {"Right: ", &rightKey},
        {"Up: ", &upKey},
        {"Down: ", &downKey},
        {"Reset camera: ", &resetKey},
        {"Toggle Fps: ", &fpsKey},
        {"Menu: ", &menuKey},
        {"Console: ", &consoleKey},
        {"Screenshot: ", &screenshotKey},
    };
    for (const auto &b : bindings)
        controlsMenu->addItem(b.label, b.binding, MENU_KEY);
    for (const ProgramKey &k : programKeys)
        controlsMenu->addItem((k.label + ": ").c_str(), k.binding, MENU_KEY);
}

// Works before or after createMenus: an early binding waits in programKeys until the page is
// built, a later one is also added to the page at once. The variable must outlive the menu.
void Application::addKeyBinding(const char *label, int32_t *binding) {
    if (!label || !binding)
        return;
    programKeys.push_back(ProgramKey{String(label), binding});
    if (controlsMenu)
        controlsMenu->addItem((programKeys.back().label + ": ").c_str(), binding, MENU_KEY);
}

// Records the chosen size and refresh rate and moves the mark; the display mode is not switched
// here.
bool Application::onMenuItem() {
    if (menus->current != fullscreenModeMenu || !displayModes)
        return false;
    unsigned index = fullscreenModeMenu->selected;
    if (index >= displayModes->modes.count || index >= fullscreenModeMenu->items.count)
        return false;
    const DisplayMode &mode = displayModes->modes[index];
    fullscreenWidth = mode.width;
    fullscreenHeight = mode.height;
    refreshRate = mode.refreshRate;
    fullscreenModeMenu->setChecked(index);
    return true;
}

void Application::menuNavigate(unsigned key) {
    Menu *page = menus->current;
    switch (key) {
    case VK_DOWN:
        page->next();
        break;
    case VK_UP:
        page->previous();
        break;
    case VK_ESCAPE:
        menuOpen = back(menus);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        page->toggle();
        break;
    case VK_RETURN: {
        // Tried first, so an entry with a sub-page opens it and nothing below runs. page still
        // names the page the key was pressed on.
        if (enter(menus))
            break;
        MenuItem *item = page->selectedItem();
        if (!item)
            break;
        if (item->value) {
            if (item->kind == MENU_ON_OFF) {
                page->toggle();
            } else {
                waitingForKey = true;
                page->startBinding();
            }
        } else if (page == menus->root && std::strcmp(item->text, "Exit") == 0) {
            closeWindow();
        } else if (page == menus->root && std::strcmp(item->text, "Toggle Fullscreen") == 0) {
            toggleFullscreen();
            closeWindow();
        } else {
            onMenuItem();
        }
        break;
    }
    }
}

} // namespace candles
