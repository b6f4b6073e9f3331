import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import org.junit.jupiter.api.function.Executable;
import vormak.kelbry.zud.zudl.ZudlNativeException;

/** Checks on the exceptions that the native methods raise. */
final class NativeAssertions {
    private NativeAssertions() {}

    /** The call throws ZudlNativeException with exactly this message. */
    static void assertNativeFailure(String message, Executable call) {
        ZudlNativeException thrown = assertThrows(ZudlNativeException.class, call);
        assertEquals(message, thrown.getMessage());
    }

    /** The call throws NullPointerException naming the argument that was null. */
    static void assertNullArgument(String argument, Executable call) {
        NullPointerException thrown = assertThrows(NullPointerException.class, call);
        assertEquals(argument, thrown.getMessage());
    }
}
