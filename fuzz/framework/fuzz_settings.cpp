// libFuzzer harness for the settings file parser: every entry it reads is
// found again by its name, in any case (an unusable one as the default), its
// description stays short, and a value set reads back.
#include <candles/framework/settings_store.h>

#include <cstddef>
#include <cstdint>
#include <string>

using namespace candles;

namespace {

std::string upper(const char *name) {
    std::string s(name);
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    SettingsStore store;
    store.path = "/nonexistent/settings"; // never the user's own file
    store.loadFromMemory(data, size);
    // Lookups are linear, so a file of thousands of lines is checked on its
    // first entries only.
    unsigned checked = store.entries.count < 8 ? store.entries.count : 8;
    for (unsigned i = 0; i < checked; i++) {
        // The first entry of a name wins; a later one of the same name never shows.
        int32_t found = store.getInteger(upper(store.entries[i].name).c_str(), 0);
        unsigned first = 0;
        while (upper(store.entries[first].name) != upper(store.entries[i].name))
            first++;
        const SettingEntry &inForce = store.entries[first];
        if (found != (inForce.unusable ? 0 : inForce.value) || store.entries[i].changed)
            __builtin_trap();
        // A warning quotes the line: it must stay within the line and short.
        if (store.describe(store.entries[i]).size() > store.location().size() + 400)
            __builtin_trap();
    }
    store.setInteger("MouseSpeed", 7);
    if (store.getInteger("mousespeed", 0) != 7)
        __builtin_trap();
    return 0;
}
