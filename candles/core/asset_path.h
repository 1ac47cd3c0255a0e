// Where the files an application names are found. A relative name is tried
// against the working directory, then the executable's folder, then the data
// folder; an absolute name is used as it is.
#pragma once

#include <candles/core/string.h>

namespace candles {

// The data folder is $CANDLES_DATA_DIR when set and not empty, else the
// installed one: share/candles beside the executable's bin/, then the one
// the framework was configured to install into; on Windows the folder
// above the executable's (an unpacked zip's, which holds bin\ beside
// Models\ and Textures\), and nothing else. Asset names are written as
// seen from a bin/ folder ("../Textures/x.png"), so in the data folder their
// leading "../" and "./" steps (on Windows "..\\" and ".\\" too) are dropped
// ("Textures/x.png").
//
// Sets path to the first candidate that is a regular file and returns true.
// Otherwise path is the name itself and, when missing is given, it receives
// the line a loader logs, naming the file and every folder tried:
//   Couldn't load "lighting.shd": not found in /home/me, /opt/x/bin, /usr/share/candles
// with every folder in the system's separators (C:\candles\bin on Windows).
bool findAsset(const char *name, String &path, String *missing = nullptr);

// The running program's file, empty where the system does not tell.
String executablePath();

} // namespace candles
