// Asset lookup: the working directory, the executable's folder and the data
// folder, in that order, and the line that names every folder tried.
#include <candles/core/asset_path.h>
#include <candles/core/asset_path_internal.h>
#include <candles/core/messages.h>

#include "tests/support/portable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace candles;

namespace fs = std::filesystem;

namespace {

class AssetPathTest : public ::testing::Test {
protected:
    fs::path root, work, data, exeFolder, previousCwd;
    std::string exeName; // a file of this test's own in the executable's folder

    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "a program under Emscripten has no folder of its own";
#endif
        std::string folder = makeTempFolder("asset_path_");
        ASSERT_FALSE(folder.empty());
        root = fs::canonical(folder);
        work = root / "work";
        data = root / "data";
        fs::create_directories(work);
        fs::create_directories(data / "Textures");
        exeFolder = fs::path(executablePath().c_str()).parent_path();
        ASSERT_FALSE(exeFolder.empty());
        exeName = root.filename().string() + ".shd";
        previousCwd = fs::current_path();
        fs::current_path(work);
        setEnv("CANDLES_DATA_DIR", data.string().c_str());
        forgetDataFolderNotice();
    }

    void TearDown() override {
        if (root.empty())
            return; // skipped
        unsetEnv("CANDLES_DATA_DIR");
        fs::current_path(previousCwd);
        fs::remove(exeFolder / exeName);
        fs::remove_all(root);
    }

    // The temporary stream closes at the end of the statement, so the file is on disk when this
    // returns. The parent folder must already exist.
    static void touch(const fs::path &p) { std::ofstream(p) << "x"; }
};

// Adds copies from the later folders to the earlier ones, so each new file has to win over those
// already found.
TEST_F(AssetPathTest, FirstFolderThatHasTheFileWins) {
    touch(exeFolder / exeName);
    touch(data / exeName);
    String path;
    ASSERT_TRUE(findAsset(exeName.c_str(), path));
    EXPECT_EQ(std::string(path.c_str()), (exeFolder / exeName).string());

    touch(work / exeName);
    ASSERT_TRUE(findAsset(exeName.c_str(), path));
    EXPECT_EQ(std::string(path.c_str()), exeName) << "the working directory opens the name as is";

    // In the data folder the steps out of bin/ are dropped.
    touch(data / "Textures/t.png");
    // From work this name means root/Textures/t.png, which is never made, so the search has to go
    // on to the data folder. Joined there unchanged, it would step out to the same missing place.
    ASSERT_TRUE(findAsset("../Textures/t.png", path));
    EXPECT_EQ(std::string(path.c_str()), (data / "Textures/t.png").string());
    ASSERT_TRUE(findAsset("./../Textures/t.png", path));
    EXPECT_EQ(std::string(path.c_str()), (data / "Textures/t.png").string());
#ifdef _WIN32
    ASSERT_TRUE(findAsset("..\\Textures\\t.png", path));
    // Only the leading steps are dropped; the backslash inside the rest of the name stays.
    EXPECT_EQ(std::string(path.c_str()), (data / "Textures\\t.png").string());
    ASSERT_TRUE(findAsset(".\\../Textures/t.png", path));
#endif
}

TEST_F(AssetPathTest, NowhereNamesEveryFolderTried) {
    fs::create_directories(work / "dir.shd"); // a folder is not the file
    const char *const names[] = {"missing.shd", "dir.shd", "../Models/missing.omdl"};
    for (const char *name : names) {
        String path, missing;
        EXPECT_FALSE(findAsset(name, path, &missing)) << name;
        // After a miss the path still holds the name as it was asked for.
        EXPECT_STREQ(path.c_str(), name);
        EXPECT_EQ(std::string(missing.c_str()), std::string("Couldn't load \"") + name +
                                                    "\": not found in " + work.string() + ", " +
                                                    exeFolder.string() + ", " + data.string());
    }
}

// On Windows the folders are named in backslashes, whatever the variable's
// separators, and nothing else.
TEST_F(AssetPathTest, FoldersAreNamedInTheSystemsSeparators) {
    setEnv("CANDLES_DATA_DIR", data.generic_string().c_str());
    String path, missing;
    EXPECT_FALSE(findAsset("../Models/missing.omdl", path, &missing));
    std::string line = missing.c_str();
    fs::path named = data;
    EXPECT_NE(line.find(", " + named.make_preferred().string()), std::string::npos) << line;
#ifdef _WIN32
    std::string folders = line.substr(line.find("not found in "));
    EXPECT_EQ(folders.find('/'), std::string::npos) << line;
#endif
}

TEST_F(AssetPathTest, WithoutTheVariableTheInstalledFoldersAreTried) {
    unsetEnv("CANDLES_DATA_DIR");
    String path, missing;
    EXPECT_FALSE(findAsset("missing.shd", path, &missing));
    std::string line = missing.c_str();
#ifdef _WIN32
    // The unpacked zip's folder, above bin\, and no other.
    fs::path top = exeFolder.parent_path();
    EXPECT_EQ(line, "Couldn't load \"missing.shd\": not found in " + work.string() + ", " +
                        exeFolder.string() + ", " + top.make_preferred().string());
#else
    EXPECT_NE(line.find(", " + (exeFolder.parent_path() / "share/candles").string()),
              std::string::npos)
        << line;
#endif
    setEnv("CANDLES_DATA_DIR", ""); // empty counts as unset
    String again;
    findAsset("missing.shd", path, &again);
    EXPECT_STREQ(again.c_str(), missing.c_str());
}

TEST_F(AssetPathTest, AbsoluteNamesAreUsedAsTheyAre) {
    fs::path file = root / "abs.png";
    String path, missing;
    EXPECT_FALSE(findAsset(file.string().c_str(), path, &missing));
    // No folders are listed, since an absolute name is not searched for in any.
    EXPECT_EQ(std::string(missing.c_str()), "Couldn't load \"" + file.string() + "\"");
    touch(file);
    ASSERT_TRUE(findAsset(file.string().c_str(), path));
    EXPECT_EQ(std::string(path.c_str()), file.string());
}

// Lookups that fail where no data folder exists say so on standard error,
// once: the program's name, then the folders tried. Where the data folder
// exists, or a file is found, nothing is said.
TEST_F(AssetPathTest, NoDataFolderIsSaidOnce) {
    String path;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(findAsset("missing.shd", path));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the data folder exists";

    fs::path nowhere = root / "nowhere";
    setEnv("CANDLES_DATA_DIR", nowhere.string().c_str());
    touch(work / "here.shd");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(findAsset("here.shd", path));
    EXPECT_FALSE(findAsset("missing.shd", path));
    EXPECT_FALSE(findAsset("../Textures/missing.png", path));
#ifdef _WIN32
    const char *hint = "; set CANDLES_DATA_DIR to the folder that holds Models and Textures\n";
#else
    const char *hint = "; set CANDLES_DATA_DIR to the installed share/candles\n";
#endif
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string(programName()) + ": no data folder: tried " + nowhere.string() + hint);

#ifndef _WIN32 // there the zip's folder, the one above the program's, always exists
    // Without the variable, both installed places are named.
    unsetEnv("CANDLES_DATA_DIR");
    forgetDataFolderNotice();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(findAsset("missing.shd", path));
    std::string line = testing::internal::GetCapturedStderr();
    if (!fs::is_directory(exeFolder.parent_path() / "share/candles")) {
        EXPECT_NE(line.find("tried " + (exeFolder.parent_path() / "share/candles").string()),
                  std::string::npos)
            << line;
    }
#endif
}

} // namespace
