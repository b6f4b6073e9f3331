import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.net.URISyntaxException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.TimeUnit;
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

    private static String jarOf(Class<?> type) throws URISyntaxException {
        return Path.of(type.getProtectionDomain().getCodeSource().getLocation().toURI()).toString();
    }

    @ParameterizedTest(name = "ending by {0}")
    @ValueSource(strings = {"return", "exit"})
    void theSeededValueReadsBackAndTheRegistryIsSavedAtExit(String ending) throws Exception {
        // As the registry editor exports: UTF-16LE with its byte-order mark.
        Path seed = dir.resolve("seed.reg");
        Files.write(seed, ("\ufeffWindows Registry Editor Version 5.00\r\n\r\n"
                + "[HKEY_CURRENT_USER\\Software\\Example Corp\\Example App]\r\n"
                + "\"Greeting\"=\"Gr\u00fc\u00dfe, \u201cfriend\u201d\"\r\n").getBytes(StandardCharsets.UTF_16LE));
        Path saved = dir.resolve("saved.reg");
        Path out = dir.resolve("probe.out");
        Path err = dir.resolve("probe.err");
        ProcessBuilder builder = new ProcessBuilder(List.of(
                Path.of(System.getProperty("java.home"), "bin", "java").toString(),
                "-Xcheck:jni",
                "-Djava.library.path=" + System.getProperty("java.library.path"),
                "-cp", jarOf(qeRaGeneralClassw32221.class) + ":" + jarOf(RegistrySeedProbe.class),
                "RegistrySeedProbe", ending))
                .redirectOutput(out.toFile()).redirectError(err.toFile());
        builder.environment().keySet().removeAll(List.of("JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS"));
        builder.environment().put("DUZ64IZU221_REGISTRY", seed.toString());
        builder.environment().put("DUZ64IZU221_REGISTRY_SAVE", saved.toString());
        Process process = builder.start();
        assertTrue(process.waitFor(120, TimeUnit.SECONDS), "the probe JVM did not finish");
        assertEquals(0, process.exitValue(), () -> "the probe JVM failed: " + read(err));
        assertEquals("true\n", Files.readString(out));
        assertEquals("", Files.readString(err));
        String text = new String(Files.readAllBytes(saved), StandardCharsets.UTF_16LE);
        assertTrue(text.startsWith("\ufeffWindows Registry Editor Version 5.00\r\n"), text);
        assertTrue(text.contains("\r\n[HKEY_CURRENT_USER\\Software\\DuzJavaSeed]\r\n"
                // RegSetValue writes an expandable string, which the format gives as UTF-16LE bytes.
                + "\"written\"=hex(2):66,00,72,00,6f,00,6d,00,20,00,4a,00,61,00,76,00,61,00,00,00\r\n"),
                text);
        assertTrue(text.contains("\"Greeting\"=\"Gr\u00fc\u00dfe, \u201cfriend\u201d\"\r\n"), text);
    }

    private static String read(Path file) {
        try {
            return Files.readString(file);
        } catch (IOException e) {
            return e.toString();
        }
    }
}
