// Whole-file reading, the one way every loader takes a file into memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace candles {

// Reads the whole file as bytes into data, in chunks, so pipes and files
// whose size changes while they are read work too. False when the file
// cannot be opened or read, or holds more than maxSize bytes (errno EFBIG);
// errno then says why, and *opened (when given) whether the file could be
// opened at all.
bool readFile(const char *fileName, std::vector<unsigned char> &data, size_t maxSize = SIZE_MAX,
              bool *opened = nullptr);

} // namespace candles
