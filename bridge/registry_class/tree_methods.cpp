// The Registry methods on whole trees: each takes its strings, calls one wide routine and
// reports.
#include "registry_call.h"
#include "registry_class_methods.h"

using namespace duz;

DUZ_REGISTRY_NATIVE(void, deleteTree)(JNIEnv* env, jclass, jstring machine, jstring root,
                                      jstring path) {
    RegistryCall call;
    if (!takeKeyCall(env, &call, machine, root, path)) return;
    finishCall(env, &call, regDeleteTreeWide(callRoot(call), callPath(call), callMachine(call)));
}

DUZ_REGISTRY_NATIVE(void, copyTree)(JNIEnv* env, jclass, jstring machine, jstring root,
                                    jstring path, jstring toRoot, jstring toPath) {
    RegistryCall call;
    if (!takeTreeCall(env, &call, machine, root, path, toRoot, toPath)) return;
    finishCall(env, &call,
               regCopyTreeWide(callRoot(call), callPath(call), callThird(call), callToPath(call),
                               callMachine(call)));
}

DUZ_REGISTRY_NATIVE(void, replaceTree)(JNIEnv* env, jclass, jstring machine, jstring root,
                                       jstring path, jstring toRoot, jstring toPath) {
    RegistryCall call;
    if (!takeTreeCall(env, &call, machine, root, path, toRoot, toPath)) return;
    finishCall(env, &call,
               regReplaceTreeWide(callRoot(call), callPath(call), callThird(call),
                                  callToPath(call), callMachine(call)));
}
