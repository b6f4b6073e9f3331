import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.UUID;
import java.util.stream.Collectors;
import java.util.stream.IntStream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * All eight methods called from many threads at once for a few seconds. Every thread writes
 * values of its own and reads them back whole, and rewrites values that all threads share,
 * which must always read as one of the values written there, never as a mix of two.
 */
class LoadTest {
    private static final String ROOT = HostileInputTest.ROOT;
    private static final String LOCAL = HostileInputTest.LOCAL;
    private static final String MARKER = HostileInputTest.MARKER;
    private static final int THREADS = 16;
    private static final int WRITABLE_FILE = 33206;
    private static final int DIRECTORY = 16895;

    /** The shared values: each of one letter and a length of its own, so a mix is none of them. */
    private static final List<String> SHARED = IntStream.range(0, 16)
            .mapToObj(i -> String.valueOf((char) ('a' + i)).repeat(1 + i * 263))
            .collect(Collectors.toList());
    private static final Set<String> WHOLE = Set.copyOf(SHARED);

    @TempDir
    Path dir;

    @AfterEach
    void restoreDirectory() {
        qeRaGeneralClassw32221.changeDir(System.getProperty("user.dir"));
    }

    @Test
    void manyThreadsCallingEveryMethodAtOnceLoseNoValueAndTearNone() throws Exception {
        load(dir, Duration.ofSeconds(3));
    }

    /**
     * Runs the load for about the given time, then checks that the last value every thread
     * wrote is still there. The threads move the current directory among folders made in dir,
     * each holding the same marker file, so a relative path reads alike whichever is current.
     */
    static void load(Path dir, Duration duration) throws Exception {
        List<Path> folders = new ArrayList<>();
        for (int i = 0; i < 4; i++) {
            Path folder = Files.createDirectory(dir.resolve("folder" + i));
            Files.createFile(folder.resolve(MARKER));
            folders.add(folder);
        }
        String key = HostileInputTest.ownKey();
        String variable = "DUZ_LOAD_" + UUID.randomUUID().toString().replace('-', '_');
        String[] lastValue = new String[THREADS];
        long deadline = System.nanoTime() + duration.toNanos();

        Concurrently.run(THREADS, thread -> {
            String ownKey = key + "\\thread" + thread;
            String ownVariable = variable + "_" + thread;
            for (int round = 0; round == 0 || System.nanoTime() < deadline; round++) {
                String own = thread + ":" + round + ":" + "x".repeat((thread * 251 + round * 37) % 4000);
                String shared = SHARED.get((thread * 7 + round) % SHARED.size());

                qeRaGeneralClassw32221.RegSetValue(ROOT, ownKey, "Own", own, LOCAL);
                assertEquals(own, qeRaGeneralClassw32221.RegGetValue(ROOT, ownKey, "Own", LOCAL));
                qeRaGeneralClassw32221.RegSetValue(ROOT, key, "Shared", shared, LOCAL);
                assertWhole(qeRaGeneralClassw32221.RegGetValue(ROOT, key, "Shared", LOCAL));
                NativeAssertions.assertNativeFailure("KeyNotFound",
                        () -> qeRaGeneralClassw32221.RegGetValue(ROOT, ownKey + "\\missing", "Own", LOCAL));

                qeRaGeneralClassw32221.PutEnv(ownVariable, own);
                assertEquals(own, qeRaGeneralClassw32221.GetEnv(ownVariable));
                qeRaGeneralClassw32221.PutEnv(variable, shared);
                assertWhole(qeRaGeneralClassw32221.GetEnv(variable));
                lastValue[thread] = own;

                qeRaGeneralClassw32221.changeDir(folders.get((thread + round) % folders.size()).toString());
                assertEquals(WRITABLE_FILE, qeRaGeneralClassw32221.getPermissions(MARKER));
                NativeAssertions.assertNativeFailure("", () -> qeRaGeneralClassw32221.changeDir("missing"));
                assertEquals(DIRECTORY, qeRaGeneralClassw32221.getPermissions(dir.toString()));

                assertEquals("", qeRaGeneralClassw32221.getWindowsDirectory());
                assertEquals(1, qeRaGeneralClassw32221.SendIniChangeMessage());
            }
        });

        for (int thread = 0; thread < THREADS; thread++) {
            String ownKey = key + "\\thread" + thread;
            assertEquals(lastValue[thread], qeRaGeneralClassw32221.RegGetValue(ROOT, ownKey, "Own", LOCAL));
            assertEquals(lastValue[thread], qeRaGeneralClassw32221.GetEnv(variable + "_" + thread));
            qeRaGeneralClassw32221.PutEnv(variable + "_" + thread, "");
        }
        assertWhole(qeRaGeneralClassw32221.RegGetValue(ROOT, key, "Shared", LOCAL));
        assertWhole(qeRaGeneralClassw32221.GetEnv(variable));
        qeRaGeneralClassw32221.PutEnv(variable, "");
    }

    private static void assertWhole(String seen) {
        assertTrue(WHOLE.contains(seen), () -> "a torn value of " + seen.length() + " characters");
    }
}
