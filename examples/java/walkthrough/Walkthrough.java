package walkthrough;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import vormak.kelbry.zud.zudl.Duz64Izu221;
import vormak.kelbry.zud.zudl.ZudlNativeException;

/** Calls each method of the library once, from a named package, and prints what it gives. */
public final class Walkthrough {
    private static final String ROOT = "HKEY_CURRENT_USER";
    private static final String KEY = "Software\\Duz64Izu221Walkthrough";
    private static final String LOCAL = "";

    private Walkthrough() {}

    public static void main(String[] args) throws IOException {
        Duz64Izu221.RegSetValue(ROOT, KEY, "Greeting", "Hello from Java", LOCAL);
        System.out.println("RegSetValue wrote HKEY_CURRENT_USER\\" + KEY + "\\Greeting");
        System.out.println("RegGetValue reads back: \"" + Duz64Izu221.RegGetValue(ROOT, KEY, "Greeting", LOCAL) + "\"");
        try {
            Duz64Izu221.RegGetValue(ROOT, KEY + "\\Missing", "Greeting", LOCAL);
        } catch (ZudlNativeException e) {
            System.out.println("RegGetValue below a missing key throws ZudlNativeException: " + e.getMessage());
        }

        Path dir = Files.createTempDirectory("walkthrough");
        Path file = Files.createFile(dir.resolve("notes.txt"));
        Duz64Izu221.changeDir(dir.toString());
        System.out.println("changeDir moved the process to " + dir);
        System.out.println("getPermissions(\"notes.txt\") = " + Duz64Izu221.getPermissions("notes.txt")
                + " (a writable file)");
        System.out.println("but Java still makes paths absolute against user.dir: "
                + new File("notes.txt").getAbsolutePath());
        Duz64Izu221.changeDir(System.getProperty("user.dir"));
        Files.delete(file);
        Files.delete(dir);

        System.getenv();
        Duz64Izu221.PutEnv("WALKTHROUGH_COLOUR", "teal");
        System.out.println("PutEnv set WALKTHROUGH_COLOUR; GetEnv(\"walkthrough_colour\") = \""
                + Duz64Izu221.GetEnv("walkthrough_colour") + "\", System.getenv(\"WALKTHROUGH_COLOUR\") = "
                + System.getenv("WALKTHROUGH_COLOUR"));
        System.out.println("getWindowsDirectory() = \"" + Duz64Izu221.getWindowsDirectory() + "\"");
        System.out.println("SendIniChangeMessage() = " + Duz64Izu221.SendIniChangeMessage());
    }
}
