// SIGINT and SIGTERM (Ctrl+C and Ctrl+Break in a Windows console) for
// runApplication: the handler only notes the signal, and the frame loop,
// which reads the note, closes the window as its close box does, so that a
// demo being recorded is closed and the settings are saved before the run
// ends with status 128 + the signal.
#pragma once

namespace candles {

// Installs the handlers, keeping the ones they replace. Before the window
// system starts, so that SDL, which turns these signals into a quit event
// only where their handlers are the default ones, leaves them to us. A
// second signal within a second of the first is the same request (timeout(1)
// and a kill of a process group send two); a later one, while the run is
// still ending, ends it at once by the signal's default action, with a line
// on standard error.
void catchInterrupts();
// Puts back the handlers catchInterrupts replaced.
void releaseInterrupts();
// The signal caught since catchInterrupts (SIGINT for a console's Ctrl+C or
// Ctrl+Break), or 0.
int caughtInterrupt();

} // namespace candles
