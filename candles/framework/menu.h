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

class Menu {
public:
    Array<MenuItem *> items;
    Menu *parent;
    uint32_t selected;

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
