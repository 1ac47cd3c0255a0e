// FileWatcher in both of its ways: inotify and the modification-time check.
// Each sees in-place writes, saves that rename a new file over the old one,
// files that appear after the watch began, and nothing of other files.
#include <candles/core/file_watcher.h>

#include <gtest/gtest.h>

#include "tests/support/portable.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace candles;

namespace fs = std::filesystem;

namespace {

struct Folder : TempFolder {
    Folder() : TempFolder("candles-watch-") {}
};

void write(const std::string &name, const std::string &bytes) {
    FILE *f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

typedef std::vector<std::string> Names;

class FileWatcherTest : public ::testing::TestWithParam<bool> {};

TEST_P(FileWatcherTest, ReportsEachWrittenFileOnce) {
    Folder dir;
    FileWatcher watcher(GetParam());
    watcher.checkInterval = 0;
    EXPECT_EQ(watcher.usesNotify(), GetParam());
    std::string a = dir.file("a.shd"), b = dir.file("b.shd"), later = dir.file("later.shd");
    write(a, "one");
    write(b, "one");
    watcher.watch(a.c_str());
    watcher.watch(b.c_str());
    watcher.watch(a.c_str());
    watcher.watch(later.c_str());
    EXPECT_EQ(watcher.changedFiles(), Names());

    // Two writes before a look count once; other files are not reported.
    write(a, "two!");
    write(a, "three");
    write(dir.file("other.shd"), "x");
    EXPECT_EQ(watcher.changedFiles(), Names{a});
    EXPECT_EQ(watcher.changedFiles(), Names());

    // An editor's save: a new file renamed over the old one.
    std::string temp = dir.file(".b.shd.swp");
    write(temp, "renamed in");
    fs::rename(temp, b); // over the old file, on Windows too
    EXPECT_EQ(watcher.changedFiles(), Names{b});

    write(later, "appeared");
    write(a, "and again");
    EXPECT_EQ(watcher.changedFiles(), (Names{a, later}));
}

TEST_P(FileWatcherTest, BareNamesAreInTheWorkingFolder) {
    Folder dir;
    fs::path cwd = fs::current_path();
    fs::current_path(dir.path);
    {
        FileWatcher watcher(GetParam());
        watcher.checkInterval = 0;
        write("lighting.shd", "one");
        watcher.watch("lighting.shd");
        write("lighting.shd", "second");
        EXPECT_EQ(watcher.changedFiles(), Names{"lighting.shd"});
    }
    fs::current_path(cwd);
}

#ifdef __linux__
#define WATCHER_WAYS ::testing::Values(true, false)
#else
#define WATCHER_WAYS ::testing::Values(false) // no inotify
#endif
INSTANTIATE_TEST_SUITE_P(Ways, FileWatcherTest, WATCHER_WAYS,
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Notify" : "ModificationTime");
                         });

TEST(FileWatcherCheck, ModificationTimesAreCheckedAtMostOncePerInterval) {
    Folder dir;
    FileWatcher watcher(false);
    watcher.checkInterval = 3600;
    std::string a = dir.file("a.shd");
    write(a, "one");
    watcher.watch(a.c_str());
    write(a, "longer");
    EXPECT_EQ(watcher.changedFiles(), Names());
    watcher.checkInterval = 0;
    EXPECT_EQ(watcher.changedFiles(), Names{a});
}

} // namespace
