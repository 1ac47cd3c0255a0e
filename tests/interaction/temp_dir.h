// A fresh temporary directory that the test works in; removed afterwards.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

// Makes a uniquely named directory the working directory for the object's lifetime, then goes back
// and deletes it. The working directory belongs to the whole process, so nested objects must end
// in reverse order.
class TempDir {
public:
    std::string path;
    std::string previous;

    TempDir() {
        // A writable array, since mkdtemp replaces the X characters in place.
        char name[] = "/tmp/candles-interaction-XXXXXX";
        path = mkdtemp(name);
        char cwd[4096];
        previous = getcwd(cwd, sizeof cwd) ? cwd : "/";
        if (chdir(path.c_str()) != 0)
            std::abort();
    }
    ~TempDir() {
        if (chdir(previous.c_str()) != 0)
            std::abort();
        std::string command = "rm -rf '" + path + "'";
        if (std::system(command.c_str()) != 0)
            std::abort();
    }

    std::string file(const std::string &name) const { return path + "/" + name; }
};

// A missing file reads as an empty string, just like an empty one.
inline std::string readFile(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string &name, const std::string &bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}
