#include "registry_class_test.h"

void RegistryClassTest::SetUp() {
    BridgeTest::SetUp();
    std::string error;
    reg = registryClassLibrary(&error);
    ASSERT_NE(reg, nullptr) << error;
    reg->faultReset();
    heldBefore_ = held();
}

void RegistryClassTest::TearDown() {
    if (reg) {
        expectHeldAsBefore(__FILE__, __LINE__, heldBefore_, held());
        EXPECT_JVM_LEFT_CLEAN(*last);
        reg->faultReset();
    }
    BridgeTest::TearDown();
}

HeldCounts RegistryClassTest::held() const {
    return {reg->faultOpenHandles(), reg->faultOpenAllocations()};
}

JNIEnv* RegistryClassTest::fresh() {
    EXPECT_JVM_LEFT_CLEAN(*last);
    last = std::make_unique<FakeJvm>();
    return last->env();
}

bool RegistryClassTest::keyExists(const std::u16string& path, const std::u16string& rootName) {
    JNIEnv* env = fresh();
    return reg->keyExists(env, nullptr, machineText(), text(rootName), text(path)) == JNI_TRUE;
}

void RegistryClassTest::createKey(const std::u16string& path, const std::u16string& rootName) {
    JNIEnv* env = fresh();
    reg->createKey(env, nullptr, machineText(), text(rootName), text(path));
}

std::vector<std::u16string> RegistryClassTest::subKeys(const std::u16string& path) {
    JNIEnv* env = fresh();
    jstring names = reg->subKeys(env, nullptr, machineText(), text(root), text(path));
    return names ? splitNames(last->text(names)) : std::vector<std::u16string>{};
}

void RegistryClassTest::deleteKey(const std::u16string& path) {
    JNIEnv* env = fresh();
    reg->deleteKey(env, nullptr, machineText(), text(root), text(path));
}

bool RegistryClassTest::deleteEmptyKey(const std::u16string& path) {
    JNIEnv* env = fresh();
    return reg->deleteEmptyKey(env, nullptr, machineText(), text(root), text(path)) == JNI_TRUE;
}

void RegistryClassTest::deleteTree(const std::u16string& path) {
    JNIEnv* env = fresh();
    reg->deleteTree(env, nullptr, machineText(), text(root), text(path));
}

void RegistryClassTest::copyTree(const std::u16string& path, const std::u16string& toPath) {
    JNIEnv* env = fresh();
    reg->copyTree(env, nullptr, machineText(), text(root), text(path), text(root), text(toPath));
}

void RegistryClassTest::replaceTree(const std::u16string& path, const std::u16string& toPath) {
    JNIEnv* env = fresh();
    reg->replaceTree(env, nullptr, machineText(), text(root), text(path), text(root),
                     text(toPath));
}

std::vector<std::u16string> RegistryClassTest::valueNames(const std::u16string& path) {
    JNIEnv* env = fresh();
    jstring names = reg->valueNames(env, nullptr, machineText(), text(root), text(path));
    return names ? splitNames(last->text(names)) : std::vector<std::u16string>{};
}

bool RegistryClassTest::valueExists(const std::u16string& path, const std::u16string& name) {
    JNIEnv* env = fresh();
    return reg->valueExists(env, nullptr, machineText(), text(root), text(path), text(name)) ==
           JNI_TRUE;
}

jint RegistryClassTest::valueType(const std::u16string& path, const std::u16string& name) {
    JNIEnv* env = fresh();
    return reg->valueType(env, nullptr, machineText(), text(root), text(path), text(name));
}

std::optional<Bytes> RegistryClassTest::getValue(const std::u16string& path,
                                                 const std::u16string& name, jint types,
                                                 jint size) {
    JNIEnv* env = fresh();
    jbyteArray data =
        reg->getValue(env, nullptr, machineText(), text(root), text(path), text(name), types, size);
    if (!data) return std::nullopt;
    return last->bytes(data);
}

void RegistryClassTest::setValue(const std::u16string& path, const std::u16string& name,
                                 const Bytes& data, jint type) {
    JNIEnv* env = fresh();
    reg->setValue(env, nullptr, machineText(), text(root), text(path), text(name),
                  last->byteArray(data), type);
}

void RegistryClassTest::deleteValue(const std::u16string& path, const std::u16string& name) {
    JNIEnv* env = fresh();
    reg->deleteValue(env, nullptr, machineText(), text(root), text(path), text(name));
}

void RegistryClassTest::importRegFile(const Bytes& file, const std::u16string& fileName) {
    JNIEnv* env = fresh();
    reg->importRegFile(env, nullptr, last->byteArray(file), text(fileName));
}

std::optional<Bytes> RegistryClassTest::exportRegFile(const std::u16string& path) {
    JNIEnv* env = fresh();
    jbyteArray file = reg->exportRegFile(env, nullptr, machineText(), text(root), text(path));
    if (!file) return std::nullopt;
    return last->bytes(file);
}

void RegistryClassTest::resetStandIn() { reg->resetStandIn(fresh(), nullptr); }

jint RegistryClassTest::replaceFile(const std::u16string& from, const std::u16string& to) {
    JNIEnv* env = fresh();
    return reg->replaceFile(env, nullptr, text(from), text(to));
}

RegistryFailure RegistryClassTest::failure() const {
    const JavaThrowable thrown = last->pendingException();
    EXPECT_EQ(thrown.className, registryException);
    EXPECT_TRUE(thrown.madeByLibrary);
    return thrown.registry;
}

std::vector<std::u16string> splitNames(const std::u16string& names) {
    std::vector<std::u16string> split;
    for (size_t start = 0; start < names.size();) {
        const size_t end = names.find(u'\0', start);
        split.push_back(names.substr(start, end - start));
        start = end + 1;
    }
    return split;
}

