// The settings store's values: lookups by name in any case, change tracking,
// and the shell state read from it at start-up and written to it at
// shutdown. Where the values are kept is the storage's (settings_file.cpp,
// settings_registry.cpp).
#include <candles/shell/settings_store.h>

#include <candles/core/string.h>
#include <candles/core/user_folders.h>
#include <candles/shell/application.h>
#include <candles/shell/shell.h>

#include <cstdlib>
#include <cstring>

namespace candles {

// Keeps integer settings by name, with booleans stored as 0 or 1, and carries the shell's
// variables in and out of them. loadSettings fills the store from storage and then sets each
// variable from its entry or a default. saveSettings takes the opposite path: it puts the
// variables back, which marks only the entries that differ, and then hands the store to storage.
SettingsStore settings;

namespace {

// Changes A to Z only and ignores the locale; all other bytes compare as they are.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool sameName(const char *a, const char *b) {
    while (*a && lowerAscii(*a) == lowerAscii(*b)) {
        a++;
        b++;
    }
    // The loop ends at the first difference or at the end of a. "Width" against "Width2" gets here
    // with 0 and '2', so a prefix is no match.
    return lowerAscii(*a) == lowerAscii(*b);
}

} // namespace

SettingsStore::~SettingsStore() { clear(); }

void SettingsStore::clear() {
    // The store owns the names, and count bounds this loop, so they are freed before count drops
    // to 0.
    for (unsigned i = 0; i < entries.count; i++)
        std::free(entries[i].name);
    entries.count = 0;
    lines.clear();
    unreadable = false;
}

std::string SettingsStore::defaultPath() {
    String base = configFolder();
    // Without a configuration folder the path is empty, not one that starts at "/".
    if (base.length == 0)
        return std::string();
    return std::string(base.c_str()) + "/" + settingsFolderName() + "/settings";
}

std::string SettingsStore::filePath() const { return path.empty() ? defaultPath() : path; }

int SettingsStore::find(const char *name) const {
    for (unsigned i = 0; i < entries.count; i++)
        if (sameName(entries[i].name, name))
            return int(i);
    return -1;
}

int SettingsStore::getInteger(const char *name, int defaultValue) const {
    int i = find(name);
    // Only a missing entry gives the default; a stored 0 is returned as 0.
    return i < 0 ? defaultValue : entries[unsigned(i)].value;
}

bool SettingsStore::getBool(const char *name, bool defaultValue) const {
    int i = find(name);
    return i < 0 ? defaultValue : entries[unsigned(i)].value != 0;
}

void SettingsStore::setInteger(const char *name, int value) {
    int i = find(name);
    if (i >= 0) {
        SettingEntry &e = entries[unsigned(i)];
        // Writing back an equal value leaves the entry unmarked. An existing entry also keeps the
        // spelling of its name, whatever case the caller used.
        if (e.value != value) {
            e.value = value;
            e.changed = true;
        }
        return;
    }
    size_t n = std::strlen(name);
    // A new entry counts as changed even when its value equals the default the readers use. Its
    // name is a copy, which clear() frees.
    entries.add(SettingEntry{copyString(name, n), value, true, -1});
}

void SettingsStore::setBool(const char *name, bool value) { setInteger(name, value ? 1 : 0); }

void loadSettings() {
    settings.loadFromRegistry();
    menuOpen = false;
    consoleOpen = false;
    mouseSpeed = settings.getInteger("MouseSpeed", 5);
    invertMouse = settings.getBool("InvertMouse", true);
    showFPS = settings.getBool("ShowFPS", true);
    windowedLeft = settings.getInteger("WindowedLeft", 0);
    windowedRight = settings.getInteger("WindowedRight", 800);
    windowedTop = settings.getInteger("WindowedTop", 0);
    windowedBottom = settings.getInteger("WindowedBottom", 600);
    fullscreen = settings.getBool("Fullscreen", false);
    fullscreenWidth = settings.getInteger("Width", 1024);
    fullscreenHeight = settings.getInteger("Height", 768);
    refreshRate = settings.getInteger("RefreshRate", 85);
    fsaaLevel = settings.getInteger("FSAALevel", 4);
    vsync = settings.getBool("VSync", false);
    resetKeyBindings();
}

void saveSettings() {
    settings.setInteger("MouseSpeed", mouseSpeed);
    settings.setBool("InvertMouse", invertMouse);
    settings.setBool("ShowFPS", showFPS);
    settings.setInteger("WindowedLeft", windowedLeft);
    settings.setInteger("WindowedRight", windowedRight);
    settings.setInteger("WindowedTop", windowedTop);
    settings.setInteger("WindowedBottom", windowedBottom);
    settings.setBool("Fullscreen", fullscreen);
    settings.setInteger("Width", fullscreenWidth);
    settings.setInteger("Height", fullscreenHeight);
    settings.setInteger("RefreshRate", refreshRate);
    // A file that never had VSync gets it only once it is turned on.
    if (vsync != settings.getBool("VSync", false))
        settings.setBool("VSync", vsync);
    // Comes last, so that storage sees every value and change mark set above.
    settings.saveToRegistry();
}

} // namespace candles
