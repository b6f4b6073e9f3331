import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;
import java.util.Map;
import java.util.stream.Collectors;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * Two class loaders of one JVM, each with its own copy of the library, reach one registry and
 * one environment, as on Windows (also through each one's Registry class), and the JVM's exit saves that one registry once: the first
 * class loader takes the library from java.library.path or from the jar, the second, which
 * the JVM does not let load the same file, from the jar.
 */
class ClassLoadersTest {
    @TempDir
    Path dir;

    @ParameterizedTest(name = "the first class loader''s library from {0}")
    @ValueSource(strings = {"the jar", "java.library.path"})
    void bothClassLoadersReachOneRegistryAndOneEnvironmentAndTheExitSavesItOnce(String first)
            throws Exception {
        Path saved = dir.resolve("saved.reg");
        String libraryPath = "-Djava.library.path="
                + (first.equals("the jar") ? dir.resolve("none") : System.getProperty("java.library.path"));
        LoadProbeRun run = LoadProbeRun.run("ClassLoadersProbe",
                LoadProbeRun.classPath(LoadProbeRun.libraryJar()), List.of(),
                Map.of("DUZ64IZU221_REGISTRY_SAVE", saved.toString()),
                "-Xcheck:jni", libraryPath, "-Djava.io.tmpdir=" + dir);
        assertEquals(0, run.status, run.output);
        assertTrue(run.output.startsWith("the first reads the second's value: written by b\n"
                + "the second reads the first's value: written by a\n"
                + "the first gets the second's variable: put by b\n"
                + "the second gets the first's variable: put by a\n"
                + "the first's Registry reads the second's value: written by b\n"
                + "the second's Registry reads the first's value: written by a\n"), run.output);

        List<Path> libraries = run.mapped().stream()
                .filter(file -> file.getFileName().toString().matches("libDuz64Izu221(-[0-9]+)?\\.so"))
                .collect(Collectors.toList());
        assertEquals(2, libraries.size(), run.output);
        assertNotEquals(libraries.get(0), libraries.get(1));
        List<Path> standIns = run.mapped().stream()
                .filter(file -> file.getFileName().toString().startsWith("libDuz64Izu221StandIns.so."))
                .collect(Collectors.toList());
        assertEquals(1, standIns.size(), run.output);
        assertEquals(first.equals("the jar") ? libraries.get(1).getParent()
                : Paths.get(System.getProperty("java.library.path")).toRealPath(), standIns.get(0).getParent());

        String text = new String(Files.readAllBytes(saved), StandardCharsets.UTF_16LE);
        assertTrue(text.startsWith("\ufeffWindows Registry Editor Version 5.00\r\n"), text);
        assertTrue(text.contains("\r\n[HKEY_CURRENT_USER\\Software\\DuzClassLoaders]\r\n\"from a\"=hex(2):"), text);
        assertTrue(text.contains("\r\n\"from b\"=hex(2):"), text);
        assertEquals(1, text.split("Windows Registry Editor", -1).length - 1, text);
    }
}
