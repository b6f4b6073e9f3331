// The frame of a registry test: a private key, no planned failure left behind, and every
// registry handle and heap block that the test took given back by its end (nothing_held.h).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "fault_layer.h"
#include "nothing_held.h"
#include "sentinels.h"
#include "test_key.h"

class RegistryTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TestKey key;
};

// Runs each test twice: on the local registry (no machine name) and through a connection
// named by this machine's own name, which both targets accept as a reachable remote machine.
class RegistryMachineTest : public RegistryTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override;
    // Null for the local registry, else this machine's name.
    const char* machine() const { return GetParam() ? name_.c_str() : nullptr; }

private:
    std::string name_;
};

// "Local" or "Remote", for INSTANTIATE_TEST_SUITE_P.
std::string machineCaseName(const testing::TestParamInfo<bool>& info);

// Instantiates a RegistryMachineTest suite for both cases.
#define DUZ_INSTANTIATE_MACHINE_CASES(suite) \
    INSTANTIATE_TEST_SUITE_P(Machines, suite, testing::Bool(), machineCaseName)

// A machine name that no resolver answers, so every connection to it fails.
constexpr const char* unreachableMachine = "no-such-host.invalid";
