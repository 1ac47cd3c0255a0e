/*
 * Writes messages to standard error line by line, each headed by the program's name. That name is
 * shared state: setProgramName sets or clears it, and programName fills it on demand when it is
 * empty.
 */
#include <candles/core/messages.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace candles {

namespace {

std::string name;

void printLines(const char *prefix, const char *text) {
    const char *program = programName();
    const char *p = text ? text : "";
    // An empty line inside the text is printed with its heading, but a final newline adds no extra
    // line.
    while (*p) {
        const char *end = std::strchr(p, '\n');
        int n = int(end ? end - p : std::strlen(p));
        std::fprintf(stderr, "%s: %s%.*s\n", program, prefix, n, p);
        p += n;
        if (*p)
            p++;
    }
}

} // namespace

const char *programName() {
    if (name.empty()) {
#ifdef __linux__
        std::error_code error;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error)
            name = exe.filename().string();
#endif
        if (name.empty())
            name = "candles-app";
    }
    // The pointer refers to the shared string, so a later setProgramName can invalidate it.
    return name.c_str();
}

void setProgramName(const char *text) {
    name.clear(); // the executable's again
    if (!text || !text[0])
        return;
    const char *slash = std::strrchr(text, '/');
    name = slash ? slash + 1 : text;
}

void printError(const char *text) { printLines("", text); }

void printWarning(const char *text) { printLines("warning: ", text); }

} // namespace candles
