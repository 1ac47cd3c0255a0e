// The persisted settings: 32-bit integers by name, kept per user in the text
// file $XDG_CONFIG_HOME/<folder>/settings (one "Name=value" line each;
// settings_file.cpp) or, on Windows, as REG_DWORD values under
// HKEY_CURRENT_USER\Software\<folder> (settings_registry.cpp); the folder is
// named after the application, "Orvax" for the candle demo. The store knows
// no setting names; loadSettings and saveSettings map them to the shell state.
#pragma once

#include <candles/core/array.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace candles {

struct SettingEntry {
    char *name; // owned; the spelling in which it was first read or set
    int32_t value;
    bool changed;
    int32_t line; // index in the file's lines it was read from; -1 for a new entry
    // The line names the setting, but its value is not a decimal 32-bit
    // integer: getInteger gives the default, and the next setInteger
    // replaces the line.
    bool unusable;
};

class SettingsStore {
public:
    Array<SettingEntry> entries;
    // Explicit file; empty means the per-user default (the file storage's).
    std::string path;

    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // Appends an unchanged entry for every "Name=value" line (an unusable
    // one when the value is not a decimal 32-bit integer or the name has
    // blanks around it), or for every REG_DWORD value of the key. False when
    // the file (the key) cannot be read; then the store is unchanged.
    bool loadFromRegistry();
    // The same on the bytes of a settings file.
    void loadFromMemory(const void *data, size_t size);
    // Writes the changed entries over their own lines (new ones at the end),
    // keeping every other line as it was, through a temporary file renamed
    // over the old one. Nothing is touched when nothing changed. False when
    // the file cannot be written, or when it exists but could not be read
    // (rewriting it would lose its contents). The registry gets one REG_DWORD
    // per changed entry, under the entry's own spelling; false when the key
    // cannot be opened for writing or a value is refused.
    bool saveToRegistry();

    int getInteger(const char *name, int defaultValue) const;
    bool getBool(const char *name, bool defaultValue) const;
    void setInteger(const char *name, int value);
    void setBool(const char *name, bool value);
    // The entry in force for name (the first that matches), or null.
    const SettingEntry *entry(const char *name) const;
    // Where an entry came from, for a warning: location(), and the line as
    // the file holds it (control bytes escaped, a long line cut), e.g.
    //   settings file "/home/me/.config/Orvax/settings", line 3: MouseSpeed=abc
    std::string describe(const SettingEntry &e) const;

    // Drops every entry and remembered line.
    void clear();

    // The file used when path is empty: $XDG_CONFIG_HOME/<folder>/settings,
    // else ~/.config/<folder>/settings, with the folder from
    // settingsFolderName(); empty when no home folder is known.
    static std::string defaultPath();
    // The file read and written: path, or else defaultPath().
    std::string filePath() const;
    // Where the settings are kept, for messages: settings file "PATH", or
    // registry key "HKEY_CURRENT_USER\Software\Orvax".
    std::string location() const;

private:
    struct FileLine {
        std::string text;   // without its line break
        std::string ending; // "\n", "\r\n" or "" for a last line without one
    };
    std::vector<FileLine> lines;
    bool unreadable = false;

    int find(const char *name) const;
};

extern SettingsStore settings;

// Start-up: reads the store into the shell state with defaults, closes the
// menu and console, resets the key bindings.
void loadSettings();
// Shutdown: stores the saved variables and writes what changed.
void saveSettings();

} // namespace candles
