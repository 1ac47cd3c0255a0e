// takeScreenshot: the frame as a PNG in the desktop folder. The file is
// created exclusively, so an existing screenshot is never overwritten.
#include "interaction/screenshot.h"

#include "image/image.h"
#include "shell/application.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// stat follows symbolic links, so a link to a folder counts as one.
static bool isFolder(const String &path) {
    struct stat st;
    return path.length != 0 && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An empty HOME is treated like an unset one; the password database comes next, and the working
// directory is the last resort.
static String homeFolder() {
    const char *home = std::getenv("HOME");
    if (home && *home)
        return String(home);
    if (const passwd *pw = getpwuid(getuid()))
        return String(pw->pw_dir);
    return String(".");
}

// The value of XDG_DESKTOP_DIR: a quoted path, absolute or starting with
// $HOME; lines starting with '#' are comments.
static bool readDesktopEntry(const String &home, String &out) {
    const char *config = std::getenv("XDG_CONFIG_HOME");
    String file = config && *config ? String(config) : home + "/.config";
    file.append("/user-dirs.dirs");
    FILE *f = std::fopen(file.c_str(), "rb");
    if (!f)
        return false;

    bool found = false;
    char line[4096];
    while (!found && std::fgets(line, sizeof line, f)) {
        const char *p = line;
        while (*p == ' ' || *p == '\t')
            p++;
        static const char key[] = "XDG_DESKTOP_DIR";
        // sizeof key - 1 leaves out the terminator, so just the 15 characters of the name are
        // compared.
        if (std::strncmp(p, key, sizeof key - 1) != 0)
            continue;
        p += sizeof key - 1;
        while (*p == ' ' || *p == '\t')
            p++;
        // A longer name with the same beginning, such as XDG_DESKTOP_DIRS, drops out here.
        if (*p++ != '=')
            continue;
        while (*p == ' ' || *p == '\t')
            p++;
        if (*p++ != '"')
            continue;
        const char *end = std::strchr(p, '"');
        if (!end)
            continue;
        String value;
        // With home /home/user, "$HOME/Pictures" becomes /home/user/Pictures. The test of the next
        // character rejects names like $HOMEDIR, and relative paths are skipped below.
        if (std::strncmp(p, "$HOME", 5) == 0 && (p[5] == '/' || p + 5 == end)) {
            value.assign(home);
            p += 5;
        } else if (*p != '/') {
            continue;
        }
        value.append(p, unsigned(end - p));
        out.assign(value);
        // The first well-formed entry ends the loop; malformed ones before it are passed over.
        found = true;
    }
    std::fclose(f);
    return found;
}

String desktopFolder() {
    String home = homeFolder();
    String desktop;
    if (readDesktopEntry(home, desktop) && isFolder(desktop))
        return desktop;
    desktop = home + "/Desktop";
    if (isFolder(desktop))
        return desktop;
    return home;
}

// O_EXCL makes the existence check and the creation one step, so two writers cannot both get the
// same name.
NewFileResult writeNewFile(const char *path, const void *bytes, size_t size) {
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? NEW_FILE_EXISTS : NEW_FILE_FAILED;
    const char *p = static_cast<const char *>(bytes);
    bool ok = true;
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero return is treated as failure as well, since retrying it could loop forever.
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        size -= size_t(n);
    }
    // Some file systems report a delayed write error on close, so its result counts too.
    if (close(fd) != 0)
        ok = false;
    // The file was created by this call, so removing the partial one cannot hit somebody else's.
    if (!ok)
        unlink(path);
    return ok ? NEW_FILE_WRITTEN : NEW_FILE_FAILED;
}

static String screenshotPath(const String &folder, int n) {
    String path(folder);
    // Two digits are built by hand: n = 7 gives Screenshot07.png.
    path.appendFormat("/Screenshot%d%d.png", n / 10, n % 10);
    return path;
}

void Application::takeScreenshot() {
    String folder = desktopFolder();
    int n = 0;
    // Probing comes before the capture, so a folder with all hundred names taken costs no capture
    // or PNG encoding.
    while (n < 100 && access(screenshotPath(folder, n).c_str(), F_OK) == 0)
        n++;
    if (n == 100)
        return;

    Image image;
    std::vector<unsigned char> png;
    if (!captureScreenshot(image) || !image.savePNGToMemory(png, true))
        return;
    // A name taken since the probe moves the file to the next free number.
    for (; n < 100; n++) {
        // Success and failure both end the loop; a failed write is not retried under another
        // number.
        if (writeNewFile(screenshotPath(folder, n).c_str(), png.data(), png.size()) !=
            NEW_FILE_EXISTS)
            return;
    }
}
