// The console: line editing with recall and completion, the history and its
// clipboard copy, and the command table of processCommand.
#include <candles/core/messages.h>
#include <candles/framework/demo.h>
#include <candles/platform/keys.h>
#include <candles/framework/tokenizer.h>
#include <candles/framework/tool_commands.h>
#include <candles/framework/application.h>
#include <candles/platform/platform.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace candles {

// Holds the console's state changes: editing the line, recalling and completing it, running it and
// keeping the output. Keys reach consoleEditKey and typed characters consoleChar; both work on
// consoleLine and keep consoleCursor between 0 and its length. Enter leads to runConsoleLine,
// which calls processCommand and adds the response to the history. processCommand takes no text
// argument but reads consoleLine itself, so the line must stay in place until it returns.
// completeCommand finds the command word with the same tokenizer call, so both agree on where it
// lies.
void Application::addConsoleLine(const char *text) {
    // The new node takes the current tail as its prev, so it has to be built before tail moves on.
    ConsoleLine *line = new ConsoleLine{String(text), consoleHistory.tail, nullptr};
    if (consoleHistory.tail)
        consoleHistory.tail->next = line;
    else
        consoleHistory.head = line;
    consoleHistory.tail = line;
    consoleHistory.count++;
}

void Application::reportLine(const char *text) {
    addConsoleLine(text);
    printError(text);
}

// The cursor is the index of the character to its right, and equals the length at the end of the
// line. Delete therefore removes at the cursor, while Backspace has to step back first.
void Application::consoleEditKey(unsigned key) {
    switch (key) {
    case VK_ESCAPE:
        // Only closes the console; the line and the cursor keep their values.
        consoleOpen = false;
        break;
    case VK_LEFT:
        if (consoleCursor > 0)
            consoleCursor--;
        break;
    case VK_RIGHT:
        if (consoleCursor < consoleLine.length)
            consoleCursor++;
        break;
    case VK_BACK:
        if (consoleCursor > 0) {
            // With "abc" and the cursor at 2, it moves to 1 and the b goes, leaving "ac".
            consoleCursor--;
            consoleLine.remove(consoleCursor, 1);
        }
        break;
    case VK_DELETE:
        if (consoleCursor < consoleLine.length)
            consoleLine.remove(consoleCursor, 1);
        break;
    case VK_HOME:
        consoleCursor = 0;
        break;
    case VK_END:
        consoleCursor = consoleLine.length;
        break;
    case VK_UP:
        recallLine(-1);
        break;
    case VK_DOWN:
        recallLine(1);
        break;
    case VK_TAB:
        if (consoleLine.length > 0)
            completeCommand();
        break;
    case VK_RETURN:
        // The result is not needed here, as the outcome already shows in the response lines.
        runConsoleLine();
        break;
    case 'C':
    case VK_INSERT:
        // Without Control these keys do nothing here; a plain letter C is inserted through
        // consoleChar.
        if (platform && platform->isKeyDown(VK_CONTROL))
            copyHistoryToClipboard();
        break;
    }
}

// Drops characters whose glyph has a zero ratio. As c is unsigned, it indexes the 256 glyphs
// directly, whatever the code.
void Application::consoleChar(unsigned char c) {
    if (!consoleOpen || fontGlyphs[c].ratio == 0)
        return;
    char ch = char(c);
    consoleLine.insert(consoleCursor, &ch, 1);
    consoleCursor++;
}

bool Application::runConsoleLine() {
    if (consoleLine.length == 0)
        return true;
    // Echoed before the command runs, so that it stands above everything the command writes.
    addConsoleLine((">" + consoleLine).c_str());
    // Only the newest entry is compared, with case: "pos" twice in a row is kept once, but "pos",
    // "width", "pos" gives three entries.
    if (enteredLines.empty() || std::strcmp(enteredLines.back().c_str(), consoleLine.c_str()) != 0)
        enteredLines.push_back(consoleLine);
    // One past the newest entry means that a new line is being edited, so the next Up shows the
    // command just run.
    recallIndex = enteredLines.size();
    recallDraft.assign("");

    String response;
    bool ok = processCommand(response);
    // The default text is used only when the command left none, so a failing command can give its
    // own reason.
    if (response.length == 0)
        response.assign(ok ? "Command OK" : "Unknown command");

    // A history entry is one line of display, so the response is cut at its line feeds: "a\nb"
    // makes two entries. The last piece, which has no line feed, ends the loop.
    const char *piece = response.data;
    for (;;) {
        const char *lf = std::strchr(piece, '\n');
        if (!lf) {
            addConsoleLine(piece);
            break;
        }
        addConsoleLine(String(piece, unsigned(lf - piece)).c_str());
        piece = lf + 1;
    }

    // Cleared only now, because processCommand reads the command from this line.
    consoleLine.assign("");
    consoleCursor = 0;
    return ok;
}

void Application::copyHistoryToClipboard() {
    String text("");
    for (ConsoleLine *line = consoleHistory.head; line; line = line->next) {
        text.append(line->text);
        text.append("\r\n");
    }
    // An empty history leaves the clipboard as it was.
    if (text.length != 0 && platform)
        platform->setClipboardText(text.c_str());
}

// recallIndex runs from 0 to enteredLines.size(), the last value standing for the draft. With
// "pos" and "width" entered it starts at 2: Up saves the draft and shows "width", Up again shows
// "pos", and a third Up does nothing. Two Downs then pass "width" and bring the draft back.
// Changes made to a recalled entry are not written back to enteredLines.
void Application::recallLine(int direction) {
    if (direction < 0 ? recallIndex == 0 : recallIndex >= enteredLines.size())
        return;
    // The line being typed is kept while older ones are shown, and comes back
    // after the newest.
    if (recallIndex >= enteredLines.size())
        recallDraft.assign(consoleLine);
    recallIndex = direction < 0 ? recallIndex - 1 : recallIndex + 1;
    consoleLine.assign(recallIndex < enteredLines.size() ? enteredLines[recallIndex] : recallDraft);
    consoleCursor = consoleLine.length;
}

// Folds the letters A to Z only; other bytes pass unchanged.
static char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// The terminating zero is compared like any character, so "pos" and "position" differ at the
// fourth place, and two strings are equal only when they end together.
static bool equalsIgnoringCase(const char *a, const char *b) {
    for (;; a++, b++) {
        if (lowerCase(*a) != lowerCase(*b))
            return false;
        if (!*a)
            return true;
    }
}

// The framework's commands, as processCommand knows them, for completion.
static const char *const frameworkCommands[] = {
    "pos",     "setpos",   "angles",   "setangles", "setspeed", "width", "height",
    "demorec", "demostop", "demoplay", "reload",    "graph",    "vsync",
};

// prefix is a stretch of n characters within the line, not a string that ends there. The test of
// name[i] stops at the end of a name shorter than the prefix.
static bool startsWithIgnoringCase(const char *name, const char *prefix, unsigned n) {
    for (unsigned i = 0; i < n; i++)
        if (!name[i] || lowerCase(name[i]) != lowerCase(prefix[i]))
            return false;
    return true;
}

// Completes the command word when the cursor stands at its end: one match is
// written out in full with a blank after it, several are extended to their
// common start and listed in the history.
void Application::completeCommand() {
    // The word is found as processCommand will read it.
    Tokenizer tokenizer(1);
    tokenizer.setText(consoleLine.c_str());
    const char *word = tokenizer.next(isLetterOrUnderscore);
    // Nothing is completed if the first token does not begin with a letter or underscore, or if
    // the cursor is anywhere but right behind it.
    if (!word || !isLetterOrUnderscore(word[0]) || consoleCursor != tokenizer.pos)
        return;
    const char *line = consoleLine.c_str();
    unsigned start = tokenizer.start, end = tokenizer.pos;

    Array<const char *> matches;
    auto consider = [&](const char *name) {
        if (!startsWithIgnoringCase(name, line + start, end - start))
            return;
        // A program may list a name the framework has too. Counted twice, it would look ambiguous
        // and lose its closing blank.
        for (unsigned i = 0; i < matches.count; i++)
            if (equalsIgnoringCase(matches[i], name))
                return;
        matches.add(name);
    };
    for (const char *name : frameworkCommands)
        consider(name);
    for (unsigned i = 0; i < commandNames.count; i++)
        consider(commandNames[i]);
    if (matches.count == 0)
        return;

    // Starts at the full length of the first match and can only shrink. With the framework's names
    // alone, "de" matches demorec, demostop and demoplay, and the common start is "demo". It is at
    // least as long as the typed word, since every match begins with it.
    unsigned common = unsigned(std::strlen(matches[0]));
    for (unsigned i = 1; i < matches.count; i++) {
        unsigned n = 0;
        // A shorter name ends the loop by itself: its terminating zero differs from the letter of
        // the first match.
        while (n < common && lowerCase(matches[i][n]) == lowerCase(matches[0][n]))
            n++;
        common = n;
    }
    // The spelling comes from the first match, so "DE" turns into "demo".
    String completed(matches[0], common);
    // The blank is added only at the end of the line; otherwise text already follows the word.
    if (matches.count == 1 && end == consoleLine.length)
        completed.append(" ");
    // Only the word is replaced and any arguments stay. The pointer line was taken from the old
    // text and must not be used from here on.
    consoleLine.remove(start, end - start);
    consoleLine.insert(start, completed.c_str(), completed.length);
    consoleCursor = start + completed.length;

    if (matches.count > 1) {
        String list;
        for (unsigned i = 0; i < matches.count; i++) {
            if (i)
                list.append(" ");
            list.append(matches[i]);
        }
        addConsoleLine(list.c_str());
    }
}

// The rest of the line after the command word minus the separating blank;
// null when the command word ends the line.
static const char *demoFileName(Tokenizer &tokenizer) {
    const char *rest = tokenizer.restOfLine();
    return rest ? rest + 1 : nullptr;
}

// The decimal value of the longest leading part of t that reads as a decimal
// number; 0 when there is none (a word).
static float decimalValue(const char *t) {
    unsigned n = 0;
    while ((t[n] >= '0' && t[n] <= '9') || t[n] == '.')
        n++;
    // The copy ends where the digits and dots end, which keeps strtod from reading on: "2e3" gives
    // 2, not 2000. A sign is not accepted here; readNumber deals with it.
    String number(t, n);
    return float(std::strtod(number.c_str(), nullptr));
}

// One value of setpos/setangles; k is 1, 2 or 3. False when the line ended.
static bool readNumber(Tokenizer &tokenizer, int k, float &value) {
    const char *t = tokenizer.next(isLetterOrUnderscore);
    if (!t)
        return false;
    // The comma is optional and allowed only ahead of the second and third value, so "1, 2, 3" and
    // "1 2 3" read the same.
    if (k > 1 && t[0] == ',') {
        t = tokenizer.next(isLetterOrUnderscore);
        if (!t)
            return false;
    }
    // The minus only sets the sign; the digits come from the token after it.
    if (t[0] == '-') {
        t = tokenizer.next(isLetterOrUnderscore);
        if (!t)
            return false;
        value = -decimalValue(t);
    } else {
        value = decimalValue(t);
    }
    return true;
}

static bool readThree(Tokenizer &tokenizer, float &a, float &b, float &c, String &response) {
    // Each read consumes tokens, and && keeps them in order from left to right and stops at the
    // first missing value.
    if (readNumber(tokenizer, 1, a) && readNumber(tokenizer, 2, b) && readNumber(tokenizer, 3, c))
        return true;
    response.assign("Too few arguments");
    return false;
}

// Compares the first word with each name, ignoring case, and lets the matching branch read its
// arguments from the same tokenizer. A true result with an empty response, as after a good setpos,
// is shown as "Command OK" by runConsoleLine. A command added here also needs an entry in
// frameworkCommands, or Tab will not complete it.
bool Application::processCommand(String &response) {
    Tokenizer tokenizer(1);
    tokenizer.setText(consoleLine.c_str());

    const char *word = tokenizer.next(isLetterOrUnderscore);
    // A line that is not empty can still yield no word; this counts as handled, with its own
    // message.
    if (!word) {
        response.assign("No command given");
        return true;
    }
    String cmd(word);
    auto is = [&](const char *name) { return equalsIgnoringCase(cmd.c_str(), name); };

    if (is("pos")) {
        response.appendFormat("%g, %g, %g", double(position.x), double(position.y),
                              double(position.z));
        return true;
    }
    if (is("setpos"))
        return readThree(tokenizer, position.x, position.y, position.z, response);
    if (is("angles")) {
        response.appendFormat("%g, %g, %g", double(pitch), double(yaw), double(roll));
        return true;
    }
    if (is("setangles"))
        return readThree(tokenizer, pitch, yaw, roll, response);
    if (is("setspeed")) {
        const char *t = tokenizer.next(isLetterOrUnderscore);
        if (!t) {
            response.assign("Too few arguments");
            return false;
        }
        speed = decimalValue(t);
        return true;
    }
    if (is("width")) {
        response.appendFormat("%d", clientWidth);
        return true;
    }
    if (is("height")) {
        response.appendFormat("%d", clientHeight);
        return true;
    }
    if (is("demorec"))
        return demoRecordCommand(*this, demoFileName(tokenizer), response);
    if (is("demostop")) {
        demoStopCommand(*this, response);
        return true;
    }
    if (is("demoplay"))
        return demoPlayCommand(*this, demoFileName(tokenizer), response);
    if (is("reload"))
        return reloadCommand(*this, response);
    if (is("graph"))
        return graphCommand(response);
    if (is("vsync"))
        return vsyncCommand(*this, tokenizer.next(isLetterOrUnderscore), response);
    // response is still empty here, which makes runConsoleLine print "Unknown command".
    return false;
}

} // namespace candles
