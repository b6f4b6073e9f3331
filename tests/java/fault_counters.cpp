// The counters of the fault-injecting os layer, for Java. Linked against the fault-injecting
// build of the library, so loading it beside that build reaches the very copy the JVM loaded.
#include <jni.h>

#include "fault_layer.h"

extern "C" {

JNIEXPORT jint JNICALL Java_FaultCounters_openHandles(JNIEnv*, jclass) {
    return duzFaultOpenHandles();
}

JNIEXPORT jint JNICALL Java_FaultCounters_openAllocations(JNIEnv*, jclass) {
    return duzFaultOpenAllocations();
}

JNIEXPORT jint JNICALL Java_FaultCounters_openKeyCalls(JNIEnv*, jclass) {
    return duzFaultCallCount(DUZ_RegOpenKeyExA);
}

JNIEXPORT void JNICALL Java_FaultCounters_reset(JNIEnv*, jclass) { duzFaultReset(); }
}
