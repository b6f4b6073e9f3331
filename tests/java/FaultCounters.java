/**
 * The counters of the library built with the counting, fault-injecting os layer, read through
 * a small JNI library of the tests that sits beside it and is linked against it.
 */
final class FaultCounters {
    static {
        System.loadLibrary("DuzFaultCounters");
    }

    private FaultCounters() {}

    /** Registry handles handed out and not closed yet. */
    static native int openHandles();

    /** Heap blocks allocated through the os layer and not freed yet. */
    static native int openAllocations();

    /** RegOpenKeyExA calls since the last reset. */
    static native int openKeyCalls();

    /** Forgets the call log and the call counts; open handles and blocks stay counted. */
    static native void reset();
}
