// The console: editing, commands and their responses, the clipboard copy and
// the tokenizer.
#include <candles/platform/keys.h>
#include <candles/framework/tokenizer.h>
#include "test_app.h"

using namespace candles;

namespace {

using ConsoleTest = InteractionTest;
using Lines = std::vector<std::string>;

// The cases share one app and none of them changes its pose, so pos and angles have the same
// answer wherever they stand in the table.
TEST_F(ConsoleTest, CommandsAndResponses) {
    a->position = vec3{1.5f, -2, 3};
    a->pitch = 0.25f;
    a->yaw = -1;
    a->roll = 0;
    struct Case {
        const char *line;
        Lines lines;
    };
    // Each entry is the echo of the line, then its response. Case is ignored when the word is
    // looked up but kept in the echo. "pos2" is not taken for pos with an argument, and a line of
    // blanks still gets an echo and an answer, unlike a truly empty one.
    const Case cases[] = {
        {"pos", {">pos", "1.5, -2, 3"}},
        {"POS", {">POS", "1.5, -2, 3"}},
        {"Pos", {">Pos", "1.5, -2, 3"}},
        {"pos2", {">pos2", "Unknown command"}},
        {"angles", {">angles", "0.25, -1, 0"}},
        {"width", {">width", "800"}},
        {"height", {">height", "600"}},
        {"   ", {">   ", "No command given"}},
        {"frobnicate 1 2", {">frobnicate 1 2", "Unknown command"}},
        {"42", {">42", "Unknown command"}},
        {"demostop", {">demostop", "No demo active"}},
        {"demorec", {">demorec", "No filename specified"}},
        {"demoplay", {">demoplay", "No filename specified"}},
        {"setpos", {">setpos", "Too few arguments"}},
        {"setspeed", {">setspeed", "Too few arguments"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(a->run(c.line), c.lines);
        // Running a line leaves the edit line empty with the cursor at 0, so the next case starts
        // clean.
        EXPECT_EQ(a->consoleLine.length, 0u);
        EXPECT_EQ(a->consoleCursor, 0u);
    }
}

TEST_F(ConsoleTest, ToolCommandsWithoutAWindow) {
    struct Case {
        const char *line;
        Lines lines;
        bool graph, vsyncOn;
    };
    // Order matters here: the app is not reset between cases, so graph toggles on and then off,
    // and a bare vsync reports what the case before it set. A refused value leaves the setting
    // alone: vsync is still on after "vsync 2" and "vsync on".
    const Case cases[] = {
        {"graph", {">graph", "Frame-time graph on"}, true, false},
        {"GRAPH", {">GRAPH", "Frame-time graph off"}, false, false},
        {"vsync", {">vsync", "VSync 0"}, false, false},
        {"vsync 1", {">vsync 1", "VSync 1"}, false, true},
        {"vsync", {">vsync", "VSync 1"}, false, true},
        {"vsync 2", {">vsync 2", "Usage: vsync 0|1"}, false, true},
        {"vsync on", {">vsync on", "Usage: vsync 0|1"}, false, true},
        {"vsync 0", {">vsync 0", "VSync 0"}, false, false},
        {"reload", {">reload", "No render device"}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(a->run(c.line), c.lines);
        EXPECT_EQ(frameGraph.visible, c.graph);
        EXPECT_EQ(vsync, c.vsyncOn);
    }
}

TEST_F(ConsoleTest, NumbersWithCommasAndSigns) {
    struct Case {
        const char *line;
        vec3 expected;
        const char *response;
    };
    // Commas are optional and a minus sign is a token of its own. "1e5 7 8" splits into 1, e5, 7,
    // 8, so x = 1, y = 0, z = 7 and the 8 is left over. "1.5.7" stays one number, read as 1.5.
    // Components are stored as they are read: "1, 2," has already changed x and y when the third
    // is found to be missing.
    const Case cases[] = {
        {"setpos 1,2,3", {1, 2, 3}, "Command OK"},
        {"setpos -1 -2 -3", {-1, -2, -3}, "Command OK"},
        {"setpos 10, -20.5, 30", {10, -20.5f, 30}, "Command OK"},
        {"setpos 10 -20.5 30", {10, -20.5f, 30}, "Command OK"},
        {"SetPos 1e5 7 8", {1, 0, 7}, "Command OK"}, // "e5" is a word, read as 0
        {"setpos x 1.5.7 2", {0, 1.5f, 2}, "Command OK"},
        {"setpos 1 2", {1, 2, 99}, "Too few arguments"},
        {"setpos 1, 2,", {1, 2, 99}, "Too few arguments"},
        {"setpos 1 -", {1, 99, 99}, "Too few arguments"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // 99 marks a component the command did not touch, since no case passes that number.
        a->position = vec3{99, 99, 99};
        Lines lines = a->run(c.line);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], c.response);
        EXPECT_FLOAT_EQ(a->position.x, c.expected.x);
        EXPECT_FLOAT_EQ(a->position.y, c.expected.y);
        EXPECT_FLOAT_EQ(a->position.z, c.expected.z);
    }

    // The arguments go to pitch, yaw and roll in that order.
    EXPECT_EQ(a->run("setangles 0.5, -1, 2"), (Lines{">setangles 0.5, -1, 2", "Command OK"}));
    EXPECT_FLOAT_EQ(a->pitch, 0.5f);
    EXPECT_FLOAT_EQ(a->yaw, -1);
    EXPECT_FLOAT_EQ(a->roll, 2);
}

TEST_F(ConsoleTest, SetSpeed) {
    // A speed other than 0 first, so that the 0 expected below must come from the second command
    // and not from a value left alone.
    a->run("setspeed 200");
    EXPECT_FLOAT_EQ(a->speed, 200);
    a->run("setspeed -5"); // no sign handling: the "-" token reads as 0
    EXPECT_FLOAT_EQ(a->speed, 0);
    a->run("setspeed 12.5");
    EXPECT_FLOAT_EQ(a->speed, 12.5f);
}

// Return on a line of length 0 adds neither an echo nor a response, while a line of blanks is
// answered with "No command given".
TEST_F(ConsoleTest, EmptyLineDoesNothing) {
    consoleOpen = true;
    a->consoleEditKey(VK_RETURN);
    EXPECT_EQ(a->consoleHistory.count, 0u);
}

// A command whose response has line breaks.
class MultiLineApp : public TestApp {
public:
    bool processCommand(String &response) override {
        // Two line feeds make three lines: the text after the last one is empty but still becomes
        // a history line.
        response.assign("one\ntwo\n");
        return true;
    }
};

TEST_F(ConsoleTest, ResponseLinesAreSplitAtLF) {
    MultiLineApp m;
    EXPECT_EQ(m.run("x"), (Lines{">x", "one", "two", ""}));
}

TEST_F(ConsoleTest, Editing) {
    a->giveFont();
    consoleOpen = true;
    for (const char *c = "ac"; *c; c++)
        a->consoleChar((unsigned char)*c);
    // The cursor goes from 2 to 1, so 'b' lands between the two letters and the cursor moves on to
    // 2.
    a->consoleEditKey(VK_LEFT);
    a->consoleChar('b');
    EXPECT_STREQ(a->consoleLine.c_str(), "abc");
    EXPECT_EQ(a->consoleCursor, 2u);

    a->consoleChar(7);   // control character: no glyph
    a->consoleChar(200); // not in the font
    EXPECT_STREQ(a->consoleLine.c_str(), "abc");

    // Backspace removes the character before the cursor and moves it back, here from 2 to 1;
    // Delete removes the one at the cursor, which stays.
    a->consoleEditKey(VK_BACK);
    EXPECT_STREQ(a->consoleLine.c_str(), "ac");
    EXPECT_EQ(a->consoleCursor, 1u);
    a->consoleEditKey(VK_DELETE);
    EXPECT_STREQ(a->consoleLine.c_str(), "a");
    a->consoleEditKey(VK_DELETE); // at the end: nothing
    a->consoleEditKey(VK_RIGHT);
    EXPECT_EQ(a->consoleCursor, 1u);
    // From 1 the first Left reaches 0 and the second has nowhere to go; Backspace there removes
    // nothing.
    a->consoleEditKey(VK_LEFT);
    a->consoleEditKey(VK_LEFT);
    a->consoleEditKey(VK_BACK);
    EXPECT_EQ(a->consoleCursor, 0u);
    EXPECT_STREQ(a->consoleLine.c_str(), "a");

    // Escape closes the console but keeps the unfinished line.
    a->consoleEditKey(VK_ESCAPE);
    EXPECT_FALSE(consoleOpen);
    EXPECT_STREQ(a->consoleLine.c_str(), "a");
    a->consoleChar('z'); // closed: dropped
    EXPECT_STREQ(a->consoleLine.c_str(), "a");
}

// A character is accepted by its glyph, so without a font even a plain letter is dropped.
TEST_F(ConsoleTest, NoFontNoCharacters) {
    consoleOpen = true;
    a->consoleChar('a');
    EXPECT_EQ(a->consoleLine.length, 0u);
}

TEST_F(ConsoleTest, ConsoleKeyCharacterIsTypedAfterOpening) {
    a->giveFont();
    consoleKey = 'Q';
    // The key press opens the console and the character comes as a separate event. A closed
    // console drops characters, so the 'q' in the line also shows that it opened.
    a->onKeyDown('Q');
    a->consoleChar('q');
    EXPECT_STREQ(a->consoleLine.c_str(), "q");
}

TEST_F(ConsoleTest, ClipboardCopy) {
    consoleOpen = true;
    fakePlatform.keysDown = {VK_CONTROL};
    a->consoleEditKey('C');
    EXPECT_EQ(fakePlatform.count("setClipboardText"), 0); // empty history: nothing

    a->run("pos");
    // Text still being edited is not part of the copy; the clipboard gets the history.
    a->consoleLine.assign("not copied");
    fakePlatform.keysDown.clear();
    a->consoleEditKey('C');
    a->consoleEditKey(VK_INSERT);
    EXPECT_EQ(fakePlatform.count("setClipboardText"), 0);

    fakePlatform.keysDown = {VK_CONTROL};
    a->consoleEditKey('C');
    // Ctrl+C and Ctrl+Insert each copy once, and the count runs from the start of the test, hence
    // 2. Lines end in CR LF on the clipboard, the last one too.
    a->consoleEditKey(VK_INSERT);
    EXPECT_EQ(fakePlatform.count("setClipboardText"), 2);
    EXPECT_EQ(fakePlatform.clipboard, ">pos\r\n0, 170, -210\r\n");
}

TEST(Tokenizer, Tokens) {
    Tokenizer t(1);
    t.setText("  setpos\t10,-20.5 x_1y/. 1e5\r\n");
    std::vector<std::string> tokens;
    // With a single buffer each token overwrites the one before, so it is copied into a string
    // before the next call.
    while (const char *token = t.next(isLetterOrUnderscore))
        tokens.push_back(token);
    // A number ends at the first letter, which splits 1e5 in two, but digits may follow a letter
    // inside a word, so x_1y stays whole.
    EXPECT_EQ(tokens, (std::vector<std::string>{"setpos", "10", ",", "-", "20.5", "x_1y", "/", ".",
                                                "1", "e5"}));
    EXPECT_EQ(t.next(isLetterOrUnderscore), nullptr);
}

TEST(Tokenizer, RingOfBuffers) {
    // Two buffers keep the last two tokens readable. After the third call `first` must not be used
    // any more: its buffer has been written again and may have moved.
    Tokenizer t(2);
    t.setText("a bb ccc");
    const char *first = t.next(isLetterOrUnderscore);
    const char *second = t.next(isLetterOrUnderscore);
    EXPECT_STREQ(first, "a");
    EXPECT_STREQ(second, "bb");
    const char *third = t.next(isLetterOrUnderscore); // reuses (and grows) the first buffer
    EXPECT_STREQ(third, "ccc");
    EXPECT_STREQ(second, "bb");
    EXPECT_EQ(t.bufferIndex, 0u);
}

TEST(Tokenizer, RestOfLine) {
    Tokenizer t(1);
    t.setText("demorec my demo.dem\r\nnext\n\rlast");
    EXPECT_STREQ(t.next(isLetterOrUnderscore), "demorec");
    // The blank after the command word is kept, the line break is not.
    EXPECT_STREQ(t.restOfLine(), " my demo.dem");
    EXPECT_STREQ(t.next(isLetterOrUnderscore), "next");
    // An empty rest is "", while null means the text has ended. LF CR counts as one break here; as
    // two, another empty line would come before "last".
    EXPECT_STREQ(t.restOfLine(), "");
    EXPECT_STREQ(t.restOfLine(), "last");
    EXPECT_EQ(t.restOfLine(), nullptr);

    t.setText("demoplay");
    t.next(isLetterOrUnderscore);
    // With nothing at all after the word the answer is null, not "".
    EXPECT_EQ(t.restOfLine(), nullptr);
}

} // namespace

// Keys and characters go through the fake platform's event queue and the
// shell's event handling, as the window system delivers them.
class ConsoleKeysTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        a->giveFont();
        fakePlatform.createWindow(0, 0, 800, 600, false);
        // Delivers whatever creating the window queued, so that a test's first pump carries its
        // own events alone.
        fakePlatform.pumpEvents();
    }
    // Sends characters without key events; press() does the reverse, so a Tab pressed there brings
    // no tab character with it.
    void type(const char *text) {
        for (const char *c = text; *c; c++)
            fakePlatform.queueChar((unsigned char)*c);
        fakePlatform.pumpEvents();
    }
    void press(std::initializer_list<unsigned> keys) {
        // Each key is released before the next goes down, so none counts as held.
        for (unsigned key : keys) {
            fakePlatform.queueKeyDown(key);
            fakePlatform.queueKeyUp(key);
        }
        fakePlatform.pumpEvents();
    }
    std::string line() const { return a->consoleLine.c_str(); }
};

TEST_F(ConsoleKeysTest, UpAndDownRecallEnteredLines) {
    press({VK_TAB});
    ASSERT_TRUE(consoleOpen);
    press({VK_UP});
    EXPECT_EQ(line(), ""); // nothing entered yet
    type("setspeed 5");
    press({VK_RETURN});
    type("pos");
    press({VK_RETURN});
    type("pos");
    press({VK_RETURN}); // a repeat is kept once
    type("wid");

    // Entered so far: "setspeed 5" and "pos", with "wid" unfinished. The first Up sets "wid" aside
    // and puts the cursor at the end of the recalled line.
    press({VK_UP});
    EXPECT_EQ(line(), "pos");
    EXPECT_EQ(a->consoleCursor, 3u);
    press({VK_UP});
    EXPECT_EQ(line(), "setspeed 5");
    press({VK_UP}); // the oldest stays
    EXPECT_EQ(line(), "setspeed 5");
    press({VK_DOWN});
    EXPECT_EQ(line(), "pos");
    press({VK_DOWN}); // past the newest: the line being typed comes back
    EXPECT_EQ(line(), "wid");
    press({VK_DOWN});
    EXPECT_EQ(line(), "wid");

    // Recall survives closing the console; a recalled line runs as typed.
    press({VK_ESCAPE, VK_TAB});
    ASSERT_TRUE(consoleOpen);
    // Two steps up from the newest is "setspeed 5". Its response is "Command OK", where "pos"
    // would have printed a position.
    press({VK_UP, VK_UP, VK_RETURN});
    EXPECT_EQ(a->history().back(), "Command OK");
    EXPECT_FLOAT_EQ(a->speed, 5);
    // The movement keys stay with the console while it is open.
    EXPECT_FALSE(a->keys[VK_UP]);
}

TEST_F(ConsoleKeysTest, HomeAndEndMoveTheCursor) {
    press({VK_TAB});
    type("os");
    press({VK_HOME});
    EXPECT_EQ(a->consoleCursor, 0u);
    type("p");
    EXPECT_EQ(line(), "pos");
    press({VK_END});
    EXPECT_EQ(a->consoleCursor, 3u);
    type("!");
    EXPECT_EQ(line(), "pos!");
}

TEST_F(ConsoleKeysTest, TabCompletesTheCommandWord) {
    struct Case {
        const char *typed;
        unsigned cursor; // where Tab is pressed
        const char *line;
        const char *listed; // the history line added, or null
    };
    // One match replaces the word with the command's own spelling and adds a blank if nothing
    // follows; blanks before it stay. Several matches extend the word to their common start and
    // list them: "dem" grows to "demo", while "set" is already all that its three share.
    const Case cases[] = {
        {"setsp", 5, "setspeed ", nullptr},
        {"WID", 3, "width ", nullptr},
        {"  h", 3, "  height ", nullptr},
        {"setp 1 2 3", 4, "setpos 1 2 3", nullptr}, // no blank before the arguments
        {"set", 3, "set", "setpos setangles setspeed"},
        {"dem", 3, "demo", "demorec demostop demoplay demoloop"},
        {"demop", 5, "demoplay ", nullptr},
        {"xyz", 3, "xyz", nullptr},
        {"pos", 1, "pos", nullptr},     // the cursor inside the word
        {"pos 1", 5, "pos 1", nullptr}, // the cursor past it
        {"12", 2, "12", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        fresh();
        // Added after fresh() in each round, and listed last, behind the built-in names.
        a->commandNames.add("demoloop"); // one of the demo's own
        press({VK_TAB});
        type(c.typed);
        // Typing leaves the cursor at the end, so it is walked back: "setp 1 2 3" has 10
        // characters and needs 6 steps to reach 4.
        for (unsigned n = unsigned(std::strlen(c.typed)); n > c.cursor; n--)
            press({VK_LEFT});
        unsigned before = a->consoleHistory.count;
        press({VK_TAB});
        EXPECT_TRUE(consoleOpen);
        EXPECT_EQ(line(), c.line);
        if (c.listed) {
            // One line more, the list itself: completing does not enter or echo the command.
            ASSERT_EQ(a->consoleHistory.count, before + 1);
            EXPECT_EQ(a->history().back(), c.listed);
        } else {
            EXPECT_EQ(a->consoleHistory.count, before);
        }
    }
}

TEST_F(ConsoleKeysTest, TabClosesAnEmptyLineAndCompletesOtherwise) {
    press({VK_TAB});
    EXPECT_TRUE(consoleOpen);
    press({VK_TAB}); // empty line: the console key closes it
    EXPECT_FALSE(consoleOpen);
    press({VK_TAB});
    type("po");
    press({VK_TAB});
    EXPECT_TRUE(consoleOpen);
    EXPECT_EQ(line(), "pos ");
    press({VK_ESCAPE});
    EXPECT_FALSE(consoleOpen);
    press({VK_TAB}); // closed with text: Tab opens it
    EXPECT_TRUE(consoleOpen);

    // Another console key: Tab then only completes, and the key toggles.
    press({VK_ESCAPE});
    consoleKey = VK_F9;
    press({VK_F9});
    ASSERT_TRUE(consoleOpen);
    // The line still holds "pos " from before, as Escape keeps it. Text and cursor are cleared
    // together so that the cursor does not stand past the end.
    a->consoleLine.assign("");
    a->consoleCursor = 0;
    press({VK_TAB});
    EXPECT_TRUE(consoleOpen);
    type("he");
    press({VK_TAB});
    EXPECT_EQ(line(), "height ");
    // Unlike Tab, this key closes the console even with text in the line.
    press({VK_F9});
    EXPECT_FALSE(consoleOpen);

    // The menu keeps Tab while it is open.
    consoleKey = VK_TAB;
    menuOpen = true;
    press({VK_TAB});
    EXPECT_FALSE(consoleOpen);
}
