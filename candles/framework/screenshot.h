// Screenshots into the user's desktop folder under the first free name
// Screenshot00.png ... Screenshot99.png.
#pragma once

#include <cstddef>

namespace candles {

enum NewFileResult {
    NEW_FILE_WRITTEN,
    NEW_FILE_EXISTS, // the name is taken; nothing was touched
    NEW_FILE_FAILED, // nothing is left behind
};

// Writes bytes to a file that must not exist yet.
NewFileResult writeNewFile(const char *path, const void *bytes, size_t size);

} // namespace candles
