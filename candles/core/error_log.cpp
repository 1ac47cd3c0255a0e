/*
 * Keeps the process's error lines as separately allocated strings in one list that owns them:
 * addError appends copies, and truncateErrors or the list's destructor frees them. Nothing is
 * locked, so threads must take turns.
 */
#include <candles/core/error_log.h>

#include <candles/core/array.h>
#include <candles/core/string.h>

#include <cstdlib>
#include <cstring>

namespace candles {

namespace {

struct ErrorLog {
    Array<char *> lines;
    // Array releases only its block of pointers, so the strings are freed first.
    ~ErrorLog() {
        for (unsigned i = 0; i < lines.count; i++)
            std::free(lines[i]);
    }
};

ErrorLog errorLog;

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

} // namespace

void addError(const char *text) {
    if (!text)
        return;
    const char *p = text;
    while (*p) {
        const char *start = p;
        while (*p && !isLineBreak(*p))
            p++;
        // "A\r\n\nB" gives the entries A and B, but a leading break gives an empty first entry.
        errorLog.lines.add(copyString(start, size_t(p - start)));
        while (isLineBreak(*p))
            p++;
    }
}

char *errorText() {
    size_t total = 0;
    for (unsigned i = 0; i < errorLog.lines.count; i++)
        total += std::strlen(errorLog.lines[i]) + 1;
    // Entries "ab" and "c" need 3 + 2 bytes plus the terminator; an empty log gives "".
    char *text = static_cast<char *>(std::malloc(total + 1));
    if (!text)
        std::abort();
    char *out = text;
    for (unsigned i = 0; i < errorLog.lines.count; i++) {
        size_t n = std::strlen(errorLog.lines[i]);
        std::memcpy(out, errorLog.lines[i], n);
        out += n;
        *out++ = '\n';
    }
    *out = 0;
    return text;
}

void clearErrors() { truncateErrors(0); }

void truncateErrors(unsigned count) {
    for (unsigned i = count; i < errorLog.lines.count; i++)
        std::free(errorLog.lines[i]);
    // A count beyond the end must not raise the list's own.
    if (count < errorLog.lines.count)
        errorLog.lines.count = count;
}

unsigned errorCount() { return errorLog.lines.count; }

const char *errorLine(unsigned i) { return i < errorLog.lines.count ? errorLog.lines[i] : nullptr; }

} // namespace candles
