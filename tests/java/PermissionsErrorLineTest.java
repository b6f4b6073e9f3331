import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.net.URISyntaxException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * getPermissions on paths it cannot read. The library writes its line to the process's
 * standard error itself, past System.err, so each case runs PermissionsProbe in a JVM of its
 * own (checking JNI as this one does) and reads that JVM's output exactly.
 */
class PermissionsErrorLineTest {
    private static final String LINE = "Problem in getting file info: No such file or directory\n";
    private static final String WRITABLE_FILE = "33206\n";

    @TempDir
    static Path dir;

    /** A writable file, which the probe reads first: only the failing call writes a line. */
    private static Path existing;

    @BeforeAll
    static void makeFile() throws IOException {
        existing = Files.createFile(dir.resolve("match.txt"));
    }

    /** What the probe JVM wrote to its standard output and standard error. */
    private record Output(String out, String err) {}

    private static Output probe(int threads, int rounds, List<String> paths)
            throws IOException, InterruptedException, URISyntaxException {
        Path out = Files.createTempFile(dir, "probe", ".out");
        Path err = Files.createTempFile(dir, "probe", ".err");
        List<String> arguments = new ArrayList<>(List.of(Integer.toString(threads), Integer.toString(rounds)));
        arguments.addAll(paths);
        ProcessBuilder builder = ProbeJvm.builder(ProbeJvm.command(PermissionsProbe.class, arguments))
                .redirectOutput(out.toFile()).redirectError(err.toFile());
        Process process = builder.start();
        assertTrue(process.waitFor(120, TimeUnit.SECONDS), "the probe JVM did not finish");
        Output output = new Output(Files.readString(out), Files.readString(err));
        assertEquals(0, process.exitValue(), () -> "the probe JVM failed: " + output);
        return output;
    }

    static Stream<Arguments> pathsNotFound() {
        return Stream.of(
                Arguments.of("missing file", dir.resolve("missing.txt").toString()),
                Arguments.of("missing directory on the way", dir.resolve("missing/match.txt").toString()),
                Arguments.of("missing, relative", "no-such-file.txt"),
                Arguments.of("empty path", ""),
                Arguments.of("bare drive", "C:"),
                Arguments.of("bare drive, lower case", "z:"),
                Arguments.of("* matching a file", dir.resolve("match*.txt").toString()),
                Arguments.of("? matching a file", dir.resolve("matc?.txt").toString()),
                Arguments.of("* alone", "*"),
                Arguments.of("? alone", "?"),
                Arguments.of("* in a directory name", dir + "/*/match.txt"),
                Arguments.of("100000 characters", "a".repeat(100000)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("pathsNotFound")
    void aPathNotFoundGivesMinusOneAndTheLine(String name, String path) throws Exception {
        Output output = probe(1, 1, List.of(existing.toString(), path));
        assertEquals(WRITABLE_FILE + "-1\n", output.out());
        assertEquals(LINE, output.err());
    }

    @Test
    void manyThreadsFailingAtOnceWriteWholeLines() throws Exception {
        int threads = 16;
        int rounds = 100;
        Output output = probe(threads, rounds, List.of(existing.toString(), dir.resolve("missing.txt").toString()));
        assertEquals(WRITABLE_FILE + "-1\n", output.out());
        assertEquals(LINE.repeat(threads * rounds), output.err());
    }
}
