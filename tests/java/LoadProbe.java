import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.List;
import java.util.stream.Collectors;
import vormak.kelbry.zud.zudl.Duz64Izu221;

/**
 * Run in a JVM of its own by the loading tests: uses the library through the named-package
 * class, then prints each file of the library that the process mapped, with its folder's
 * permissions. With the argument "halt" it then ends the JVM as a crash would, without the
 * exit's clean-up.
 */
public final class LoadProbe {
    private LoadProbe() {}

    public static void main(String[] args) throws IOException {
        System.out.println("SendIniChangeMessage=" + Duz64Izu221.SendIniChangeMessage());
        printMapped();
        System.out.flush();
        if (args.length > 0 && args[0].equals("halt")) {
            Runtime.getRuntime().halt(0);
        }
    }

    /** Prints each file of the library that the process mapped, and its folder's permissions. */
    static void printMapped() throws IOException {
        List<String> mapped = Files.readAllLines(Paths.get("/proc/self/maps")).stream()
                .filter(line -> line.contains("Duz64Izu221"))
                .map(line -> line.substring(line.indexOf('/')))
                .distinct()
                .collect(Collectors.toList());
        for (String file : mapped) {
            Path folder = Paths.get(file).getParent();
            System.out.println("mapped=" + file);
            System.out.println("folder=" + PosixFilePermissions.toString(Files.getPosixFilePermissions(folder)));
        }
    }
}
