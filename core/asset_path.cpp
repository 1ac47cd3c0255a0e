/*
 * Turns the name of a data file into the path of an existing regular file. findAsset tries the
 * name as given, then walks an ordered list of candidates built from the executable's folder and
 * the data folders, and the first hit wins. Each candidate keeps its folder beside the full path,
 * so the same list serves both the search and the error line.
 */
#include <candles/core/asset_path.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace candles {

namespace fs = std::filesystem;

namespace {

struct Candidate {
    std::string folder; // as reported in the error line
    std::string file;
};

// Empty when the link cannot be read or the platform is not Linux; callers then skip the folders
// derived from it.
std::string executableFolder() {
#ifdef __linux__
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error)
        return exe.parent_path().string();
#endif
    return std::string();
}

// "../../Textures/x.png" -> "Textures/x.png".
const char *withoutLeadingSteps(const char *name) {
    // Only steps at the front go: "./../a.png" becomes "a.png", while "a/../b.png" stays whole.
    for (;;) {
        if (name[0] == '.' && name[1] == '/')
            name += 2;
        else if (name[0] == '.' && name[1] == '.' && name[2] == '/')
            name += 3;
        else
            return name;
    }
}

void addFolder(std::vector<Candidate> &out, const std::string &folder, const char *name) {
    if (folder.empty())
        return;
    // Folders are compared as text, and a repeated one keeps its earlier place in the order.
    for (const Candidate &c : out)
        if (c.folder == folder)
            return;
    out.push_back({folder, (fs::path(folder) / name).string()});
}

std::vector<Candidate> candidates(const char *name) {
    std::vector<Candidate> out;
    std::error_code error;
    std::string cwd = fs::current_path(error).string();
    // The working directory's candidate is the name itself, as the loaders
    // have always opened it.
    out.push_back({error ? std::string(".") : cwd, name});
    std::string exeFolder = executableFolder();
    addFolder(out, exeFolder, name);

    const char *data = withoutLeadingSteps(name);
    const char *env = std::getenv("CANDLES_DATA_DIR");
    // A non-empty variable replaces the shared and installed data folders, but the working
    // directory and the executable's folder still come first.
    if (env && env[0]) {
        addFolder(out, env, data);
        return out;
    }
    // An executable in /usr/bin gives /usr/share/candles.
    if (!exeFolder.empty())
        addFolder(out, (fs::path(exeFolder).parent_path() / "share/candles").string(), data);
#ifdef CANDLES_INSTALL_DATA_DIR
    addFolder(out, CANDLES_INSTALL_DATA_DIR, data);
#endif
    return out;
}

bool isFile(const std::string &path) {
    // With an error code, a failed query counts as "no file" and does not throw.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

} // namespace

bool findAsset(const char *name, String &path, String *missing) {
    path.assign(name ? name : "");
    // The name as it stands is the first candidate: the working directory's
    // for a relative name, the only one for an absolute name.
    if (isFile(path.c_str()))
        return true;
    // There is nowhere else to look for an empty or absolute name; path keeps the name as given.
    if (!name || !name[0] || fs::path(name).is_absolute()) {
        if (missing)
            *missing = String("Couldn't load \"") + path.c_str() + "\"";
        return false;
    }
    std::vector<Candidate> tried = candidates(name);
    for (const Candidate &c : tried) {
        if (isFile(c.file)) {
            path.assign(c.file.c_str());
            return true;
        }
    }
    if (missing) {
        String line = String("Couldn't load \"") + name + "\": not found in ";
        for (size_t i = 0; i < tried.size(); i++) {
            if (i)
                line.append(", ");
            line.append(tried[i].folder.c_str());
        }
        *missing = line;
    }
    return false;
}

} // namespace candles
