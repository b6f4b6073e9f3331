package vormak.kelbry.zud.zudl;

/**
 * Thrown by the native methods of {@code qeRaGeneralClassw32221} when a registry operation or a
 * change of directory fails.
 *
 * <p>The message names the kind of failure: "KeyNotFound", "PermissionDenied", "WriteError",
 * "SharingViolation", "LockingViolation", "NodeUnreachable", "InvalidKey" or
 * "Indeterminate_OS_Error" for a registry failure, and the empty text for a directory that
 * cannot be entered.
 */
public class ZudlNativeException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    /**
     * Makes the exception with the name of the failure as its message.
     *
     * @param message the failure's name, or the empty text
     */
    public ZudlNativeException(String message) {
        super(message);
    }
}
