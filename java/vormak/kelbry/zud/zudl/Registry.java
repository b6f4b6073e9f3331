package vormak.kelbry.zud.zudl;

import java.io.IOException;
import java.io.InputStream;
import java.net.URL;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Objects;

/**
 * The Windows registry: keys, values of every type and size, and whole trees, locally
 * ({@link #LOCAL}) or on a remote computer ({@link #on(String)}).
 *
 * <p>A key is named by a root and a path below it. The root is "HKEY_LOCAL_MACHINE",
 * "HKEY_CURRENT_USER", "HKEY_USERS", "HKEY_CLASSES_ROOT" or "HKEY_CURRENT_CONFIG", or the short
 * form "HKLM", "HKCU", "HKU", "HKCR" or "HKCC", in any letter case; the path names keys separated
 * by backslashes ({@code "Software\\App"}), and the empty path is the root itself. A value's name
 * is the empty text for the key's default value.
 *
 * <p>Names, paths and text cross as Unicode: any Java string reads back as it was written,
 * whatever the ANSI code page, also with characters that the code page lacks. Values of any size
 * can be written and read. Every method may be called on any thread, also on several at once.
 * Names and paths cannot hold U+0000 ({@link IllegalArgumentException}), and a {@code null}
 * argument throws {@link NullPointerException} naming it.
 *
 * <p>Every failure of the registry throws {@link RegistryException}, which tells its status
 * ({@link RegistryException#getStatusName()}: "KeyNotFound", "ValueNotFound", "TypeMismatch",
 * "PermissionDenied", "InvalidKey", "NodeUnreachable", ...), the key and the value's name.
 *
 * <pre>{@code
 * Registry.LOCAL.setString("HKCU", "Software\\App", "Greeting", "Grüße");
 * String greeting = Registry.LOCAL.getString("HKCU", "Software\\App", "Greeting");
 * try {
 *     int port = Registry.LOCAL.getInt("HKCU", "Software\\App", "Port");
 * } catch (RegistryException e) {
 *     if (!e.getStatusName().equals("ValueNotFound")) throw e;
 * }
 * }</pre>
 *
 * <p>The native library is loaded when the class is first used, as {@link Duz64Izu221} loads it.
 * On Windows the class's own native code is a second library, {@code Duz64Izu221RegistryJni.dll},
 * which the jar carries beside {@code Duz64Izu221.dll} and which is looked for in the same
 * places: on {@code java.library.path}, as the file that the system property
 * {@code duz64izu221registryjni.library.file} names, and in the jar.
 *
 * <p>On Linux the registry is the library's own, in memory, shared with
 * {@link Duz64Izu221#RegGetValue} and {@link Duz64Izu221#RegSetValue}; it starts empty, or with
 * the registry files that the environment variable {@code DUZ64IZU221_REGISTRY} names (separated
 * by ":"), and {@code DUZ64IZU221_REGISTRY_SAVE} names a file that the whole registry is written
 * to when the process ends. {@code DUZ64IZU221_CODEPAGE} chooses the ANSI code page in which the
 * byte-form methods of {@link Duz64Izu221} see the same keys. Only this computer's own name
 * reaches a registry through {@link #on(String)}.
 */
public final class Registry {
    /** No type. */
    public static final int REG_NONE = 0;
    /** Text. */
    public static final int REG_SZ = 1;
    /** Text with environment variables in it, such as {@code %TEMP%}, that are not expanded. */
    public static final int REG_EXPAND_SZ = 2;
    /** Bytes. */
    public static final int REG_BINARY = 3;
    /** A 32-bit number, least significant byte first. */
    public static final int REG_DWORD = 4;
    /** A 32-bit number, most significant byte first. */
    public static final int REG_DWORD_BIG_ENDIAN = 5;
    /** A registry link. */
    public static final int REG_LINK = 6;
    /** A list of texts. */
    public static final int REG_MULTI_SZ = 7;
    /** A device driver's resource list. */
    public static final int REG_RESOURCE_LIST = 8;
    /** A hardware resource descriptor. */
    public static final int REG_FULL_RESOURCE_DESCRIPTOR = 9;
    /** A device driver's resource requirements. */
    public static final int REG_RESOURCE_REQUIREMENTS_LIST = 10;
    /** A 64-bit number, least significant byte first. */
    public static final int REG_QWORD = 11;

    /** The registry of this computer. */
    public static final Registry LOCAL = new Registry(null);

    private static final int ANY_TYPE = -1;
    private static final int ANY_SIZE = -1;

    private final String machine;

    private Registry(String machine) {
        this.machine = machine;
    }

    /**
     * The registry of a remote computer, connected anew for each call. The empty name is the
     * local registry.
     *
     * @param machine the computer's name, with or without two leading backslashes
     * @return the computer's registry
     * @throws NullPointerException when {@code machine} is null
     * @throws IllegalArgumentException when it holds U+0000
     */
    public static Registry on(String machine) {
        Objects.requireNonNull(machine, "machine");
        noZero(machine, "machine");
        return machine.isEmpty() ? LOCAL : new Registry(machine);
    }

    /**
     * The remote computer's name, or the empty text for the local registry.
     *
     * @return the name
     */
    public String machine() {
        return machine == null ? "" : machine;
    }

    // --- Keys ---

    /**
     * Tells whether the key exists.
     *
     * @param root root-key name
     * @param path path below the root
     * @return true when the key exists
     * @throws RegistryException "InvalidKey", "NodeUnreachable", "PermissionDenied", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public boolean keyExists(String root, String path) {
        checkKey(root, path);
        return RegistryNatives.keyExists(machine, root, path);
    }

    /**
     * Creates the key and every missing key on its path; an existing key stays as it is.
     *
     * @param root root-key name
     * @param path path below the root
     * @throws RegistryException "InvalidKey", "NodeUnreachable", "PermissionDenied", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public void createKey(String root, String path) {
        checkKey(root, path);
        RegistryNatives.createKey(machine, root, path);
    }

    /**
     * The names of the key's subkeys, in the registry's order.
     *
     * @param root root-key name
     * @param path path below the root
     * @return the names, an unmodifiable list
     * @throws RegistryException "KeyNotFound", "InvalidKey", "NodeUnreachable", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public List<String> subKeys(String root, String path) {
        checkKey(root, path);
        return names(RegistryNatives.subKeys(machine, root, path));
    }

    /**
     * Deletes a key that has no subkeys, with its values.
     *
     * @param root root-key name
     * @param path path below the root
     * @throws RegistryException "KeyNotFound"; "PermissionDenied" for a key with subkeys; ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public void deleteKey(String root, String path) {
        checkKey(root, path);
        RegistryNatives.deleteKey(machine, root, path);
    }

    /**
     * Deletes the key only when it has neither subkeys nor values.
     *
     * @param root root-key name
     * @param path path below the root
     * @return true when it was deleted, false when it holds subkeys or values
     * @throws RegistryException "KeyNotFound", "InvalidKey", "PermissionDenied", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public boolean deleteEmptyKey(String root, String path) {
        checkKey(root, path);
        return RegistryNatives.deleteEmptyKey(machine, root, path);
    }

    /**
     * Deletes the key with everything below it; a registry link inside the tree is deleted
     * itself, never its target.
     *
     * @param root root-key name
     * @param path path below the root; the empty path, the root itself, is refused
     * @throws RegistryException "KeyNotFound", "InvalidKey", "PermissionDenied", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public void deleteTree(String root, String path) {
        checkKey(root, path);
        RegistryNatives.deleteTree(machine, root, path);
    }

    /**
     * Copies the key's values, with their types and bytes, and its whole tree to another key,
     * creating keys as needed; what the destination holds besides stays.
     *
     * @param root the source's root-key name
     * @param path the source's path
     * @param toRoot the destination's root-key name
     * @param toPath the destination's path
     * @throws RegistryException "KeyNotFound" for a missing source; "Indeterminate_OS_Error" for
     *     a destination inside the source, whatever names the two keys go by, and for a source
     *     that cannot be copied whole (a registry link below it or at its place in the
     *     destination, a key more than 511 levels below it), with nothing written; ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public void copyTree(String root, String path, String toRoot, String toPath) {
        checkKey(root, path);
        checkKey(toRoot, toPath, "toRoot", "toPath");
        RegistryNatives.copyTree(machine, root, path, toRoot, toPath);
    }

    /**
     * Replaces the destination's tree by a copy of the source's.
     *
     * @param root the source's root-key name
     * @param path the source's path
     * @param toRoot the destination's root-key name
     * @param toPath the destination's path
     * @throws RegistryException "KeyNotFound" for a missing source, touching nothing;
     *     "Indeterminate_OS_Error" for keys of which one is or lies inside the other, whatever
     *     names they go by, and for a source that cannot be copied whole (a registry link below
     *     it, a key more than 511 levels below it), deleting nothing; ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public void replaceTree(String root, String path, String toRoot, String toPath) {
        checkKey(root, path);
        checkKey(toRoot, toPath, "toRoot", "toPath");
        RegistryNatives.replaceTree(machine, root, path, toRoot, toPath);
    }

    // --- Values ---

    /**
     * The names of the key's values, in the registry's order; the default value, when it is set,
     * is the empty name.
     *
     * @param root root-key name
     * @param path path below the root
     * @return the names, an unmodifiable list
     * @throws RegistryException "KeyNotFound", "InvalidKey", "NodeUnreachable", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public List<String> valueNames(String root, String path) {
        checkKey(root, path);
        return names(RegistryNatives.valueNames(machine, root, path));
    }

    /**
     * Tells whether the key holds the value.
     *
     * @param root root-key name
     * @param path path below the root
     * @param name the value's name
     * @return true when the value exists
     * @throws RegistryException "KeyNotFound", "InvalidKey", "NodeUnreachable", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public boolean valueExists(String root, String path, String name) {
        checkValue(root, path, name);
        return RegistryNatives.valueExists(machine, root, path, name);
    }

    /**
     * The value's registry type, such as {@link #REG_SZ} or {@link #REG_DWORD}, or any other
     * number that it was written with.
     *
     * @param root root-key name
     * @param path path below the root
     * @param name the value's name
     * @return the type
     * @throws RegistryException "KeyNotFound", "ValueNotFound", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public int valueType(String root, String path, String name) {
        checkValue(root, path, name);
        return RegistryNatives.valueType(machine, root, path, name);
    }

    /**
     * Reads a text value, of type {@link #REG_SZ} or {@link #REG_EXPAND_SZ}, as it is stored:
     * environment variables are not expanded. The text ends at its first U+0000.
     *
     * @param root root-key name
     * @param path path below the root
     * @param name the value's name
     * @return the text
     * @throws RegistryException "KeyNotFound", "ValueNotFound", "TypeMismatch", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public String getString(String root, String path, String name) {
        checkValue(root, path, name);
        byte[] data = RegistryNatives.getValue(machine, root, path, name,
                (1 << REG_SZ) | (1 << REG_EXPAND_SZ), ANY_SIZE);
        String text = text(data);
        int end = text.indexOf('\0');
        return end < 0 ? text : text.substring(0, end);
    }

    /**
     * Reads a {@link #REG_DWORD} value.
     *
     * @param root root-key name
     * @param path path below the root
     * @param name the value's name
     * @return the number
     * @throws RegistryException "KeyNotFound", "ValueNotFound"; "TypeMismatch" for another type
     *     or a value of other than 4 bytes; ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public int getInt(String root, String path, String name) {
        checkValue(root, path, name);
        return littleEndian(RegistryNatives.getValue(machine, root, path, name, 1 << REG_DWORD, 4)).getInt();
    }

    /**
     * Reads a {@link #REG_QWORD} value.
     *
     * @param root root-key name
     * @param path path below the root
     * @param name the value's name
     * @return the number
     * @throws RegistryException "KeyNotFound", "ValueNotFound"; "TypeMismatch" for another type
     *     or a value of other than 8 bytes; ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public long getLong(String root, String path, String name) {
        checkValue(root, path, name);
        return littleEndian(RegistryNatives.getValue(machine, root, path, name, 1 << REG_QWORD, 8)).getLong();
    }

    /**
     * Reads the bytes of a value of any type, as stored (text in UTF-16LE).
     *
     * @param root root-key name
     * @param path path below the root
     * @param name the value's name
     * @return the bytes
     * @throws RegistryException "KeyNotFound", "ValueNotFound", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public byte[] getBytes(String root, String path, String name) {
        checkValue(root, path, name);
        return RegistryNatives.getValue(machine, root, path, name, ANY_TYPE, ANY_SIZE);
    }

    /**
     * Reads a {@link #REG_MULTI_SZ} value: its texts up to the first empty one.
     *
     * @param root root-key name
     * @param path path below the root
     * @param name the value's name
     * @return the texts, an unmodifiable list
     * @throws RegistryException "KeyNotFound", "ValueNotFound", "TypeMismatch", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public List<String> getStrings(String root, String path, String name) {
        checkValue(root, path, name);
        byte[] data = RegistryNatives.getValue(machine, root, path, name, 1 << REG_MULTI_SZ, ANY_SIZE);
        List<String> strings = new ArrayList<>();
        for (String string : text(data).split("\0", -1)) {
            if (string.isEmpty()) {
                break;
            }
            strings.add(string);
        }
        return Collections.unmodifiableList(strings);
    }

    /**
     * Writes a {@link #REG_SZ} value, creating every missing key on the path.
     *
     * @param root root-key name
     * @param path path below the root
     * @param name the value's name
     * @param value the text; it reads back up to its first U+0000
     * @throws RegistryException "InvalidKey", "PermissionDenied", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public void setString(String root, String path, String name, String value) {
        checkValue(root, path, name);
        Objects.requireNonNull(value, "value");
        RegistryNatives.setValue(machine, root, path, name, terminated(value), REG_SZ);
    }

    /**
     * Writes a {@link #REG_EXPAND_SZ} value, creating every missing key on the path.
     *
     * @param root root-key name
     * @param path path below the root
     * @param name the value's name
     * @param value the text, such as {@code "%TEMP%\\app"}; it reads back up to its first U+0000
     * @throws RegistryException "InvalidKey", "PermissionDenied", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public void setExpandString(String root, String path, String name, String value) {
        checkValue(root, path, name);
        Objects.requireNonNull(value, "value");
        RegistryNatives.setValue(machine, root, path, name, terminated(value), REG_EXPAND_SZ);
    }

    /**
     * Writes a {@link #REG_DWORD} value, creating every missing key on the path.
     *
     * @param root root-key name
     * @param path path below the root
     * @param name the value's name
     * @param value the number
     * @throws RegistryException "InvalidKey", "PermissionDenied", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public void setInt(String root, String path, String name, int value) {
        checkValue(root, path, name);
        RegistryNatives.setValue(machine, root, path, name,
                littleEndian(new byte[4]).putInt(value).array(), REG_DWORD);
    }

    /**
     * Writes a {@link #REG_QWORD} value, creating every missing key on the path.
     *
     * @param root root-key name
     * @param path path below the root
     * @param name the value's name
     * @param value the number
     * @throws RegistryException "InvalidKey", "PermissionDenied", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public void setLong(String root, String path, String name, long value) {
        checkValue(root, path, name);
        RegistryNatives.setValue(machine, root, path, name,
                littleEndian(new byte[8]).putLong(value).array(), REG_QWORD);
    }

    /**
     * Writes bytes unchanged as a value of any type, creating every missing key on the path.
     *
     * @param root root-key name
     * @param path path below the root
     * @param name the value's name
     * @param bytes the data, of any length
     * @param type the registry type, such as {@link #REG_BINARY}, or any other number
     * @throws RegistryException "InvalidKey", "PermissionDenied", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public void setBytes(String root, String path, String name, byte[] bytes, int type) {
        checkValue(root, path, name);
        Objects.requireNonNull(bytes, "bytes");
        RegistryNatives.setValue(machine, root, path, name, bytes, type);
    }

    /**
     * Writes a {@link #REG_MULTI_SZ} value, creating every missing key on the path.
     *
     * @param root root-key name
     * @param path path below the root
     * @param name the value's name
     * @param values the texts, none of them empty or holding U+0000, since either would end the
     *     list when it is read
     * @throws RegistryException "InvalidKey", "PermissionDenied", ...
     * @throws IllegalArgumentException for an empty text or a name, path or text holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public void setStrings(String root, String path, String name, List<String> values) {
        checkValue(root, path, name);
        Objects.requireNonNull(values, "values");
        StringBuilder joined = new StringBuilder();
        for (int i = 0; i < values.size(); i++) {
            String value = Objects.requireNonNull(values.get(i), "values[" + i + "]");
            if (value.isEmpty()) {
                throw new IllegalArgumentException("values[" + i + "] is empty");
            }
            noZero(value, "values[" + i + "]");
            joined.append(value).append('\0');
        }
        RegistryNatives.setValue(machine, root, path, name, terminated(joined.toString()), REG_MULTI_SZ);
    }

    /**
     * Deletes a value.
     *
     * @param root root-key name
     * @param path path below the root
     * @param name the value's name
     * @throws RegistryException "KeyNotFound", "ValueNotFound", "PermissionDenied", ...
     * @throws IllegalArgumentException for a name or path holding U+0000
     * @throws NullPointerException naming an argument that is null
     */
    public void deleteValue(String root, String path, String name) {
        checkValue(root, path, name);
        RegistryNatives.deleteValue(machine, root, path, name);
    }

    // --- Registry files ---

    /**
     * Loads a registry export file into this computer's registry, as the registry editor's
     * silent import ({@code regedit /s}) does: both export formats ("Windows Registry Editor
     * Version 5.00", UTF-16LE or UTF-8, and "REGEDIT4", in the ANSI code page) with every
     * construct the editor writes ({@code [key]}, {@code [-key]}, {@code @}, strings,
     * {@code dword:}, {@code hex:}, {@code hex(N):}, {@code "name"=-}, comments). The whole file
     * is checked first: a file with an error anywhere loads nothing. A line that deletes a root
     * key itself ({@code [-HKEY_CURRENT_USER]}) is passed over, as the editor refuses it.
     *
     * @param file the file, of at most 1 GiB
     * @throws RegistryException "InvalidData" for a file with an error, its message naming the
     *     file, the line and the error, with nothing loaded; or the status of a change that the
     *     registry refused, naming the file and the line (the changes before it stay made)
     * @throws IOException when the file cannot be read
     * @throws UnsupportedOperationException for a remote registry
     * @throws NullPointerException when {@code file} is null
     */
    public void importFile(Path file) throws IOException {
        Objects.requireNonNull(file, "file");
        localOnly();
        try (InputStream in = Files.newInputStream(file)) {
            RegistryNatives.importRegFile(RegistryFiles.read(in, file.toString()), file.toString());
        }
    }

    /**
     * Loads a registry export file that a URL names, such as a class path resource
     * ({@code getClass().getResource("seed.reg")}), as {@link #importFile(Path)} loads a file;
     * the exception's message names the URL.
     *
     * @param file the file's URL
     * @throws RegistryException as for {@link #importFile(Path)}
     * @throws IOException when the file cannot be read
     * @throws UnsupportedOperationException for a remote registry
     * @throws NullPointerException when {@code file} is null
     */
    public void importFile(URL file) throws IOException {
        Objects.requireNonNull(file, "file");
        localOnly();
        try (InputStream in = file.openStream()) {
            RegistryNatives.importRegFile(RegistryFiles.read(in, file.toString()), file.toString());
        }
    }

    /**
     * Writes the key and everything below it to a registry export file in the version 5 format,
     * as {@code reg export} does (UTF-16LE with its byte-order mark, CRLF line ends). The file is
     * replaced at once: the text goes to a new file of an unpredictable name beside it, created
     * exclusively, which is synced and then renamed over it, so the file is either the old one
     * or the whole new one. A registry link below the key is written as the key it is, with the
     * value naming its target, and never followed. A tree the format cannot carry whole is refused
     * with "Indeterminate_OS_Error", the file untouched: a key or value name holding a line break,
     * or a key more than 512 levels below its root, which no registry file can hold.
     *
     * @param file the file to write
     * @param root root-key name
     * @param path path below the root
     * @throws RegistryException "KeyNotFound" for a missing key, ...; the file is then untouched
     * @throws IOException when the file cannot be written; it is then untouched
     */
    public void exportFile(Path file, String root, String path) throws IOException {
        Objects.requireNonNull(file, "file");
        checkKey(root, path);
        RegistryFiles.replace(file, RegistryNatives.exportRegFile(machine, root, path));
    }

    /**
     * Empties the Linux stand-in registry back to its empty roots, as a new process finds it, so
     * that a test can start from nothing and import its own files. Handles and values read
     * before stay as they were; keys still open then name deleted keys.
     *
     * @throws UnsupportedOperationException on Windows, where the registry is the real one,
     *     which is left untouched
     */
    public static void resetStandIn() {
        RegistryNatives.resetStandIn();
    }

    @Override
    public String toString() {
        return machine == null ? "Registry.LOCAL" : "Registry.on(\"" + machine + "\")";
    }

    private void localOnly() {
        if (machine != null) {
            throw new UnsupportedOperationException("a registry file is imported into the local registry only");
        }
    }

    private static void checkKey(String root, String path) {
        checkKey(root, path, "root", "path");
    }

    private static void checkKey(String root, String path, String rootName, String pathName) {
        noZero(Objects.requireNonNull(root, rootName), rootName);
        noZero(Objects.requireNonNull(path, pathName), pathName);
    }

    private static void checkValue(String root, String path, String name) {
        checkKey(root, path);
        noZero(Objects.requireNonNull(name, "name"), "name");
    }

    private static void noZero(String text, String argument) {
        if (text.indexOf('\0') >= 0) {
            throw new IllegalArgumentException(argument + " holds U+0000");
        }
    }

    private static List<String> names(String terminated) {
        List<String> names = new ArrayList<>();
        for (int start = 0, end; start < terminated.length(); start = end + 1) {
            end = terminated.indexOf('\0', start);
            names.add(terminated.substring(start, end));
        }
        return Collections.unmodifiableList(names);
    }

    // Units are copied one by one rather than through a charset, which would replace a lone
    // surrogate: any Java string reads back as it was written.
    private static String text(byte[] data) {
        char[] units = new char[data.length / 2];
        for (int i = 0; i < units.length; i++) {
            units[i] = (char) ((data[2 * i] & 0xFF) | (data[2 * i + 1] & 0xFF) << 8);
        }
        return new String(units);
    }

    private static byte[] terminated(String text) {
        byte[] data = new byte[2 * text.length() + 2];
        for (int i = 0; i < text.length(); i++) {
            data[2 * i] = (byte) text.charAt(i);
            data[2 * i + 1] = (byte) (text.charAt(i) >> 8);
        }
        return data;
    }

    private static ByteBuffer littleEndian(byte[] bytes) {
        return ByteBuffer.wrap(bytes).order(ByteOrder.LITTLE_ENDIAN);
    }
}
