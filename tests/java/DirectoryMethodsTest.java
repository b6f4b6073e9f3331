import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * changeDir and getPermissions called from Java. The process's current directory is not what
 * Java's user.dir tells, so it is observed through getPermissions on a relative path. The
 * cases where getPermissions fails are in PermissionsErrorLineTest, which reads the line they
 * write to standard error.
 */
class DirectoryMethodsTest {
    private static final int READ_ONLY_FILE = 33060;
    private static final int PROGRAM = 33279;
    private static final int DIRECTORY = 16895;

    /** A read-only file in the test's directory, recognisable from anywhere else. */
    private static final String MARKER = "marker.txt";

    @TempDir
    Path dir;

    private final List<File> madeReadOnly = new ArrayList<>();
    private final String userDir = System.getProperty("user.dir");

    @BeforeEach
    void makeMarker() throws IOException {
        readOnly(Files.createFile(dir.resolve(MARKER)));
    }

    @AfterEach
    void restore() {
        qeRaGeneralClassw32221.changeDir(userDir);
        madeReadOnly.forEach(file -> file.setWritable(true));
    }

    private void readOnly(Path path) {
        assertTrue(path.toFile().setWritable(false));
        madeReadOnly.add(path.toFile());
    }

    private static int permissions(Path path) {
        return qeRaGeneralClassw32221.getPermissions(path.toString());
    }

    @ParameterizedTest(name = "{0} {1}, {2}")
    @CsvSource({
        "plain.txt,       file,      writable,  33206",
        "plain.txt,       file,      read-only, 33060",
        "PROGRAM.EXE,     file,      writable,  33279",
        "program.exe,     file,      read-only, 33133",
        "tool.Cmd,        file,      writable,  33279",
        "batch.bat,       file,      writable,  33279",
        "old.cOm,         file,      writable,  33279",
        ".exe,            file,      writable,  33279",
        "archive.exe.txt, file,      writable,  33206",
        "exe,             file,      writable,  33206",
        "program.exe2,    file,      writable,  33206",
        "folder,          directory, writable,  16895",
        "folder,          directory, read-only, 16749",
        "folder.txt,      directory, writable,  16895",
    })
    void modeBitsFollowTheFileKindTheReadOnlyBitAndTheName(
            String name, String kind, String access, int expected) throws IOException {
        Path path = kind.equals("directory") ? Files.createDirectory(dir.resolve(name))
                                             : Files.createFile(dir.resolve(name));
        if (access.equals("read-only")) {
            readOnly(path);
        }
        assertEquals(expected, permissions(path));
    }

    @Test
    void theLinuxExecuteBitsCountForNothing() throws IOException {
        Path script = Files.createFile(dir.resolve("script.sh"));
        assertTrue(script.toFile().setExecutable(true, false));
        assertEquals(33206, permissions(script));
    }

    @Test
    void namesBeyondAsciiAreFound() throws IOException {
        // Java names files in the encoding of its locale; the test's CTest entry sets a UTF-8 one.
        String encoding = System.getProperty("sun.jnu.encoding");
        assumeTrue("UTF-8".equals(encoding), "Java cannot name a file \"caf\u00e9\" in " + encoding);
        Path folder = Files.createDirectory(dir.resolve("caf\u00e9"));
        Path file = Files.createFile(folder.resolve("O\u2019Brien \u00a3.txt"));
        assertEquals(DIRECTORY, permissions(folder));
        assertEquals(33206, permissions(file));
        qeRaGeneralClassw32221.changeDir(folder.toString());
        assertEquals(33206, qeRaGeneralClassw32221.getPermissions("O\u2019Brien \u00a3.txt"));
    }

    @ParameterizedTest
    @ValueSource(strings = {"/", "\\", "C:\\", "C:/", "c:\\"})
    void aRootIsADirectory(String root) {
        assertEquals(DIRECTORY, qeRaGeneralClassw32221.getPermissions(root));
    }

    @Test
    void changeDirMovesTheProcessAndRelativePathsFollowIt() throws IOException {
        Files.createFile(Files.createDirectory(dir.resolve("sub")).resolve("inner.exe"));

        qeRaGeneralClassw32221.changeDir(dir.toString());
        assertEquals(READ_ONLY_FILE, qeRaGeneralClassw32221.getPermissions(MARKER));
        assertEquals(DIRECTORY, qeRaGeneralClassw32221.getPermissions("sub"));
        assertEquals(DIRECTORY, qeRaGeneralClassw32221.getPermissions("."));

        qeRaGeneralClassw32221.changeDir("sub");
        assertEquals(PROGRAM, qeRaGeneralClassw32221.getPermissions("inner.exe"));
        assertEquals(READ_ONLY_FILE, qeRaGeneralClassw32221.getPermissions("../" + MARKER));

        qeRaGeneralClassw32221.changeDir("..");
        assertEquals(READ_ONLY_FILE, qeRaGeneralClassw32221.getPermissions(MARKER));
        assertEquals(userDir, System.getProperty("user.dir"));
    }

    static Stream<Arguments> pathsThatAreNoDirectory() {
        return Stream.of(
                Arguments.of("missing, relative", "missing"),
                Arguments.of("missing, absolute", "/no-such-directory/missing"),
                Arguments.of("a file", "plain.txt"),
                Arguments.of("below a file", "plain.txt/below"),
                Arguments.of("empty", ""),
                Arguments.of("100000 characters", "a".repeat(100000)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("pathsThatAreNoDirectory")
    void changeDirFailsWithAnEmptyMessageAndStaysWhereItWas(String name, String path) throws IOException {
        Files.createFile(dir.resolve("plain.txt"));
        qeRaGeneralClassw32221.changeDir(dir.toString());
        NativeAssertions.assertNativeFailure("", () -> qeRaGeneralClassw32221.changeDir(path));
        assertEquals(READ_ONLY_FILE, qeRaGeneralClassw32221.getPermissions(MARKER), "the current directory moved");
    }

    @Test
    void aNullPathThrowsNullPointerExceptionNamingIt() {
        NativeAssertions.assertNullArgument("path", () -> qeRaGeneralClassw32221.changeDir(null));
        NativeAssertions.assertNullArgument("path", () -> qeRaGeneralClassw32221.getPermissions(null));
    }
}
