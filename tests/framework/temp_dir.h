// A fresh temporary directory that the test works in; removed afterwards.
#pragma once

#include "tests/support/portable.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The current folder belongs to the whole process, so objects of this type must be nested, the
// last one made being destroyed first.
class TempDir {
public:
    std::string path;
    std::filesystem::path previous;

    TempDir() : path(makeTempFolder("candles-interaction-")) {
        if (path.empty())
            std::abort();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(path);
    }
    ~TempDir() {
        // The folder is left before it is removed, since Windows refuses to delete a current
        // directory.
        std::filesystem::current_path(previous);
        std::error_code error;
        std::filesystem::remove_all(path, error);
        if (error)
            std::abort();
    }

    std::string file(const std::string &name) const { return path + "/" + name; }
};

// A file that cannot be opened reads as an empty string.
inline std::string readFile(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Existing contents are replaced, and the stream closes on return.
inline void writeFile(const std::string &name, const std::string &bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}
