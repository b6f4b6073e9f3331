package vormak.kelbry.zud.zudl;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.LinkOption;
import java.nio.file.NoSuchFileException;
import java.nio.file.OpenOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.BasicFileAttributes;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.security.SecureRandom;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/**
 * Loads the native libraries that the classes of this jar call. A library named {@code name} is
 * looked for, in turn:
 *
 * <ol>
 *   <li>by {@code System.loadLibrary(name)}, on {@code java.library.path};
 *   <li>in the file that the system property {@code name.library.file} names (the name in lower
 *       case, such as {@code duz64izu221.library.file}); when that file does not load, the jar's
 *       copy is not tried;
 *   <li>in the jar, which carries each library for Linux and Windows on x86-64. It is copied
 *       into a folder of the user's own, {@code duz64izu221-} and the user's number (the user's
 *       name on Windows), under {@code java.io.tmpdir}, else under the user's cache folder
 *       ({@code $XDG_CACHE_HOME} or {@code ~/.cache}; {@code %LOCALAPPDATA%} on Windows), and
 *       loaded from there. Where the file system has POSIX permissions, a folder is refused
 *       when another user could rename what it or any folder above it holds (it belongs to
 *       someone else than the user or root, or others may write to it and it lacks the sticky
 *       bit), and the user's own folder when it is not a folder of the user's that only the
 *       user may enter. Inside it, each build of the libraries has a folder of its own, named
 *       after their content, which later runs reuse once they have compared every byte; so
 *       only one copy of each build stays behind, also of JVMs that did not exit normally.
 * </ol>
 *
 * <p>A JVM maps one copy of a library for each class loader that loads it, since it loads no
 * file in two class loaders: the copy for a second class loader is named with "-1" behind the
 * library's name, and so on.
 */
public final class NativeLoader {
    /** Where the jar keeps the libraries, one folder per system. */
    static final String RESOURCES = "/vormak/kelbry/zud/zudl/native/";
    /** In a system's folder, the list of the libraries that every library there needs beside it. */
    static final String NEEDED = "needed";
    /** The most class loaders of one JVM that can load a library from the jar. */
    static final int MOST_COPIES = 64;
    /** The largest file the jar carries for a system: the libraries are a few megabytes. */
    private static final int LARGEST_RESOURCE = 256 << 20;
    /** How the JVM refuses a library file that another class loader has loaded. */
    private static final String LOADED_ELSEWHERE = "already loaded in another classloader";

    private static final int MODE_TYPE = 0170000;
    private static final int MODE_DIRECTORY = 0040000;
    private static final int MODE_STICKY = 01000;
    private static final int MODE_OTHERS_WRITE = 0022;
    private static final int MODE_OTHERS_ANY = 0077;

    private NativeLoader() {}

    /**
     * Loads a native library of this jar for the classes of the caller's class loader.
     *
     * @param name the library's name, as {@code System.loadLibrary} takes it
     * @throws UnsatisfiedLinkError when no way works; the message lists each way tried and why
     *     it failed
     */
    public static void load(String name) {
        UnsatisfiedLinkError onPath;
        try {
            System.loadLibrary(name);
            return;
        } catch (UnsatisfiedLinkError e) {
            onPath = e;
        }
        List<Throwable> failures = new ArrayList<>(Arrays.asList(onPath));
        StringBuilder tried = new StringBuilder("System.loadLibrary(\"" + name + "\") with java.library.path \""
                + System.getProperty("java.library.path") + "\": " + onPath.getMessage());

        String property = name.toLowerCase(Locale.ROOT) + ".library.file";
        String file = System.getProperty(property);
        if (file != null) {
            String absolute = new File(file).getAbsolutePath();
            try {
                System.load(absolute);
                return;
            } catch (UnsatisfiedLinkError e) {
                failures.add(e);
                tried.append("; System.load(\"").append(absolute).append("\") of the file named by ")
                        .append(property).append(": ").append(e.getMessage());
                throw failure(name, tried, failures);
            }
        }
        tried.append("; ").append(property).append(": not set");

        String osName = System.getProperty("os.name");
        String osArch = System.getProperty("os.arch");
        String resource = resourceFor(name, osName, osArch);
        if (resource == null) {
            tried.append("; the jar: it carries no library for os.name \"").append(osName)
                    .append("\" and os.arch \"").append(osArch).append("\"");
            throw failure(name, tried, failures);
        }
        tried.append("; the jar's ").append(resource);
        Map<String, byte[]> files;
        try {
            files = filesFor(resource);
        } catch (IOException e) {
            failures.add(e);
            tried.append(": ").append(e);
            throw failure(name, tried, failures);
        }
        boolean windows = resource.endsWith(".dll");
        String[][] places = {
            {"java.io.tmpdir", System.getProperty("java.io.tmpdir")},
            {"the user's cache folder", windows ? System.getenv("LOCALAPPDATA") : cacheFolder()},
        };
        for (String[] place : places) {
            tried.append(" copied under ").append(place[0]).append(" \"").append(place[1]).append("\": ");
            try {
                if (place[1] == null) {
                    throw new FileNotFoundException("not set");
                }
                loadCopy(Paths.get(place[1]), files, resource.substring(resource.lastIndexOf('/') + 1));
                return;
            } catch (IOException | InvalidPathException | UnsatisfiedLinkError e) {
                failures.add(e);
                tried.append(e).append(";");
            }
        }
        tried.setLength(tried.length() - 1);
        throw failure(name, tried, failures);
    }

    /**
     * The resource that holds a library for a system, or null when the jar has none.
     *
     * @param name the library's name, as {@code System.loadLibrary} takes it
     * @param osName the system's {@code os.name}, such as "Linux" or "Windows 10"
     * @param osArch the system's {@code os.arch}, such as "amd64"
     */
    static String resourceFor(String name, String osName, String osArch) {
        if (osName == null || osArch == null) {
            return null;
        }
        String arch = osArch.toLowerCase(Locale.ROOT);
        if (!arch.equals("amd64") && !arch.equals("x86_64") && !arch.equals("x86-64")) {
            return null;
        }
        String system = osName.toLowerCase(Locale.ROOT);
        if (system.equals("linux")) {
            return RESOURCES + "linux-x86-64/lib" + name + ".so";
        }
        if (system.startsWith("windows")) {
            return RESOURCES + "windows-x86-64/" + name + ".dll";
        }
        return null;
    }

    /** The user's cache folder on Linux: $XDG_CACHE_HOME when it is absolute, else ~/.cache. */
    private static String cacheFolder() {
        String xdg = System.getenv("XDG_CACHE_HOME");
        if (xdg != null && xdg.startsWith("/")) {
            return xdg;
        }
        String home = System.getProperty("user.home");
        return home == null ? null : home + "/.cache";
    }

    /** The library's resource and the libraries it needs beside it, by file name. */
    private static Map<String, byte[]> filesFor(String resource) throws IOException {
        String folder = resource.substring(0, resource.lastIndexOf('/') + 1);
        Map<String, byte[]> files = new LinkedHashMap<>();
        InputStream list = resource(folder + NEEDED);
        if (list != null) {
            String text = new String(readAll(list), StandardCharsets.UTF_8);
            for (String needed : text.split("\n")) {
                if (needed.isEmpty()) {
                    continue;
                }
                if (needed.startsWith(".") || needed.contains("/") || needed.contains("\\")) {
                    throw new IOException("the jar's " + folder + NEEDED + " names \"" + needed
                            + "\", which is no file name");
                }
                files.put(needed, read(folder + needed));
            }
        }
        files.put(resource.substring(folder.length()), read(resource));
        return files;
    }

    private static byte[] read(String resource) throws IOException {
        InputStream in = resource(resource);
        if (in == null) {
            throw new FileNotFoundException("not on the class path");
        }
        return readAll(in);
    }

    /**
     * A resource of the jar, found through the class loader: from the module path this class
     * is in a named module, whose own resources alone the class would search, while the
     * libraries are in the jar on the class path.
     */
    private static InputStream resource(String absolute) {
        ClassLoader loader = NativeLoader.class.getClassLoader();
        String name = absolute.substring(1);
        return loader == null ? ClassLoader.getSystemResourceAsStream(name) : loader.getResourceAsStream(name);
    }

    private static byte[] readAll(InputStream stream) throws IOException {
        try (InputStream in = stream) {
            ByteArrayOutputStream out = new ByteArrayOutputStream(1 << 20);
            byte[] buffer = new byte[1 << 16];
            for (int n; (n = in.read(buffer)) > 0; ) {
                if (out.size() > LARGEST_RESOURCE - n) {
                    throw new IOException("a file of the jar is larger than " + LARGEST_RESOURCE + " bytes");
                }
                out.write(buffer, 0, n);
            }
            return out.toByteArray();
        }
    }

    /**
     * Copies the files into the user's own folder under the place, or finds them there from an
     * earlier run, and loads the library, which is one of them.
     */
    private static void loadCopy(Path place, Map<String, byte[]> files, String library) throws IOException {
        Path real = place.toRealPath();
        boolean posix = real.getFileSystem().supportedFileAttributeViews().contains("unix");
        int user = posix ? processUser() : -1;
        if (posix) {
            for (Path folder = real; folder != null; folder = folder.getParent()) {
                refuseRenamableByOthers(folder, user);
            }
        }
        Path own = ownFolder(real.resolve("duz64izu221-" + (posix ? Integer.toString(user)
                : System.getProperty("user.name"))), posix, user);
        Path build = ownFolder(own.resolve(digest(files)), posix, user);

        for (Map.Entry<String, byte[]> file : files.entrySet()) {
            if (!file.getKey().equals(library)) {
                place(build.resolve(file.getKey()), file.getValue(), posix);
            }
        }
        byte[] content = files.get(library);
        for (int copy = 0; ; copy++) {
            Path path = build.resolve(copyName(library, copy));
            place(path, content, posix);
            try {
                System.load(path.toString());
                return;
            } catch (UnsatisfiedLinkError e) {
                String message = e.getMessage();
                if (message == null || !message.contains(LOADED_ELSEWHERE) || copy + 1 == MOST_COPIES) {
                    throw e;
                }
            }
        }
    }

    /** The name of a class loader's copy of a library: the first as it is, then "-1" and on. */
    static String copyName(String library, int copy) {
        if (copy == 0) {
            return library;
        }
        int dot = library.indexOf('.');
        return library.substring(0, dot) + "-" + copy + library.substring(dot);
    }

    /** The user the process runs as: the owner of its own folder in /proc. */
    private static int processUser() throws IOException {
        return ((Number) Files.getAttribute(Paths.get("/proc/self"), "unix:uid")).intValue();
    }

    /** Refuses a folder in which another user could rename entries, the user's own among them. */
    private static void refuseRenamableByOthers(Path folder, int user) throws IOException {
        Map<String, Object> status = Files.readAttributes(folder, "unix:uid,mode", LinkOption.NOFOLLOW_LINKS);
        int owner = (Integer) status.get("uid");
        int mode = (Integer) status.get("mode");
        if (owner != 0 && owner != user) {
            throw new IOException(folder + " belongs to user " + owner + ", who can rename what it holds");
        }
        if ((mode & MODE_OTHERS_WRITE) != 0 && (mode & MODE_STICKY) == 0) {
            throw new IOException(folder + " lets other users rename what it holds (mode "
                    + Integer.toOctalString(mode & 07777) + ", without the sticky bit)");
        }
    }

    /** Makes the folder, only the user may enter, or checks that the one there is such. */
    private static Path ownFolder(Path folder, boolean posix, int user) throws IOException {
        try {
            if (posix) {
                Files.createDirectory(folder, PosixFilePermissions.asFileAttribute(
                        PosixFilePermissions.fromString("rwx------")));
            } else {
                Files.createDirectory(folder);
            }
        } catch (FileAlreadyExistsException e) {
            // Made by an earlier run, or by someone else: checked below.
        }
        if (!posix) {
            if (!Files.isDirectory(folder, LinkOption.NOFOLLOW_LINKS)) {
                throw new IOException(folder + " is not a folder");
            }
            return folder;
        }
        Map<String, Object> status = Files.readAttributes(folder, "unix:uid,mode", LinkOption.NOFOLLOW_LINKS);
        int owner = (Integer) status.get("uid");
        int mode = (Integer) status.get("mode");
        if ((mode & MODE_TYPE) != MODE_DIRECTORY) {
            throw new IOException(folder + " is not a folder");
        }
        if (owner != user) {
            throw new IOException(folder + " belongs to user " + owner + ", not to this process's user " + user);
        }
        if ((mode & MODE_OTHERS_ANY) != 0) {
            throw new IOException(folder + " is open to other users (mode "
                    + Integer.toOctalString(mode & 07777) + ")");
        }
        return folder;
    }

    /** The name of a build's folder: the start of the SHA-256 of its files' names and bytes. */
    private static String digest(Map<String, byte[]> files) {
        MessageDigest sha;
        try {
            sha = MessageDigest.getInstance("SHA-256");
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException("every Java platform has SHA-256", e);
        }
        for (Map.Entry<String, byte[]> file : files.entrySet()) {
            sha.update(file.getKey().getBytes(StandardCharsets.UTF_8));
            sha.update((byte) 0);
            sha.update(file.getValue());
        }
        StringBuilder name = new StringBuilder();
        byte[] hash = sha.digest();
        for (int i = 0; i < 8; i++) {
            name.append(String.format("%02x", hash[i] & 0xFF));
        }
        return name.toString();
    }

    /**
     * Puts the bytes into the file, unless it holds them already: into a new file of a random
     * name made exclusively beside it, written through to the disk, then renamed over it.
     */
    private static void place(Path file, byte[] content, boolean posix) throws IOException {
        if (holds(file, content)) {
            return;
        }
        byte[] random = new byte[8];
        new SecureRandom().nextBytes(random);
        StringBuilder part = new StringBuilder(".").append(file.getFileName()).append('.');
        for (byte b : random) {
            part.append(String.format("%02x", b & 0xFF));
        }
        Path written = file.resolveSibling(part.append(".part").toString());
        FileAttribute<?>[] owner = posix
                ? new FileAttribute<?>[] {PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rwx------"))}
                : new FileAttribute<?>[0];
        try {
            try (FileChannel out = FileChannel.open(written, new HashSet<OpenOption>(Arrays.asList(
                    StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE, LinkOption.NOFOLLOW_LINKS)), owner)) {
                ByteBuffer bytes = ByteBuffer.wrap(content);
                while (bytes.hasRemaining()) {
                    out.write(bytes);
                }
                out.force(true);
            }
            Files.move(written, file, StandardCopyOption.ATOMIC_MOVE);
        } finally {
            Files.deleteIfExists(written);
        }
    }

    /** Whether the file is a regular file holding exactly these bytes. */
    private static boolean holds(Path file, byte[] content) throws IOException {
        BasicFileAttributes status;
        try {
            status = Files.readAttributes(file, BasicFileAttributes.class, LinkOption.NOFOLLOW_LINKS);
        } catch (NoSuchFileException e) {
            return false;
        }
        if (!status.isRegularFile() || status.size() != content.length) {
            return false;
        }
        try (InputStream in = Files.newInputStream(file, LinkOption.NOFOLLOW_LINKS)) {
            byte[] buffer = new byte[1 << 16];
            int at = 0;
            for (int n; (n = in.read(buffer)) > 0; at += n) {
                if (at + n > content.length) {
                    return false;
                }
                for (int i = 0; i < n; i++) {
                    if (buffer[i] != content[at + i]) {
                        return false;
                    }
                }
            }
            return at == content.length;
        }
    }

    private static UnsatisfiedLinkError failure(String name, CharSequence tried, List<Throwable> failures) {
        UnsatisfiedLinkError error = new UnsatisfiedLinkError(
                "The native library " + name + " could not be loaded. Tried: " + tried);
        for (Throwable failure : failures) {
            error.addSuppressed(failure);
        }
        return error;
    }
}
