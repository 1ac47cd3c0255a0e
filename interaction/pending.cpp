// Placeholders for the drawing operations while the render device they draw
// through is being written.
#include "render/gl_application.h"

void Application::drawOverlay() {}
void GLApplication::drawText(const char *, float, float, float, float, float, float, float) {}
