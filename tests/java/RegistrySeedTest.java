import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * The Linux registry seeded from a file that DUZ64IZU221_REGISTRY names and saved, when the
 * JVM ends, to the file that DUZ64IZU221_REGISTRY_SAVE names: each case runs
 * RegistrySeedProbe in a JVM of its own with the variables set.
 */
class RegistrySeedTest {
    @TempDir
    Path dir;

    /** What a probe JVM gave: its exit status, standard output and standard error. */
    private static final class ProbeRun {
        int status;
        String out;
        String err;
    }

    private ProbeRun runProbe(String seed, String saved, Path folder, String... args) throws Exception {
        Path out = dir.resolve("probe.out");
        Path err = dir.resolve("probe.err");
        ProcessBuilder builder = ProbeJvm.builder(ProbeJvm.command(RegistrySeedProbe.class, List.of(args)))
                .directory(folder.toFile()).redirectOutput(out.toFile()).redirectError(err.toFile());
        builder.environment().put("DUZ64IZU221_REGISTRY", seed);
        builder.environment().put("DUZ64IZU221_REGISTRY_SAVE", saved);
        Process process = builder.start();
        assertTrue(process.waitFor(120, TimeUnit.SECONDS), "the probe JVM did not finish");
        ProbeRun run = new ProbeRun();
        run.status = process.exitValue();
        run.out = read(out);
        run.err = read(err);
        return run;
    }

    private static int statusOf(String ending) {
        return ending.equals("exit") ? 3 : 0;
    }

    private static String greetingFile(String greeting) {
        return "\ufeffWindows Registry Editor Version 5.00\r\n\r\n"
                + "[HKEY_CURRENT_USER\\Software\\Example Corp\\Example App]\r\n"
                + "\"Greeting\"=\"" + greeting + "\"\r\n";
    }

    private static String savedText(Path saved) throws IOException {
        return new String(Files.readAllBytes(saved), StandardCharsets.UTF_16LE);
    }

    @ParameterizedTest(name = "ending by {0}")
    @ValueSource(strings = {"return", "exit"})
    void theSeededValueReadsBackAndTheRegistryIsSavedAtExit(String ending) throws Exception {
        // As the registry editor exports: UTF-16LE with its byte-order mark.
        Path seed = dir.resolve("seed.reg");
        Files.write(seed, greetingFile("Gr\u00fc\u00dfe, \u201cfriend\u201d").getBytes(StandardCharsets.UTF_16LE));
        Path saved = dir.resolve("saved.reg");
        ProbeRun run = runProbe(seed.toString(), saved.toString(), dir, ending);
        assertEquals(statusOf(ending), run.status, () -> "the probe JVM failed: " + run.err);
        assertEquals("true\n", run.out);
        assertEquals("", run.err);
        String text = savedText(saved);
        assertTrue(text.startsWith("\ufeffWindows Registry Editor Version 5.00\r\n"), text);
        assertTrue(text.contains("\r\n[HKEY_CURRENT_USER\\Software\\DuzJavaSeed]\r\n"
                // RegSetValue writes an expandable string, which the format gives as UTF-16LE bytes.
                + "\"written\"=hex(2):66,00,72,00,6f,00,6d,00,20,00,4a,00,61,00,76,00,61,00,00,00\r\n"),
                text);
        assertTrue(text.contains("\"Greeting\"=\"Gr\u00fc\u00dfe, \u201cfriend\u201d\"\r\n"), text);
    }

    /** A small file whose key path is far deeper than a registry holds, also deleting it. */
    @ParameterizedTest(name = "ending by {0}")
    @ValueSource(strings = {"return", "exit"})
    void aSeedDeeperThanTheRegistryHoldsLoadsNothingAndTheJvmEndsAsItChose(String ending) throws Exception {
        StringBuilder deep = new StringBuilder("HKEY_CURRENT_USER\\Software");
        for (int level = 0; level < 10000; ++level) {
            deep.append("\\a");
        }
        Path seed = dir.resolve("deep.reg");
        Files.write(seed, (greetingFile("deep") + "[" + deep + "]\r\n[-" + deep + "]\r\n")
                .getBytes(StandardCharsets.UTF_16LE));
        Path saved = dir.resolve("saved.reg");
        ProbeRun run = runProbe(seed.toString(), saved.toString(), dir, ending);
        assertEquals(statusOf(ending), run.status, () -> "the probe JVM failed: " + run.err);
        assertEquals("KeyNotFound\n", run.out);
        assertEquals("Duz64Izu221: registry file " + seed
                + ", line 5: a key path deeper than 512 levels; nothing loaded from it\n", run.err);
        assertTrue(savedText(saved).contains("\r\n[HKEY_CURRENT_USER\\Software\\DuzJavaSeed]\r\n"));
    }

    /** Relative names stay with the directory the JVM started in, whatever changeDir does. */
    @Test
    void relativeNamesStayWithTheDirectoryTheJvmStartedIn() throws Exception {
        Path start = Files.createDirectory(dir.resolve("start"));
        Files.write(start.resolve("seed.reg"),
                greetingFile("Gr\u00fc\u00dfe, \u201cfriend\u201d").getBytes(StandardCharsets.UTF_16LE));
        Files.write(dir.resolve("seed.reg"), greetingFile("elsewhere").getBytes(StandardCharsets.UTF_16LE));
        ProbeRun run = runProbe("seed.reg", "saved.reg", start, "exit", dir.toString());
        assertEquals(3, run.status, () -> "the probe JVM failed: " + run.err);
        assertEquals("true\n", run.out);
        assertEquals("", run.err);
        assertTrue(savedText(start.resolve("saved.reg")).contains("[HKEY_CURRENT_USER\\Software\\DuzJavaSeed]"));
        assertFalse(Files.exists(dir.resolve("saved.reg")));
    }

    private static String read(Path file) {
        try {
            return Files.readString(file);
        } catch (IOException e) {
            return e.toString();
        }
    }
}
