package example;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import org.junit.jupiter.api.Test;
import vormak.kelbry.zud.zudl.Duz64Izu221;
import vormak.kelbry.zud.zudl.ZudlNativeException;

class PreferencesTest {
    @Test
    void aSettingReadsBackAsStored() {
        Preferences preferences = new Preferences("Duz64Izu221Example");
        preferences.put("Colour", "teal");
        assertEquals("teal", preferences.get("Colour", "none"));
    }

    @Test
    void aMissingSettingGivesTheFallback() {
        Preferences preferences = new Preferences("Duz64Izu221ExampleUnused");
        assertEquals("none", preferences.get("Colour", "none"));
        new Preferences("Duz64Izu221Example").put("Size", "large");
        assertEquals("small", new Preferences("Duz64Izu221Example").get("Shape", "small"));
    }

    @Test
    void anUnknownRootFailsWithTheLibrarysException() {
        ZudlNativeException thrown = assertThrows(ZudlNativeException.class,
                () -> Duz64Izu221.RegGetValue("HKEY_NOWHERE", "Software", "Colour", ""));
        assertEquals("InvalidKey", thrown.getMessage());
    }
}
