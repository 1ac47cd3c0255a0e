// An environment variable's value when this is made, put back when it goes:
// for tests that point HOME or XDG_CONFIG_HOME at a folder of their own.
#pragma once

#include "tests/support/portable.h"

#include <cstdlib>
#include <string>

class SavedEnv {
public:
    explicit SavedEnv(const char *name) : name(name) {
        if (const char *value = std::getenv(name)) {
            had = true;
            saved = value;
        }
    }
    ~SavedEnv() {
        if (had)
            setEnv(name.c_str(), saved.c_str());
        else
            unsetEnv(name.c_str());
    }
    SavedEnv(const SavedEnv &) = delete;
    SavedEnv &operator=(const SavedEnv &) = delete;

private:
    std::string name, saved;
    bool had = false;
};
