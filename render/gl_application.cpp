/*
 * Answers the graphics hooks with constants: setup and teardown report true, while drawFrame and
 * captureScreenshot report false, which makes takeScreenshot stop before it writes a file.
 */
#include "render/gl_application.h"

GLApplication::GLApplication() : accumBufferRequested(false), glContext(nullptr) {}

bool GLApplication::initGraphics() { return true; }
bool GLApplication::exitGraphics() { return true; }
void GLApplication::beginFrame() {}
bool GLApplication::drawFrame() { return false; }
void GLApplication::present() {}
void GLApplication::onSize(int, int) {}
bool GLApplication::captureScreenshot(Image &) { return false; }
