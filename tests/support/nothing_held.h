// The "nothing held" check: every registry handle a test had opened is closed again and every
// heap block taken from the os layer is freed, counted by the fault layer against what it held
// when the test started. A failure names the caller's line.
#pragma once

struct HeldCounts {
    int handles = 0;      // registry handles handed out and not closed
    int allocations = 0;  // heap blocks from os::malloc not freed
};

// Expects now to hold what before held, reporting file and line as the place of the check.
void expectHeldAsBefore(const char* file, int line, const HeldCounts& before,
                        const HeldCounts& now);

// What the fault layer linked into this program holds now, and held when the running test
// started (recorded before the test's fixture is built).
HeldCounts heldNow();
HeldCounts heldAtTestStart();
// The linked fault layer holds what it held at the test's start.
void expectNothingHeld(const char* file, int line);
#define EXPECT_NOTHING_HELD() expectNothingHeld(__FILE__, __LINE__)
