package app;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.net.InetAddress;
import java.net.UnknownHostException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.UUID;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.DynamicTest;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.TestFactory;
import org.junit.jupiter.api.function.Executable;
import vormak.kelbry.zud.zudl.Duz64Izu221;
import vormak.kelbry.zud.zudl.Registry;
import vormak.kelbry.zud.zudl.RegistryException;

/**
 * The Registry class as an application in a named package calls it, through a JVM that checks
 * every JNI call: every method's main path and failures, Unicode, values of any size, hostile
 * input, and the one registry that it shares with the native class's methods.
 */
public class RegistryTest {
    /** Names beyond any one ANSI code page: Cyrillic, CJK, outside the Basic Multilingual Plane. */
    public static final String UNICODE = "M\u00fcller \u041a\u043b\u044e\u0447 \u9375 \ud834\udd1e";

    private static final Registry LOCAL = Registry.LOCAL;
    private static final String HKCU = "HKEY_CURRENT_USER";

    /** The test's own key, removed afterwards. */
    public final String key = "Software\\Duz64Izu221Registry\\" + UUID.randomUUID();

    @AfterEach
    void removeKey() {
        if (LOCAL.keyExists(HKCU, key)) {
            LOCAL.deleteTree(HKCU, key);
        }
    }

    private static RegistryException failure(String statusName, Executable call) {
        RegistryException thrown = assertThrows(RegistryException.class, call);
        assertEquals(statusName, thrown.getStatusName(), thrown::getMessage);
        return thrown;
    }

    @Test
    void keysAreCreatedListedAndDeleted() {
        LOCAL.createKey(HKCU, key + "\\b\\c");
        LOCAL.createKey("hkcu", key + "\\a");
        assertTrue(LOCAL.keyExists("HKCU", key + "\\b\\c"));
        assertFalse(LOCAL.keyExists(HKCU, key + "\\b\\d"));
        assertEquals(Arrays.asList("a", "b"), LOCAL.subKeys(HKCU, key));
        assertFalse(LOCAL.deleteEmptyKey(HKCU, key + "\\b"));
        assertEquals(27, failure("PermissionDenied", () -> LOCAL.deleteKey(HKCU, key + "\\b")).getStatus());
        LOCAL.deleteKey(HKCU, key + "\\b\\c");
        assertTrue(LOCAL.deleteEmptyKey(HKCU, key + "\\b"));
        assertEquals(Collections.singletonList("a"), LOCAL.subKeys(HKCU, key));
        assertThrows(UnsupportedOperationException.class, () -> LOCAL.subKeys(HKCU, key).add("x"));
    }

    @Test
    void everyRootIsReachedByEitherName() {
        for (String root : new String[] {"HKEY_LOCAL_MACHINE", "HKLM", "HKEY_CURRENT_USER", "HKCU", "HKEY_USERS",
                "HKU", "HKEY_CLASSES_ROOT", "HKCR", "HKEY_CURRENT_CONFIG", "HKCC", "hkcc"}) {
            assertTrue(LOCAL.keyExists(root, ""), root);
        }
        RegistryException thrown = failure("InvalidKey", () -> LOCAL.keyExists("HKEY_NOWHERE", "Software"));
        assertEquals(60, thrown.getStatus());
        assertEquals("HKEY_NOWHERE\\Software", thrown.getKey());
    }

    @Test
    void valuesOfEveryKindReadBackAsWritten() {
        LOCAL.setString(HKCU, key, "text", UNICODE);
        LOCAL.setExpandString(HKCU, key, "expandable", "%TEMP%\\" + UNICODE);
        LOCAL.setInt(HKCU, key, "int", -5);
        LOCAL.setLong(HKCU, key, "long", Long.MIN_VALUE + 7);
        LOCAL.setStrings(HKCU, key, "strings", Arrays.asList("one", UNICODE, "three"));
        LOCAL.setBytes(HKCU, key, "bytes", new byte[] {0, -1, 2}, Registry.REG_BINARY);
        LOCAL.setBytes(HKCU, key, "odd type", new byte[] {9}, 0x4000);
        LOCAL.setString(HKCU, key, "", "default");

        assertEquals(UNICODE, LOCAL.getString(HKCU, key, "text"));
        assertEquals("%TEMP%\\" + UNICODE, LOCAL.getString(HKCU, key, "expandable"));
        assertEquals(-5, LOCAL.getInt(HKCU, key, "int"));
        assertEquals(Long.MIN_VALUE + 7, LOCAL.getLong(HKCU, key, "long"));
        assertEquals(Arrays.asList("one", UNICODE, "three"), LOCAL.getStrings(HKCU, key, "strings"));
        assertArrayEquals(new byte[] {0, -1, 2}, LOCAL.getBytes(HKCU, key, "bytes"));
        assertArrayEquals(new byte[] {9}, LOCAL.getBytes(HKCU, key, "odd type"));
        assertEquals("default", LOCAL.getString(HKCU, key, ""));
        assertArrayEquals(new byte[] {-5, -1, -1, -1}, LOCAL.getBytes(HKCU, key, "int"));

        int[] types = {Registry.REG_SZ, Registry.REG_EXPAND_SZ, Registry.REG_DWORD, Registry.REG_QWORD,
            Registry.REG_MULTI_SZ, Registry.REG_BINARY, 0x4000, Registry.REG_SZ};
        String[] names = {"text", "expandable", "int", "long", "strings", "bytes", "odd type", ""};
        for (int i = 0; i < names.length; i++) {
            assertEquals(types[i], LOCAL.valueType(HKCU, key, names[i]), names[i]);
            assertTrue(LOCAL.valueExists(HKCU, key, names[i]), names[i]);
        }
        List<String> listed = new ArrayList<>(LOCAL.valueNames(HKCU, key));
        Collections.sort(listed);
        List<String> expected = new ArrayList<>(Arrays.asList(names));
        Collections.sort(expected);
        assertEquals(expected, listed);

        LOCAL.deleteValue(HKCU, key, "text");
        assertFalse(LOCAL.valueExists(HKCU, key, "text"));
        assertTrue(LOCAL.getStrings(HKCU, key, "strings").contains(UNICODE));
    }

    @Test
    void valuesOfAnySizeReadBack() {
        StringBuilder text = new StringBuilder();
        while (text.length() < 100_000) {
            text.append(UNICODE);
        }
        byte[] bytes = new byte[1 << 20];
        for (int i = 0; i < bytes.length; i++) {
            bytes[i] = (byte) (i * 31);
        }
        LOCAL.setString(HKCU, key, "long text", text.toString());
        LOCAL.setBytes(HKCU, key, "a megabyte", bytes, Registry.REG_BINARY);
        LOCAL.setBytes(HKCU, key, "4097 bytes", Arrays.copyOf(bytes, 4097), Registry.REG_BINARY);
        assertEquals(text.toString(), LOCAL.getString(HKCU, key, "long text"));
        assertArrayEquals(bytes, LOCAL.getBytes(HKCU, key, "a megabyte"));
        assertArrayEquals(Arrays.copyOf(bytes, 4097), LOCAL.getBytes(HKCU, key, "4097 bytes"));
    }

    @Test
    void unicodeNamesReadBackAsWritten() {
        String sub = key + "\\" + UNICODE;
        LOCAL.setString(HKCU, sub, UNICODE, UNICODE);
        assertEquals(Collections.singletonList(UNICODE), LOCAL.subKeys(HKCU, key));
        assertEquals(Collections.singletonList(UNICODE), LOCAL.valueNames(HKCU, sub));
        assertEquals(UNICODE, LOCAL.getString(HKCU, sub, UNICODE));
        // A lone surrogate is a string Java can hold, and crosses as it is.
        String lone = "x\udc00y";
        LOCAL.setString(HKCU, key, lone, lone);
        assertEquals(lone, LOCAL.getString(HKCU, key, lone));
    }

    @Test
    void failuresNameTheirStatusKeyAndValue() {
        LOCAL.setString(HKCU, key, "text", "5");
        RegistryException missingKey = failure("KeyNotFound", () -> LOCAL.getInt(HKCU, key + "\\missing", "v"));
        assertEquals(22, missingKey.getStatus());
        assertEquals("HKEY_CURRENT_USER\\" + key + "\\missing", missingKey.getKey());
        assertEquals("v", missingKey.getValueName());
        assertEquals("KeyNotFound: HKEY_CURRENT_USER\\" + key + "\\missing, value \"v\"", missingKey.getMessage());

        RegistryException missingValue = failure("ValueNotFound", () -> LOCAL.getString("hkcu", key, "absent"));
        assertEquals(RegistryException.VALUE_NOT_FOUND, missingValue.getStatus());
        assertEquals("HKEY_CURRENT_USER\\" + key, missingValue.getKey());
        assertEquals("absent", missingValue.getValueName());

        RegistryException mismatch = failure("TypeMismatch", () -> LOCAL.getInt(HKCU, key, "text"));
        assertEquals(RegistryException.TYPE_MISMATCH, mismatch.getStatus());
        failure("TypeMismatch", () -> LOCAL.getStrings(HKCU, key, "text"));
        LOCAL.setInt(HKCU, key, "int", 1);
        failure("TypeMismatch", () -> LOCAL.getString(HKCU, key, "int"));
        failure("TypeMismatch", () -> LOCAL.getLong(HKCU, key, "int"));

        RegistryException listing = failure("KeyNotFound", () -> LOCAL.subKeys(HKCU, key + "\\missing"));
        assertNull(listing.getValueName());
        assertEquals("KeyNotFound: HKEY_CURRENT_USER\\" + key + "\\missing", listing.getMessage());
        failure("ValueNotFound", () -> LOCAL.deleteValue(HKCU, key, "absent"));
        failure("KeyNotFound", () -> LOCAL.deleteTree(HKCU, key + "\\missing"));
        failure("Indeterminate_OS_Error", () -> LOCAL.deleteTree(HKCU, ""));
    }

    @Test
    void aRemoteRegistryIsNamedInTheFailure() throws UnknownHostException {
        Registry self = Registry.on(InetAddress.getLocalHost().getHostName());
        self.setString(HKCU, key, "v", UNICODE);
        assertEquals(UNICODE, self.getString(HKCU, key, "v"));
        assertEquals(LOCAL, Registry.on(""));
        RegistryException thrown = failure("NodeUnreachable",
                () -> Registry.on("no-such-host.invalid").keyExists(HKCU, key));
        assertEquals(30, thrown.getStatus());
        assertEquals("\\\\no-such-host.invalid\\HKEY_CURRENT_USER\\" + key, thrown.getKey());
    }

    @Test
    void treesAreCopiedReplacedAndDeleted() {
        LOCAL.setString(HKCU, key + "\\tree\\" + UNICODE, "v", UNICODE);
        LOCAL.setInt(HKCU, key + "\\tree", "n", 3);
        LOCAL.copyTree(HKCU, key + "\\tree", "HKCU", key + "\\copy");
        assertEquals(UNICODE, LOCAL.getString(HKCU, key + "\\copy\\" + UNICODE, "v"));
        assertEquals(3, LOCAL.getInt(HKCU, key + "\\copy", "n"));
        LOCAL.setInt(HKCU, key + "\\other\\stale", "n", 1);
        LOCAL.replaceTree(HKCU, key + "\\tree", HKCU, key + "\\other");
        assertEquals(LOCAL.subKeys(HKCU, key + "\\tree"), LOCAL.subKeys(HKCU, key + "\\other"));
        failure("Indeterminate_OS_Error", () -> LOCAL.copyTree(HKCU, key, HKCU, key + "\\tree\\inside"));
        failure("KeyNotFound", () -> LOCAL.replaceTree(HKCU, key + "\\missing", HKCU, key + "\\other"));
        assertTrue(LOCAL.keyExists(HKCU, key + "\\other"));
        LOCAL.deleteTree(HKCU, key + "\\tree");
        assertFalse(LOCAL.keyExists(HKCU, key + "\\tree"));
    }

    /** The native class's methods and this class see one registry. */
    @Test
    void theNativeClassSeesTheSameRegistry() {
        Duz64Izu221.RegSetValue(HKCU, key, "from the native class", "written", "");
        assertEquals("written", LOCAL.getString(HKCU, key, "from the native class"));
        assertEquals(Registry.REG_EXPAND_SZ, LOCAL.valueType(HKCU, key, "from the native class"));
        LOCAL.setString(HKCU, key, "from Registry", "text");
        assertEquals("text", Duz64Izu221.RegGetValue(HKCU, key, "from Registry", ""));
    }

    @Test
    void manyThreadsAtOnce() throws Exception {
        ExecutorService pool = Executors.newFixedThreadPool(8);
        try {
            List<Future<?>> done = new ArrayList<>();
            for (int t = 0; t < 8; t++) {
                String own = key + "\\thread" + t;
                done.add(pool.submit(() -> {
                    for (int i = 0; i < 200; i++) {
                        LOCAL.setString(HKCU, own, "v" + (i % 5), UNICODE + i);
                        assertEquals(UNICODE + i, LOCAL.getString(HKCU, own, "v" + (i % 5)));
                        LOCAL.subKeys(HKCU, key);
                    }
                    return null;
                }));
            }
            for (Future<?> each : done) {
                each.get();
            }
        } finally {
            pool.shutdown();
        }
        assertEquals(8, LOCAL.subKeys(HKCU, key).size());
    }

    @Test
    void nullAndZeroArgumentsAreRefusedNamingThem() {
        Object[][] cases = {
            {"root", (Executable) () -> LOCAL.keyExists(null, key)},
            {"path", (Executable) () -> LOCAL.createKey(HKCU, null)},
            {"name", (Executable) () -> LOCAL.getString(HKCU, key, null)},
            {"value", (Executable) () -> LOCAL.setString(HKCU, key, "v", null)},
            {"bytes", (Executable) () -> LOCAL.setBytes(HKCU, key, "v", null, 3)},
            {"values", (Executable) () -> LOCAL.setStrings(HKCU, key, "v", null)},
            {"values[1]", (Executable) () -> LOCAL.setStrings(HKCU, key, "v", Arrays.asList("a", null))},
            {"toRoot", (Executable) () -> LOCAL.copyTree(HKCU, key, null, key)},
            {"toPath", (Executable) () -> LOCAL.replaceTree(HKCU, key, HKCU, null)},
            {"machine", (Executable) () -> Registry.on(null)},
        };
        for (Object[] c : cases) {
            assertEquals(c[0], assertThrows(NullPointerException.class, (Executable) c[1]).getMessage());
        }
        assertThrows(IllegalArgumentException.class, () -> LOCAL.createKey(HKCU, key + "\0x"));
        assertThrows(IllegalArgumentException.class, () -> LOCAL.setString(HKCU, key, "a\0b", "v"));
        assertThrows(IllegalArgumentException.class, () -> LOCAL.setStrings(HKCU, key, "v", Arrays.asList("")));
        assertFalse(LOCAL.keyExists(HKCU, key));
    }

    /** Each hostile text as a path and as a name, through every method: a result or RegistryException. */
    @TestFactory
    Stream<DynamicTest> hostileTextGivesAResultOrRegistryException() {
        String[] hostile = {repeat('n', 100_000), repeat('\\', 100_000), "\ud800\udfff\uffff\udc00",
            "\\leading", "trailing\\\\", repeat('k', 256), "..\\..", repeat('v', 16_384)};
        return Arrays.stream(hostile).map(text -> DynamicTest.dynamicTest("text of " + text.length() + " units", () -> {
            String path = key + "\\" + text;
            Executable[] calls = {
                () -> LOCAL.keyExists(HKCU, path), () -> LOCAL.createKey(HKCU, path), () -> LOCAL.subKeys(HKCU, path),
                () -> LOCAL.valueNames(HKCU, path), () -> LOCAL.setString(HKCU, key, text, text),
                () -> LOCAL.getString(HKCU, key, text), () -> LOCAL.valueType(HKCU, key, text),
                () -> LOCAL.valueExists(HKCU, key, text), () -> LOCAL.deleteValue(HKCU, key, text),
                () -> LOCAL.copyTree(HKCU, key, HKCU, key + "-copy\\" + text), () -> LOCAL.deleteTree(HKCU, path),
                () -> LOCAL.deleteEmptyKey(HKCU, path), () -> LOCAL.deleteKey(HKCU, path),
            };
            for (Executable call : calls) {
                try {
                    call.execute();
                } catch (RegistryException expected) {
                    assertTrue(expected.getMessage().startsWith(expected.getStatusName() + ": "));
                }
            }
            if (LOCAL.keyExists(HKCU, key + "-copy")) {
                LOCAL.deleteTree(HKCU, key + "-copy");
            }
        }));
    }

    private static String repeat(char c, int count) {
        char[] chars = new char[count];
        Arrays.fill(chars, c);
        return new String(chars);
    }
}
