// Whole-file reading, the one way every loader takes a file into memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace candles {

// Reads the whole file as bytes into data, in chunks, so pipes and files
// whose size changes while they are read work too. False when the file
// cannot be opened or read, holds more than maxSize bytes (errno EFBIG) or
// more than the process can hold (errno ENOMEM); errno then says why, and *opened (when given) whether the file could be
// opened at all.
bool readFile(const char *fileName, std::vector<unsigned char> &data, size_t maxSize = SIZE_MAX,
              bool *opened = nullptr);

// Whether `length` bytes from `offset` lie inside a buffer of `size` bytes.
// Offsets and lengths read from a file are added in 64 bits here, where a
// 32-bit size_t would wrap past the end and pass the check.
inline bool spanInside(uint64_t offset, uint64_t length, uint64_t size) {
    return offset <= size && length <= size - offset;
}

// count × each bytes in `bytes`, or false when the product does not fit a
// size_t (on a 32-bit target it may not, where the wrapped product would
// size a buffer too small for what is then written into it).
inline bool arrayBytes(uint64_t count, uint64_t each, size_t &bytes) {
    if (each != 0 && count > uint64_t(SIZE_MAX) / each)
        return false;
    bytes = size_t(count * each);
    return true;
}

} // namespace candles
