import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.Locale;
import java.util.Set;
import java.util.UUID;
import java.util.concurrent.TimeUnit;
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

    @Test
    void aChangeReachesTheProcessEnvironmentThatChildrenInherit() throws Exception {
        qeRaGeneralClassw32221.PutEnv(name, "inherited");
        assertEquals("inherited\n", printenv(name));
        qeRaGeneralClassw32221.PutEnv(name, "");
        assertEquals("", printenv(name));
    }

    /** What a child process sees of a variable; Java hands it the live process environment. */
    private static String printenv(String variable) throws IOException, InterruptedException {
        Process child = new ProcessBuilder("printenv", variable).redirectErrorStream(true).start();
        String seen = new String(child.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertTrue(child.waitFor(30, TimeUnit.SECONDS));
        return seen;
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
