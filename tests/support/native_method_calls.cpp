#include "native_method_calls.h"

std::vector<NativeMethodCall> nativeMethodCalls(const std::u16string& registryPath) {
    return {
        {"RegSetValue",
         {{"root", false, u"HKEY_CURRENT_USER"},
          {"subKey", false, registryPath},
          {"valueName", false, u"Value"},
          {"value", true, u"text"},
          {"machine", false, u""}},
         [](const BridgeLibrary& lib, JNIEnv* env, const std::vector<jstring>& a) {
             lib.RegSetValue(env, nullptr, a[0], a[1], a[2], a[3], a[4]);
         }},
        {"RegGetValue",
         {{"root", false, u"HKEY_CURRENT_USER"},
          {"subKey", false, registryPath},
          {"valueName", false, u"Value"},
          {"machine", false, u""}},
         [](const BridgeLibrary& lib, JNIEnv* env, const std::vector<jstring>& a) {
             lib.RegGetValue(env, nullptr, a[0], a[1], a[2], a[3]);
         }},
        {"changeDir",
         {{"path", false, u"."}},
         [](const BridgeLibrary& lib, JNIEnv* env, const std::vector<jstring>& a) {
             lib.changeDir(env, nullptr, a[0]);
         }},
        {"getPermissions",
         {{"path", true, u"."}},
         [](const BridgeLibrary& lib, JNIEnv* env, const std::vector<jstring>& a) {
             lib.getPermissions(env, nullptr, a[0]);
         }},
        {"GetEnv",
         {{"name", false, u"DUZ_BRIDGE_TEST_VARIABLE"}},
         [](const BridgeLibrary& lib, JNIEnv* env, const std::vector<jstring>& a) {
             lib.GetEnv(env, nullptr, a[0]);
         }},
        {"PutEnv",
         {{"name", false, u"DUZ_BRIDGE_TEST_VARIABLE"}, {"value", false, u"set"}},
         [](const BridgeLibrary& lib, JNIEnv* env, const std::vector<jstring>& a) {
             lib.PutEnv(env, nullptr, a[0], a[1]);
         }},
    };
}

std::vector<jstring> argumentsOf(FakeJvm& jvm, const NativeMethodCall& method, int nullAt) {
    std::vector<jstring> strings;
    for (size_t i = 0; i < method.parameters.size(); ++i)
        strings.push_back(static_cast<int>(i) == nullAt ? nullptr
                                                        : jvm.string(method.parameters[i].value));
    return strings;
}
