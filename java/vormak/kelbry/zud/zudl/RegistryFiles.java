package vormak.kelbry.zud.zudl;

import java.io.IOException;
import java.io.InputStream;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.file.FileSystemException;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.nio.file.OpenOption;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.SecureRandom;
import java.util.Arrays;
import java.util.HashSet;
import java.util.Set;

/** Reading and writing the registry files of {@link Registry#importFile} and {@link Registry#exportFile}. */
final class RegistryFiles {
    /** The largest file that is read, as the Linux library reads the files it is seeded with. */
    static final int MAX_FILE_BYTES = 1 << 30;

    private static final SecureRandom RANDOM = new SecureRandom();

    // O_CREAT | O_EXCL | O_NOFOLLOW on Linux, CREATE_NEW on Windows.
    private static final Set<OpenOption> CREATE_EXCLUSIVELY = new HashSet<>(Arrays.<OpenOption>asList(
            StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE, LinkOption.NOFOLLOW_LINKS));

    private RegistryFiles() {}

    /** The stream's bytes, read up to the bound; a larger file, named so, is refused. */
    static byte[] read(InputStream in, String name) throws IOException {
        byte[] bytes = new byte[8192];
        int size = 0;
        for (int got; (got = in.read(bytes, size, bytes.length - size)) >= 0; ) {
            size += got;
            if (size == bytes.length) {
                if (size > MAX_FILE_BYTES) {
                    throw new IOException(name + ": larger than 1 GiB, which a registry file may not be");
                }
                bytes = Arrays.copyOf(bytes, (int) Math.min(2L * size, MAX_FILE_BYTES + 1L));
            }
        }
        return Arrays.copyOf(bytes, size);
    }

    /**
     * Replaces the file with the bytes at once: they go to a new file beside it, created
     * exclusively (never through a link) under an unpredictable name, which is synced and then
     * renamed over the target, the rename made durable too: on Windows written through
     * ({@code MoveFileExW}, as Java's own move cannot ask for it), elsewhere by syncing the
     * directory. On failure the new file is removed and the target is as it was.
     */
    static void replace(Path file, byte[] bytes) throws IOException {
        Path target = file.toAbsolutePath();
        Path directory = target.getParent();
        Path fresh = directory.resolve("." + target.getFileName() + "." + Long.toHexString(RANDOM.nextLong()) + ".new");
        boolean done = false;
        try {
            try (FileChannel channel = FileChannel.open(fresh, CREATE_EXCLUSIVELY, ownerOnly(directory))) {
                ByteBuffer buffer = ByteBuffer.wrap(bytes);
                while (buffer.hasRemaining()) channel.write(buffer);
                channel.force(true);
            }
            boolean writtenThrough = RegistryNatives.WINDOWS && target.getFileSystem() == FileSystems.getDefault();
            if (writtenThrough) {
                int error = RegistryNatives.replaceFile(win32Name(fresh), win32Name(target));
                if (error != 0) {
                    throw new FileSystemException(fresh.toString(), target.toString(),
                            "cannot be renamed over it (Windows error " + error + ")");
                }
            } else {
                Files.move(fresh, target, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
            }
            done = true;
            if (!writtenThrough) syncDirectory(directory);
        } finally {
            if (!done) Files.deleteIfExists(fresh);
        }
    }

    // An absolute name as the Windows functions take it: a long one (248 characters or more,
    // which the plain form does not reliably reach) in the form without a length limit, as Java
    // names files itself.
    private static String win32Name(Path absolute) {
        String name = absolute.toString();
        if (name.length() < 248 || name.startsWith("\\\\?\\")) return name;
        return name.startsWith("\\\\") ? "\\\\?\\UNC\\" + name.substring(2) : "\\\\?\\" + name;
    }

    // Mode 0600 where the file system has POSIX permissions.
    private static FileAttribute<?>[] ownerOnly(Path directory) {
        if (!directory.getFileSystem().supportedFileAttributeViews().contains("posix")) {
            return new FileAttribute<?>[0];
        }
        return new FileAttribute<?>[] {PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rw-------"))};
    }

    // The rename is made durable where a directory can be synced (not on Windows).
    private static void syncDirectory(Path directory) {
        try (FileChannel channel = FileChannel.open(directory, StandardOpenOption.READ)) {
            channel.force(true);
        } catch (IOException e) {
            // The file is in place; only its durability across a crash is not made sure of.
        }
    }
}
