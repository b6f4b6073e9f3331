import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.util.Arrays;
import java.util.UUID;
import org.junit.jupiter.api.Test;
import vormak.kelbry.zud.zudl.Registry;
import vormak.kelbry.zud.zudl.RegistryException;

/**
 * Every Registry method, on its main path and its failures, against the library built with the
 * counting os layer: afterwards no registry handle is open and no heap block is unfreed.
 */
class RegistryNothingLeftOpenFaultTest {
    private static final String HKCU = "HKEY_CURRENT_USER";

    @Test
    void everyMethodLeavesNothingOpen() {
        Registry registry = Registry.LOCAL;
        String key = "Software\\Duz64Izu221RegistryFault\\" + UUID.randomUUID();
        String missing = key + "\\missing";
        byte[] big = new byte[100_000];
        registry.createKey(HKCU, key + "\\a\\b");
        registry.setString(HKCU, key, "s", "text \u9375");
        registry.setExpandString(HKCU, key, "e", "%TEMP%");
        registry.setInt(HKCU, key, "i", 1);
        registry.setLong(HKCU, key, "l", 2);
        registry.setBytes(HKCU, key, "b", big, Registry.REG_BINARY);
        registry.setStrings(HKCU, key, "m", Arrays.asList("x", "y"));
        registry.keyExists(HKCU, key);
        registry.subKeys(HKCU, key);
        registry.valueNames(HKCU, key);
        registry.valueExists(HKCU, key, "s");
        registry.valueType(HKCU, key, "s");
        registry.getString(HKCU, key, "s");
        registry.getInt(HKCU, key, "i");
        registry.getLong(HKCU, key, "l");
        registry.getBytes(HKCU, key, "b");
        registry.getStrings(HKCU, key, "m");
        registry.copyTree(HKCU, key, HKCU, key + "-copy");
        registry.replaceTree(HKCU, key, HKCU, key + "-copy");
        registry.deleteTree(HKCU, key + "-copy");
        registry.deleteValue(HKCU, key, "s");
        registry.deleteEmptyKey(HKCU, key + "\\a");
        registry.deleteKey(HKCU, key + "\\a\\b");
        Runnable[] failing = {
            () -> registry.getString(HKCU, missing, "v"), () -> registry.getString(HKCU, key, "absent"),
            () -> registry.getInt(HKCU, key, "e"), () -> registry.subKeys(HKCU, missing),
            () -> registry.valueNames(HKCU, missing), () -> registry.deleteValue(HKCU, key, "absent"),
            () -> registry.deleteKey(HKCU, missing), () -> registry.deleteTree(HKCU, ""),
            () -> registry.copyTree(HKCU, key, HKCU, key + "\\a\\inside"),
            () -> registry.replaceTree(HKCU, missing, HKCU, key), () -> registry.keyExists("HKEY_NOWHERE", key),
            () -> Registry.on("no-such-host.invalid").createKey(HKCU, key),
        };
        for (Runnable call : failing) {
            assertThrows(RegistryException.class, call::run);
        }
        registry.deleteTree(HKCU, key);
        assertEquals(0, FaultCounters.openHandles(), "registry handles open");
        assertEquals(0, FaultCounters.openAllocations(), "heap blocks unfreed");
    }
}
