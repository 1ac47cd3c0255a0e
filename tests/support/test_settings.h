// The persisted settings of one test, in a place of their own: a fresh
// XDG_CONFIG_HOME with the company folder "Orvax" inside, or on Windows a
// registry key of its own under HKEY_CURRENT_USER\Software. Removed again
// afterwards. Their contents read and written as "Name=value" lines.
#pragma once

#include <string>

class TestSettings {
public:
    std::string dir; // the configuration folder (empty on Windows)

    TestSettings();
    ~TestSettings();
    TestSettings(const TestSettings &) = delete;
    TestSettings &operator=(const TestSettings &) = delete;

    std::string settingsPath() const { return dir + "/Orvax/settings"; }
    bool exists() const;
    // The file's bytes; on Windows one "Name=value\n" line per REG_DWORD.
    std::string read() const;
    // On Windows each "Name=value" line becomes a REG_DWORD.
    void write(const std::string &lines) const;

private:
    std::string company;
};
