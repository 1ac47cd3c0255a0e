// Demo recording and playback, the demo commands and the timedemo summary.
#include <candles/platform/keys.h>
#include <candles/framework/shell.h>
#include "temp_dir.h"
#include "test_app.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace candles;

namespace {

// Drives demo recording, playback and timedemo runs through the console commands and checks the
// outcome against the app's state and the bytes on disk. processControls() stands for one drawn
// frame: while recording it writes the pose if it changed, while playing it takes the next stored
// pose and logs the frame time. A timedemo begins by itself once the warm-up frames have passed,
// and ends by printing a summary and closing the window. A recording must be stopped with demostop
// before anything else can start, while a playback gives way to a new command. The last tests go
// through runApplication() to check the exit status, then feed timedemoSummary() directly.
class DemoTest : public InteractionTest {
protected:
    TempDir dir;

    // Gives the response line alone, and just when the output is the echoed command plus one line.
    // A command that prints an extra line therefore yields "?" and fails the caller's comparison.
    // It does not look at lastResult.
    std::string respond(const char *line) {
        std::vector<std::string> lines = a->run(line);
        return lines.size() == 2 ? lines[1] : "?";
    }
    // The response lines, and whether the command did what it was asked.
    std::vector<std::string> refused(const char *line) {
        std::vector<std::string> lines = a->run(line);
        EXPECT_FALSE(a->lastResult) << line;
        // Drops the echoed command. The echo has to be there, since begin() + 1 on an empty vector
        // is undefined.
        return std::vector<std::string>(lines.begin() + 1, lines.end());
    }
    using Lines = std::vector<std::string>;
};

TEST_F(DemoTest, RecordedPosesPlayBackInOrderAndLoop) {
    EXPECT_EQ(respond("demorec path.dem"), "Demo recording initialized");
    // A running recording refuses both a second recording and a playback. Neither refusal may
    // disturb it: the size checks below still find the new records in path.dem.
    EXPECT_EQ(respond("demorec other.dem"), "Demo already being recorded");
    EXPECT_EQ(respond("demoplay path.dem"), "Stop demo recording first");
    const int N = 5;
    for (int i = 0; i < N; i++) {
        // Each pose differs from the one before, so the first processControls() has something to
        // write. Pose 0 sits at the origin, and its pitch of 0.1 and yaw of -0.5 tell it from an
        // all-zero pose.
        a->position = vec3{float(i), float(2 * i), -float(i)};
        a->pitch = 0.1f * float(i + 1);
        a->yaw = -0.5f;
        a->roll = 0;
        a->processControls(); // no keys held: the camera stays where it is put
        a->processControls(); // standing still adds no record
        // On disk at once, not when the file is closed: a killed recording
        // keeps its records.
        EXPECT_EQ(readFile("path.dem").size(), size_t(24 * (i + 1)));
    }
    EXPECT_EQ(respond("demostop"), "Demo recording stopped");
    EXPECT_EQ(readFile("path.dem").size(), size_t(24 * N));

    EXPECT_EQ(respond("demoplay path.dem"), "Demo play initialized");
    a->keys[VK_UP] = true; // movement is ignored while playing
    // The second pass needs no new command: after frame 4 the playback has to wrap to frame 0 by
    // itself.
    for (int pass = 0; pass < 2; pass++) {
        for (int i = 0; i < N; i++) {
            // Gives every step its own frame time, so that the log shows which step wrote which
            // line. Pass 1 with i = 2 gives 0.001 * (5 + 2 + 1) = 0.008.
            frameTime = 0.001f * float(pass * N + i + 1);
            a->processControls();
            // Exact comparison is right here: the poses are stored as raw floats and the expected
            // values come from the same expressions that set them.
            EXPECT_EQ(a->position.x, float(i));
            EXPECT_EQ(a->position.y, float(2 * i));
            EXPECT_EQ(a->position.z, -float(i));
            EXPECT_EQ(a->pitch, 0.1f * float(i + 1));
            EXPECT_EQ(a->yaw, -0.5f);
        }
    }
    EXPECT_EQ(respond("demostop"), "Demo play stopped");
    // The camera keeps the last played pose.
    EXPECT_EQ(a->position.x, float(N - 1));
    // The header is written again at each wrap, so two passes leave two blocks of five times, with
    // six decimals and CRLF line ends.
    EXPECT_EQ(
        readFile("demo.log"),
        "[Beginning of demo]\r\n0.001000\r\n0.002000\r\n0.003000\r\n0.004000\r\n0.005000\r\n"
        "[Beginning of demo]\r\n0.006000\r\n0.007000\r\n0.008000\r\n0.009000\r\n0.010000\r\n");
    EXPECT_EQ(respond("demostop"), "No demo active");
    EXPECT_EQ(a->demoFrameCount, unsigned(N)); // frames stay until the next load
}

TEST_F(DemoTest, FramesAreLittleEndianFloats) {
    // The six values are distinct, so a swapped pair of fields would show. The order is x, y, z,
    // pitch, yaw, roll; x = 1 is 0x3F800000 and is stored lowest byte first as 00 00 80 3F.
    a->position = vec3{1, 2, 3};
    a->pitch = 4;
    a->yaw = 5;
    a->roll = 6;
    respond("demorec d");
    a->recordFrame();
    respond("demostop");
    const unsigned char expected[24] = {0, 0, 0x80, 0x3F, 0, 0, 0,    0x40, 0, 0, 0x40, 0x40,
                                        0, 0, 0x80, 0x40, 0, 0, 0xA0, 0x40, 0, 0, 0xC0, 0x40};
    // The length is passed explicitly because the record contains zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(readFile("d"), std::string(reinterpret_cast<const char *>(expected), 24));
}

TEST_F(DemoTest, PartialRecordsAreIgnored) {
    // 50 bytes are two whole records of 24 and 2 bytes left over.
    std::string bytes(50, '\0');
    // Byte 27 is the highest byte of the second record's x, which makes that float 0x3F000000, or
    // 0.5.
    bytes[24 + 3] = 0x3F; // frame 1: x = 0.5
    writeFile("fifty.dem", bytes);
    EXPECT_TRUE(a->loadDemo("fifty.dem"));
    EXPECT_EQ(a->demoFrameCount, 2u);
    EXPECT_EQ(a->demoFrames[1].position.x, 0.5f);

    // It plays, and the console says what was left out.
    EXPECT_EQ(a->run("demoplay fifty.dem"),
              Lines({">demoplay fifty.dem", "Demo play initialized",
                     "\"fifty.dem\": the last 2 bytes are not a whole 24-byte record and are "
                     "left out"}));
    EXPECT_TRUE(a->lastResult);
    respond("demostop");
    // The playback above left its log behind. It has to go, or the stat() checks below could not
    // show that a refused playback creates none.
    std::remove("demo.log");

    // Each file that cannot be played says why.
    writeFile("short.dem", std::string(23, 'x'));
    writeFile("empty.dem", "");
    std::filesystem::create_directory("folder.dem");
    const struct {
        const char *line, *why;
    } cases[] = {
        {"demoplay short.dem",
         "\"short.dem\": not a demo file: its size, 23 bytes, is not a multiple of 24"},
        {"demoplay empty.dem", "\"empty.dem\": empty"},
        {"demoplay folder.dem", "\"folder.dem\": a folder, not a demo file"},
        {"demoplay missing.dem", "\"missing.dem\": not found"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(refused(c.line), Lines({"Error playing demo", c.why}));
        EXPECT_FALSE(a->demoPlaying);
        // The frames of fifty.dem outlive its demostop, so the first case also shows that a failed
        // load drops the frames of the previous demo.
        EXPECT_EQ(a->demoFrames, nullptr);
        struct stat st;
        EXPECT_NE(stat("demo.log", &st), 0);
    }
    EXPECT_FALSE(a->loadDemo("missing.dem"));
    EXPECT_EQ(a->demoFrameCount, 0u);
}

// Every field comes back with the bits it was written with: signalling NaNs
// too, which 32-bit x86's x87 floating point quiets when a float passes through it.
TEST_F(DemoTest, RecordsReadBackBitForBit) {
    const uint32_t fields[12] = {0x7F800001u, 0xFFBF2400u, 0x7FA00000u, 0x80000000u,
                                 0x00000001u, 0x7F800000u, 0xFFC00000u, 0x807FFFFFu,
                                 0x3F800000u, 0xFF800000u, 0x7F7FFFFFu, 0xFFFFFFFFu};
    std::string bytes;
    // Writes each value lowest byte first, the order of the file format, whatever the host's own
    // order: 0x7F800001 becomes 01 00 80 7F.
    for (uint32_t f : fields)
        for (int b = 0; b < 4; b++)
            bytes += char(f >> (8 * b));
    writeFile("bits.dem", bytes);
    // These two checks abort the test on failure, because the memcpy below reads 48 bytes and
    // needs two loaded frames behind the pointer.
    ASSERT_TRUE(a->loadDemo("bits.dem"));
    ASSERT_EQ(a->demoFrameCount, 2u);
    uint32_t got[12];
    // Compares as integers. As floats a NaN would not equal itself, and 0 would equal -0 and hide
    // a lost sign.
    std::memcpy(got, a->demoFrames, sizeof got);
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(got[i], fields[i]) << "field " << i;
}

TEST_F(DemoTest, RefusedDemoCommandsFailWithTheirConsoleResponse) {
    // What a script's --exec reports as a failure; the console shows the
    // same response as ever.
    EXPECT_EQ(refused("demorec"), Lines({"No filename specified"}));
    EXPECT_EQ(refused("demoplay"), Lines({"No filename specified"}));
    EXPECT_EQ(refused("demorec no/such/folder.dem"),
              Lines({"Error recording demo", "\"no/such/folder.dem\": No such file or directory"}));
    // A command that succeeds sets lastResult back to true after the refusals above.
    a->run("demorec a.dem");
    EXPECT_TRUE(a->lastResult);
    EXPECT_EQ(refused("demorec b.dem"), Lines({"Demo already being recorded"}));
    EXPECT_EQ(refused("demoplay a.dem"), Lines({"Stop demo recording first"}));
    a->run("demostop");
    EXPECT_TRUE(a->lastResult);
    a->run("demostop"); // nothing to stop is no failure
    EXPECT_TRUE(a->lastResult);
}

TEST_F(DemoTest, FileNames) {
    // The trailing space makes the difference: "demorec" alone has no filename, while "demorec "
    // passes an empty one on to the file system, whose error is then shown.
    EXPECT_EQ(refused("demorec "), // the empty name
              Lines({"Error recording demo", "\"\": No such file or directory"}));
    EXPECT_FALSE(a->demoRecording);
    // One space ends the command word and the rest is the name as typed. The second space thus
    // becomes the first character of the file name, and the inner one needs no quotes.
    EXPECT_EQ(respond("demorec  two words.dem"), "Demo recording initialized");
    respond("demostop");
    struct stat st;
    EXPECT_EQ(stat(" two words.dem", &st), 0);
}

TEST_F(DemoTest, UnwritableLogRefusesThePlayback) {
    writeFile("one.dem", std::string(24, '\0'));
    std::filesystem::create_directory("demo.log"); // a folder where the log should go
    EXPECT_EQ(refused("demoplay one.dem"),
              Lines({"Error playing demo", "\"demo.log\": cannot be created: Is a directory"}));
    // The demo itself is valid, so this refusal comes from the log alone. It must still leave
    // nothing half started: no playback, no open file, no frames.
    EXPECT_FALSE(a->demoPlaying);
    EXPECT_EQ(a->demoFile, nullptr);
    EXPECT_EQ(a->demoFrames, nullptr);
}

TEST_F(DemoTest, NewPlaybackOrRecordingEndsTheRunningPlayback) {
    writeFile("one.dem", std::string(24, '\0'));
    std::string two(48, '\0');
    // Sets the highest byte of the second record's x, giving 0x40000000, or 2.
    two[24 + 3] = 0x40; // frame 1: x = 2
    writeFile("two.dem", two);

    EXPECT_EQ(respond("demoplay one.dem"), "Demo play initialized");
    a->processControls();
    EXPECT_EQ(respond("demoplay two.dem"), "Demo play initialized");
    EXPECT_EQ(a->demoFrameCount, 2u);
    // Two steps are needed to reach x = 2: the new playback starts at its own frame 0, where x is
    // 0.
    a->processControls();
    a->processControls();
    EXPECT_EQ(a->position.x, 2);

    EXPECT_EQ(respond("demorec rec.dem"), "Demo recording initialized");
    EXPECT_FALSE(a->demoPlaying);
    // The second playback's log replaced the first's and was closed.
    EXPECT_EQ(readFile("demo.log"), "[Beginning of demo]\r\n0.100000\r\n0.100000\r\n");
    // A pose unlike the played ones, so that the recording has a change to write.
    a->position = vec3{7, 7, 7};
    a->processControls();
    EXPECT_EQ(respond("demostop"), "Demo recording stopped");
    EXPECT_EQ(readFile("rec.dem").size(), 24u);
    EXPECT_EQ(readFile("demo.log"), "[Beginning of demo]\r\n0.100000\r\n0.100000\r\n");
}

TEST_F(DemoTest, ARecordTheFileDoesNotTakeEndsTheRecordingAndSaysSo) {
    struct stat st;
#ifdef _WIN32
    GTEST_SKIP() << "needs Linux's /dev/full, a file every write to which fails";
#endif
    if (stat("/dev/full", &st) != 0)
        GTEST_SKIP() << "needs /dev/full, a file every write to which fails";
    // Opening the device works and just the writes fail, so the command still reports success and
    // the error appears with the first record.
    EXPECT_EQ(respond("demorec /dev/full"), "Demo recording initialized");
    a->position = vec3{1, 2, 3};
    // Remembers where the history stood, so that the lines added by the failing frame can be
    // compared alone.
    size_t before = a->history().size();
    testing::internal::CaptureStderr();
    a->processControls();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(a->demoRecording);
    EXPECT_EQ(a->demoFile, nullptr);
    std::vector<std::string> lines = a->history();
    EXPECT_EQ(Lines(lines.begin() + long(before), lines.end()),
              Lines({"Error recording demo",
                     "\"/dev/full\": No space left on device; recording stopped, 0 whole records "
                     "in the file"}));
    EXPECT_NE(err.find(": Error recording demo\n"), std::string::npos) << err;
    a->position = vec3{4, 5, 6};
    a->processControls(); // nothing written to a closed stream
    EXPECT_EQ(respond("demostop"), "No demo active");
}

TEST_F(DemoTest, ATimingLogThatTakesNoMoreEndsThePlayback) {
    struct stat st;
#ifdef _WIN32
    GTEST_SKIP() << "needs Linux's /dev/full, a file every write to which fails";
#endif
    if (stat("/dev/full", &st) != 0)
        GTEST_SKIP() << "needs /dev/full, a file every write to which fails";
    writeFile("one.dem", std::string(24, '\0'));
    // Through the link the log opens normally but takes no data, so demoplay succeeds and the
    // first logged frame fails.
    std::filesystem::create_symlink("/dev/full", "demo.log");
    EXPECT_EQ(respond("demoplay one.dem"), "Demo play initialized");
    size_t before = a->history().size();
    testing::internal::CaptureStderr();
    a->processControls();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(a->demoPlaying);
    EXPECT_EQ(a->demoFile, nullptr);
    std::vector<std::string> lines = a->history();
    EXPECT_EQ(Lines(lines.begin() + long(before), lines.end()),
              Lines({"Error playing demo",
                     "\"demo.log\": No space left on device; playback stopped"}));
    EXPECT_EQ(respond("demostop"), "No demo active");
}

TEST_F(DemoTest, RecorderRemembersTheLastPoseAcrossRecordings) {
    a->position = vec3{1, 1, 1};
    respond("demorec a.dem");
    a->recordFrame();
    respond("demostop");
    respond("demorec b.dem");
    // The pose last written survives demostop and the next demorec. An unmoved camera therefore
    // adds no record to b.dem, which stays at 0 bytes.
    a->recordFrame(); // same pose as the last one written
    respond("demostop");
    EXPECT_EQ(readFile("a.dem").size(), 24u);
    EXPECT_EQ(readFile("b.dem").size(), 0u);
}

TEST_F(DemoTest, Timedemo) {
    std::string bytes;
    for (int i = 0; i < 4; i++) {
        float x = float(i + 1);
        bytes.append(reinterpret_cast<const char *>(&x), 4);
        bytes.append(20, '\0');
    }
    writeFile("t.dem", bytes);
    commandLine.timedemoFile = "t.dem";

    for (int i = 0; i < TIMEDEMO_WARMUP_FRAMES; i++) {
        a->processControls(); // frames drawn before the timing starts
        EXPECT_FALSE(a->demoPlaying);
    }
    // The times add up to 0.100 s, so 4 frames make 40 fps. With an even count the median is the
    // mean of the middle two, (20 + 30) / 2 = 25 ms, and the 99th percentile of four is the
    // largest, 40 ms.
    const float times[] = {0.010f, 0.020f, 0.030f, 0.040f};
    for (float t : times) {
        frameTime = t;
        a->processControls();
        EXPECT_TRUE(a->demoPlaying);
    }
    EXPECT_EQ(closes(), 0);
    testing::internal::CaptureStdout();
    // The call after the last frame ends the run instead of wrapping as demoplay does: it prints
    // the summary, asks for the close and logs no time.
    a->processControls();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "timedemo: 4 frames, 0.100 s, 40.0 fps, median 25.00 ms, 99th percentile 40.00 ms\n");
    EXPECT_EQ(closes(), 1);
    EXPECT_FALSE(a->demoPlaying);
    EXPECT_EQ(readFile("demo.log"),
              "[Beginning of demo]\r\n0.010000\r\n0.020000\r\n0.030000\r\n0.040000\r\n");

    // Frames that still arrive after the end must not ask for a second close.
    a->processControls();
    EXPECT_EQ(closes(), 1);
}

TEST_F(DemoTest, TimedemoOfAMissingFileCloses) {
    commandLine.timedemoFile = "missing.dem";
    for (int i = 0; i < TIMEDEMO_WARMUP_FRAMES; i++)
        a->processControls();
    testing::internal::CaptureStderr();
    // The file is tried on the first call after the warm-up, which is why the message is captured
    // here.
    a->processControls();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string(programName()) + ": timedemo: \"missing.dem\": not found\n");
    EXPECT_EQ(closes(), 1);
}

// Through the whole shell: the run ends with status 1 and the one line.
TEST_F(DemoTest, FailedTimedemoEndsTheRunWithStatusOne) {
    const char *previousConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied because setEnv() may invalidate the string that getenv() returned. The old pointer is
    // later used just to tell whether the variable was set.
    std::string keptConfig = previousConfig ? previousConfig : "";
    setEnv("XDG_CONFIG_HOME", dir.path.c_str()); // the settings saved at exit land here
    writeFile("short.dem", std::string(23, '\x01'));
    writeFile("empty.dem", "");
    const struct {
        const char *file, *why;
    } cases[] = {
        {"missing.dem", "not found"},
        {"short.dem", "not a demo file: its size, 23 bytes, is not a multiple of 24"},
        {"empty.dem", "empty"},
    };
    for (const auto &c : cases) {
        const char *file = c.file;
        SCOPED_TRACE(file);
        fresh();
        // --frames only bounds the run should the failure not close the window.
        const char *argv[] = {"candles", "--timedemo", file, "--fixed-step",
                              "0.01",    "--frames",   "50"};
        int closesBefore = closes();
        testing::internal::CaptureStderr();
        int status = runApplication(7, const_cast<char **>(argv));
        std::string err = testing::internal::GetCapturedStderr();
        a = nullptr; // deleted by the shutdown
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err,
                  std::string(programName()) + ": timedemo: \"" + file + "\": " + c.why + "\n");
        EXPECT_EQ(closes() - closesBefore, 1);
    }
    if (previousConfig)
        setEnv("XDG_CONFIG_HOME", keptConfig.c_str());
    else
        unsetEnv("XDG_CONFIG_HOME");
}

// A window closed before the pass ended leaves no summary and no CSV: the
// run says so and fails, rather than ending 0 without the files asked for.
TEST_F(DemoTest, TimedemoCutShortByItsWindowFailsTheRun) {
    const char *previousConfig = std::getenv("XDG_CONFIG_HOME");
    std::string keptConfig = previousConfig ? previousConfig : "";
    setEnv("XDG_CONFIG_HOME", dir.path.c_str());
    writeFile("long.dem", std::string(24 * 100, '\0'));
    const struct {
        const char *frames, *why;
    } cases[] = {
        {"10", "the window closed after 7 of 100 frames; no summary"},
        {"2", "the window closed before the demo began; no summary"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frames);
        fresh();
        const char *argv[] = {"candles", "--timedemo", "long.dem", "--csv", "t.csv",
                              "--fixed-step", "0.01", "--frames", c.frames};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int status = runApplication(9, const_cast<char **>(argv));
        std::string err = testing::internal::GetCapturedStderr();
        std::string out = testing::internal::GetCapturedStdout();
        a = nullptr; // deleted by the shutdown
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err, std::string(programName()) + ": timedemo: " + c.why + "\n");
        EXPECT_EQ(out.find("timedemo:"), std::string::npos) << out;
        EXPECT_FALSE(std::ifstream("t.csv").good());
    }
    if (previousConfig)
        setEnv("XDG_CONFIG_HOME", keptConfig.c_str());
    else
        unsetEnv("XDG_CONFIG_HOME");
}

TEST(TimedemoSummary, Percentiles) {
    std::vector<float> times(200, 0.01f);
    // The slow frames stand out of order, so the percentiles come out right just if the times are
    // sorted. The total is 197 * 0.01 + 0.5 + 0.25 + 0.125 = 2.845 s, and 200 / 2.845 = 70.3 fps.
    times[7] = 0.5f;
    times[100] = 0.25f;
    times[150] = 0.125f; // the 198th of 200 sorted: the 99th percentile
    EXPECT_STREQ(
        timedemoSummary(times.data(), 200).c_str(),
        "timedemo: 200 frames, 2.845 s, 70.3 fps, median 10.00 ms, 99th percentile 125.00 ms");
    // With no frames the pointer may be null, and the rate is 0.0 rather than a division by zero.
    EXPECT_STREQ(timedemoSummary(nullptr, 0).c_str(),
                 "timedemo: 0 frames, 0.000 s, 0.0 fps, median 0.00 ms, 99th percentile 0.00 ms");
}

} // namespace
