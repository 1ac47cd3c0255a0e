// Whole-file reading and the per-user folders.
#include <candles/core/file.h>
#include <candles/core/user_folders.h>
#include "tests/core/saved_env.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace candles;

namespace fs = std::filesystem;

namespace {

// Works in a fresh folder that is also HOME, with XDG_CONFIG_HOME unset.
class FilesTest : public ::testing::Test {
protected:
    std::string dir;
    // Where the process was before SetUp; TearDown returns there.
    fs::path previousDir;
    // Built with the fixture, before SetUp changes the variables, and destroyed after TearDown, so
    // both get their former values back even when a test fails.
    SavedEnv home{"HOME"}, config{"XDG_CONFIG_HOME"};

    void SetUp() override {
        dir = makeTempFolder("candles-core-");
        ASSERT_FALSE(dir.empty());
        previousDir = fs::current_path();
        // From here on the bare file names in the tests mean files in the fresh folder.
        fs::current_path(dir);
        setEnv("HOME", dir.c_str());
        unsetEnv("XDG_CONFIG_HOME");
    }

    void TearDown() override {
        // The folder must be left before it is removed, because Windows does not delete a
        // process's current folder.
        fs::current_path(previousDir);
        std::error_code error;
        fs::remove_all(dir, error);
        ASSERT_FALSE(error) << error.message();
    }

    std::string file(const std::string &name) const { return dir + "/" + name; }

    // Binary mode keeps newline bytes as they are on Windows. The close is checked too, since
    // buffered bytes may reach the disk only then.
    static void writeFile(const std::string &name, const std::string &bytes) {
        FILE *f = fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        ASSERT_EQ(fclose(f), 0);
    }
};

TEST_F(FilesTest, ReadFile) {
    // Several chunks and a remainder, an empty file, and the size limit.
    std::string big(2 * 65536 + 7, '\0');
    // As 31 is odd, the pattern runs through all 256 byte values, zero included, before it
    // repeats.
    for (size_t i = 0; i < big.size(); i++)
        big[i] = char(i * 31 + 7);
    writeFile("big", big);
    writeFile("empty", "");
    writeFile("ten", "0123456789");
    fs::create_directory("folder");

    // opened separates a file that could not be opened from one that was opened and then failed,
    // for instance by being 10 bytes long with a limit of 9.
    struct Case {
        const char *name;
        size_t maxSize;
        bool ok, opened;
        int error; // errno on failure
        size_t size;
    } cases[] = {
        {"big", SIZE_MAX, true, true, 0, big.size()},
        {"empty", SIZE_MAX, true, true, 0, 0},
        {"ten", 10, true, true, 0, 10},
        {"ten", 9, false, true, EFBIG, 0},
        {"big", 65536, false, true, EFBIG, 0},
        {"missing", SIZE_MAX, false, false, ENOENT, 0},
#ifdef _WIN32
        {"folder", SIZE_MAX, false, false, EACCES, 0}, // the C runtime opens no folder
#else
        {"folder", SIZE_MAX, false, true, EISDIR, 0},
#endif
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " max " + std::to_string(c.maxSize));
        // The old contents must be replaced: reading the empty file has to bring the size from 3
        // down to 0.
        std::vector<unsigned char> data{1, 2, 3};
        // Starts as the opposite of the expected value, so a readFile that never sets it is
        // noticed.
        bool opened = !c.opened;
        errno = 0;
        bool ok = readFile(c.name, data, c.maxSize, &opened);
        // Copied at once, before the assertions can run library calls that change errno.
        int error = errno;
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(opened, c.opened);
        if (!c.ok)
            EXPECT_EQ(error, c.error);
        else
            EXPECT_EQ(data.size(), c.size);
    }
    // Without the optional arguments there is no limit in the way, and here the bytes themselves
    // are compared.
    std::vector<unsigned char> data;
    ASSERT_TRUE(readFile("big", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), big);
}

#ifdef _WIN32
// The shell's folders, whatever HOME says: the desktop is the user's own
// Desktop folder, not a guess from the environment.
TEST_F(FilesTest, FoldersAreTheShellsOnes) {
    fs::path desktop(desktopFolder().c_str());
    EXPECT_TRUE(fs::is_directory(desktop)) << desktop;
    EXPECT_EQ(desktop.filename(), "Desktop");
    EXPECT_TRUE(fs::is_directory(homeFolder().c_str()));
    EXPECT_TRUE(fs::is_directory(configFolder().c_str()));
}
#else
TEST_F(FilesTest, ConfigFolderIgnoresARelativeXdgConfigHome) {
    // No .config was created in this test, so the path comes back without the folder having to
    // exist. Unset, relative and empty values all lead to it.
    EXPECT_EQ(std::string(configFolder().c_str()), file(".config"));
    setEnv("XDG_CONFIG_HOME", "relative/cfg");
    EXPECT_EQ(std::string(configFolder().c_str()), file(".config"));
    setEnv("XDG_CONFIG_HOME", "");
    EXPECT_EQ(std::string(configFolder().c_str()), file(".config"));
    setEnv("XDG_CONFIG_HOME", file("cfg").c_str());
    EXPECT_EQ(std::string(configFolder().c_str()), file("cfg"));
}

TEST_F(FilesTest, DesktopFolder) {
    EXPECT_STREQ(desktopFolder().c_str(), dir.c_str()); // no Desktop: HOME itself
    fs::create_directory("Desktop");
    EXPECT_EQ(std::string(desktopFolder().c_str()), file("Desktop"));

    fs::create_directory(".config");
    fs::create_directory("Schreibtisch");
    // The entry outranks the existing Desktop folder. The comment line and the download entry must
    // be skipped, and $HOME replaced by its value.
    writeFile(".config/user-dirs.dirs", "# comment\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                                        "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    EXPECT_EQ(std::string(desktopFolder().c_str()), file("Schreibtisch"));

    fs::create_directory("cfg");
    setEnv("XDG_CONFIG_HOME", file("cfg").c_str());
    // The file in XDG_CONFIG_HOME now counts instead of the one in .config. While its folder is
    // missing the answer is Desktop, not the entry of the other file.
    writeFile("cfg/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + file("abs") + "\"\n");
    EXPECT_EQ(std::string(desktopFolder().c_str()),
              file("Desktop")); // missing folder: fallback
    fs::create_directory("abs");
    EXPECT_EQ(std::string(desktopFolder().c_str()), file("abs"));

    // A relative XDG_CONFIG_HOME is ignored: back to ~/.config's entry.
    setEnv("XDG_CONFIG_HOME", "cfg");
    EXPECT_EQ(std::string(desktopFolder().c_str()), file("Schreibtisch"));
}

#endif

} // namespace
