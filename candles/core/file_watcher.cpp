// FileWatcher: inotify on the watched files' folders where the system has
// it, else a modification-time check at most once per checkInterval.
#include <candles/core/file_watcher.h>

#include <chrono>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef __linux__
#include <sys/inotify.h>
#endif

namespace candles {

namespace {

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Modification time (nanoseconds; Windows: 100-nanosecond steps) and size;
// mtime -1 when the file is missing.
void fileStamp(const std::string &name, long long &mtime, long long &size) {
#ifdef _WIN32
    // The C runtime's stat has whole seconds only; the file system keeps
    // 100-nanosecond steps since 1601, which in nanoseconds would overflow.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(name.c_str(), GetFileExInfoStandard, &data)) {
        mtime = -1;
        size = -1;
        return;
    }
    mtime = (long long)(((unsigned long long)data.ftLastWriteTime.dwHighDateTime << 32) |
                        data.ftLastWriteTime.dwLowDateTime);
    size = (long long)(((unsigned long long)data.nFileSizeHigh << 32) | data.nFileSizeLow);
#else
    struct stat st;
    if (stat(name.c_str(), &st) != 0) {
        mtime = -1;
        size = -1;
        return;
    }
#ifdef __APPLE__
    mtime = (long long)st.st_mtimespec.tv_sec * 1000000000LL + st.st_mtimespec.tv_nsec;
#else
    mtime = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
#endif
    size = (long long)st.st_size;
#endif
}

} // namespace

FileWatcher::FileWatcher(bool useNotify) : notifyFd(-1), lastCheck(monotonicSeconds()) {
#ifdef __linux__
    if (useNotify)
        notifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
#else
    (void)useNotify;
#endif
}

FileWatcher::~FileWatcher() {
#ifdef __linux__
    if (notifyFd >= 0)
        close(notifyFd);
#endif
}

void FileWatcher::watch(const char *fileName) {
    for (const Entry &e : entries)
        if (e.name == fileName)
            return;
    Entry e;
    e.name = fileName;
    size_t slash = e.name.rfind('/');
    if (slash == std::string::npos) {
        e.folder = ".";
        e.base = e.name;
    } else {
        e.folder = slash == 0 ? "/" : e.name.substr(0, slash);
        e.base = e.name.substr(slash + 1);
    }
    e.watchId = -1;
#ifdef __linux__
    // Folders, not files: a save that renames a new file over the old one
    // would end a watch on the old file's inode.
    if (notifyFd >= 0)
        e.watchId = inotify_add_watch(notifyFd, e.folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
#endif
    fileStamp(e.name, e.mtime, e.size);
    e.changed = false;
    entries.push_back(e);
}

void FileWatcher::readNotifications() {
#ifdef __linux__
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t n = read(notifyFd, buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const inotify_event *ev = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event)) + ssize_t(ev->len);
            if (at > n)
                break;
            // The queue overflowed: anything may have changed.
            bool all = (ev->mask & IN_Q_OVERFLOW) != 0;
            for (Entry &e : entries)
                if (all || (e.watchId == ev->wd && ev->len > 0 &&
                            std::strcmp(ev->name, e.base.c_str()) == 0))
                    e.changed = true;
        }
    }
#endif
}

void FileWatcher::checkTimes() {
    double now = monotonicSeconds();
    if (now - lastCheck < checkInterval)
        return;
    lastCheck = now;
    for (Entry &e : entries) {
        if (e.watchId >= 0)
            continue;
        long long mtime, size;
        fileStamp(e.name, mtime, size);
        // A vanished file is not a change; its return is.
        if (mtime >= 0 && (mtime != e.mtime || size != e.size))
            e.changed = true;
        e.mtime = mtime;
        e.size = size;
    }
}

std::vector<std::string> FileWatcher::changedFiles() {
    std::vector<std::string> changed;
    if (entries.empty())
        return changed;
    if (notifyFd >= 0)
        readNotifications();
    bool polled = false;
    for (const Entry &e : entries)
        polled = polled || e.watchId < 0;
    if (polled)
        checkTimes();
    for (Entry &e : entries) {
        if (e.changed)
            changed.push_back(e.name);
        e.changed = false;
    }
    return changed;
}

} // namespace candles
