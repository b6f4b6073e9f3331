#include "registry_test.h"

#include "machine_name.h"

void RegistryTest::SetUp() {
    duzFaultReset();
    handlesBefore_ = duzFaultOpenHandles();
}

void RegistryTest::TearDown() {
    // A failure planned "from then on" must not reach the key's own cleanup.
    duzFaultReset();
    EXPECT_EQ(duzFaultOpenHandles(), handlesBefore_) << "registry handles left open";
}

void RegistryMachineTest::SetUp() {
    RegistryTest::SetUp();
    if (GetParam()) name_ = localMachineName();
}

std::string machineCaseName(const testing::TestParamInfo<bool>& info) {
    return info.param ? "Remote" : "Local";
}
