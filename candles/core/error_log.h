// The error log: every loading step explains its failures here, one entry per
// line, and the shell shows them together in one message.
#pragma once

namespace candles {

// Cuts text at every run of CR/LF characters; each piece becomes one entry.
void addError(const char *text);
// All entries, each followed by one LF, in a new malloc'ed string.
char *errorText();
void clearErrors();
// Number of entries and entry i, for callers that inspect the log.
unsigned errorCount();
const char *errorLine(unsigned i);
// Keeps the first count entries and drops the rest, for callers that report
// a step's errors elsewhere.
void truncateErrors(unsigned count);

} // namespace candles
