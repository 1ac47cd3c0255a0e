// Placeholders for the interaction layer's operations so that the framework
// links while they are written; each moves to its own file when it is built.
#include "shell/application.h"

MenuHolder *createMenuHolder() { return new MenuHolder{nullptr, nullptr}; }
void deleteMenuHolder(MenuHolder *holder) { delete holder; }

void Application::createMenus() {}
bool Application::onMenuItem() { return false; }
void Application::processControls() {}
bool Application::processCommand(String &) { return false; }
void Application::drawOverlay() {}
void Application::onKeyDown(unsigned key) { onKey(key, true); }
void Application::mouseLook(int, int) {}
void Application::consoleEditKey(unsigned) {}
void Application::consoleChar(unsigned char) {}
void Application::addConsoleLine(const char *) {}
void Application::copyHistoryToClipboard() {}
bool Application::loadDemo(const char *) { return false; }
void Application::recordFrame() {}
void Application::playFrame() {}
void Application::menuNavigate(unsigned) {}
float Application::textWidth(const char *, int) { return 0; }
float Application::fpsEstimate() { return 0; }
void Application::takeScreenshot() {}

#include "render/gl_application.h"

void GLApplication::drawText(const char *, float, float, float, float, float, float, float) {}
void Application::runConsoleLine() {}
