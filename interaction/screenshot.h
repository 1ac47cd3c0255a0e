// Screenshots into the user's desktop folder under the first free name
// Screenshot00.png ... Screenshot99.png.
#pragma once

#include "core/string.h"

#include <cstddef>

// XDG_DESKTOP_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (default
// ~/.config/user-dirs.dirs) when that folder exists, else $HOME/Desktop when
// it exists, else $HOME.
String desktopFolder();

enum NewFileResult {
    NEW_FILE_WRITTEN,
    NEW_FILE_EXISTS, // the name is taken; nothing was touched
    NEW_FILE_FAILED, // nothing is left behind
};

// Writes bytes to a file that must not exist yet.
NewFileResult writeNewFile(const char *path, const void *bytes, size_t size);
