// Whole-file reading and the per-user folders.
#include <candles/core/file.h>
#include <candles/core/user_folders.h>
#include "tests/core/saved_env.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace candles;

namespace {

// Works in a fresh folder that is also HOME, with XDG_CONFIG_HOME unset.
class FilesTest : public ::testing::Test {
protected:
    std::string dir, previousDir;
    SavedEnv home{"HOME"}, config{"XDG_CONFIG_HOME"};

    void SetUp() override {
        char name[] = "/tmp/candles-core-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        char cwd[4096];
        previousDir = getcwd(cwd, sizeof cwd) ? cwd : "/";
        ASSERT_EQ(chdir(dir.c_str()), 0);
        setenv("HOME", dir.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }

    void TearDown() override {
        ASSERT_EQ(chdir(previousDir.c_str()), 0);
        ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
    }

    std::string file(const std::string &name) const { return dir + "/" + name; }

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
    for (size_t i = 0; i < big.size(); i++)
        big[i] = char(i * 31 + 7);
    writeFile("big", big);
    writeFile("empty", "");
    writeFile("ten", "0123456789");
    mkdir("folder", 0755);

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
        {"folder", SIZE_MAX, false, true, EISDIR, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " max " + std::to_string(c.maxSize));
        std::vector<unsigned char> data{1, 2, 3};
        bool opened = !c.opened;
        errno = 0;
        bool ok = readFile(c.name, data, c.maxSize, &opened);
        int error = errno;
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(opened, c.opened);
        if (!c.ok)
            EXPECT_EQ(error, c.error);
        else
            EXPECT_EQ(data.size(), c.size);
    }
    std::vector<unsigned char> data;
    ASSERT_TRUE(readFile("big", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), big);
}

TEST_F(FilesTest, ConfigFolderIgnoresARelativeXdgConfigHome) {
    EXPECT_EQ(std::string(configFolder().c_str()), file(".config"));
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);
    EXPECT_EQ(std::string(configFolder().c_str()), file(".config"));
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(std::string(configFolder().c_str()), file(".config"));
    setenv("XDG_CONFIG_HOME", file("cfg").c_str(), 1);
    EXPECT_EQ(std::string(configFolder().c_str()), file("cfg"));
}

TEST_F(FilesTest, DesktopFolder) {
    EXPECT_STREQ(desktopFolder().c_str(), dir.c_str()); // no Desktop: HOME itself
    mkdir("Desktop", 0755);
    EXPECT_EQ(std::string(desktopFolder().c_str()), file("Desktop"));

    mkdir(".config", 0755);
    mkdir("Schreibtisch", 0755);
    writeFile(".config/user-dirs.dirs", "# comment\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                                        "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    EXPECT_EQ(std::string(desktopFolder().c_str()), file("Schreibtisch"));

    mkdir("cfg", 0755);
    setenv("XDG_CONFIG_HOME", file("cfg").c_str(), 1);
    writeFile("cfg/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + file("abs") + "\"\n");
    EXPECT_EQ(std::string(desktopFolder().c_str()),
              file("Desktop")); // missing folder: fallback
    mkdir("abs", 0755);
    EXPECT_EQ(std::string(desktopFolder().c_str()), file("abs"));

    // A relative XDG_CONFIG_HOME is ignored: back to ~/.config's entry.
    setenv("XDG_CONFIG_HOME", "cfg", 1);
    EXPECT_EQ(std::string(desktopFolder().c_str()), file("Schreibtisch"));
}

} // namespace
