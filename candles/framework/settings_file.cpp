// The settings kept in a per-user text file: "Name=value" lines read (those
// with a value that is no 32-bit integer marked unusable), other lines kept
// as they are, and the changed entries written over their own
// lines through a temporary file renamed over the old one.
#include <candles/framework/settings_store.h>

#include <candles/core/file.h>
#include <candles/core/string.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace candles {

namespace {

// A settings file is a few hundred bytes; anything far larger is not one.
const size_t MAX_FILE_SIZE = 1 << 20;

enum LineKind { NOT_A_SETTING, SETTING, UNUSABLE_SETTING };

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// "Name=value" with a printable name of at most 255 bytes and a decimal
// 32-bit value, optionally signed, is a setting. A printable name followed
// by anything else, or with blanks around it, is the setting of that name
// (without the blanks) with an unusable value. A line without "=" or a
// name is no setting.
LineKind parseLine(const std::string &text, std::string &name, int32_t &value) {
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq > 255)
        return NOT_A_SETTING;
    size_t first = 0, last = eq;
    while (first < last && isBlank(text[first]))
        first++;
    while (last > first && isBlank(text[last - 1]))
        last--;
    if (first == last)
        return NOT_A_SETTING;
    for (size_t i = first; i < last; i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
            return NOT_A_SETTING;
    }
    name.assign(text, first, last - first);
    bool blanks = first != 0 || last != eq;

    size_t i = eq + 1;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        i++;
    }
    if (i >= text.size())
        return UNUSABLE_SETTING;
    int64_t v = 0;
    for (; i < text.size(); i++) {
        char c = text[i];
        if (c < '0' || c > '9')
            return UNUSABLE_SETTING;
        v = v * 10 + (c - '0');
        if (v > int64_t(1) << 31)
            return UNUSABLE_SETTING;
    }
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX || blanks)
        return UNUSABLE_SETTING;
    value = int32_t(v);
    return SETTING;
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
        int32_t value = 0;
        LineKind kind = parseLine(line.text, name, value);
        if (kind != NOT_A_SETTING)
            entries.add(SettingEntry{copyString(name.data(), name.size()), value, false,
                                     int32_t(lines.size()), kind == UNUSABLE_SETTING});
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

std::string SettingsStore::location() const { return "settings file \"" + filePath() + "\""; }

} // namespace candles
