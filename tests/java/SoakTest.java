import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.lang.management.ManagementFactory;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.Test;

/**
 * A million registry calls and five million PutEnv calls through the bridge, with the process's
 * resident memory watched.
 * The JVM's heap would grow into memory it has not touched yet as garbage piles up between
 * collections, so the test runs with a heap of fixed size that the JVM touches whole at start
 * (-Xms64m -Xmx64m -XX:+AlwaysPreTouch, set by the build for this test's JVM).
 */
class SoakTest {
    private static final String ROOT = HostileInputTest.ROOT;
    private static final String LOCAL = HostileInputTest.LOCAL;
    private static final int CALLS = 1_000_000;
    private static final int WARM_UP_CALLS = 100_000;
    private static final int PUT_ENV_CALLS = 5_000_000;
    /** Enough for the JVM to have compiled the loop, whose compiler arenas otherwise show up. */
    private static final int PUT_ENV_WARM_UP_CALLS = 500_000;
    /**
     * The growth allowed between the end of the warm-up and the end of the run: the JVM's own
     * native memory still moves a little (compiled code, collector and compiler arenas; well
     * under 1 MiB in the runs measured), while a leak of 10 bytes a call in the library would
     * exceed it.
     */
    private static final long TOLERANCE_KIB = 8 * 1024;
    private static final List<String> TEXTS = List.of("", "short", "x".repeat(1000), "y".repeat(4095));

    @Test
    void aMillionRegistryCallsLeaveTheResidentMemoryWhereItWas() throws IOException {
        assertTrue(ManagementFactory.getRuntimeMXBean().getInputArguments().contains("-XX:+AlwaysPreTouch"),
                "the JVM must touch its whole heap at start (-XX:+AlwaysPreTouch, with -Xms equal to -Xmx)");
        List<String> keys = List.of("a", "b", "c", "d").stream()
                .map(name -> HostileInputTest.ownKey() + "\\" + name).toList();
        soak(keys, 0, WARM_UP_CALLS);
        long afterWarmUp = residentKiB();
        soak(keys, WARM_UP_CALLS, CALLS);
        long atEnd = residentKiB();
        assertTrue(atEnd - afterWarmUp <= TOLERANCE_KIB,
                () -> "resident memory grew from " + afterWarmUp + " KiB to " + atEnd + " KiB");
    }

    /**
     * PutEnv with a new value every time, the way a long-running host might record a counter:
     * each text replaced must be freed, where the C library's setenv keeps every one it
     * replaced.
     */
    @Test
    void fiveMillionPutEnvCallsWithNewValuesLeaveTheResidentMemoryWhereItWas() throws IOException {
        List<String> names = List.of("DUZ_SOAK_A", "DUZ_SOAK_B", "DUZ_SOAK_C", "DUZ_SOAK_D");
        putEnvSoak(names, 0, PUT_ENV_WARM_UP_CALLS);
        long afterWarmUp = residentKiB();
        putEnvSoak(names, PUT_ENV_WARM_UP_CALLS, PUT_ENV_CALLS);
        long atEnd = residentKiB();
        assertEquals("value " + (PUT_ENV_CALLS - 1), qeRaGeneralClassw32221.GetEnv(names.get((PUT_ENV_CALLS - 1) % 4)));
        for (String name : names) {
            qeRaGeneralClassw32221.PutEnv(name, "");
        }
        assertTrue(atEnd - afterWarmUp <= TOLERANCE_KIB,
                () -> "resident memory grew from " + afterWarmUp + " KiB to " + atEnd + " KiB");
    }

    private static void putEnvSoak(List<String> names, int first, int last) {
        for (int call = first; call < last; call++) {
            qeRaGeneralClassw32221.PutEnv(names.get(call % names.size()), "value " + call);
        }
    }

    /** Calls from first to last (exclusive): a write and a read of it, by turns over the keys. */
    private static void soak(List<String> keys, int first, int last) {
        for (int call = first; call < last; call += 2) {
            String subKey = keys.get(call / 2 % keys.size());
            String text = TEXTS.get(call / 8 % TEXTS.size());
            qeRaGeneralClassw32221.RegSetValue(ROOT, subKey, "Value", text, LOCAL);
            assertEquals(text, qeRaGeneralClassw32221.RegGetValue(ROOT, subKey, "Value", LOCAL));
        }
    }

    /** VmRSS of this process, in KiB. */
    private static long residentKiB() throws IOException {
        for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
            if (line.startsWith("VmRSS:")) {
                return Long.parseLong(line.replaceAll("[^0-9]", ""));
            }
        }
        throw new IOException("no VmRSS in /proc/self/status");
    }
}
