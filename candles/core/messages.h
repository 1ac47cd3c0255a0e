// What a program on the framework says on standard error: one line "NAME:
// LINE" for each line of text, so that whatever writes it (the shell, a
// loader, a console command, the platform) a script's log shows whose it is.
#pragma once

namespace candles {

// The name that starts every line: the one set (setApplicationName sets the
// application's), else the executable's file name.
const char *programName();
// Takes the last path component of name; an empty or null name returns to
// the executable's.
void setProgramName(const char *name);
// printWarning puts "warning: " after the name.
void printError(const char *text);
void printWarning(const char *text);

} // namespace candles
