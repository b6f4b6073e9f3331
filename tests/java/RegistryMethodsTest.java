import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.Charset;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Locale;
import java.util.Set;
import java.util.UUID;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * RegSetValue and RegGetValue called from Java. On Linux the registry is the library's
 * in-memory stand-in, private to this JVM, so each test's key vanishes with the JVM.
 */
class RegistryMethodsTest {
    private static final String ROOT = "HKEY_CURRENT_USER";
    private static final String LOCAL = "";
    private static final String UNREACHABLE = "no-such-host.invalid";

    /** The test's own key below the root. */
    private String key;

    @BeforeEach
    void pickOwnKey() {
        key = "Software\\Duz64Izu221Tests\\" + UUID.randomUUID();
    }

    private void write(String name, String text) {
        qeRaGeneralClassw32221.RegSetValue(ROOT, key, name, text, LOCAL);
    }

    private String read(String name) {
        return qeRaGeneralClassw32221.RegGetValue(ROOT, key, name, LOCAL);
    }

    @Test
    void theEmptyMachineNameWritesAndReadsTheLocalRegistry() {
        write("Greeting", "hello");
        write("", "the default value");
        assertEquals("hello", read("Greeting"));
        assertEquals("the default value", read(""));

        write("Greeting", "goodbye");
        assertEquals("goodbye", read("Greeting"));
    }

    @Test
    void aWriteCreatesEveryMissingKeyOnThePath() {
        qeRaGeneralClassw32221.RegSetValue(ROOT, key + "\\one\\two\\three", "Deep", "down", LOCAL);
        assertEquals("down", qeRaGeneralClassw32221.RegGetValue(ROOT, key + "\\one\\two\\three", "Deep", LOCAL));
    }

    @ParameterizedTest
    @ValueSource(strings = {"hkey_current_user", "Hkey_Current_User", "HKEY_LOCAL_MACHINE", "hKeY_lOcAl_MaChInE"})
    void rootNamesMatchInAnyLetterCase(String root) {
        qeRaGeneralClassw32221.RegSetValue(root, key, "Value", root, LOCAL);
        assertEquals(root, qeRaGeneralClassw32221.RegGetValue(root.toUpperCase(Locale.ROOT), key, "Value", LOCAL));
    }

    @Test
    void theOwnComputerNamedAsRemoteMachineReachesTheSameRegistry() throws IOException {
        String machine = Files.readString(Path.of("/proc/sys/kernel/hostname")).strip();
        write("Local", "written locally");
        qeRaGeneralClassw32221.RegSetValue(ROOT, key, "Remote", "written remotely", machine);
        assertEquals("written locally", qeRaGeneralClassw32221.RegGetValue(ROOT, key, "Local", machine));
        assertEquals("written remotely", read("Remote"));
    }

    @Test
    void anUnreachableMachineFailsWithNodeUnreachable() {
        NativeAssertions.assertNativeFailure("NodeUnreachable",
                () -> qeRaGeneralClassw32221.RegSetValue(ROOT, key, "Value", "text", UNREACHABLE));
        NativeAssertions.assertNativeFailure("NodeUnreachable",
                () -> qeRaGeneralClassw32221.RegGetValue(ROOT, key, "Value", UNREACHABLE));
    }

    @ParameterizedTest
    @ValueSource(strings = {"HKLM", "HKEY_CURRENT_USER ", " HKEY_CURRENT_USER", "HKEY_CURRENT_USERS",
                            "HKEY_CURRENT_CONFIG", "HKEY_PERFORMANCE_DATA", ""})
    void anUnknownRootFailsWithInvalidKey(String root) {
        NativeAssertions.assertNativeFailure("InvalidKey",
                () -> qeRaGeneralClassw32221.RegSetValue(root, key, "Value", "text", LOCAL));
        NativeAssertions.assertNativeFailure("InvalidKey",
                () -> qeRaGeneralClassw32221.RegGetValue(root, key, "Value", LOCAL));
        // The root is resolved before any connection is tried.
        NativeAssertions.assertNativeFailure("InvalidKey",
                () -> qeRaGeneralClassw32221.RegGetValue(root, key, "Value", UNREACHABLE));
    }

    @Test
    void readingBelowAMissingKeyFailsWithKeyNotFound() {
        NativeAssertions.assertNativeFailure("KeyNotFound", () -> read("Value"));
        write("Value", "text");
        NativeAssertions.assertNativeFailure("KeyNotFound",
                () -> qeRaGeneralClassw32221.RegGetValue(ROOT, key + "\\missing", "Value", LOCAL));
    }

    @Test
    void readingAValueTheKeyDoesNotHoldFailsWithIndeterminateOsError() {
        write("Present", "text");
        NativeAssertions.assertNativeFailure("Indeterminate_OS_Error", () -> read("Absent"));
        NativeAssertions.assertNativeFailure("Indeterminate_OS_Error", () -> read(""));
    }

    @Test
    void aValueOf4095CharactersIsReadWhole() {
        String text = ansiCycle(4095);
        write("Largest", text);
        assertEquals(text, read("Largest"));
    }

    @ParameterizedTest
    @ValueSource(ints = {4096, 4097, 100000})
    void aValueLargerThanTheBufferFailsWithIndeterminateOsError(int length) {
        write("TooLarge", ansiCycle(length));
        NativeAssertions.assertNativeFailure("Indeterminate_OS_Error", () -> read("TooLarge"));
    }

    @Test
    void theEmptyTextReadsBackAsTheEmptyString() {
        write("Empty", "");
        assertEquals("", read("Empty"));
    }

    static Stream<Arguments> textsAndWhatIsStored() {
        return Stream.of(
                Arguments.of("cut at U+0000", "abc\u0000def", "abc"),
                Arguments.of("U+0000 first", "\u0000abc", ""),
                Arguments.of("U+0000 last", "abc\u0000", "abc"),
                Arguments.of("code-page letters", "Gr\u00fc\u00dfe \u20ac", "Gr\u00fc\u00dfe \u20ac"),
                Arguments.of("best fit of A with macron", "\u0100", "A"),
                Arguments.of("CJK character", "\u4e2d", "?"),
                Arguments.of("mixed", "x\u0100y\u4e2dz", "xAy?z"),
                Arguments.of("lone surrogate", "\ud800", "?"),
                Arguments.of("noncharacter U+FFFF", "\uffff", "?"),
                Arguments.of("surrogate pair, one unit at a time", "\ud83d\ude00", "??"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("textsAndWhatIsStored")
    void theTextIsStoredAsTheCodePageGivesIt(String name, String written, String readBack) {
        write("Text", written);
        assertEquals(readBack, read("Text"));
    }

    @Test
    void everyCharacterOfTheCodePageReadsBackAsItself() {
        String all = ansiCycle(255);
        write("AllOfThem", all);
        String back = read("AllOfThem");
        assertEquals(255, back.length());
        assertEquals(all, back);
    }

    static Stream<Arguments> nullArguments() {
        String n = null;
        return Stream.of(
                Arguments.of("root", (Executable) () -> qeRaGeneralClassw32221.RegSetValue(n, "k", "v", "t", "")),
                Arguments.of("subKey", (Executable) () -> qeRaGeneralClassw32221.RegSetValue(ROOT, n, "v", "t", "")),
                Arguments.of("valueName", (Executable) () -> qeRaGeneralClassw32221.RegSetValue(ROOT, "k", n, "t", "")),
                Arguments.of("value", (Executable) () -> qeRaGeneralClassw32221.RegSetValue(ROOT, "k", "v", n, "")),
                Arguments.of("machine", (Executable) () -> qeRaGeneralClassw32221.RegSetValue(ROOT, "k", "v", "t", n)),
                Arguments.of("root", (Executable) () -> qeRaGeneralClassw32221.RegGetValue(n, "k", "v", "")),
                Arguments.of("subKey", (Executable) () -> qeRaGeneralClassw32221.RegGetValue(ROOT, n, "v", "")),
                Arguments.of("valueName", (Executable) () -> qeRaGeneralClassw32221.RegGetValue(ROOT, "k", n, "")),
                Arguments.of("machine", (Executable) () -> qeRaGeneralClassw32221.RegGetValue(ROOT, "k", "v", n)));
    }

    @ParameterizedTest(name = "{index}: null {0}")
    @MethodSource("nullArguments")
    void aNullArgumentThrowsNullPointerExceptionNamingIt(String argument, Executable call) {
        NativeAssertions.assertNullArgument(argument, call);
    }

    @Test
    void aWriteWithANullArgumentWritesNothing() {
        NativeAssertions.assertNullArgument("value",
                () -> qeRaGeneralClassw32221.RegSetValue(ROOT, key, "Value", null, LOCAL));
        NativeAssertions.assertNativeFailure("KeyNotFound", () -> read("Value"));
        NativeAssertions.assertNullArgument("machine",
                () -> qeRaGeneralClassw32221.RegSetValue(ROOT, key, "Value", "text", null));
        NativeAssertions.assertNativeFailure("KeyNotFound", () -> read("Value"));
    }

    @Test
    void manyThreadsWriteAndReadAtOnceAndEveryValueIsReadWhole() throws Exception {
        String shortText = "short";
        String longText = ansiCycle(4000);
        write("Shared", shortText);
        Concurrently.run(16, thread -> {
            String ownKey = key + "\\thread" + thread;
            for (int round = 0; round < 100; round++) {
                String own = ansiCycle(1 + (thread * 251 + round * 37) % 4095);
                qeRaGeneralClassw32221.RegSetValue(ROOT, ownKey, "Own", own, LOCAL);
                assertEquals(own, qeRaGeneralClassw32221.RegGetValue(ROOT, ownKey, "Own", LOCAL));

                write("Shared", (thread + round) % 2 == 0 ? shortText : longText);
                String shared = read("Shared");
                assertTrue(Set.of(shortText, longText).contains(shared),
                        () -> "a torn value of " + shared.length() + " characters");
            }
        });
    }

    /**
     * A text of the given length that cycles through every character of code page 1252 once
     * each, so that every character is one byte in the registry. The five bytes the code page
     * leaves undefined stand for the control characters of the same number, as on Windows.
     */
    private static String ansiCycle(int length) {
        Charset windows1252 = Charset.forName("windows-1252");
        StringBuilder text = new StringBuilder(length);
        for (int i = 0; i < length; i++) {
            byte ansi = (byte) (1 + i % 255);
            String character = new String(new byte[] {ansi}, windows1252);
            text.append(character.equals("\ufffd") ? (char) (ansi & 0xff) : character.charAt(0));
        }
        return text.toString();
    }
}
