#include <candles/core/asset_path.h>
#include <candles/core/asset_path_internal.h>
#include <candles/core/messages.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace candles {

namespace fs = std::filesystem;

String executablePath() {
#ifdef _WIN32
    // A path longer than the buffer comes back cut short, with the buffer's
    // size as the length.
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0)
            return String();
        if (n < buffer.size())
            return String(buffer.data());
        if (buffer.size() >= 32768)
            return String();
        buffer.resize(buffer.size() * 2);
    }
#elif defined(__linux__)
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? String() : String(exe.string().c_str());
#else
    return String();
#endif
}

namespace {

struct Candidate {
    std::string folder; // as reported in the error line
    std::string file;
    bool dataFolder;
};

bool dataFolderNoticeGiven = false;

// A folder as messages name it, in the system's own separators: on Windows
// a CANDLES_DATA_DIR written with slashes is named with backslashes.
std::string folderName(fs::path folder) { return folder.make_preferred().string(); }

std::string executableFolder() {
    String exe = executablePath();
    if (exe.length == 0)
        return std::string();
    return folderName(fs::path(exe.c_str()).parent_path());
}

bool isSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// "../../Textures/x.png" -> "Textures/x.png".
const char *withoutLeadingSteps(const char *name) {
    for (;;) {
        if (name[0] == '.' && isSeparator(name[1]))
            name += 2;
        else if (name[0] == '.' && name[1] == '.' && isSeparator(name[2]))
            name += 3;
        else
            return name;
    }
}

void addFolder(std::vector<Candidate> &out, const std::string &folder, const char *name,
               bool dataFolder = false) {
    if (folder.empty())
        return;
    for (const Candidate &c : out)
        if (c.folder == folder)
            return;
    out.push_back({folder, (fs::path(folder) / name).string(), dataFolder});
}

std::vector<Candidate> candidates(const char *name) {
    std::vector<Candidate> out;
    std::error_code error;
    std::string cwd = folderName(fs::current_path(error));
    // The working directory's candidate is the name itself, as the loaders
    // have always opened it.
    out.push_back({error ? std::string(".") : cwd, name, false});
    std::string exeFolder = executableFolder();
    addFolder(out, exeFolder, name);

    const char *data = withoutLeadingSteps(name);
    const char *env = std::getenv("CANDLES_DATA_DIR");
    if (env && env[0]) {
        addFolder(out, folderName(env), data, true);
        return out;
    }
#ifdef _WIN32
    // The unpacked zip: bin\ beside Models\ and Textures\, the folder above
    // bin\ the data folder. Nothing is installed elsewhere.
    if (!exeFolder.empty())
        addFolder(out, folderName(fs::path(exeFolder).parent_path()), data, true);
#else
    if (!exeFolder.empty())
        addFolder(out, (fs::path(exeFolder).parent_path() / "share/candles").string(), data, true);
#ifdef CANDLES_INSTALL_DATA_DIR
    addFolder(out, CANDLES_INSTALL_DATA_DIR, data, true);
#endif
#endif
    return out;
}

bool isFile(const std::string &path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// A lookup that found nothing where no data folder exists at all is most
// likely a framework installed somewhere other than where it was configured
// for: say so once, whatever the caller does with its own failure.
void noticeMissingDataFolder(const std::vector<Candidate> &tried) {
    if (dataFolderNoticeGiven)
        return;
    std::string folders;
    for (const Candidate &c : tried) {
        if (!c.dataFolder)
            continue;
        std::error_code error;
        if (fs::is_directory(c.folder, error))
            return;
        folders += (folders.empty() ? "" : ", ") + c.folder;
    }
    if (folders.empty())
        return;
    dataFolderNoticeGiven = true;
#ifdef _WIN32
    const char *hint = "; set CANDLES_DATA_DIR to the folder that holds Models and Textures";
#else
    const char *hint = "; set CANDLES_DATA_DIR to the installed share/candles";
#endif
    printError(("no data folder: tried " + folders + hint).c_str());
}

} // namespace

bool findAsset(const char *name, String &path, String *missing) {
    path.assign(name ? name : "");
    // The name as it stands is the first candidate: the working directory's
    // for a relative name, the only one for an absolute name.
    if (isFile(path.c_str()))
        return true;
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
    noticeMissingDataFolder(tried);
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

void forgetDataFolderNotice() { dataFolderNoticeGiven = false; }

} // namespace candles
