package vormak.kelbry.zud.zudl;

import java.lang.invoke.MethodHandle;
import java.lang.invoke.MethodHandles;
import java.lang.invoke.MethodType;
import java.lang.reflect.UndeclaredThrowableException;

/**
 * Windows facilities that Java itself does not offer: the registry, the current directory, a
 * file's permission bits, the process environment, the Windows directory and the broadcast of
 * the environment-changed notice. This is the class to call from code in a named package; it
 * has the same methods as the native class {@code qeRaGeneralClassw32221} of the unnamed
 * package, which such code cannot name, and hands each call on to it unchanged.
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
 * <p>The native library is loaded when the class is first used, as {@link NativeLoader} tells:
 * from {@code java.library.path} when it is there; else the file named by the system property
 * {@code duz64izu221.library.file}; else the library for the running system that the jar
 * carries, copied into a folder that only the current user can enter. When none of these works,
 * the first use throws {@link UnsatisfiedLinkError} saying what was tried.
 *
 * <p>On Linux the library stands in for Windows with an in-memory registry of the process's
 * own, a copy of the process environment, and file permissions computed the Windows way.
 */
public final class Duz64Izu221 {
    private static final MethodHandle REG_SET_VALUE;
    private static final MethodHandle REG_GET_VALUE;
    private static final MethodHandle CHANGE_DIR;
    private static final MethodHandle GET_PERMISSIONS;
    private static final MethodHandle GET_ENV;
    private static final MethodHandle PUT_ENV;
    private static final MethodHandle GET_WINDOWS_DIRECTORY;
    private static final MethodHandle SEND_INI_CHANGE_MESSAGE;

    static {
        // Initializing the native class loads the library; an UnsatisfiedLinkError it throws
        // passes through unchanged.
        Class<?> natives;
        try {
            natives = Class.forName("qeRaGeneralClassw32221", true, Duz64Izu221.class.getClassLoader());
        } catch (ClassNotFoundException e) {
            NoClassDefFoundError error = new NoClassDefFoundError("qeRaGeneralClassw32221");
            error.initCause(e);
            throw error;
        }
        MethodType string = MethodType.methodType(String.class);
        try {
            MethodHandles.Lookup lookup = MethodHandles.publicLookup();
            REG_SET_VALUE = lookup.findStatic(natives, "RegSetValue", MethodType.methodType(void.class,
                    String.class, String.class, String.class, String.class, String.class));
            REG_GET_VALUE = lookup.findStatic(natives, "RegGetValue",
                    string.appendParameterTypes(String.class, String.class, String.class, String.class));
            CHANGE_DIR = lookup.findStatic(natives, "changeDir", MethodType.methodType(void.class, String.class));
            GET_PERMISSIONS = lookup.findStatic(natives, "getPermissions",
                    MethodType.methodType(int.class, String.class));
            GET_ENV = lookup.findStatic(natives, "GetEnv", string.appendParameterTypes(String.class));
            PUT_ENV = lookup.findStatic(natives, "PutEnv",
                    MethodType.methodType(void.class, String.class, String.class));
            GET_WINDOWS_DIRECTORY = lookup.findStatic(natives, "getWindowsDirectory", string);
            SEND_INI_CHANGE_MESSAGE = lookup.findStatic(natives, "SendIniChangeMessage",
                    MethodType.methodType(int.class));
        } catch (NoSuchMethodException | IllegalAccessException e) {
            IncompatibleClassChangeError error = new IncompatibleClassChangeError(
                    "qeRaGeneralClassw32221 lacks a method of Duz64Izu221: " + e.getMessage());
            error.initCause(e);
            throw error;
        }
    }

    private Duz64Izu221() {}

    /**
     * Writes a string value (of type REG_EXPAND_SZ), creating every missing key on the path.
     *
     * @param root root-key name
     * @param subKey path below the root, keys separated by backslashes
     * @param valueName the value's name; the empty name writes the key's default value
     * @param value the text, converted to the ANSI code page and cut at its first U+0000
     * @param machine the empty text for the local registry, else the remote computer
     * @throws ZudlNativeException with the failure's name, such as "InvalidKey" for an unknown
     *     root, "NodeUnreachable" for a computer that cannot be reached or "PermissionDenied"
     * @throws NullPointerException naming the argument that is {@code null}
     */
    public static void RegSetValue(String root, String subKey, String valueName, String value, String machine) {
        try {
            REG_SET_VALUE.invokeExact(root, subKey, valueName, value, machine);
        } catch (Throwable e) {
            throw rethrow(e);
        }
    }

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
     * @throws ZudlNativeException with the failure's name: "KeyNotFound" for a missing key,
     *     "Indeterminate_OS_Error" for a missing value or one larger than 4096 bytes,
     *     "InvalidKey", "NodeUnreachable", "PermissionDenied" and the like
     * @throws NullPointerException naming the argument that is {@code null}
     */
    public static String RegGetValue(String root, String subKey, String valueName, String machine) {
        try {
            return (String) REG_GET_VALUE.invokeExact(root, subKey, valueName, machine);
        } catch (Throwable e) {
            throw rethrow(e);
        }
    }

    /**
     * Makes the directory the process's current directory, for every thread. The JVM's
     * {@code user.dir}, which {@link java.io.File#getAbsolutePath} and
     * {@link java.nio.file.Path#toAbsolutePath} resolve against, stays as it was.
     *
     * @param path the directory, absolute or relative to the current one
     * @throws ZudlNativeException with the empty text as message when the directory cannot be
     *     entered; the current directory is then unchanged
     * @throws NullPointerException naming the argument that is {@code null}
     */
    public static void changeDir(String path) {
        try {
            CHANGE_DIR.invokeExact(path);
        } catch (Throwable e) {
            throw rethrow(e);
        }
    }

    /**
     * Reads a file's permission bits the Windows way: 0x8000 for a file or 0x4000 for a
     * directory, read always, write unless the file is read-only, execute for directories and
     * names ending in ".exe", ".cmd", ".bat" or ".com", the owner bits copied to group and other.
     * A writable file gives 33206, a read-only one 33060, a program 33279, a directory 16895.
     *
     * @param path the file, absolute or relative to the current directory
     * @return the mode bits, or -1 when the file's status cannot be read, after the line
     *     "Problem in getting file info: " and the reason were written to standard error
     * @throws NullPointerException naming the argument that is {@code null}
     */
    public static int getPermissions(String path) {
        try {
            return (int) GET_PERMISSIONS.invokeExact(path);
        } catch (Throwable e) {
            throw rethrow(e);
        }
    }

    /**
     * Reads an environment variable, its name matched without regard to case. It sees what
     * {@link #PutEnv} set, which {@link System#getenv(String)} does not.
     *
     * @param name the variable's name
     * @return its value, or the empty text when it is not set
     * @throws NullPointerException naming the argument that is {@code null}
     */
    public static String GetEnv(String name) {
        try {
            return (String) GET_ENV.invokeExact(name);
        } catch (Throwable e) {
            throw rethrow(e);
        }
    }

    /**
     * Sets an environment variable of the process, or removes it when the value is empty.
     * Nothing happens for an empty name, or a name or value of 32767 bytes or more; a name
     * containing "=" sets the variable named by its part before the first "=".
     * {@link System#getenv(String)} keeps giving what the variable held when the JVM started.
     *
     * @param name the variable's name
     * @param value its new value; the empty text removes the variable
     * @throws NullPointerException naming the argument that is {@code null}
     */
    public static void PutEnv(String name, String value) {
        try {
            PUT_ENV.invokeExact(name, value);
        } catch (Throwable e) {
            throw rethrow(e);
        }
    }

    /**
     * Reports the Windows directory, such as "C:\windows".
     *
     * @return the directory, or the empty text when it cannot be told (always on Linux)
     */
    public static String getWindowsDirectory() {
        try {
            return (String) GET_WINDOWS_DIRECTORY.invokeExact();
        } catch (Throwable e) {
            throw rethrow(e);
        }
    }

    /**
     * Tells every top-level window that the environment settings changed, so that programs
     * such as the shell take up variables set with {@link #PutEnv}. Hung windows are skipped.
     *
     * @return nonzero when the notice went out, 0 when it did not (always 1 on Linux, where
     *     there is nothing to notify)
     */
    public static int SendIniChangeMessage() {
        try {
            return (int) SEND_INI_CHANGE_MESSAGE.invokeExact();
        } catch (Throwable e) {
            throw rethrow(e);
        }
    }

    /** Throws what the native method threw as it is; a checked one cannot come, but is wrapped. */
    private static RuntimeException rethrow(Throwable thrown) {
        if (thrown instanceof RuntimeException) {
            throw (RuntimeException) thrown;
        }
        if (thrown instanceof Error) {
            throw (Error) thrown;
        }
        throw new UndeclaredThrowableException(thrown);
    }
}
