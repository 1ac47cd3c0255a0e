// FileWatcher: tells which of a set of files were rewritten. On Linux it
// listens through inotify on the files' folders, so an editor that saves by
// renaming a new file over the old one is seen too; elsewhere, or when
// inotify is unavailable, it compares modification times and sizes, at most
// once per checkInterval.
#pragma once

#include <string>
#include <vector>

namespace candles {

class FileWatcher {
public:
    // Seconds between two modification-time checks (the fallback only).
    double checkInterval = 1.0;

    // useNotify false forces the modification-time check.
    explicit FileWatcher(bool useNotify = true);
    ~FileWatcher();
    FileWatcher(const FileWatcher &) = delete;
    FileWatcher &operator=(const FileWatcher &) = delete;

    // fileName as it is opened (relative to the working folder or absolute).
    // Watching a name twice is the same as once.
    void watch(const char *fileName);
    // The watched names whose files were written completely (closed after
    // writing, or renamed into place) since the last call, each once, in the
    // order they were watched. Never blocks.
    std::vector<std::string> changedFiles();
    bool usesNotify() const { return notifyFd >= 0; }

private:
    struct Entry {
        std::string name;   // as given to watch
        std::string folder; // its folder, "." for a bare name
        std::string base;   // the name inside the folder
        int watchId;        // inotify watch of the folder; -1 without
        long long mtime;    // nanoseconds (Windows: 100-ns steps); -1 while missing
        long long size;
        bool changed;
    };
    std::vector<Entry> entries;
    int notifyFd;
    double lastCheck;

    void readNotifications();
    void checkTimes();
};

} // namespace candles
