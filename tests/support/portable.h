// What tests need of the system beyond standard C++, alike on POSIX and on
// Windows: environment variables and scratch folders.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

// Windows has no empty variables: setting one to "" removes it.
inline void setEnv(const char *name, const char *value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

inline void unsetEnv(const char *name) {
#ifdef _WIN32
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

// A new empty folder in the system's temporary folder, named prefix plus a
// random suffix; empty when none could be made.
inline std::string makeTempFolder(const char *prefix) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error)
        return std::string();
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; attempt++) {
        fs::path folder = base / (prefix + std::to_string(random() % 1000000000u));
        if (fs::create_directory(folder, error))
            return folder.generic_string();
    }
    return std::string();
}

// A scratch folder for the life of the object, removed with everything in it.
class TempFolder {
public:
    std::string path;
    explicit TempFolder(const char *prefix) : path(makeTempFolder(prefix)) {}
    ~TempFolder() {
        std::error_code error;
        if (!path.empty())
            std::filesystem::remove_all(path, error);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    std::string file(const std::string &name) const { return path + "/" + name; }
};
