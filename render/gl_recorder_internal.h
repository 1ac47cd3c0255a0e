// Shared between the generated stubs and the hand-written recorder.
#pragma once

#include "render/gl_recorder.h"

extern const int glRecorderFunctionCount;
extern const char *const glRecorderFunctionNames[];
extern void *const glRecorderStubs[];
extern void **const glRecorderPointers[];
// Driver entry points the stubs forward to; all null unless passing through.
extern void *glRecorderReal[];

// Counts the call; returns the record to fill, or null when only counting.
GLCall *recordCall(int function);
