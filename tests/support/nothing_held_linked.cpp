// The counts of the fault layer linked into the test program, kept apart from the comparison
// so that a program reaching its fault layer through a loaded library does not link this.
#include <gtest/gtest.h>

#include "fault_layer.h"
#include "nothing_held.h"

namespace {

HeldCounts atTestStart;

// Takes the counts as each test starts, before its fixture opens anything.
class TestStartCounts : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { atTestStart = heldNow(); }
};

const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new TestStartCounts);
    return true;
}();

}  // namespace

HeldCounts heldNow() { return {duzFaultOpenHandles(), duzFaultOpenAllocations()}; }

HeldCounts heldAtTestStart() {
    (void)registered;
    return atTestStart;
}

void expectNothingHeld(const char* file, int line) {
    expectHeldAsBefore(file, line, heldAtTestStart(), heldNow());
}
