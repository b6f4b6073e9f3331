package vormak.kelbry.zud.zudl;

import java.util.Locale;

/**
 * The native side of {@link Registry}. Names, paths and text cross as UTF-16; the machine is null
 * for the local registry. A failure throws {@link RegistryException}, a null string
 * {@link NullPointerException} naming it.
 */
final class RegistryNatives {
    /** The Windows library of these methods, as {@code System.loadLibrary} takes its name. */
    static final String LIBRARY = "Duz64Izu221RegistryJni";

    /** Whether the JVM runs on Windows, where these methods are a library of their own. */
    static final boolean WINDOWS = isWindows();

    static {
        // The native class loads the library, which on Linux holds these methods too, so that
        // the two classes see one registry; on Windows they are a library of their own.
        try {
            Class.forName("qeRaGeneralClassw32221", true, RegistryNatives.class.getClassLoader());
        } catch (ClassNotFoundException e) {
            NoClassDefFoundError error = new NoClassDefFoundError("qeRaGeneralClassw32221");
            error.initCause(e);
            throw error;
        }
        if (WINDOWS) {
            NativeLoader.load(LIBRARY);
        }
    }

    private RegistryNatives() {}

    private static boolean isWindows() {
        String osName = System.getProperty("os.name");
        return osName != null && osName.toLowerCase(Locale.ROOT).startsWith("windows");
    }

    static native boolean keyExists(String machine, String root, String path);

    static native void createKey(String machine, String root, String path);

    /** The names, each followed by U+0000. */
    static native String subKeys(String machine, String root, String path);

    static native void deleteKey(String machine, String root, String path);

    static native boolean deleteEmptyKey(String machine, String root, String path);

    static native void deleteTree(String machine, String root, String path);

    static native void copyTree(String machine, String root, String path, String toRoot, String toPath);

    static native void replaceTree(String machine, String root, String path, String toRoot, String toPath);

    /** The names, each followed by U+0000; the default value is the empty name. */
    static native String valueNames(String machine, String root, String path);

    static native boolean valueExists(String machine, String root, String path, String name);

    static native int valueType(String machine, String root, String path, String name);

    /**
     * The value's bytes, whatever their number. Fails with {@link RegistryException#TYPE_MISMATCH}
     * unless the value's type is one of those set in {@code types} (bit 1 &lt;&lt; type) and, when
     * {@code size} is not negative, it holds exactly that many bytes.
     */
    static native byte[] getValue(String machine, String root, String path, String name, int types, int size);

    static native void setValue(String machine, String root, String path, String name, byte[] data, int type);

    static native void deleteValue(String machine, String root, String path, String name);

    /** Loads the file's bytes into the local registry; {@code fileName} is what a failure names. */
    static native void importRegFile(byte[] file, String fileName);

    /** The key's tree as the bytes of a version 5 registry file. */
    static native byte[] exportRegFile(String machine, String root, String path);

    /** Empties the Linux stand-in registry; UnsupportedOperationException on Windows. */
    static native void resetStandIn();

    /**
     * Renames the file {@code from} over the file {@code to} as one step written through to the
     * disk ({@code MoveFileExW} with {@code MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH}).
     *
     * @return 0, or the Windows error code of the failure
     */
    static native int replaceFile(String from, String to);
}
