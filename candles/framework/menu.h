// The in-application menu: pages of entries, the holder with the page shown,
// entries bound to key codes or on/off switches, and the key names.
#pragma once

#include <candles/core/array.h>
#include <candles/framework/application.h>

#include <cstdint>

namespace candles {

class Menu;

enum MenuItemKind : int32_t {
    MENU_KEY = 0, // a key binding, or a plain entry when it has no value
    MENU_ON_OFF = 1,
};

struct MenuItem {
    char *text;    // label, and for an entry with a value the value's text
    Menu *subMenu; // owned
    void *value;   // int32_t key code or bool, by kind; null for a plain entry
    int32_t kind;
    bool checked;
};

// A page of up to MENU_ROWS_FIT entries shows them all; a longer one shows
// MENU_ROWS_SCROLLED at a time, scrolled to keep the selected entry in view.
const unsigned MENU_ROWS_FIT = 12;
const unsigned MENU_ROWS_SCROLLED = 10;

class Menu {
public:
    Array<MenuItem *> items;
    Menu *parent;
    uint32_t selected;
    uint32_t firstShown; // the first entry in view on a scrolled page

    Menu();
    ~Menu();
    Menu(const Menu &) = delete;
    Menu &operator=(const Menu &) = delete;

    unsigned addItem(const char *label, void *value, int kind);
    void setSubMenu(unsigned index, Menu *page);
    void setChecked(unsigned index);
    void next();
    void previous();
    void toggle();
    void startBinding();
    void bindKey(int key);

    // The selected entry, or null on a page without entries.
    MenuItem *selectedItem() const { return selected < items.count ? items[selected] : nullptr; }
    // The entries in view, [first, first + count): all of them on a page that
    // fits, else MENU_ROWS_SCROLLED moved only as far as the selection needs.
    void shownRange(unsigned &first, unsigned &count);
};

// Into the selected entry's sub-page, or up to the parent page.
bool enter(MenuHolder *holder);
bool back(MenuHolder *holder);

// Replaces what follows the last ':' and the one character after it.
void setValueText(MenuItem &item, const char *valueText);

// Name of a virtual-key code, or null for a code without one (Escape).
const char *keyName(int key);

// A key-binding entry waits for its new key.
extern bool waitingForKey;

} // namespace candles
