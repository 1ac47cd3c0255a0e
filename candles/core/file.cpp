#include <candles/core/file.h>

#include <cerrno>
#include <cstdio>
#include <exception>

namespace candles {

bool readFile(const char *fileName, std::vector<unsigned char> &data, size_t maxSize,
              bool *opened) {
    data.clear();
    FILE *file = std::fopen(fileName, "rb");
    if (opened)
        *opened = file != nullptr;
    if (!file)
        return false;
    unsigned char chunk[65536];
    bool ok = true;
    for (;;) {
        size_t n = std::fread(chunk, 1, sizeof(chunk), file);
        if (n > maxSize - data.size()) {
            ok = false;
            errno = EFBIG;
            break;
        }
        // A file larger than the process can hold (past 2 GiB on a 32-bit
        // target) is a read that fails, not an exception out of a loader.
        try {
            data.insert(data.end(), chunk, chunk + n);
        } catch (const std::exception &) {
            data.clear();
            data.shrink_to_fit();
            ok = false;
            errno = ENOMEM;
            break;
        }
        if (n < sizeof(chunk)) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    int savedErrno = errno;
    std::fclose(file);
    errno = savedErrno;
    return ok;
}

} // namespace candles
