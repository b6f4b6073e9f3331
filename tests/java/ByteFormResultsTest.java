import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.net.URISyntaxException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * GetEnv of values whose bytes are not modified UTF-8, read by a real JVM: no character is lost.
 * Java cannot put such bytes into an environment, so the shell makes them (with printf) for
 * EnvironmentProbe, which runs in a JVM of its own, checking JNI as this one does.
 */
class ByteFormResultsTest {
    @TempDir
    Path dir;

    /** A value's bytes as printf writes them from its format, and the text GetEnv must give. */
    private record Case(String printfFormat, String text) {}

    private static final List<Case> CASES = List.of(
            new Case("C:\\\\Users\\\\O\\222Brien\\\\AppData", "C:\\Users\\O\u2019Brien\\AppData"),
            new Case("25\\260C", "25\u00b0C"),
            new Case("a\\360\\237\\230\\200bcd", "a\uD83D\uDE00bcd"),
            new Case("caf\\303\\251", "caf\u00e9"));

    @Test
    void getEnvLosesNoCharacter() throws IOException, InterruptedException, URISyntaxException {
        // The shell sets DUZ_JAVA_BYTES_<i> to the bytes of each format, then starts the probe.
        List<String> command = new ArrayList<>(List.of("/bin/sh", "-c",
                "n=$1; shift; i=0; while [ $i -lt $n ]; do "
                        + "export \"DUZ_JAVA_BYTES_$i=$(printf \"$1\")\"; shift; i=$((i + 1)); done; "
                        + "exec \"$@\"",
                "sh", Integer.toString(CASES.size())));
        List<String> names = new ArrayList<>();
        for (int i = 0; i < CASES.size(); i++) {
            command.add(CASES.get(i).printfFormat());
            names.add("DUZ_JAVA_BYTES_" + i);
        }
        command.addAll(ProbeJvm.command(EnvironmentProbe.class, names));
        Path out = Files.createTempFile(dir, "probe", ".out");
        Path err = Files.createTempFile(dir, "probe", ".err");
        ProcessBuilder builder = ProbeJvm.builder(command).redirectOutput(out.toFile()).redirectError(err.toFile());
        Process process = builder.start();
        assertTrue(process.waitFor(120, TimeUnit.SECONDS), "the probe JVM did not finish");
        String errors = Files.readString(err);
        assertEquals(0, process.exitValue(), () -> "the probe JVM failed: " + errors);
        assertEquals("", errors, "the probe JVM reported JNI misuse");

        List<String> lines = Files.readAllLines(out);
        assertEquals(CASES.size(), lines.size());
        for (int i = 0; i < CASES.size(); i++) {
            assertEquals(EnvironmentProbe.units(CASES.get(i).text()), lines.get(i),
                    "value " + i + ", from printf format " + CASES.get(i).printfFormat());
        }
    }
}
