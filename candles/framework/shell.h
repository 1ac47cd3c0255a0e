// The program's entry: start-up, the window passes with their frame loops and
// shutdown. main() is one line,
//     return runApplication<MyApp>(argc, argv, "myapp");
// which names the program and makes its application object; or, for a
// program that builds `app` itself during static initialisation,
//     setApplicationName("myapp");
//     return runApplication(argc, argv);
#pragma once

#include <candles/core/messages.h>

namespace candles {

class WindowEventHandler;
class Application;
extern Application *app;

int runApplication(int argc, char **argv);

// The status runApplication returns when start-up and the windows succeeded
// (0 unless set): how a scripted run reports a failure found while running,
// such as a --timedemo file that cannot be played. The last call wins.
void setExitStatus(int status);

// The shell's handling of the window's events, which runApplication hands to
// the platform; a program or test that drives a platform itself hands it on:
// `platform->eventHandler = &shellEvents();`.
WindowEventHandler &shellEvents();

// programName, printError and printWarning (candles/core/messages.h): standard
// error, one line "NAME: LINE" per line of text. Message boxes can fail to
// show (no display, no dialog helper), so everything they say goes there as
// well.

// Names the application; call it before runApplication (from main). The
// name is the window's class (its app id), what --version prints with the
// version (the framework's when null) and what starts every line on standard
// error. The settings live in
// $XDG_CONFIG_HOME/<company>/settings, or <name>/settings without a company.
// An application that names nothing is called after its executable.
void setApplicationName(const char *name, const char *company = nullptr,
                        const char *version = nullptr);
const char *applicationName();
const char *applicationVersion();

// Names the application (setApplicationName), makes its object of class App
// as `app`, and runs it; the shell deletes the object at shutdown. A program
// that made `app` already gets status 1 and a line on standard error, since
// there is one application object.
template <class App>
int runApplication(int argc, char **argv, const char *name, const char *company = nullptr,
                   const char *version = nullptr) {
    setApplicationName(name, company, version);
    if (app) {
        printError("runApplication<App> makes the application object, and one exists already");
        return 1;
    }
    app = new App;
    return runApplication(argc, argv);
}
// The settings folder's name under $XDG_CONFIG_HOME: the company, else the name.
const char *settingsFolderName();

} // namespace candles
