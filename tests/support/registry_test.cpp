#include "registry_test.h"

#include "machine_name.h"
#include "nothing_held.h"

void RegistryTest::SetUp() { duzFaultReset(); }

void RegistryTest::TearDown() {
    // A failure planned "from then on" must not reach the key's own cleanup.
    duzFaultReset();
    expectNothingHeld(__FILE__, __LINE__);
}

void RegistryMachineTest::SetUp() {
    RegistryTest::SetUp();
    if (GetParam()) name_ = localMachineName();
}

std::string machineCaseName(const testing::TestParamInfo<bool>& info) {
    return info.param ? "Remote" : "Local";
}
