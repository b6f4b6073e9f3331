package app;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import vormak.kelbry.zud.zudl.Duz64Izu221;
import vormak.kelbry.zud.zudl.Registry;
import vormak.kelbry.zud.zudl.RegistryException;

/** Registry files from Java: importFile, exportFile and the Linux stand-in's reset. */
class RegistryFilesTest {
    private static final String KEY = "Software\\Duz64Izu221 Files Test";
    private static final String FILE_KEY = "HKEY_CURRENT_USER\\" + KEY;

    @TempDir
    Path dir;

    @AfterEach
    void removeKey() {
        if (Registry.LOCAL.keyExists("HKCU", KEY)) Registry.LOCAL.deleteTree("HKCU", KEY);
    }

    private Path file(String name, String text, java.nio.charset.Charset charset) throws IOException {
        return Files.write(dir.resolve(name), text.getBytes(charset));
    }

    @Test
    void anImportedFileReadsBackThroughEveryClassInUnicode() throws IOException {
        Path seed = file("seed.reg", "\ufeffWindows Registry Editor Version 5.00\r\n\r\n[" + FILE_KEY
                + "\\M\u00fcller \u4e2d]\r\n\"Gr\u00fc\u00dfe\"=\"\u201chi\u201d \u4e16\u754c\"\r\n"
                + "\"n\"=dword:0000002a\r\n\"list\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
                + "\r\n[" + FILE_KEY + "]\r\n\"t\"=\"ascii\"\r\n", StandardCharsets.UTF_16LE);
        Registry.LOCAL.importFile(seed);
        String key = KEY + "\\M\u00fcller \u4e2d";
        assertEquals("\u201chi\u201d \u4e16\u754c", Registry.LOCAL.getString("HKCU", key, "Gr\u00fc\u00dfe"));
        assertEquals(42, Registry.LOCAL.getInt("HKCU", key, "n"));
        assertEquals(Arrays.asList("a", "b"), Registry.LOCAL.getStrings("HKCU", key, "list"));
        // The eight methods see the same registry.
        assertEquals("ascii", Duz64Izu221.RegGetValue("HKEY_CURRENT_USER", KEY, "t", ""));
    }

    @Test
    void aBadFileLoadsNothingAndTheMessageNamesTheFileAndLine() throws IOException {
        Path bad = file("bad.reg", "REGEDIT4\r\n[" + FILE_KEY + "\\first]\r\n\"a\"=dword:1\r\n\"b\" dword:2\r\n",
                StandardCharsets.US_ASCII);
        RegistryException e = assertThrows(RegistryException.class, () -> Registry.LOCAL.importFile(bad));
        assertEquals("InvalidData: " + bad + ", line 4: no '=' after the value name", e.getMessage());
        assertEquals("InvalidData", e.getStatusName());
        assertEquals(13, e.getStatus());
        assertNull(e.getKey());
        assertFalse(Registry.LOCAL.keyExists("HKCU", KEY + "\\first"));
    }

    @Test
    void aRootDeletionIsPassedOver() throws IOException {
        Registry.LOCAL.setString("HKCU", KEY + "\\kept", "v", "x");
        Registry.LOCAL.importFile(file("root.reg", "REGEDIT4\r\n[-HKEY_CURRENT_USER]\r\n", StandardCharsets.US_ASCII));
        assertEquals("x", Registry.LOCAL.getString("HKCU", KEY + "\\kept", "v"));
    }

    @Test
    void anExportIsTheRegistryEditorsTextAndImportsBackTheSame() throws IOException {
        Registry.LOCAL.setString("HKCU", KEY + "\\t", "s", "\u4e16");
        Registry.LOCAL.setInt("HKCU", KEY + "\\t\\sub", "d", 7);
        Path out = dir.resolve("out.reg");
        Files.write(out, "old".getBytes(StandardCharsets.US_ASCII));
        Registry.LOCAL.exportFile(out, "HKCU", KEY + "\\t");
        String top = FILE_KEY + "\\t";
        assertEquals("\ufeffWindows Registry Editor Version 5.00\r\n\r\n[" + top + "]\r\n\"s\"=\"\u4e16\"\r\n\r\n["
                + top + "\\sub]\r\n\"d\"=dword:00000007\r\n\r\n",
                new String(Files.readAllBytes(out), StandardCharsets.UTF_16LE));
        assertEquals("rw-------", PosixFilePermissions.toString(Files.getPosixFilePermissions(out)));
        try (java.util.stream.Stream<Path> left = Files.list(dir)) {
            assertEquals(List.of(out), left.toList(), "no temporary file is left");
        }
        Registry.LOCAL.deleteTree("HKCU", KEY + "\\t");
        Registry.LOCAL.importFile(out);
        assertEquals("\u4e16", Registry.LOCAL.getString("HKCU", KEY + "\\t", "s"));
        assertEquals(7, Registry.LOCAL.getInt("HKCU", KEY + "\\t\\sub", "d"));
    }

    @Test
    void aFailedExportLeavesTheFileAsItWas() throws IOException {
        Path out = file("kept.reg", "old", StandardCharsets.US_ASCII);
        RegistryException e = assertThrows(RegistryException.class,
                () -> Registry.LOCAL.exportFile(out, "HKCU", KEY + "\\missing"));
        assertEquals("KeyNotFound", e.getStatusName());
        assertArrayEquals("old".getBytes(StandardCharsets.US_ASCII), Files.readAllBytes(out));
    }

    @Test
    void anExportThroughALinkReplacesTheLinkNotItsTarget() throws IOException {
        Registry.LOCAL.createKey("HKCU", KEY);
        Path elsewhere = file("elsewhere.txt", "untouched", StandardCharsets.US_ASCII);
        Path link = Files.createSymbolicLink(dir.resolve("link.reg"), elsewhere);
        Registry.LOCAL.exportFile(link, "HKCU", KEY);
        assertEquals("untouched", new String(Files.readAllBytes(elsewhere), StandardCharsets.US_ASCII));
        assertFalse(Files.isSymbolicLink(link));
    }

    @Test
    void theArgumentsAreChecked() {
        assertEquals("file", assertThrows(NullPointerException.class, () -> Registry.LOCAL.importFile((Path) null)).getMessage());
        assertEquals("file", assertThrows(NullPointerException.class,
                () -> Registry.LOCAL.exportFile(null, "HKCU", KEY)).getMessage());
        assertEquals("root", assertThrows(NullPointerException.class,
                () -> Registry.LOCAL.exportFile(dir.resolve("x.reg"), null, KEY)).getMessage());
        assertThrows(java.nio.file.NoSuchFileException.class,
                () -> Registry.LOCAL.importFile(dir.resolve("missing.reg")));
        assertThrows(UnsupportedOperationException.class,
                () -> Registry.on("elsewhere").importFile(dir.resolve("x.reg")));
    }

    @Test
    void theResetEmptiesTheLinuxRegistryForEveryClass() {
        Registry.LOCAL.setString("HKLM", "Software\\Duz64Izu221 Reset", "v", "x");
        Duz64Izu221.RegSetValue("HKEY_CURRENT_USER", KEY, "w", "y", "");
        Registry.resetStandIn();
        assertFalse(Registry.LOCAL.keyExists("HKLM", "Software\\Duz64Izu221 Reset"));
        assertFalse(Registry.LOCAL.keyExists("HKCU", KEY));
        assertTrue(Registry.LOCAL.keyExists("HKU", ".Default"));
        assertTrue(Registry.LOCAL.subKeys("HKCU", "").isEmpty());
    }
}
