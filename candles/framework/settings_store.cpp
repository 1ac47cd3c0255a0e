// The settings store's values: lookups by name in any case, change tracking,
// and the shell state read from it at start-up and written to it at
// shutdown. Where the values are kept is the storage's (settings_file.cpp,
// settings_registry.cpp).
#include <candles/framework/settings_store.h>

#include <candles/core/string.h>
#include <candles/core/user_folders.h>
#include <candles/framework/application.h>
#include <candles/framework/shell.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace candles {

SettingsStore settings;

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool sameName(const char *a, const char *b) {
    while (*a && lowerAscii(*a) == lowerAscii(*b)) {
        a++;
        b++;
    }
    return lowerAscii(*a) == lowerAscii(*b);
}

} // namespace

SettingsStore::~SettingsStore() { clear(); }

void SettingsStore::clear() {
    for (unsigned i = 0; i < entries.count; i++)
        std::free(entries[i].name);
    entries.count = 0;
    lines.clear();
    unreadable = false;
}

std::string SettingsStore::defaultPath() {
    String base = configFolder();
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

const SettingEntry *SettingsStore::entry(const char *name) const {
    int i = find(name);
    return i < 0 ? nullptr : &entries[unsigned(i)];
}

int SettingsStore::getInteger(const char *name, int defaultValue) const {
    const SettingEntry *e = entry(name);
    return !e || e->unusable ? defaultValue : e->value;
}

bool SettingsStore::getBool(const char *name, bool defaultValue) const {
    const SettingEntry *e = entry(name);
    return !e || e->unusable ? defaultValue : e->value != 0;
}

void SettingsStore::setInteger(const char *name, int value) {
    int i = find(name);
    if (i >= 0) {
        SettingEntry &e = entries[unsigned(i)];
        if (e.value != value || e.unusable) {
            e.value = value;
            e.changed = true;
            e.unusable = false;
        }
        return;
    }
    size_t n = std::strlen(name);
    entries.add(SettingEntry{copyString(name, n), value, true, -1, false});
}

std::string SettingsStore::describe(const SettingEntry &e) const {
    std::string text = location();
    // A registry value, or an entry no line holds yet.
    if (e.line < 0 || size_t(e.line) >= lines.size())
        return text + ", value " + e.name + "=" + std::to_string(e.value);
    text += ", line " + std::to_string(e.line + 1) + ": ";
    // A line can be a megabyte of anything; a warning shows its start.
    const std::string &line = lines[size_t(e.line)].text;
    const size_t shown = 80;
    for (size_t i = 0; i < line.size() && i < shown; i++) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 || c == 0x7F || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            text += escaped;
        } else {
            text += char(c);
        }
    }
    if (line.size() > shown)
        text += "...";
    return text;
}

void SettingsStore::setBool(const char *name, bool value) { setInteger(name, value ? 1 : 0); }

namespace {

// The value in force for name, else the default; a line of that name whose
// value cannot be used is one warning (the next save replaces it).
int32_t readInteger(const char *name, int32_t defaultValue) {
    const SettingEntry *e = settings.entry(name);
    if (e && e->unusable) {
        std::string text = "the " + settings.describe(*e) +
                           " is not a decimal 32-bit integer; using " + name + "=" +
                           std::to_string(defaultValue) + ", the default";
        printWarning(text.c_str());
    }
    return settings.getInteger(name, defaultValue);
}

bool readBool(const char *name, bool defaultValue) {
    return readInteger(name, defaultValue ? 1 : 0) != 0;
}

// A value the program cannot use (a negative mouse speed, a refresh rate of
// 0) is one warning naming its line, and the default, which the next save
// writes over it.
void warnOutOfRange(const char *name, int32_t defaultValue, const char *range) {
    std::string text = "the " + settings.describe(*settings.entry(name)) + " is " + range +
                       "; using " + name + "=" + std::to_string(defaultValue) + ", the default";
    printWarning(text.c_str());
}

int32_t readInRange(const char *name, int32_t defaultValue, int32_t low, int32_t high) {
    int32_t value = readInteger(name, defaultValue);
    if (value >= low && value <= high)
        return value;
    std::string range = "out of range (" + std::to_string(low) + " to " + std::to_string(high) + ")";
    warnOutOfRange(name, defaultValue, range.c_str());
    return defaultValue;
}

// Samples per pixel: none, or a count that multisampling offers.
int32_t readFSAALevel() {
    int32_t value = readInteger("FSAALevel", 4);
    if (value == 0 || value == 2 || value == 4 || value == 8 || value == 16)
        return value;
    warnOutOfRange("FSAALevel", 4, "not 0, 2, 4, 8 or 16");
    return 4;
}

// The smallest window that still shows something of the scene and its
// overlay.
const int32_t MIN_WINDOW_WIDTH = 64, MIN_WINDOW_HEIGHT = 48;

// A rectangle without width or height, too small to use (or wider than an
// int can say) would make every later window as wrong, so it is given up for
// the default one, which is then what gets saved.
void checkWindowedRect() {
    int64_t width = int64_t(windowedRight) - windowedLeft;
    int64_t height = int64_t(windowedBottom) - windowedTop;
    std::string why;
    if (width <= 0 || height <= 0)
        why = "its right must be greater than its left, and its bottom than its top";
    else if (width > INT32_MAX || height > INT32_MAX)
        why = "it is more than 2147483647 pixels wide or high";
    else if (width < MIN_WINDOW_WIDTH || height < MIN_WINDOW_HEIGHT)
        why = "it is " + std::to_string(width) + "x" + std::to_string(height) + ", less than " +
              std::to_string(MIN_WINDOW_WIDTH) + "x" + std::to_string(MIN_WINDOW_HEIGHT);
    if (why.empty())
        return;
    char value[128];
    std::snprintf(value, sizeof value,
                  "WindowedLeft=%d WindowedTop=%d WindowedRight=%d WindowedBottom=%d",
                  int(windowedLeft), int(windowedTop), int(windowedRight), int(windowedBottom));
    std::string text = std::string(value) + " of the " + settings.location() + " is no window (" +
                       why + "); using a window of 800x600 at 0,0";
    printWarning(text.c_str());
    windowedLeft = windowedTop = 0;
    windowedRight = 800;
    windowedBottom = 600;
}

} // namespace

void loadSettings() {
    settings.loadFromRegistry();
    menuOpen = false;
    consoleOpen = false;
    mouseSpeed = readInRange("MouseSpeed", 5, 0, 100);
    invertMouse = readBool("InvertMouse", true);
    showFPS = readBool("ShowFPS", true);
    windowedLeft = readInteger("WindowedLeft", 0);
    windowedRight = readInteger("WindowedRight", 800);
    windowedTop = readInteger("WindowedTop", 0);
    windowedBottom = readInteger("WindowedBottom", 600);
    fullscreen = readBool("Fullscreen", false);
    fullscreenWidth = readInteger("Width", 1024);
    fullscreenHeight = readInteger("Height", 768);
    refreshRate = readInRange("RefreshRate", 85, 1, 1000);
    fsaaLevel = readFSAALevel();
    vsync = readBool("VSync", false);
    checkWindowedRect();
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
    // A file that never had VSync gets it only once it is turned on (or
    // when its line has to be mended).
    const SettingEntry *vsyncEntry = settings.entry("VSync");
    if (vsync != settings.getBool("VSync", false) || (vsyncEntry && vsyncEntry->unusable))
        settings.setBool("VSync", vsync);
    settings.saveToRegistry();
}

} // namespace candles
