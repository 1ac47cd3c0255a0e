// takeScreenshot: the frame as a PNG in the desktop folder. The file is
// created exclusively, so an existing screenshot is never overwritten.
#include <candles/framework/screenshot.h>

#include <candles/core/user_folders.h>
#include <candles/image/image.h>
#include <candles/framework/application.h>
#include <candles/platform/platform.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace candles {

#ifdef _WIN32

// Saves the current frame as a numbered PNG, with one writeNewFile for Windows and one for POSIX
// systems. takeScreenshot probes for a free number, captures and encodes the image in memory, and
// only then creates the file. The probe is just a first guess: the exclusive create in
// writeNewFile decides whether a name is free, and its three results tell the loop to stop or try
// the next number.
NewFileResult writeNewFile(const char *path, const void *bytes, size_t size) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NEW_FILE_EXISTS
                                                                           : NEW_FILE_FAILED;
    }
    const char *p = static_cast<const char *>(bytes);
    bool ok = true;
    while (size > 0) {
        // WriteFile takes a 32-bit length, so larger buffers go out in pieces of at most 1 GiB.
        DWORD chunk = size > 0x40000000 ? 0x40000000 : DWORD(size);
        DWORD n = 0;
        // A write that succeeds with zero bytes counts as a failure, or the loop would never end.
        if (!WriteFile(file, p, chunk, &n, nullptr) || n == 0) {
            ok = false;
            break;
        }
        p += n;
        size -= n;
    }
    // Closed before the delete below, since the handle was opened without sharing.
    if (!CloseHandle(file))
        ok = false;
    if (!ok)
        DeleteFileA(path);
    return ok ? NEW_FILE_WRITTEN : NEW_FILE_FAILED;
}

#else

// O_EXCL with O_CREAT makes the check and the creation one step, so two processes cannot both
// claim a name.
NewFileResult writeNewFile(const char *path, const void *bytes, size_t size) {
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? NEW_FILE_EXISTS : NEW_FILE_FAILED;
    const char *p = static_cast<const char *>(bytes);
    bool ok = true;
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        // Interrupted by a signal before anything was written: the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        size -= size_t(n);
    }
    if (close(fd) != 0)
        ok = false;
    // Reached only when this call created the file, so an older file of that name is never
    // removed.
    if (!ok)
        unlink(path);
    return ok ? NEW_FILE_WRITTEN : NEW_FILE_FAILED;
}

#endif

// The error_code overload does not throw; a failed check reads as a free name and leaves the
// verdict to writeNewFile.
static bool exists(const String &path) {
    std::error_code error;
    return std::filesystem::exists(path.c_str(), error);
}

static String screenshotPath(const String &folder, int n) {
    String path(folder);
    // Two digits: 7 gives Screenshot07.png.
    path.appendFormat("/Screenshot%d%d.png", n / 10, n % 10);
    return path;
}

void Application::takeScreenshot() {
    String folder = desktopFolder();
    int n = 0;
    while (n < 100 && exists(screenshotPath(folder, n)))
        n++;
    // With all hundred names taken, it gives up before the cost of a capture.
    if (n == 100)
        return;

    Image image;
    std::vector<unsigned char> png;
    if (!captureScreenshot(image) || !image.savePNGToMemory(png, true))
        return;
    // A name taken since the probe moves the file to the next free number.
    for (; n < 100; n++) {
        String path = screenshotPath(folder, n);
        NewFileResult result = writeNewFile(path.c_str(), png.data(), png.size());
        if (result == NEW_FILE_WRITTEN && platform)
            platform->offerFile(path.c_str());
        // Only a taken name goes on to the next number; another failure would likely repeat for
        // each one.
        if (result != NEW_FILE_EXISTS)
            return;
    }
}

} // namespace candles
