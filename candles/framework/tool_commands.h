// Console commands for demo makers: "reload" (every shader and texture file
// again), "graph" (the frame-time graph on or off) and "vsync 0|1" (the
// swap interval, kept in the settings). processCommand calls them; each
// returns processCommand's result.
#pragma once

#include <candles/core/string.h>

namespace candles {

class Application;

bool reloadCommand(Application &a, String &response);
bool graphCommand(String &response);
// argument: the token after the command word, or null.
bool vsyncCommand(Application &a, const char *argument, String &response);

} // namespace candles
