#include <candles/core/file.h>

#include <cerrno>
#include <cstdio>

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
        data.insert(data.end(), chunk, chunk + n);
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
