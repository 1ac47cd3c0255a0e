// The .shd shader file: a "[Vertex shader]" and a "[Fragment shader]"
// section, in either order, each running to the other marker or the end.
#pragma once

#include <candles/core/string.h>

namespace candles {

// Splits the NUL-terminated text of the shader file `fileName` into the
// sources of its two stages (replacing what they held), each after
// `extraDefines` (may be null) and a "#line" giving its marker's line, so
// that the driver's messages count lines of the file. `text` is cut at the
// markers. A section missing is one line in the error log and false.
bool splitShaderFile(char *text, const char *fileName, const char *extraDefines,
                     String &vertexSource, String &fragmentSource);

} // namespace candles
