// Running a piece of a test on a thread of its own with a small stack, so that code which
// recursed as deep as its input would overflow it instead of passing.
#pragma once

#include <cstddef>

// The stack the thread gets: the smallest that Windows reserves for a thread.
constexpr size_t SMALL_STACK_BYTES = 64 * 1024;

// Runs body(context) on a new thread with SMALL_STACK_BYTES of stack and waits for it; false
// when the thread could not be started (body then did not run).
bool runOnSmallStack(void (*body)(void* context), void* context);
