/*
 * Gives each test a private place for persisted settings and points the program at it through
 * setApplicationName. One half works on a registry key, the other on a file below a temporary
 * folder; both offer the same calls. The constructor has to run before the program first touches
 * its settings, and the destructor removes whatever was stored. In between, write prepares what
 * the program will find and read shows what it left.
 */
#include "tests/support/test_settings.h"
#include "tests/support/portable.h"

#include <candles/framework/shell.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace candles;

#ifdef _WIN32

namespace {

std::string keyName(const std::string &company) { return "Software\\" + company; }

} // namespace

// The temporary folder only serves to find an unused name: its last path component becomes the
// company, and with it the registry key, and the folder is removed at once.
TestSettings::TestSettings() {
    std::string folder = makeTempFolder("candles-settings-");
    company = std::filesystem::path(folder).filename().string();
    std::filesystem::remove(folder);
    setApplicationName("candles", company.c_str());
}

// Deletes the key with everything below it. The result is ignored, as a test that stored nothing
// has no key to delete.
TestSettings::~TestSettings() { RegDeleteTreeA(HKEY_CURRENT_USER, keyName(company).c_str()); }

bool TestSettings::exists() const {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyName(company).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::string TestSettings::read() const {
    std::string out;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyName(company).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return out;
    for (DWORD index = 0;; index++) {
        char name[256];
        // Both lengths are input and output of RegEnumValueA, so they must be set anew for every
        // value.
        DWORD nameLength = sizeof name, type = 0, value = 0, size = sizeof value;
        if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type,
                          reinterpret_cast<BYTE *>(&value), &size) != ERROR_SUCCESS)
            break;
        // Printed as signed: a stored 0xFFFFFFFF reads as "-1", and write turns "-1" back into the
        // same DWORD.
        if (type == REG_DWORD)
            out += std::string(name) + "=" + std::to_string(int32_t(value)) + "\n";
    }
    RegCloseKey(key);
    return out;
}

void TestSettings::write(const std::string &lines) const {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyName(company).c_str(), 0, nullptr, 0, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        DWORD value = DWORD(std::stol(line.substr(eq + 1)));
        RegSetValueExA(key, line.substr(0, eq).c_str(), 0, REG_DWORD,
                       reinterpret_cast<const BYTE *>(&value), sizeof value);
    }
    RegCloseKey(key);
}

#else

// The name passed here must equal the folder that settingsPath inserts, or the tests would look at
// another file than the program.
TestSettings::TestSettings() {
    dir = makeTempFolder("candles-shell-");
    setEnv("XDG_CONFIG_HOME", dir.c_str());
    setApplicationName("candles", "Orvax");
}

TestSettings::~TestSettings() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    if (error)
        std::fprintf(stderr, "could not remove %s\n", dir.c_str());
}

bool TestSettings::exists() const {
    std::error_code error;
    return std::filesystem::exists(settingsPath(), error);
}

std::string TestSettings::read() const {
    // A missing file is no error here: nothing is copied and the result is an empty string.
    std::ifstream in(settingsPath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void TestSettings::write(const std::string &bytes) const {
    // An ofstream creates the file but not its folder, and a fresh configuration folder is still
    // empty.
    std::filesystem::create_directories(dir + "/Orvax");
    std::ofstream out(settingsPath(), std::ios::binary);
    out << bytes;
}

#endif
