// Settings file reading, change tracking and the atomic rewrite.
#include <candles/shell/settings_store.h>

#include <candles/core/file.h>
#include <candles/core/string.h>
#include <candles/core/user_folders.h>
#include <candles/shell/application.h>
#include <candles/shell/shell.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace candles {

SettingsStore settings;

namespace {

// A settings file is a few hundred bytes; anything far larger is not one.
const size_t MAX_FILE_SIZE = 1 << 20;

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool sameName(const char *a, const char *b) {
    while (*a && lowerAscii(*a) == lowerAscii(*b)) {
        a++;
        b++;
    }
    return lowerAscii(*a) == lowerAscii(*b);
}

// "Name=value" with a printable name of at most 255 bytes and a decimal
// 32-bit value, optionally signed. Anything else is not a setting.
bool parseLine(const std::string &text, std::string &name, int32_t &value) {
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0 || eq > 255)
        return false;
    for (size_t i = 0; i < eq; i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
    }
    size_t i = eq + 1;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        i++;
    }
    if (i >= text.size())
        return false;
    int64_t v = 0;
    for (; i < text.size(); i++) {
        char c = text[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        if (v > int64_t(1) << 31)
            return false;
    }
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    name.assign(text, 0, eq);
    value = int32_t(v);
    return true;
}

bool makeFolders(const std::string &dir) {
    if (dir.empty())
        return false;
    struct stat st;
    if (stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(dir.substr(0, slash)))
        return false;
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool writeAll(int fd, const std::string &bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Every save writes through this one name: a save killed half-way leaves at
// most this file, which the next save reuses or removes.
std::string tempPath(const std::string &file) { return file + ".tmp"; }

// The temporary file opened and locked for one save; -1 when it cannot be
// (or, without wait, when another process is saving through it). A saver
// that waited may find that the file it locked was renamed into place by the
// saver before it, and opens the name again.
int lockTemp(const std::string &temp, bool wait) {
    for (int attempt = 0; attempt < 100; attempt++) {
        int fd = open(temp.c_str(), O_WRONLY | O_CLOEXEC | (wait ? O_CREAT : 0), 0600);
        if (fd < 0)
            return -1;
        int locked;
        do
            locked = flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        struct stat held, named;
        if (locked == 0 && fstat(fd, &held) == 0 && stat(temp.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return fd;
        close(fd);
        if (locked != 0 && !wait)
            return -1;
    }
    return -1;
}

// What a killed save left behind, unless a save is using it right now.
void removeStaleTemp(const std::string &file) {
    if (file.empty())
        return;
    std::string temp = tempPath(file);
    int fd = lockTemp(temp, false);
    if (fd < 0)
        return;
    unlink(temp.c_str());
    close(fd);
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

bool SettingsStore::loadFromRegistry() {
    std::string file = filePath();
    if (file.empty())
        return false;
    std::vector<unsigned char> data;
    if (!readFile(file.c_str(), data, MAX_FILE_SIZE)) {
        if (errno != ENOENT)
            unreadable = true;
        return false;
    }
    loadFromMemory(data.data(), data.size());
    return true;
}

void SettingsStore::loadFromMemory(const void *data, size_t size) {
    const char *text = static_cast<const char *>(data);
    std::string bytes(text, text + size);

    size_t start = 0;
    while (start < bytes.size()) {
        size_t lf = bytes.find('\n', start);
        FileLine line;
        if (lf == std::string::npos) {
            line.text = bytes.substr(start);
            start = bytes.size();
        } else {
            line.text = bytes.substr(start, lf - start);
            line.ending = "\n";
            start = lf + 1;
        }
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.ending.insert(0, "\r");
        }
        std::string name;
        int32_t value;
        if (parseLine(line.text, name, value))
            entries.add(SettingEntry{copyString(name.data(), name.size()), value, false,
                                     int32_t(lines.size())});
        lines.push_back(line);
    }
}

bool SettingsStore::saveToRegistry() {
    bool anyChanged = false;
    for (unsigned i = 0; i < entries.count; i++)
        anyChanged = anyChanged || entries[i].changed;
    if (!anyChanged) {
        removeStaleTemp(filePath());
        return true;
    }
    if (unreadable)
        return false;
    std::string file = filePath();
    size_t slash = file.find_last_of('/');
    if (file.empty() || slash == std::string::npos)
        return false;
    std::string dir = file.substr(0, slash);
    if (!makeFolders(dir))
        return false;

    std::vector<FileLine> out = lines;
    for (unsigned i = 0; i < entries.count; i++) {
        const SettingEntry &e = entries[i];
        if (!e.changed)
            continue;
        char text[300];
        std::snprintf(text, sizeof(text), "%s=%d", e.name, int(e.value));
        if (e.line >= 0 && size_t(e.line) < out.size()) {
            out[size_t(e.line)].text = text;
        } else {
            if (!out.empty() && out.back().ending.empty())
                out.back().ending = "\n";
            out.push_back(FileLine{text, "\n"});
        }
    }
    std::string bytes;
    for (const FileLine &line : out)
        bytes += line.text + line.ending;

    std::string temp = tempPath(file);
    int fd = lockTemp(temp, true);
    if (fd < 0)
        return false;
    struct stat st;
    mode_t mode = stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    bool ok =
        ftruncate(fd, 0) == 0 && fchmod(fd, mode) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
    // Renamed while still locked, so that no other saver writes into it.
    if (ok)
        ok = rename(temp.c_str(), file.c_str()) == 0;
    if (!ok)
        unlink(temp.c_str());
    ok = close(fd) == 0 && ok;
    if (!ok)
        return false;
    // Make the rename itself durable.
    int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

int SettingsStore::find(const char *name) const {
    for (unsigned i = 0; i < entries.count; i++)
        if (sameName(entries[i].name, name))
            return int(i);
    return -1;
}

int SettingsStore::getInteger(const char *name, int defaultValue) const {
    int i = find(name);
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
        if (e.value != value) {
            e.value = value;
            e.changed = true;
        }
        return;
    }
    size_t n = std::strlen(name);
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
    settings.saveToRegistry();
}

} // namespace candles
