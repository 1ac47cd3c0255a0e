// Settings file round trips through loadSettings/saveSettings.
#include <candles/framework/settings_store.h>
#include <candles/framework/shell.h>
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace candles;

namespace {

// The order matters: a save appends missing settings in this order, and the expected texts further
// down rely on it.
const char *FIRST_RUN_FILE =
    "MouseSpeed=5\nInvertMouse=1\nShowFPS=1\nWindowedLeft=0\nWindowedRight=800\n"
    "WindowedTop=0\nWindowedBottom=600\nFullscreen=0\nWidth=1024\nHeight=768\n"
    "RefreshRate=85\n";

// The settings store is shared by the whole process, so it is emptied on both sides of each test
// to keep entries from leaking into the next one.
class SettingsTest : public ::testing::Test {
protected:
    TestSettings config;
    void SetUp() override { settings.clear(); }
    void TearDown() override { settings.clear(); }
    // One run of the program as far as the settings go.
    void run(void (*change)() = nullptr) {
        // Emptying the store stands in for a new process: whatever is known afterwards came from
        // the file or the defaults. The change runs between load and save, as a plain function
        // pointer, so the lambdas passed here capture nothing and work on globals.
        settings.clear();
        loadSettings();
        if (change)
            change();
        saveSettings();
    }
};

TEST_F(SettingsTest, FirstRunWritesElevenDefaultsAndNoFSAALevel) {
    loadSettings();
    EXPECT_EQ(mouseSpeed, 5);
    EXPECT_TRUE(invertMouse);
    EXPECT_TRUE(showFPS);
    EXPECT_EQ(windowedRight - windowedLeft, 800);
    EXPECT_EQ(windowedBottom - windowedTop, 600);
    EXPECT_FALSE(fullscreen);
    EXPECT_EQ(fullscreenWidth, 1024);
    EXPECT_EQ(fullscreenHeight, 768);
    EXPECT_EQ(refreshRate, 85);
    // This default is in force although the saved file has no line for it.
    EXPECT_EQ(fsaaLevel, 4);
    // Loading alone must not create the file; only the save does.
    EXPECT_FALSE(config.exists());
    saveSettings();
    EXPECT_EQ(config.read(), FIRST_RUN_FILE); // the Orvax folder was created
}

TEST_F(SettingsTest, UnchangedRunLeavesTheFileUntouched) {
    run();
    struct stat before, after;
    ASSERT_EQ(stat(config.settingsPath().c_str(), &before), 0);
    run();
    ASSERT_EQ(stat(config.settingsPath().c_str(), &after), 0);
    // Both checks are needed: a replacement by rename would give a new inode, while a write in
    // place would keep the inode and move the modification time.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
    EXPECT_EQ(config.read(), FIRST_RUN_FILE);
}

TEST_F(SettingsTest, ChangeReplacesTheFileThroughARename) {
    run();
    struct stat before, after;
    ASSERT_EQ(stat(config.settingsPath().c_str(), &before), 0);
    run([] { mouseSpeed = 9; });
    ASSERT_EQ(stat(config.settingsPath().c_str(), &after), 0);
    // The old file still exists while the new one is written beside it, so its inode number cannot
    // be reused and the two must differ.
    EXPECT_NE(before.st_ino, after.st_ino);
    std::string expected = FIRST_RUN_FILE;
    // The 12 characters of "MouseSpeed=5" are swapped; the other ten lines must come back as they
    // were.
    expected.replace(0, 12, "MouseSpeed=9");
    EXPECT_EQ(config.read(), expected);
    // No temporary file is left beside it.
    EXPECT_EQ(std::system(("test $(ls -A '" + config.dir + "/Orvax' | wc -l) -eq 1").c_str()), 0);
}

// Names in the settings folder other than the settings file.
std::vector<std::string> strayFiles(const std::string &folder) {
    // A folder that cannot be opened gives an empty list, the same as one without strays.
    std::vector<std::string> out;
    if (DIR *d = opendir(folder.c_str())) {
        while (dirent *e = readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..") &&
                std::strcmp(e->d_name, "settings"))
                out.push_back(e->d_name);
        closedir(d);
    }
    return out;
}

TEST_F(SettingsTest, KilledSavesLeaveAtMostOneTemporaryFileAndTheNextSaveRemovesIt) {
    // A complete file has to exist first, since a kill may come before the child's first save and
    // the checks below still expect a whole version.
    run();
    std::string folder = config.dir + "/Orvax";
    // The fixed seed repeats the same series of delays in every test run, though where a kill
    // lands still depends on scheduling.
    std::srand(7);
    for (int round = 0; round < 100; round++) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child never leaves this loop, so it cannot run on into the parent's checks or
            // the fixture's clean-up. The value differs on each pass, which gives every save
            // something to write.
            for (int i = 0;; i++) {
                settings.setInteger("MouseSpeed", i);
                settings.saveToRegistry();
            }
        }
        // The delay is 0 to 3999 microseconds, so kills fall at varying points of the save cycle.
        usleep(useconds_t(std::rand() % 4000));
        kill(pid, SIGKILL);
        // Waiting for the child makes sure that it is gone before the folder is inspected;
        // otherwise it might still be changing the files.
        waitpid(pid, nullptr, 0);
        // The bound holds after every round, not just the first, so leftovers of earlier kills
        // must not pile up.
        ASSERT_LE(strayFiles(folder).size(), 1u) << "after kill " << round;
        // The settings file is always one whole version.
        std::string text = config.read();
        // The first name and the complete last line together show that the text was cut at neither
        // end.
        ASSERT_EQ(text.substr(0, 11), "MouseSpeed=") << round;
        ASSERT_NE(text.find("\nRefreshRate=85\n"), std::string::npos) << round << ": " << text;
    }
    run(); // nothing changed: the file is not rewritten, but the leftover goes
    EXPECT_TRUE(strayFiles(folder).empty());
    // Without O_EXCL this works whether or not the name exists. It plants an empty leftover by
    // hand, so the rewrite below is certain to meet one.
    int fd = open((config.settingsPath() + ".tmp").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    close(fd);
    run([] { mouseSpeed = 11; }); // a rewrite goes through the leftover's name
    EXPECT_TRUE(strayFiles(folder).empty());
    EXPECT_EQ(config.read().substr(0, 14), "MouseSpeed=11\n");
}

// The steps are function pointers made from lambdas without captures, which lets the table be a
// plain constant array. Every row needs a check, while change may be null.
struct RoundTrip {
    const char *name;
    const char *file;     // before the run
    void (*check)();      // after loadSettings
    void (*change)();     // before saveSettings, or null
    const char *expected; // after the run
};

// Lines already in the file keep their place and spelling, and settings it lacks are appended in
// the order of FIRST_RUN_FILE. So "width=1280", changed to 1600, stays first as "width=1600" and
// the ten other settings follow it.
const RoundTrip roundTrips[] = {
    {"lower-case width is read and written back under its own spelling", "width=1280\n",
     [] { EXPECT_EQ(fullscreenWidth, 1280); }, [] { fullscreenWidth = 1600; },
     "width=1600\nMouseSpeed=5\nInvertMouse=1\nShowFPS=1\nWindowedLeft=0\nWindowedRight="
     "800\nWindowedTop=0\n"
     "WindowedBottom=600\nFullscreen=0\nHeight=768\nRefreshRate=85\n"},
    {"a bool stored as 7 reads true and is written back as 1", "ShowFPS=7\n",
     [] { EXPECT_TRUE(showFPS); }, nullptr,
     "ShowFPS=1\nMouseSpeed=5\nInvertMouse=1\nWindowedLeft=0\nWindowedRight=800\nWindowedTop=0\n"
     "WindowedBottom=600\nFullscreen=0\nWidth=1024\nHeight=768\nRefreshRate=85\n"},
    {"a negative WindowedLeft round-trips", "WindowedLeft=-1280\nWindowedRight=-480\n",
     [] {
         // The edges may be negative as long as they form a window: -480 minus -1280 is 800 wide.
         EXPECT_EQ(windowedLeft, -1280);
         EXPECT_EQ(windowedRight, -480);
     },
     nullptr,
     "WindowedLeft=-1280\nWindowedRight=-480\nMouseSpeed=5\nInvertMouse=1\nShowFPS=1\nWindowedTop="
     "0\n"
     "WindowedBottom=600\nFullscreen=0\nWidth=1024\nHeight=768\nRefreshRate=85\n"},
    {"the int32 limits are read",
     "WindowedTop=-2147483648\nWindowedBottom=-2147483000\nWidth=2147483647\n",
     [] {
         // The top sits at the lowest 32-bit value, yet the window is only 648 high, so the
         // rectangle is accepted and the limits are tested without a warning.
         EXPECT_EQ(windowedTop, INT32_MIN);
         EXPECT_EQ(windowedBottom, -2147483000);
         EXPECT_EQ(fullscreenWidth, INT32_MAX);
     },
     nullptr,
     "WindowedTop=-2147483648\nWindowedBottom=-2147483000\nWidth=2147483647\n"
     "MouseSpeed=5\nInvertMouse=1\nShowFPS=1\nWindowedLeft=0\nWindowedRight=800\nFullscreen="
     "0\nHeight=768\nRefreshRate=85\n"},
    {"the first of duplicate names wins and only it is rewritten", "MouseSpeed=2\nmousespeed=8\n",
     [] { EXPECT_EQ(mouseSpeed, 2); }, [] { mouseSpeed = 4; },
     "MouseSpeed=4\nmousespeed=8\nInvertMouse=1\nShowFPS=1\nWindowedLeft=0\nWindowedRight="
     "800\nWindowedTop=0\n"
     "WindowedBottom=600\nFullscreen=0\nWidth=1024\nHeight=768\nRefreshRate=85\n"},
    {"CR LF lines, junk, binary garbage and a missing final line break survive",
     "# mine\r\nMouseSpeed=9\r\n\x01\xff garbage=\x7f\n\nRefreshRate=60",
     [] {
         // RefreshRate is the last line and has no line break, but it is still read. The save has
         // to add a break there before appending, or the next setting would run into the 60.
         EXPECT_EQ(mouseSpeed, 9);
         EXPECT_EQ(refreshRate, 60);
     },
     [] { mouseSpeed = 3; },
     "# mine\r\nMouseSpeed=3\r\n\x01\xff garbage=\x7f\n\nRefreshRate=60\nInvertMouse=1\nShowFPS=1\n"
     "WindowedLeft=0\nWindowedRight=800\nWindowedTop=0\nWindowedBottom=600\nFullscreen=0\nWidth="
     "1024\n"
     "Height=768\n"},
    {"FSAALevel is honoured and never written", "FSAALevel=0\n", [] { EXPECT_EQ(fsaaLevel, 0); },
     [] { fsaaLevel = 2; },
     "FSAALevel=0\nMouseSpeed=5\nInvertMouse=1\nShowFPS=1\nWindowedLeft=0\nWindowedRight="
     "800\nWindowedTop=0\n"
     "WindowedBottom=600\nFullscreen=0\nWidth=1024\nHeight=768\nRefreshRate=85\n"},
};

TEST_F(SettingsTest, RoundTrips) {
    for (const RoundTrip &t : roundTrips) {
        SCOPED_TRACE(t.name);
        // The length comes from strlen, so a row cannot hold a NUL byte; EmbeddedNulBytesAreKept
        // covers that case.
        config.write(std::string(t.file, std::strlen(t.file)));
        // The steps of run() are spelled out because the check has to come between the load and
        // the change.
        settings.clear();
        loadSettings();
        t.check();
        if (t.change)
            t.change();
        saveSettings();
        EXPECT_EQ(config.read(), t.expected);
    }
}

// A line naming a setting with a value that cannot be used, or a window
// rectangle that is none: one warning naming the file (and the line), the
// default in force, and that line replaced at the save, never a second line
// of the same name. The next run is silent.
TEST_F(SettingsTest, UnusableValuesAreWarnedAboutAndReplaced) {
    // These are the fixed parts of the messages. NO_WINDOW and OUT_OF_RANGE end in an open
    // bracket, which each case closes with its own reason or range.
    const std::string NOT_AN_INTEGER = " is not a decimal 32-bit integer; using ";
    const std::string NO_WINDOW = " of the settings file \"%\" is no window (";
    const std::string OUT_OF_RANGE = " is out of range (";
    const std::string EMPTY = "its right must be greater than its left, and its bottom than its "
                              "top); using a window of 800x600 at 0,0";
    // A warning may hold several messages separated by line breaks, one for each bad line, in file
    // order.
    struct Case {
        std::string file;
        std::string warning; // after "NAME: warning: "; % is the file's path; empty: none
        std::string saved;   // how the saved file begins
        bool stays;          // the line is never written, so the warning comes back
    };
    // Some rows test how the line is quoted. A control byte and a backslash appear as \x01 and
    // \x5C, and a long line is cut after 80 characters: "Height=" is 7, 73 nines follow, then
    // "...". Where a name comes twice, the bad first line decides: the default is used and
    // replaces that line, and the valid second line is neither used nor changed.
    const std::vector<Case> cases = {
        {"MouseSpeed=abc\n",
         "the settings file \"%\", line 1: MouseSpeed=abc" + NOT_AN_INTEGER +
             "MouseSpeed=5, the default",
         "MouseSpeed=5\n", false},
        {"# mine\nShowFPS=99999999999999\n",
         "the settings file \"%\", line 2: ShowFPS=99999999999999" + NOT_AN_INTEGER +
             "ShowFPS=1, the default",
         "# mine\nShowFPS=1\n", false},
        {"Width=\n",
         "the settings file \"%\", line 1: Width=" + NOT_AN_INTEGER + "Width=1024, the default",
         "Width=1024\n", false},
        {"Height=+-1\r\nRefreshRate=6O\n",
         "the settings file \"%\", line 1: Height=+-1" + NOT_AN_INTEGER +
             "Height=768, the default\n"
             "the settings file \"%\", line 2: RefreshRate=6O" +
             NOT_AN_INTEGER + "RefreshRate=85, the default",
         "Height=768\r\nRefreshRate=85\n", false},
        {"MouseSpeed = 7\n",
         "the settings file \"%\", line 1: MouseSpeed = 7" + NOT_AN_INTEGER +
             "MouseSpeed=5, the default",
         "MouseSpeed=5\n", false},
        {"VSync=on\n",
         "the settings file \"%\", line 1: VSync=on" + NOT_AN_INTEGER + "VSync=0, the default",
         "VSync=0\n", false},
        {"InvertMouse=1\x01\\\n",
         "the settings file \"%\", line 1: InvertMouse=1\\x01\\x5C" + NOT_AN_INTEGER +
             "InvertMouse=1, the default",
         "InvertMouse=1\n", false},
        {"Height=" + std::string(100, '9') + "\n",
         "the settings file \"%\", line 1: Height=" + std::string(73, '9') + "..." +
             NOT_AN_INTEGER + "Height=768, the default",
         "Height=768\n", false},
        {"MouseSpeed=abc\nMouseSpeed=7\n",
         "the settings file \"%\", line 1: MouseSpeed=abc" + NOT_AN_INTEGER +
             "MouseSpeed=5, the default",
         "MouseSpeed=5\nMouseSpeed=7\n", false},
        {"FSAALevel=x\n",
         "the settings file \"%\", line 1: FSAALevel=x" + NOT_AN_INTEGER +
             "FSAALevel=4, the default",
         "FSAALevel=x\n", true},
        {"Colour=red\n", "", "Colour=red\n", false}, // nobody reads it
        {"WindowedRight=-5\n",
         "WindowedLeft=0 WindowedTop=0 WindowedRight=-5 WindowedBottom=600" + NO_WINDOW + EMPTY,
         "WindowedRight=800\n", false},
        {"WindowedTop=600\n",
         "WindowedLeft=0 WindowedTop=600 WindowedRight=800 WindowedBottom=600" + NO_WINDOW + EMPTY,
         "WindowedTop=0\n", false},
        {"WindowedLeft=10\nWindowedTop=10\nWindowedRight=11\nWindowedBottom=11\n",
         "WindowedLeft=10 WindowedTop=10 WindowedRight=11 WindowedBottom=11" + NO_WINDOW +
             "it is 1x1, less than 64x48); using a window of 800x600 at 0,0",
         "WindowedLeft=0\nWindowedTop=0\nWindowedRight=800\nWindowedBottom=600\n", false},
        {"WindowedRight=63\n",
         "WindowedLeft=0 WindowedTop=0 WindowedRight=63 WindowedBottom=600" + NO_WINDOW +
             "it is 63x600, less than 64x48); using a window of 800x600 at 0,0",
         "WindowedRight=800\n", false},
        {"MouseSpeed=-5\n",
         "the settings file \"%\", line 1: MouseSpeed=-5" + OUT_OF_RANGE + "0 to 100); using " +
             "MouseSpeed=5, the default",
         "MouseSpeed=5\n", false},
        {"# fast\nMouseSpeed=101\nRefreshRate=0\n",
         "the settings file \"%\", line 2: MouseSpeed=101" + OUT_OF_RANGE + "0 to 100); using " +
             "MouseSpeed=5, the default\n"
             "the settings file \"%\", line 3: RefreshRate=0" + OUT_OF_RANGE + "1 to 1000); using " +
             "RefreshRate=85, the default",
         "# fast\nMouseSpeed=5\nRefreshRate=85\n", false},
        {"RefreshRate=-60\n",
         "the settings file \"%\", line 1: RefreshRate=-60" + OUT_OF_RANGE + "1 to 1000); using " +
             "RefreshRate=85, the default",
         "RefreshRate=85\n", false},
        // Never written, so the warning stays until the line is mended.
        {"FSAALevel=-3\n",
         "the settings file \"%\", line 1: FSAALevel=-3 is not 0, 2, 4, 8 or 16; using "
         "FSAALevel=4, the default",
         "FSAALevel=-3\n", true},
        {"FSAALevel=3\n",
         "the settings file \"%\", line 1: FSAALevel=3 is not 0, 2, 4, 8 or 16; using "
         "FSAALevel=4, the default",
         "FSAALevel=3\n", true},
        {"WindowedLeft=-2147483648\nWindowedRight=2147483647\n",
         "WindowedLeft=-2147483648 WindowedTop=0 WindowedRight=2147483647 WindowedBottom=600" +
             NO_WINDOW +
             "it is more than 2147483647 pixels wide or high); using a window of 800x600 at 0,0",
         "WindowedLeft=0\nWindowedRight=800\n", false},
    };
    auto expand = [&](std::string text) {
        for (size_t at; (at = text.find('%')) != std::string::npos;)
            text.replace(at, 1, config.settingsPath());
        return text;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        config.write(c.file);
        testing::internal::CaptureStderr();
        run();
        std::string errors = testing::internal::GetCapturedStderr();
        std::string expected;
        size_t start = 0;
        // Each message gets its own prefix and line break, so the row with bad Height and
        // RefreshRate lines expects two full warnings. An empty warning skips the loop and leaves
        // expected empty, which demands silence.
        while (start < c.warning.size()) {
            size_t end = c.warning.find('\n', start);
            if (end == std::string::npos)
                end = c.warning.size();
            expected += std::string(programName()) +
                        ": warning: " + expand(c.warning.substr(start, end - start)) + "\n";
            start = end + 1;
        }
        EXPECT_EQ(errors, expected);
        // One condition fits all the rows because each leaves every default in force. For a bad
        // rectangle that means all four edges: WindowedRight=63 alone is wrong, but the whole
        // window goes back to 800x600 at 0,0.
        EXPECT_TRUE(mouseSpeed == 5 && fullscreenWidth == 1024 && fullscreenHeight == 768 &&
                    refreshRate == 85 && fsaaLevel == 4 && !vsync && invertMouse && showFPS &&
                    windowedLeft == 0 && windowedTop == 0 && windowedRight == 800 &&
                    windowedBottom == 600)
            << "a default is not in force";
        std::string saved = config.read();
        // Only the beginning is compared; the settings missing from the case's file follow it. It
        // is an assertion because the substr below relies on the saved text being at least this
        // long.
        ASSERT_EQ(saved.substr(0, c.saved.size()), c.saved);
        // No setting of those lines comes again among the defaults added.
        std::string rest = "\n" + saved.substr(c.saved.size());
        // The line break put in front of rest lets its first line match the search as well, and
        // anchors each match to the start of a line.
        for (size_t line = 0; line < c.saved.size();) {
            // A comment has no '=' of its own, so the search finds one further on and the line is
            // skipped. In "# mine\nShowFPS=1\n" the first line ends at 6 but the '=' is at 14.
            size_t eq = c.saved.find('=', line), end = c.saved.find('\n', line);
            if (eq < end) {
                EXPECT_EQ(rest.find("\n" + c.saved.substr(line, eq - line) + "="),
                          std::string::npos)
                    << saved;
            }
            // Every saved text ends in a line break, so end is always found and the loop moves on.
            line = end + 1;
        }
        // The second run reads what the first one saved. A replaced line no longer warns, a line
        // that stays gives the same warning again, and in both cases the file must not change any
        // more.
        testing::internal::CaptureStderr();
        run();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stays ? expected : "");
        EXPECT_EQ(config.read(), saved);
    }
}

// The edges of each range are values like any other.
TEST_F(SettingsTest, TheEdgesOfEachRangeAreKept) {
    // This is the smallest window accepted: -36 minus -100 is 64 wide and -2 minus -50 is 48 high.
    // The other three values are the lowest allowed.
    const std::string file = "WindowedLeft=-100\nWindowedTop=-50\nWindowedRight=-36\n"
                             "WindowedBottom=-2\nMouseSpeed=0\nRefreshRate=1\nFSAALevel=0\n";
    config.write(file);
    testing::internal::CaptureStderr();
    run();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(windowedRight - windowedLeft, 64);
    EXPECT_EQ(windowedBottom - windowedTop, 48);
    EXPECT_EQ(mouseSpeed, 0);
    EXPECT_EQ(refreshRate, 1);
    EXPECT_EQ(fsaaLevel, 0);
    // The upper edges are tried one file at a time. The last of them stays loaded, which is why
    // fsaaLevel can be checked after the loop.
    for (const char *line : {"MouseSpeed=100\n", "RefreshRate=1000\n", "FSAALevel=16\n"}) {
        config.write(line);
        testing::internal::CaptureStderr();
        run();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << line;
    }
    EXPECT_EQ(fsaaLevel, 16);
}

TEST_F(SettingsTest, EmbeddedNulBytesAreKept) {
    // The explicit length is needed because a plain C string would end at the NUL. It is 4 bytes
    // for the first line and 10 for "ShowFPS=0\n".
    std::string file("a\0b\nShowFPS=0\n", 14);
    config.write(file);
    run([] {
        EXPECT_FALSE(showFPS);
        showFPS = true;
    });
    // The length of 14 again carries the comparison past the NUL, so a line cut short there would
    // be noticed.
    EXPECT_EQ(config.read().substr(0, 14), std::string("a\0b\nShowFPS=1\n", 14));
}

TEST_F(SettingsTest, UnreadableFileGivesDefaultsAndIsNotReplaced) {
    ASSERT_EQ(mkdir((config.dir + "/Orvax").c_str(), 0700), 0);
    // A folder can be neither read as a file nor replaced by renaming a file over it, and unlike
    // permission bits this also holds when the tests run as root.
    ASSERT_EQ(mkdir(config.settingsPath().c_str(), 0700), 0); // a folder where the file should be
    settings.clear();
    loadSettings();
    EXPECT_EQ(mouseSpeed, 5);
    mouseSpeed = 7;
    // The new value gives the save something to write; an unchanged store might have nothing to
    // do, and the result would then say nothing about the unreadable path.
    settings.setInteger("MouseSpeed", mouseSpeed);
    EXPECT_FALSE(settings.saveToRegistry());
    struct stat st;
    ASSERT_EQ(stat(config.settingsPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(SettingsTest, OversizedFileIsRefusedAndKept) {
    // A valid line comes first, followed by 2097152 filler bytes. If the file were read up to some
    // limit, mouseSpeed would be 9, so the default of 5 shows that none of it was used.
    std::string file = "MouseSpeed=9\n" + std::string(2 << 20, '#');
    config.write(file);
    settings.clear();
    loadSettings();
    EXPECT_EQ(mouseSpeed, 5);
    settings.setInteger("MouseSpeed", 7);
    // A save would have to build on contents that were never loaded, so it is refused even with a
    // changed value, and the file keeps every byte.
    EXPECT_FALSE(settings.saveToRegistry());
    EXPECT_EQ(config.read(), file);
}

TEST_F(SettingsTest, TheFolderFollowsTheApplicationsName) {
    // The folder is the company if there is one, else the application's name, else the
    // executable's name. A null and an empty company count the same.
    const struct {
        const char *name, *company, *folder, *version;
    } cases[] = {
        {"spinner", "Acme", "Acme", "0.1.0"},
        {"spinner", nullptr, "spinner", "0.1.0"},
        {"spinner", "", "spinner", "0.1.0"},
        {nullptr, nullptr, "shell_tests", "0.1.0"}, // unnamed: the executable's name
        {"candles", "Orvax", "Orvax", "0.1.0"},
    };
    // The version is left out in these calls, so each of them must give the default one.
    for (const auto &c : cases) {
        setApplicationName(c.name, c.company);
        EXPECT_EQ(SettingsStore::defaultPath(), config.dir + "/" + c.folder + "/settings")
            << (c.name ? c.name : "(null)");
        EXPECT_STREQ(applicationVersion(), c.version);
    }
    // Only the third argument differs in kind from the calls above: it replaces the default
    // version.
    setApplicationName("spinner", "Acme", "2.3.4");
    EXPECT_STREQ(applicationName(), "spinner");
    EXPECT_STREQ(applicationVersion(), "2.3.4");
    // The name is shared by the whole process, so it is put back for later tests, which expect
    // their files in the Orvax folder.
    setApplicationName("candles", "Orvax");
}

TEST(SettingsStoreTest, NamesMatchCaseInsensitivelyAndEqualValuesChangeNothing) {
    SettingsStore store;
    // Nothing exists at this path, so the store's contents come from the calls below alone.
    store.path = "/nonexistent/for/this/test";
    EXPECT_EQ(store.getInteger("Missing", 42), 42);
    EXPECT_TRUE(store.getBool("Missing", true));
    store.setInteger("Speed", 3);
    EXPECT_EQ(store.getInteger("SPEED", 0), 3);
    // Creating the entry may have marked it, so the flag is cleared by hand to show what the next
    // call does by itself.
    store.entries[0].changed = false;
    store.setInteger("speed", 3);
    EXPECT_FALSE(store.entries[0].changed);
    // True is stored as 1, which differs from the 3 held so far and therefore counts as a change.
    // The third spelling still finds the same entry, which keeps the name it was created with.
    store.setBool("sPeEd", true);
    EXPECT_TRUE(store.entries[0].changed);
    EXPECT_EQ(store.entries.count, 1u);
    EXPECT_STREQ(store.entries[0].name, "Speed");
    EXPECT_EQ(store.getInteger("Speed", 0), 1);
}

} // namespace
