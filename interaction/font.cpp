#include "shell/application.h"

bool Application::loadFont(const char *, const char *) { return false; }
