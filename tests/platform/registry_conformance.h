// Shared pieces of the registry conformance tests, which call the os layer directly and run
// unchanged against the Linux stand-in and under Wine.
#pragma once

#include <string>

#include "class_text.h"

#include "os.h"
#include "raw_registry.h"
#include "registry_test.h"
#include "sentinels.h"


// The code a failed call that reports by result left behind.
DWORD lastErrorCode();
void setLastErrorCode(DWORD code);

// A test with its own key created and held open, with every access right, for its length.
class OpenedKeyTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        ASSERT_EQ(createAndOpenKey(TestKey::root(), key.path(), &opened), ERROR_SUCCESS);
    }
    void TearDown() override {
        opened.close();
        RegistryTest::TearDown();
    }
    OpenedKey opened;
};
