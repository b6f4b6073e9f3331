/*
 * Compares the counts with non-fatal checks, so leaked handles and leaked blocks both show in one
 * run.
 */
#include "nothing_held.h"

#include <gtest/gtest.h>

void expectHeldAsBefore(const char* file, int line, const HeldCounts& before,
                        const HeldCounts& now) {
    const testing::ScopedTrace trace(file, line, "nothing held");
    EXPECT_EQ(now.handles, before.handles) << "registry handles left open";
    EXPECT_EQ(now.allocations, before.allocations) << "heap blocks not freed";
}
