import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

/**
 * Runs in a JVM started with one variable given under several spellings (the arguments, in
 * any order), which Linux allows and Windows does not. The process's own start-up environment
 * tells which spelling came first; the probe checks that the library holds that one entry
 * under every spelling, that a change and a removal reach every spelling, and prints "ok".
 */
final class EnvironmentCaseProbe {
    private EnvironmentCaseProbe() {}

    public static void main(String[] spellings) throws Exception {
        String first = null;
        String[] entries = new String(Files.readAllBytes(Path.of("/proc/self/environ")), StandardCharsets.UTF_8)
                .split("\0");
        for (String entry : entries) {
            for (String spelling : spellings) {
                if (first == null && entry.startsWith(spelling + "=")) {
                    first = entry.substring(spelling.length() + 1);
                }
            }
        }
        if (first == null) {
            throw new AssertionError("none of " + List.of(spellings) + " was in the start-up environment");
        }
        expectEverySpelling(spellings, first, "at start");
        qeRaGeneralClassw32221.PutEnv(spellings[spellings.length - 1], "changed");
        expectEverySpelling(spellings, "changed", "after a change");
        qeRaGeneralClassw32221.PutEnv(spellings[0], "");
        expectEverySpelling(spellings, "", "after the removal");
        System.out.println("ok");
    }

    private static void expectEverySpelling(String[] spellings, String expected, String when) {
        for (String spelling : spellings) {
            String seen = qeRaGeneralClassw32221.GetEnv(spelling);
            if (!seen.equals(expected)) {
                throw new AssertionError(when + ": GetEnv(" + spelling + ") gave \"" + seen + "\", not \"" + expected + "\"");
            }
        }
    }
}
