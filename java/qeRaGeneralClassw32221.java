/**
 * Windows facilities that Java itself does not offer: the registry, the current directory, a
 * file's permission bits, the process environment, the Windows directory and the broadcast of
 * the environment-changed notice.
 *
 * <p>Every method is synchronous, may be called from any thread, also from several at once, and
 * takes its strings as they are: a {@code null} argument throws {@link NullPointerException}
 * naming it. Registry names (root, subkey path, value name, machine) and the names and values of
 * environment variables cross as bytes, so they are meant for ASCII text; registry value text and
 * file paths cross through the ANSI code page, where a character the code page lacks becomes a
 * similar one or "?".
 *
 * <p>The root-key name is "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_USERS" or
 * "HKEY_CLASSES_ROOT", in any letter case. The machine name is empty for the local registry;
 * any other text names the remote computer.
 *
 * <p>The class loads the native library when it is first used, as
 * {@link vormak.kelbry.zud.zudl.NativeLoader} tells: from {@code java.library.path} when it is
 * there; else the file named by the system property {@code duz64izu221.library.file}; else the
 * library for the running system that the jar carries, copied into a folder that only the
 * current user can enter.
 *
 * <p>On Linux the library stands in for Windows with an in-memory registry of the process's
 * own, a copy of the process environment, and file permissions computed the Windows way.
 */
public final class qeRaGeneralClassw32221 {
    static {
        vormak.kelbry.zud.zudl.NativeLoader.load("Duz64Izu221");
    }

    private qeRaGeneralClassw32221() {}

    /**
     * Writes a string value (of type REG_EXPAND_SZ), creating every missing key on the path.
     *
     * @param root root-key name
     * @param subKey path below the root, keys separated by backslashes
     * @param valueName the value's name; the empty name writes the key's default value
     * @param value the text, converted to the ANSI code page and cut at its first U+0000
     * @param machine the empty text for the local registry, else the remote computer
     * @throws vormak.kelbry.zud.zudl.ZudlNativeException with the failure's name, such as
     *     "InvalidKey" for an unknown root, "NodeUnreachable" for a computer that cannot be
     *     reached or "PermissionDenied"
     */
    public static native void RegSetValue(
            String root, String subKey, String valueName, String value, String machine);

    /**
     * Reads a value as text: the value's bytes up to its first zero byte, converted from the
     * ANSI code page. A multi-string gives its first string; a number gives the characters of
     * its bytes, so 0 reads as "" and 1 as "\u0001". Values of up to 4096 bytes can be read.
     *
     * @param root root-key name
     * @param subKey path below the root
     * @param valueName the value's name; the empty name reads the key's default value
     * @param machine the empty text for the local registry, else the remote computer
     * @return the text of the value
     * @throws vormak.kelbry.zud.zudl.ZudlNativeException with the failure's name: "KeyNotFound"
     *     for a missing key, "Indeterminate_OS_Error" for a missing value or one larger than
     *     4096 bytes, "InvalidKey", "NodeUnreachable", "PermissionDenied" and the like
     */
    public static native String RegGetValue(
            String root, String subKey, String valueName, String machine);

    /**
     * Makes the directory the process's current directory, for every thread.
     *
     * @param path the directory, absolute or relative to the current one
     * @throws vormak.kelbry.zud.zudl.ZudlNativeException with the empty text as message when
     *     the directory cannot be entered; the current directory is then unchanged
     */
    public static native void changeDir(String path);

    /**
     * Reads a file's permission bits the Windows way: 0x8000 for a file or 0x4000 for a
     * directory, read always, write unless the file is read-only, execute for directories and
     * names ending in ".exe", ".cmd", ".bat" or ".com", the owner bits copied to group and other.
     * A writable file gives 33206, a read-only one 33060, a program 33279, a directory 16895.
     *
     * @param path the file, absolute or relative to the current directory
     * @return the mode bits, or -1 when the file's status cannot be read, after the line
     *     "Problem in getting file info: " and the reason were written to standard error
     */
    public static native int getPermissions(String path);

    /**
     * Reads an environment variable, its name matched without regard to case.
     *
     * @param name the variable's name
     * @return its value, or the empty text when it is not set
     */
    public static native String GetEnv(String name);

    /**
     * Sets an environment variable of the process, or removes it when the value is empty.
     * Nothing happens for an empty name, or a name or value of 32767 bytes or more; a name
     * containing "=" sets the variable named by its part before the first "=". On Windows
     * child processes started afterwards inherit the change; on Linux only {@link #GetEnv}
     * sees it, and child processes get the environment the JVM was started with.
     *
     * @param name the variable's name
     * @param value its new value; the empty text removes the variable
     */
    public static native void PutEnv(String name, String value);

    /**
     * Reports the Windows directory, such as "C:\windows".
     *
     * @return the directory, or the empty text when it cannot be told (always on Linux)
     */
    public static native String getWindowsDirectory();

    /**
     * Tells every top-level window that the environment settings changed, so that programs
     * such as the shell take up variables set with {@link #PutEnv}.
     *
     * <p>The notice goes to one window after another, and the call waits for each to handle
     * it, up to 5 seconds a window. A window that Windows counts as hung is
     * skipped at once, but one that answers slowly holds the call for up to 5 seconds, and these
     * waits add up: with several slow windows the call can take many seconds (three windows
     * whose handlers took 7 seconds each made it take 15). Call it from a thread that can wait.
     *
     * @return nonzero when the notice went out, 0 when it did not (always 1 on Linux, where
     *     there is nothing to notify)
     */
    public static native int SendIniChangeMessage();
}
