// The matching rule of OpenGL and window-system extension strings: lists of
// names separated by spaces, as glGetString(GL_EXTENSIONS), the WGL and the
// GLX extension strings give them.
#pragma once

namespace candles {

// True when name occurs in extensions followed by a space or the end. Only
// the character after an occurrence counts, so a name also matches at the
// end of a longer name that ends with it; null extensions match nothing.
bool isExtensionSupported(const char *extensions, const char *name);

} // namespace candles
