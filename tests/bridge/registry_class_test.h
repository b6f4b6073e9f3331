// The frame of a test of the Registry class's native methods through the fake JVM: the bridge
// test's frame, the methods' library (on Windows one of its own, with its own fault layer,
// whose handles and heap blocks are checked too), a private key, and calls that take C++
// strings. A call's result is what the method returned; what it threw is the JVM's pending
// exception.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bridge_test.h"
#include "registry_class_library.h"
#include "registry_lib.h"
#include "test_key.h"
#include "utf16_bytes.h"

using Bytes = std::vector<unsigned char>;

class RegistryClassTest : public BridgeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test key's path, and a path below it.
    std::u16string keyPath() const { return utf16(key.path()); }
    std::u16string below(const std::u16string& relative) const { return keyPath() + u"\\" + relative; }

    // Each call in a fake JVM of its own, so that what it threw is the pending exception of
    // `last`; the machine is null for the local registry.
    bool keyExists(const std::u16string& path, const std::u16string& root = u"HKEY_CURRENT_USER");
    void createKey(const std::u16string& path, const std::u16string& root = u"HKEY_CURRENT_USER");
    std::vector<std::u16string> subKeys(const std::u16string& path);
    void deleteKey(const std::u16string& path);
    bool deleteEmptyKey(const std::u16string& path);
    void deleteTree(const std::u16string& path);
    void copyTree(const std::u16string& path, const std::u16string& toPath);
    void replaceTree(const std::u16string& path, const std::u16string& toPath);
    std::vector<std::u16string> valueNames(const std::u16string& path);
    bool valueExists(const std::u16string& path, const std::u16string& name);
    jint valueType(const std::u16string& path, const std::u16string& name);
    std::optional<Bytes> getValue(const std::u16string& path, const std::u16string& name,
                                  jint types = -1, jint size = -1);
    void setValue(const std::u16string& path, const std::u16string& name, const Bytes& data,
                  jint type);
    void deleteValue(const std::u16string& path, const std::u16string& name);
    void importRegFile(const Bytes& file, const std::u16string& fileName);
    std::optional<Bytes> exportRegFile(const std::u16string& path);
    void resetStandIn();
    jint replaceFile(const std::u16string& from, const std::u16string& to);

    // The failure that the last call threw as RegistryException; a test failure when it threw
    // nothing or something else.
    RegistryFailure failure() const;

    const RegistryClassLibrary* reg = nullptr;
    TestKey key;
    std::u16string root = u"HKEY_CURRENT_USER";
    std::optional<std::u16string> machine;  // none: the local registry
    std::unique_ptr<FakeJvm> last = std::make_unique<FakeJvm>();

private:
    JNIEnv* fresh();
    jstring text(const std::u16string& string) { return last->string(string); }
    jstring machineText() { return machine ? last->string(*machine) : nullptr; }
    HeldCounts held() const;
    HeldCounts heldBefore_;
};

constexpr const char* registryException = "vormak/kelbry/zud/zudl/RegistryException";

// The names in a string of names each followed by U+0000.
std::vector<std::u16string> splitNames(const std::u16string& names);
