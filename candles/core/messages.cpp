/*
 * Writes text to standard error line by line, each behind a cached program name. The name is
 * looked up from the executable when first needed, unless setProgramName has stored one; an empty
 * cache means the next programName call looks again.
 */
#include <candles/core/messages.h>

#include <candles/core/asset_path.h>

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
    while (*p) {
        const char *end = std::strchr(p, '\n');
        int n = int(end ? end - p : std::strlen(p));
        std::fprintf(stderr, "%s: %s%.*s\n", program, prefix, n, p);
        p += n;
        // Steps over the LF but never past the terminator: "a\n\nb" prints three lines, the middle
        // one empty, while a final LF adds none.
        if (*p)
            p++;
    }
}

} // namespace

const char *programName() {
    if (name.empty()) {
        std::filesystem::path exe(executablePath().c_str());
#ifdef _WIN32
        name = exe.stem().string(); // "candles", as elsewhere, not "candles.exe"
#else
        name = exe.filename().string();
#endif
        if (name.empty())
            name = "candles-app";
    }
    // Points into the cached string, so a later setProgramName can invalidate it.
    return name.c_str();
}

void setProgramName(const char *text) {
    name.clear(); // the executable's again
    if (!text || !text[0])
        return;
    const char *slash = std::strrchr(text, '/');
#ifdef _WIN32
    const char *backslash = std::strrchr(text, '\\');
    // Whichever separator comes last wins, as paths may mix both.
    if (backslash && (!slash || backslash > slash))
        slash = backslash;
#endif
    name = slash ? slash + 1 : text;
}

void printError(const char *text) { printLines("", text); }

void printWarning(const char *text) { printLines("warning: ", text); }

} // namespace candles
