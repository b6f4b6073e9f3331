import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.List;
import java.util.Locale;
import java.util.Set;
import java.util.UUID;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** GetEnv and PutEnv called from Java. */
class EnvironmentMethodsTest {
    /** A variable name of the test's own, in capitals. */
    private String name;

    @BeforeEach
    void pickOwnName() {
        name = "DUZ_TEST_" + UUID.randomUUID().toString().replace('-', '_').toUpperCase(Locale.ROOT);
    }

    @Test
    void aValueSetIsReadBackUnderTheNameInAnyLetterCase() {
        qeRaGeneralClassw32221.PutEnv(name, "first");
        assertEquals("first", qeRaGeneralClassw32221.GetEnv(name));
        assertEquals("first", qeRaGeneralClassw32221.GetEnv(name.toLowerCase(Locale.ROOT)));

        qeRaGeneralClassw32221.PutEnv(name.toLowerCase(Locale.ROOT), "second");
        assertEquals("second", qeRaGeneralClassw32221.GetEnv(name));
    }

    @Test
    void anEmptyValueRemovesTheVariable() {
        qeRaGeneralClassw32221.PutEnv(name, "set");
        qeRaGeneralClassw32221.PutEnv(name, "");
        assertEquals("", qeRaGeneralClassw32221.GetEnv(name));
        qeRaGeneralClassw32221.PutEnv(name, "");
        assertEquals("", qeRaGeneralClassw32221.GetEnv(name));
    }

    @Test
    void anUnsetNameAndTheEmptyNameReadAsEmpty() {
        assertEquals("", qeRaGeneralClassw32221.GetEnv(name));
        assertEquals("", qeRaGeneralClassw32221.GetEnv(""));
    }

    @Test
    void aNameThatIsEmptyBeforeTheFirstEqualsSignChangesNothing() {
        qeRaGeneralClassw32221.PutEnv("", "value");
        assertEquals("", qeRaGeneralClassw32221.GetEnv(""));

        // The text "=NAME=value" has the empty name before its first "=".
        qeRaGeneralClassw32221.PutEnv("=" + name, "value");
        assertEquals("", qeRaGeneralClassw32221.GetEnv(name));
        assertEquals("", qeRaGeneralClassw32221.GetEnv("=" + name));
        assertEquals("", qeRaGeneralClassw32221.GetEnv(""));
    }

    @Test
    void aNameContainingAnEqualsSignSetsThePartBeforeIt() {
        qeRaGeneralClassw32221.PutEnv(name + "=part", "rest");
        assertEquals("part=rest", qeRaGeneralClassw32221.GetEnv(name));
    }

    @Test
    void valuesUpTo32766BytesAreKeptAndLongerOnesIgnored() {
        String longest = "v".repeat(32766);
        qeRaGeneralClassw32221.PutEnv(name, longest);
        assertEquals(longest, qeRaGeneralClassw32221.GetEnv(name));

        qeRaGeneralClassw32221.PutEnv(name, "w".repeat(32767));
        assertEquals(longest, qeRaGeneralClassw32221.GetEnv(name));
    }

    @Test
    void namesUpTo32766BytesAreKeptAndLongerOnesIgnored() {
        String longest = name + "N".repeat(32766 - name.length());
        qeRaGeneralClassw32221.PutEnv(longest, "long name");
        assertEquals("long name", qeRaGeneralClassw32221.GetEnv(longest));

        String tooLong = longest + "N";
        qeRaGeneralClassw32221.PutEnv(tooLong, "too long");
        assertEquals("", qeRaGeneralClassw32221.GetEnv(tooLong));
        assertEquals("long name", qeRaGeneralClassw32221.GetEnv(longest));
    }

    @Test
    void theInheritedEnvironmentIsThere() {
        String path = System.getenv("PATH");
        assertEquals(path, qeRaGeneralClassw32221.GetEnv("PATH"));
        assertEquals(path, qeRaGeneralClassw32221.GetEnv("Path"));
    }

    @Test
    void namesAndValuesCrossAsTheyAre() {
        qeRaGeneralClassw32221.PutEnv(name + "_\u00c4", "Gr\u00fc\u00dfe \u20ac \ud83d\ude00");
        assertEquals("Gr\u00fc\u00dfe \u20ac \ud83d\ude00", qeRaGeneralClassw32221.GetEnv(name + "_\u00c4"));
    }

    /**
     * On Linux the library never writes the process environment, which other threads of the
     * host read without a lock of ours: a child started by the host sees the environment the
     * JVM was started with, a variable the library set is not there and a variable it changed
     * still has its start-up value.
     */
    @Test
    void aChildProcessSeesTheEnvironmentTheJvmWasStartedWith() throws Exception {
        qeRaGeneralClassw32221.PutEnv(name, "not inherited");
        assertEquals("not inherited", qeRaGeneralClassw32221.GetEnv(name));
        assertEquals("", printenv(name));

        String home = System.getenv("HOME");
        assertTrue(home != null && !home.isEmpty(), "the test runs with HOME set");
        qeRaGeneralClassw32221.PutEnv("HOME", "/changed by the library");
        try {
            assertEquals("/changed by the library", qeRaGeneralClassw32221.GetEnv("HOME"));
            assertEquals(home + "\n", printenv("HOME"));
        } finally {
            qeRaGeneralClassw32221.PutEnv("HOME", home);
        }
        qeRaGeneralClassw32221.PutEnv(name, "");
    }

    /** What a child process sees of a variable; Java hands it the live process environment. */
    private static String printenv(String variable) throws IOException, InterruptedException {
        Process child = new ProcessBuilder("printenv", variable).redirectErrorStream(true).start();
        String seen = new String(child.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertTrue(child.waitFor(30, TimeUnit.SECONDS));
        return seen;
    }

    /**
     * A process start hands the live process environment to the child while PutEnv runs on
     * other threads; were PutEnv to rewrite it, starts would fail ("error=14, Bad address") or
     * the child would get torn entries.
     */
    @Test
    void processesStartedWhileOtherThreadsCallPutEnvAllStart() throws Exception {
        int starters = 4;
        int startsEach = 60;
        AtomicBoolean startsDone = new AtomicBoolean();
        AtomicInteger startersLeft = new AtomicInteger(starters);
        String home = System.getenv("HOME");
        try {
            Concurrently.run(2 * starters, thread -> {
                if (thread < starters) {
                    try {
                        for (int i = 0; i < startsEach; i++) {
                            Process child = new ProcessBuilder("true").start();
                            assertTrue(child.waitFor(30, TimeUnit.SECONDS));
                            assertEquals(0, child.exitValue());
                        }
                    } finally {
                        if (startersLeft.decrementAndGet() == 0) {
                            startsDone.set(true);
                        }
                    }
                } else {
                    for (int i = 0; !startsDone.get(); i++) {
                        String own = name + "_" + thread + "_" + i % 64;
                        qeRaGeneralClassw32221.PutEnv(own, "v".repeat(1 + i % 300));
                        if (i % 3 == 0) {
                            qeRaGeneralClassw32221.PutEnv(own, "");
                        }
                        qeRaGeneralClassw32221.PutEnv("HOME", home + i);
                    }
                }
            });
        } finally {
            qeRaGeneralClassw32221.PutEnv("HOME", home);
            for (int thread = starters; thread < 2 * starters; thread++) {
                for (int i = 0; i < 64; i++) {
                    qeRaGeneralClassw32221.PutEnv(name + "_" + thread + "_" + i, "");
                }
            }
        }
    }

    /**
     * The copy keeps one entry per name, compared without letter case, as Windows does. A
     * JVM started with a name under several spellings (which only Linux can give it) reads the
     * first under every spelling, and a change or a removal reaches them all.
     */
    @Test
    void aNameGivenInSeveralLetterCasesAtStartIsOneVariable() throws Exception {
        List<String> spellings = List.of(name, name.toLowerCase(Locale.ROOT), "Duz" + name.substring(3).toLowerCase(Locale.ROOT));
        ProcessBuilder builder = ProbeJvm.builder(ProbeJvm.command(EnvironmentCaseProbe.class, spellings))
                .redirectErrorStream(true);
        for (int i = 0; i < spellings.size(); i++) {
            builder.environment().put(spellings.get(i), Integer.toString(i + 1));
        }
        Process probe = builder.start();
        String output = new String(probe.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertTrue(probe.waitFor(120, TimeUnit.SECONDS), "the probe JVM did not finish");
        assertEquals("ok\n", output);
        assertEquals(0, probe.exitValue());
    }

    @Test
    void nullArgumentsThrowNullPointerExceptionNamingThemAndChangeNothing() {
        qeRaGeneralClassw32221.PutEnv(name, "kept");
        NativeAssertions.assertNullArgument("name", () -> qeRaGeneralClassw32221.GetEnv(null));
        NativeAssertions.assertNullArgument("name", () -> qeRaGeneralClassw32221.PutEnv(null, "value"));
        NativeAssertions.assertNullArgument("value", () -> qeRaGeneralClassw32221.PutEnv(name, null));
        assertEquals("kept", qeRaGeneralClassw32221.GetEnv(name));
    }

    @Test
    void manyThreadsSetAndReadAtOnceAndEveryValueIsReadWhole() throws Exception {
        String shared = name + "_SHARED";
        Set<String> wholeValues = Set.of("a".repeat(10), "b".repeat(20000));
        qeRaGeneralClassw32221.PutEnv(shared, "a".repeat(10));
        Concurrently.run(16, thread -> {
            String own = name + "_" + thread;
            for (int round = 0; round < 200; round++) {
                String value = Integer.toString(thread).repeat(1 + (thread * 997 + round * 131) % 8000);
                qeRaGeneralClassw32221.PutEnv(own, value);
                assertEquals(value, qeRaGeneralClassw32221.GetEnv(own));

                qeRaGeneralClassw32221.PutEnv(shared, (thread + round) % 2 == 0 ? "a".repeat(10) : "b".repeat(20000));
                String seen = qeRaGeneralClassw32221.GetEnv(shared);
                assertTrue(wholeValues.contains(seen), () -> "a torn value of " + seen.length() + " bytes");
            }
            qeRaGeneralClassw32221.PutEnv(own, "");
            assertEquals("", qeRaGeneralClassw32221.GetEnv(own));
        });
    }
}
