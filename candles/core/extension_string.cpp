// The extension-string search shared by the render layer's flags and the
// platforms' own window-system choosers.
#include <candles/core/extension_string.h>

#include <cstring>

namespace candles {

bool isExtensionSupported(const char *extensions, const char *name) {
    if (!extensions || !name || !*name)
        return false;
    size_t length = strlen(name);
    const char *s = extensions;
    while ((s = strstr(s, name)) != nullptr) {
        s += length;
        if (*s == ' ' || *s == '\0')
            return true;
    }
    return false;
}

} // namespace candles
