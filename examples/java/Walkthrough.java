import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import vormak.kelbry.zud.zudl.ZudlNativeException;

/** Calls each native method of qeRaGeneralClassw32221 once and prints what it gives. */
public final class Walkthrough {
    private static final String ROOT = "HKEY_CURRENT_USER";
    private static final String KEY = "Software\\Duz64Izu221Walkthrough";
    private static final String LOCAL = "";

    private Walkthrough() {}

    public static void main(String[] args) throws IOException {
        qeRaGeneralClassw32221.RegSetValue(ROOT, KEY, "Greeting", "Hello from Java", LOCAL);
        System.out.println("RegSetValue wrote HKEY_CURRENT_USER\\" + KEY + "\\Greeting");
        System.out.println("RegGetValue reads back: \""
                + qeRaGeneralClassw32221.RegGetValue(ROOT, KEY, "Greeting", LOCAL) + "\"");
        try {
            qeRaGeneralClassw32221.RegGetValue(ROOT, KEY + "\\Missing", "Greeting", LOCAL);
        } catch (ZudlNativeException e) {
            System.out.println("RegGetValue below a missing key throws ZudlNativeException: " + e.getMessage());
        }

        Path dir = Files.createTempDirectory("walkthrough");
        Path file = Files.createFile(dir.resolve("notes.txt"));
        qeRaGeneralClassw32221.changeDir(dir.toString());
        System.out.println("changeDir moved the process to " + dir);
        System.out.println("getPermissions(\"notes.txt\") = " + qeRaGeneralClassw32221.getPermissions("notes.txt")
                + " (a writable file)");
        qeRaGeneralClassw32221.changeDir(System.getProperty("user.dir"));
        Files.delete(file);
        Files.delete(dir);

        qeRaGeneralClassw32221.PutEnv("WALKTHROUGH_COLOUR", "teal");
        System.out.println("PutEnv set WALKTHROUGH_COLOUR; GetEnv(\"walkthrough_colour\") = \""
                + qeRaGeneralClassw32221.GetEnv("walkthrough_colour") + "\"");
        System.out.println("getWindowsDirectory() = \"" + qeRaGeneralClassw32221.getWindowsDirectory() + "\"");
        System.out.println("SendIniChangeMessage() = " + qeRaGeneralClassw32221.SendIniChangeMessage());
    }
}
