// The home, configuration and desktop folders of the user running the program.
#include <candles/core/user_folders.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#include <shlobj.h>
#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace candles {

#ifdef _WIN32

namespace {

// A folder of the shell's, without creating it; empty when it has none.
String specialFolder(int csidl) {
    char path[MAX_PATH];
    // A call that succeeds but leaves the path empty counts as a failure too, so callers need to
    // test only the length.
    if (!SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE) || !path[0])
        return String();
    return String(path);
}

} // namespace

String homeFolder() { return specialFolder(CSIDL_PROFILE); }

String configFolder() { return specialFolder(CSIDL_APPDATA); }

String desktopFolder() {
    String desktop = specialFolder(CSIDL_DESKTOPDIRECTORY);
    if (desktop.length == 0)
        desktop = homeFolder();
    if (desktop.length == 0)
        desktop.assign(".");
    return desktop;
}

#else

// stat follows symbolic links, so a link to a folder counts as one.
static bool isFolder(const String &path) {
    struct stat st;
    return path.length != 0 && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

String homeFolder() {
    const char *home = std::getenv("HOME");
    if (home && *home)
        return String(home);
    // Reached when HOME is unset or empty. getpwuid may return null, and a later call may
    // overwrite its result, so the path is returned as a String of its own.
    const passwd *pw = getpwuid(getuid());
    if (pw && pw->pw_dir && *pw->pw_dir)
        return String(pw->pw_dir);
    return String();
}

// The base-directory rules ignore a relative XDG_CONFIG_HOME.
String configFolder() {
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return String(config);
    String home = homeFolder();
    if (home.length == 0)
        return home;
    return home + "/.config";
}

// The value of XDG_DESKTOP_DIR: a quoted path, absolute or starting with
// $HOME; lines starting with '#' are comments.
static bool readDesktopEntry(const String &home, String &out) {
    // With neither an absolute XDG_CONFIG_HOME nor a home folder, desktopFolder passes "." as home
    // and the file is looked for in ./.config.
    String file = configFolder();
    if (file.length == 0)
        file = home + "/.config";
    file.append("/user-dirs.dirs");
    FILE *f = std::fopen(file.c_str(), "rb");
    if (!f)
        return false;

    bool found = false;
    char line[4096];
    // The first usable line ends the search; a malformed one is skipped and the next is tried.
    while (!found && std::fgets(line, sizeof line, f)) {
        const char *p = line;
        while (*p == ' ' || *p == '\t')
            p++;
        static const char key[] = "XDG_DESKTOP_DIR";
        if (std::strncmp(p, key, sizeof key - 1) != 0)
            continue;
        p += sizeof key - 1;
        while (*p == ' ' || *p == '\t')
            p++;
        // Requiring '=' here rejects longer names that merely start with the key, such as
        // XDG_DESKTOP_DIRS.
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
        // $HOME counts only as a whole name, so "$HOMEX/a" is skipped. For "$HOME/Desktop" with
        // home /home/u, value starts as /home/u and p moves to the slash, so the append below
        // gives /home/u/Desktop.
        if (std::strncmp(p, "$HOME", 5) == 0 && (p[5] == '/' || p + 5 == end)) {
            value.assign(home);
            p += 5;
        } else if (*p != '/') {
            continue;
        }
        value.append(p, unsigned(end - p));
        out.assign(value);
        found = true;
    }
    std::fclose(f);
    return found;
}

String desktopFolder() {
    String home = homeFolder();
    if (home.length == 0)
        home.assign(".");
    String desktop;
    // The order matters: desktop is filled only when readDesktopEntry succeeds, and isFolder then
    // checks what it found.
    if (readDesktopEntry(home, desktop) && isFolder(desktop))
        return desktop;
    desktop = home + "/Desktop";
    if (isFolder(desktop))
        return desktop;
    return home;
}

#endif

} // namespace candles
