import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.DynamicTest.dynamicTest;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.UUID;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.DynamicTest;
import org.junit.jupiter.api.TestFactory;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.api.io.TempDir;

/**
 * Every hostile string of one table fed to every argument of every method. Each call gives
 * the answer the method documents, and after each one the library still works. On Linux the
 * registry is the library's in-memory stand-in, private to this JVM, so what a case writes
 * (also at the root itself, for the empty subkey path) vanishes with the JVM.
 */
class HostileInputTest {
    static final String ROOT = "HKEY_CURRENT_USER";
    static final String LOCAL = "";
    private static final String TEXT = "text";
    private static final int WRITABLE_FILE = 33206;
    /** The one file in the directory that the path cases work in; no hostile text names it. */
    static final String MARKER = "marker.txt";

    /** The registry's name of every failure below the root: the Windows code passes unnamed. */
    private static final String OS_ERROR = "Indeterminate_OS_Error";
    /** Expected of a subkey path or value name that works: the value is written and read. */
    private static final String WORKS = null;
    /** Expected of a value text stored whole but too large for the 4096-byte read buffer. */
    private static final String TOO_LARGE = null;
    /** What an environment variable held before a value that PutEnv ignores. */
    private static final String BEFORE = "before";

    /**
     * A hostile string and what each argument makes of it, where that differs between strings.
     * Alike for all of them: no root name matches, no machine name but the empty one is this
     * computer, no path names a directory or file of the working directory, and no variable of
     * that name is set.
     *
     * @param subKey the failure of a subkey path, or WORKS
     * @param valueName the failure of a value name, or WORKS
     * @param readAsValue the text a value reads back as, through the code page, or TOO_LARGE
     * @param keptAsVariableName whether PutEnv sets a variable of that name
     * @param readAsVariableValue what GetEnv gives after PutEnv of it as a value
     */
    record Hostile(String label, String text, String subKey, String valueName, String readAsValue,
                   boolean keptAsVariableName, String readAsVariableValue) {
        @Override
        public String toString() {
            return label;
        }
    }

    private static final String HUNDRED_THOUSAND = "h".repeat(100000);
    private static final String BACKSLASHES_255 = "\\".repeat(255);
    private static final String BACKSLASHES_256 = "\\".repeat(256);
    private static final String NAME_16383 = "n".repeat(16383);
    private static final String NAME_16384 = "n".repeat(16384);

    // Registry texts of 32767 bytes or more cannot be converted (87); a subkey path longer
    // than 260 bytes is refused (234), and so is one that begins with a backslash (161); a
    // value name may have up to 16383 characters. A variable's name ends at its first "=", and
    // names and values of 32767 bytes or more are ignored. Byte-form texts cross as modified
    // UTF-8 and come back unchanged; value text crosses through code page 1252.
    static final List<Hostile> HOSTILE = List.of(
            new Hostile("empty", "", WORKS, WORKS, "", false, ""),
            new Hostile("100000 characters", HUNDRED_THOUSAND, OS_ERROR, OS_ERROR, TOO_LARGE, false, BEFORE),
            new Hostile("lone high surrogate, last", "a\ud800", WORKS, WORKS, "a?", true, "a\ud800"),
            new Hostile("lone low surrogate, first", "\udc00b", WORKS, WORKS, "?b", true, "\udc00b"),
            new Hostile("U+0000 inside", "a\u0000b", WORKS, WORKS, "a", true, "a\u0000b"),
            new Hostile("U+FFFF", "\uffff", WORKS, WORKS, "?", true, "\uffff"),
            new Hostile("supplementary characters", "\ud83d\ude00\ud800\udc00", WORKS, WORKS, "????",
                        true, "\ud83d\ude00\ud800\udc00"),
            new Hostile("255 backslashes", BACKSLASHES_255, OS_ERROR, WORKS, BACKSLASHES_255, true, BACKSLASHES_255),
            new Hostile("256 backslashes", BACKSLASHES_256, OS_ERROR, WORKS, BACKSLASHES_256, true, BACKSLASHES_256),
            new Hostile("=", "=", WORKS, WORKS, "=", false, "="),
            new Hostile("==", "==", WORKS, WORKS, "==", false, "=="),
            new Hostile("only blanks", "   ", WORKS, WORKS, "   ", true, "   "),
            new Hostile("16383 characters", NAME_16383, OS_ERROR, WORKS, TOO_LARGE, true, NAME_16383),
            new Hostile("16384 characters", NAME_16384, OS_ERROR, OS_ERROR, TOO_LARGE, true, NAME_16384),
            new Hostile("bytes above 127", "\u00e9t\u00e9", WORKS, WORKS, "\u00e9t\u00e9", true, "\u00e9t\u00e9"));

    @TempDir
    Path dir;

    @AfterEach
    void restoreDirectory() {
        qeRaGeneralClassw32221.changeDir(System.getProperty("user.dir"));
    }

    @TestFactory
    Stream<DynamicTest> everyArgumentOfEveryMethodGivesItsDocumentedAnswer() throws IOException {
        return cases(dir);
    }

    /**
     * One check per hostile string and argument, each followed by a check that the library
     * still works. The directory is made the working directory of the path cases.
     */
    static Stream<DynamicTest> cases(Path dir) throws IOException {
        Files.createFile(dir.resolve(MARKER));
        return HOSTILE.stream().flatMap(hostile -> Stream.of(
                        dynamicTest("root: " + hostile, () -> asRoot(hostile.text())),
                        dynamicTest("subKey: " + hostile, () -> asSubKey(hostile)),
                        dynamicTest("valueName: " + hostile, () -> asValueName(hostile)),
                        dynamicTest("value: " + hostile, () -> asValue(hostile)),
                        dynamicTest("machine: " + hostile, () -> asMachine(hostile.text())),
                        dynamicTest("changeDir path: " + hostile, () -> asDirectory(dir, hostile.text())),
                        dynamicTest("getPermissions path: " + hostile, () -> asFile(dir, hostile.text())),
                        dynamicTest("GetEnv name: " + hostile, () -> asLookedUpName(hostile.text())),
                        dynamicTest("PutEnv name: " + hostile, () -> asVariableName(hostile)),
                        dynamicTest("PutEnv value: " + hostile, () -> asVariableValue(hostile))))
                .map(test -> dynamicTest(test.getDisplayName(), () -> {
                    test.getExecutable().execute();
                    assertLibraryWorks(dir);
                }));
    }

    static String ownKey() {
        return "Software\\Duz64Izu221Tests\\" + UUID.randomUUID();
    }

    private static String ownVariable() {
        return "DUZ_HOSTILE_" + UUID.randomUUID().toString().replace('-', '_');
    }

    /** The call throws the failure, or completes when the failure is WORKS. */
    private static void assertOutcome(String failure, Executable call) throws Throwable {
        if (failure == WORKS) {
            call.execute();
        } else {
            NativeAssertions.assertNativeFailure(failure, call);
        }
    }

    private static void asRoot(String root) {
        String key = ownKey();
        NativeAssertions.assertNativeFailure("InvalidKey",
                () -> qeRaGeneralClassw32221.RegSetValue(root, key, "Value", TEXT, LOCAL));
        NativeAssertions.assertNativeFailure("InvalidKey",
                () -> qeRaGeneralClassw32221.RegGetValue(root, key, "Value", LOCAL));
        NativeAssertions.assertNativeFailure("KeyNotFound",
                () -> qeRaGeneralClassw32221.RegGetValue(ROOT, key, "Value", LOCAL));
    }

    private static void asSubKey(Hostile hostile) throws Throwable {
        String name = UUID.randomUUID().toString();
        assertOutcome(hostile.subKey(),
                () -> qeRaGeneralClassw32221.RegSetValue(ROOT, hostile.text(), name, TEXT, LOCAL));
        assertOutcome(hostile.subKey(),
                () -> assertEquals(TEXT, qeRaGeneralClassw32221.RegGetValue(ROOT, hostile.text(), name, LOCAL)));
    }

    private static void asValueName(Hostile hostile) throws Throwable {
        String key = ownKey();
        assertOutcome(hostile.valueName(),
                () -> qeRaGeneralClassw32221.RegSetValue(ROOT, key, hostile.text(), TEXT, LOCAL));
        assertOutcome(hostile.valueName(),
                () -> assertEquals(TEXT, qeRaGeneralClassw32221.RegGetValue(ROOT, key, hostile.text(), LOCAL)));
    }

    private static void asValue(Hostile hostile) {
        String key = ownKey();
        qeRaGeneralClassw32221.RegSetValue(ROOT, key, "Value", hostile.text(), LOCAL);
        if (hostile.readAsValue() == TOO_LARGE) {
            NativeAssertions.assertNativeFailure(OS_ERROR,
                    () -> qeRaGeneralClassw32221.RegGetValue(ROOT, key, "Value", LOCAL));
        } else {
            assertEquals(hostile.readAsValue(), qeRaGeneralClassw32221.RegGetValue(ROOT, key, "Value", LOCAL));
        }
    }

    private static void asMachine(String machine) {
        String key = ownKey();
        if (machine.isEmpty()) {
            qeRaGeneralClassw32221.RegSetValue(ROOT, key, "Value", TEXT, machine);
            assertEquals(TEXT, qeRaGeneralClassw32221.RegGetValue(ROOT, key, "Value", machine));
            return;
        }
        NativeAssertions.assertNativeFailure("NodeUnreachable",
                () -> qeRaGeneralClassw32221.RegSetValue(ROOT, key, "Value", TEXT, machine));
        NativeAssertions.assertNativeFailure("NodeUnreachable",
                () -> qeRaGeneralClassw32221.RegGetValue(ROOT, key, "Value", machine));
        NativeAssertions.assertNativeFailure("KeyNotFound",
                () -> qeRaGeneralClassw32221.RegGetValue(ROOT, key, "Value", LOCAL));
    }

    private static void asDirectory(Path dir, String path) {
        qeRaGeneralClassw32221.changeDir(dir.toString());
        NativeAssertions.assertNativeFailure("", () -> qeRaGeneralClassw32221.changeDir(path));
        assertEquals(WRITABLE_FILE, qeRaGeneralClassw32221.getPermissions(MARKER), "the current directory moved");
    }

    private static void asFile(Path dir, String path) {
        qeRaGeneralClassw32221.changeDir(dir.toString());
        assertEquals(-1, qeRaGeneralClassw32221.getPermissions(path));
    }

    private static void asLookedUpName(String name) {
        assertEquals("", qeRaGeneralClassw32221.GetEnv(name));
    }

    private static void asVariableName(Hostile hostile) {
        qeRaGeneralClassw32221.PutEnv(hostile.text(), "hostile name");
        assertEquals(hostile.keptAsVariableName() ? "hostile name" : "", qeRaGeneralClassw32221.GetEnv(hostile.text()));
        qeRaGeneralClassw32221.PutEnv(hostile.text(), "");
        assertEquals("", qeRaGeneralClassw32221.GetEnv(hostile.text()));
    }

    private static void asVariableValue(Hostile hostile) {
        String name = ownVariable();
        qeRaGeneralClassw32221.PutEnv(name, BEFORE);
        qeRaGeneralClassw32221.PutEnv(name, hostile.text());
        assertEquals(hostile.readAsVariableValue(), qeRaGeneralClassw32221.GetEnv(name));
        qeRaGeneralClassw32221.PutEnv(name, "");
    }

    /** A registry round trip, a variable set, read and removed, the inherited environment intact. */
    private static void assertLibraryWorks(Path dir) {
        String key = ownKey();
        qeRaGeneralClassw32221.RegSetValue(ROOT, key, "Check", "still works", LOCAL);
        assertEquals("still works", qeRaGeneralClassw32221.RegGetValue(ROOT, key, "Check", LOCAL));

        String name = ownVariable();
        qeRaGeneralClassw32221.PutEnv(name, "still works");
        assertEquals("still works", qeRaGeneralClassw32221.GetEnv(name));
        qeRaGeneralClassw32221.PutEnv(name, "");
        assertEquals("", qeRaGeneralClassw32221.GetEnv(name));
        assertEquals(System.getenv("PATH"), qeRaGeneralClassw32221.GetEnv("PATH"));

        assertEquals(WRITABLE_FILE, qeRaGeneralClassw32221.getPermissions(dir.resolve(MARKER).toString()));
        assertEquals("", qeRaGeneralClassw32221.getWindowsDirectory());
        assertEquals(1, qeRaGeneralClassw32221.SendIniChangeMessage());
    }
}
