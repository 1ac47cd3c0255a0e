// The per-user folders: the home folder, the configuration folder and the
// desktop folder, as the XDG base-directory and user-dirs rules give them.
#pragma once

#include <candles/core/string.h>

namespace candles {

// $HOME, else the home folder of the user's password entry; empty when
// neither is known.
String homeFolder();

// $XDG_CONFIG_HOME when it is an absolute path (a relative one is ignored),
// else the home folder's .config; empty without a home folder.
String configFolder();

// XDG_DESKTOP_DIR of configFolder()/user-dirs.dirs when that folder exists,
// else the home folder's Desktop when it exists, else the home folder itself
// ("." without one).
String desktopFolder();

} // namespace candles
