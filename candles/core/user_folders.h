// The per-user folders: the home folder, the configuration folder and the
// desktop folder, as the XDG base-directory and user-dirs rules give them,
// or on Windows as the shell's special folders do.
#pragma once

#include <candles/core/string.h>

namespace candles {

// $HOME, else the home folder of the user's password entry; empty when
// neither is known. Windows: the profile folder (CSIDL_PROFILE).
String homeFolder();

// $XDG_CONFIG_HOME when it is an absolute path (a relative one is ignored),
// else the home folder's .config; empty without a home folder. Windows: the
// roaming application-data folder (CSIDL_APPDATA).
String configFolder();

// XDG_DESKTOP_DIR of configFolder()/user-dirs.dirs when that folder exists,
// else the home folder's Desktop when it exists, else the home folder itself
// ("." without one). Windows: the desktop folder (CSIDL_DESKTOPDIRECTORY),
// else the home folder, else ".".
String desktopFolder();

} // namespace candles
