import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;
import java.util.Map;
import java.util.jar.JarFile;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Where the jar's copy of the library goes, as another user of the machine would attack it: a
 * folder in which someone else can rename entries, or the user's own folder made, opened or
 * linked by someone else, is refused before anything is written into it; a copy is reused by
 * later runs only when it holds the jar's bytes; JVMs that end without their exit's clean-up
 * leave no more than the one copy. Each run is a JVM of its own.
 */
class LibraryCopyTest {
    private static final String FOLDER = "vormak/kelbry/zud/zudl/native/linux-x86-64/";
    private static final String LIBRARY = FOLDER + "libDuz64Izu221.so";
    /** Another user of the machine. */
    private static final int OTHER = 1000;

    @TempDir
    Path dir;

    /** Makes the folders of a case in dir and gives java.io.tmpdir and what refuses it. */
    interface Layout {
        String[] make(Path dir, int user) throws IOException;
    }

    static Stream<Arguments> refusedPlaces() {
        return Stream.of(
                Arguments.of("open to all without the sticky bit", (Layout) (d, user) -> {
                    Path tmp = folder(d.resolve("tmp"), 0777);
                    return new String[] {tmp.toString(), "java.io.IOException: " + tmp
                            + " lets other users rename what it holds (mode 777, without the sticky bit)"};
                }),
                Arguments.of("open to its group", (Layout) (d, user) -> {
                    Path tmp = folder(d.resolve("tmp"), 0770);
                    return new String[] {tmp.toString(), "java.io.IOException: " + tmp
                            + " lets other users rename what it holds (mode 770, without the sticky bit)"};
                }),
                Arguments.of("another user's", (Layout) (d, user) -> {
                    Path tmp = owned(folder(d.resolve("tmp"), 0755), OTHER);
                    return new String[] {tmp.toString(), "java.io.IOException: " + tmp
                            + " belongs to user " + OTHER + ", who can rename what it holds"};
                }),
                Arguments.of("inside a folder open to all", (Layout) (d, user) -> {
                    Path open = folder(d.resolve("open"), 0777);
                    Path tmp = folder(open.resolve("tmp"), 0700);
                    return new String[] {tmp.toString(), "java.io.IOException: " + open
                            + " lets other users rename what it holds (mode 777, without the sticky bit)"};
                }),
                Arguments.of("the user's folder made by another user", (Layout) (d, user) -> {
                    Path tmp = folder(d.resolve("tmp"), 01777);
                    Path own = owned(folder(tmp.resolve("duz64izu221-" + user), 0700), OTHER);
                    return new String[] {tmp.toString(), "java.io.IOException: " + own + " belongs to user "
                            + OTHER + ", not to this process's user " + user};
                }),
                Arguments.of("the user's folder open to others", (Layout) (d, user) -> {
                    Path tmp = folder(d.resolve("tmp"), 0700);
                    Path own = folder(tmp.resolve("duz64izu221-" + user), 0755);
                    return new String[] {tmp.toString(), "java.io.IOException: " + own
                            + " is open to other users (mode 755)"};
                }),
                Arguments.of("the user's folder a link", (Layout) (d, user) -> {
                    Path tmp = folder(d.resolve("tmp"), 01777);
                    Path own = Files.createSymbolicLink(tmp.resolve("duz64izu221-" + user),
                            folder(d.resolve("elsewhere"), 0700));
                    return new String[] {tmp.toString(), "java.io.IOException: " + own + " is not a folder"};
                }),
                Arguments.of("missing", (Layout) (d, user) -> {
                    Path tmp = d.resolve("tmp");
                    return new String[] {tmp.toString(), "java.nio.file.NoSuchFileException: " + tmp};
                }));
    }

    @ParameterizedTest(name = "{index}: java.io.tmpdir {0}")
    @MethodSource("refusedPlaces")
    void aPlaceThatAnotherUserCouldChangeIsRefusedAndTheErrorListsEachAttempt(String what, Layout layout)
            throws Exception {
        int user = LoadProbeRun.user();
        assumeTrue(user == 0, "making another user's folders needs root");
        String[] tmp = layout.make(dir, user);
        Path cache = dir.resolve("cache");
        LoadProbeRun run = LoadProbeRun.run(LoadProbeRun.classPath(LoadProbeRun.libraryJar()), List.of(),
                Map.of("XDG_CACHE_HOME", cache.toString()), "-Djava.io.tmpdir=" + tmp[0]);
        assertNotEquals(0, run.status, run.output);
        assertTrue(run.output.contains("java.lang.UnsatisfiedLinkError: The native library Duz64Izu221 could not"
                + " be loaded. Tried: System.loadLibrary(\"Duz64Izu221\")"), run.output);
        assertTrue(run.output.contains("; duz64izu221.library.file: not set; the jar's /" + LIBRARY
                + " copied under java.io.tmpdir \"" + tmp[0] + "\": " + tmp[1] + "; copied under the user's"
                + " cache folder \"" + cache + "\": java.nio.file.NoSuchFileException: " + cache + "\n"),
                run.output);
        assertFalse(run.output.contains("ExceptionInInitializerError"), run.output);
        assertEquals(List.of(), libraryFiles(dir), "written where it was refused");
    }

    @Test
    void aTmpdirThatCannotBeNamedInTheLocalesEncodingIsAnAttemptThatFailed() throws Exception {
        Path cache = dir.resolve("cache");
        String tmp = dir.resolve("t\u00e9mp").toString();
        LoadProbeRun run = LoadProbeRun.run(LoadProbeRun.classPath(LoadProbeRun.libraryJar()), List.of(),
                Map.of("XDG_CACHE_HOME", cache.toString(), "LC_ALL", "C"), "-Djava.io.tmpdir=" + tmp);
        assertNotEquals(0, run.status, run.output);
        assertTrue(run.output.contains("; duz64izu221.library.file: not set; the jar's /" + LIBRARY
                + " copied under java.io.tmpdir \""), run.output);
        assertTrue(run.output.contains("\": java.nio.file.InvalidPathException: Malformed input or input contains"
                + " unmappable characters: "), run.output);
        assertTrue(run.output.contains("; copied under the user's cache folder \"" + cache
                + "\": java.nio.file.NoSuchFileException: " + cache + "\n"), run.output);
        assertFalse(run.output.contains("ExceptionInInitializerError"), run.output);
    }

    static Stream<Arguments> acceptedPlaces() {
        return Stream.of(
                Arguments.of("open to all with the sticky bit, as /tmp", (Layout) (d, user) -> {
                    Path tmp = folder(d.resolve("tmp"), 01777);
                    return new String[] {tmp.toString(), tmp.resolve("duz64izu221-" + user).toString()};
                }),
                Arguments.of("a link to the user's private folder", (Layout) (d, user) -> {
                    Path real = folder(d.resolve("real"), 0700);
                    Path tmp = Files.createSymbolicLink(d.resolve("tmp"), real);
                    return new String[] {tmp.toString(), real.resolve("duz64izu221-" + user).toString()};
                }),
                Arguments.of("refused, so the user's cache folder", (Layout) (d, user) -> {
                    Path tmp = folder(d.resolve("tmp"), 0777);
                    return new String[] {tmp.toString(), d.resolve("cache/duz64izu221-" + user).toString()};
                }));
    }

    @ParameterizedTest(name = "{index}: java.io.tmpdir {0}")
    @MethodSource("acceptedPlaces")
    void theCopyGoesIntoTheUsersOwnFolderInTheFirstPlaceThatNoOneElseCanChange(String what, Layout layout)
            throws Exception {
        String[] tmp = layout.make(dir, LoadProbeRun.user());
        folder(dir.resolve("cache"), 0700);
        LoadProbeRun run = LoadProbeRun.run(LoadProbeRun.classPath(LoadProbeRun.libraryJar()), List.of(),
                Map.of("XDG_CACHE_HOME", dir.resolve("cache").toString()), "-Djava.io.tmpdir=" + tmp[0]);
        assertEquals(0, run.status, run.output);
        assertEquals(Paths.get(tmp[1]), run.library().getParent().getParent(), run.output);
        assertEquals(sorted(run.mapped()), libraryFiles(dir));
    }

    @Test
    void anotherUserWhoCanRenameEntriesInTmpdirGetsNothingWrittenThere() throws Exception {
        assumeTrue(LoadProbeRun.user() == 0, "running as another user needs root");
        Files.setAttribute(dir, "unix:mode", 0755);
        Path shared = folder(dir.resolve("shared"), 0777);
        Path planted = owned(folder(shared.resolve("duz64izu221-" + OTHER), 0777), OTHER + 1);
        Path cache = owned(folder(dir.resolve("cache"), 0700), OTHER);
        List<String> asOther = List.of("setpriv", "--reuid=" + OTHER, "--regid=" + OTHER, "--clear-groups", "--");

        LoadProbeRun run = LoadProbeRun.run(LoadProbeRun.classPath(LoadProbeRun.libraryJar()), asOther,
                Map.of("XDG_CACHE_HOME", cache.toString()), "-Djava.io.tmpdir=" + shared);
        assertEquals(0, run.status, run.output);
        assertEquals(cache.resolve("duz64izu221-" + OTHER), run.library().getParent().getParent(), run.output);
        assertEquals(OTHER, Files.getAttribute(run.library(), "unix:uid"));
        assertEquals(0700, (Integer) Files.getAttribute(run.library(), "unix:mode") & 0777);
        try (Stream<Path> inside = Files.list(planted)) {
            assertEquals(List.of(), inside.collect(Collectors.toList()));
        }
    }

    @Test
    void aCopyThatDoesNotHoldTheJarsBytesIsReplacedBeforeItLoads() throws Exception {
        Path tmp = folder(dir.resolve("tmp"), 0700);
        LoadProbeRun first = probe(tmp, "halt");
        assertEquals(0, first.status, first.output);
        List<Path> copies = sorted(first.mapped());
        assertEquals(2, copies.size(), first.output);
        for (Path copy : copies) {
            Files.write(copy, new byte[(int) Files.size(copy)]);
        }

        LoadProbeRun second = probe(tmp);
        assertEquals(0, second.status, second.output);
        assertEquals(copies, sorted(second.mapped()));
        for (Path copy : copies) {
            assertArrayEquals(jarsFile(copy.getFileName().toString()), Files.readAllBytes(copy), copy.toString());
        }
    }

    @Test
    void jvmsThatEndWithoutTheirExitsCleanUpLeaveOneCopyBehind() throws Exception {
        Path tmp = folder(dir.resolve("tmp"), 0700);
        for (int run = 0; run < 3; run++) {
            LoadProbeRun halted = probe(tmp, "halt");
            assertEquals(0, halted.status, halted.output);
            assertEquals(sorted(halted.mapped()), libraryFiles(tmp));
        }
        try (Stream<Path> all = Files.walk(tmp)) {
            assertEquals(List.of(), all.filter(file -> file.toString().endsWith(".part")).collect(Collectors.toList()));
        }
    }

    private LoadProbeRun probe(Path tmp, String... arguments) throws Exception {
        String[] options = Stream.concat(Stream.of("-Djava.io.tmpdir=" + tmp, "--"), Stream.of(arguments))
                .toArray(String[]::new);
        return LoadProbeRun.run(LoadProbeRun.classPath(LoadProbeRun.libraryJar()), List.of(),
                Map.of("XDG_CACHE_HOME", dir.resolve("no-cache").toString()), options);
    }

    private static byte[] jarsFile(String name) throws IOException {
        try (JarFile jar = new JarFile(LoadProbeRun.libraryJar().toFile());
                InputStream in = jar.getInputStream(jar.getEntry(FOLDER + name))) {
            return in.readAllBytes();
        }
    }

    private static List<Path> sorted(List<Path> files) {
        return files.stream().sorted().collect(Collectors.toList());
    }

    /** Every library file under the folder, copies and files left half-written alike. */
    private static List<Path> libraryFiles(Path folder) throws IOException {
        try (Stream<Path> all = Files.walk(folder)) {
            return all.filter(file -> file.getFileName().toString().contains(".so")).sorted()
                    .collect(Collectors.toList());
        }
    }

    private static Path folder(Path path, int mode) throws IOException {
        Files.createDirectory(path);
        Files.setAttribute(path, "unix:mode", mode);
        return path;
    }

    private static Path owned(Path path, int user) throws IOException {
        Files.setAttribute(path, "unix:uid", user);
        return path;
    }
}
