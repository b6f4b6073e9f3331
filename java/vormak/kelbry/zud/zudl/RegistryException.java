package vormak.kelbry.zud.zudl;

/**
 * Thrown by {@link Registry} when a registry operation fails: it tells what failed, with which
 * status, and on which key and value, so that a program can act on it.
 *
 * <p>{@link #getStatusName()} is one of "KeyNotFound", "ValueNotFound", "TypeMismatch",
 * "PermissionDenied", "WriteError", "SharingViolation", "LockingViolation", "NodeUnreachable",
 * "InvalidKey", "InvalidData" (a registry file with an error) and "Indeterminate_OS_Error"; the
 * message is that name followed by the key, as in
 * {@code KeyNotFound: HKEY_CURRENT_USER\Software\App}, and the value's name where the operation
 * named one.
 */
public class RegistryException extends ZudlNativeException {
    private static final long serialVersionUID = 1L;

    /** The status of a value that the key does not hold: Windows' ERROR_FILE_NOT_FOUND. */
    public static final int VALUE_NOT_FOUND = 2;
    /** The status of a typed read of a value of another type: Windows' ERROR_DATATYPE_MISMATCH. */
    public static final int TYPE_MISMATCH = 1629;

    /** The status, as {@link #getStatus()} gives it. */
    private final int status;
    /** The status's name. */
    private final String statusName;
    /** The key that the operation named, or null for a registry file's failure. */
    private final String key;
    /** The value that the operation named, or null. */
    private final String valueName;

    /**
     * Made by the native library when an operation fails.
     *
     * @param status the library's status or the Windows code
     * @param statusName the status's name
     * @param machine the remote computer, or null for the local registry
     * @param root the root key's full name, or the root name as given when it names no root
     * @param path the path below the root
     * @param valueName the value's name, or null when the operation named no value
     */
    RegistryException(int status, String statusName, String machine, String root, String path,
            String valueName) {
        this(status, statusName, keyName(machine, root, path), valueName);
    }

    /**
     * Made by the native library when a registry file cannot be imported: "InvalidData" for a
     * file with an error, which loaded nothing, or the status of a change that the registry
     * refused. The message names the file, the line and what is wrong there, as in
     * {@code InvalidData: app.reg, line 12: no '=' after the value name}; {@link #getKey()} and
     * {@link #getValueName()} are then null.
     *
     * @param status the library's status or the Windows code
     * @param statusName the status's name
     * @param file the file's name
     * @param line the line, counted from 1, or 0 when the failure concerns no line
     * @param problem what is wrong at the line, or the empty text
     */
    RegistryException(int status, String statusName, String file, long line, String problem) {
        super(statusName + ": " + file + (line > 0 ? ", line " + line : "")
                + (problem.isEmpty() ? "" : ": " + problem));
        this.status = status;
        this.statusName = statusName;
        this.key = null;
        this.valueName = null;
    }

    private RegistryException(int status, String statusName, String key, String valueName) {
        super(message(statusName, key, valueName));
        this.status = status;
        this.statusName = statusName;
        this.key = key;
        this.valueName = valueName;
    }

    /**
     * The library's status or, for a failure that the registry reported about a value, the
     * Windows code: 22 for a missing key, {@link #VALUE_NOT_FOUND} for a missing value,
     * {@link #TYPE_MISMATCH}, 27 for a permission denied, 30 for a computer that cannot be
     * reached, 60 for an unknown root name, 29 for any other failure.
     *
     * @return the status
     */
    public int getStatus() {
        return status;
    }

    /**
     * The status's name, such as "KeyNotFound" or "ValueNotFound".
     *
     * @return the name
     */
    public String getStatusName() {
        return statusName;
    }

    /**
     * The key that the failed operation named: the root's full name and the path, such as
     * {@code HKEY_CURRENT_USER\Software\App}, behind {@code \\computer\} for a remote registry.
     *
     * @return the key, or null for the failure of a registry file's import
     */
    public String getKey() {
        return key;
    }

    /**
     * The value that the failed operation named, the empty name for the default value.
     *
     * @return the value's name, or null when the operation named no value
     */
    public String getValueName() {
        return valueName;
    }

    private static String keyName(String machine, String root, String path) {
        String key = path.isEmpty() ? root : root + "\\" + path;
        return machine == null ? key : "\\\\" + machine + "\\" + key;
    }

    private static String message(String statusName, String key, String valueName) {
        String message = statusName + ": " + key;
        return valueName == null ? message : message + ", value \"" + valueName + "\"";
    }
}
