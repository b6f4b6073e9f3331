import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.List;
import java.util.stream.Collectors;
import vormak.kelbry.zud.zudl.Duz64Izu221;

/**
 * Run in a JVM of its own by LibraryLoadingTest: uses the library through the named-package
 * class, then prints the file the process mapped it from, and that file's folder's permissions.
 */
public final class LoadProbe {
    private LoadProbe() {}

    public static void main(String[] args) throws IOException {
        System.out.println("SendIniChangeMessage=" + Duz64Izu221.SendIniChangeMessage());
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
