import java.net.URISyntaxException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/** A probe run in a JVM of its own that checks JNI use and loads the library as the tests do. */
final class ProbeJvm {
    private ProbeJvm() {}

    /**
     * The command that runs the probe's main class with the arguments: this JVM's java with
     * -Xcheck:jni and this JVM's java.library.path, the class path the native class's jar and
     * the probe's.
     */
    static List<String> command(Class<?> probe, List<String> arguments) throws URISyntaxException {
        List<String> command = new ArrayList<>(List.of(
                Path.of(System.getProperty("java.home"), "bin", "java").toString(),
                "-Xcheck:jni",
                "-Djava.library.path=" + System.getProperty("java.library.path"),
                "-cp", jarOf(qeRaGeneralClassw32221.class) + ":" + jarOf(probe),
                probe.getName()));
        command.addAll(arguments);
        return command;
    }

    /**
     * A builder of the command without the variables that give a JVM options: a JVM that picks
     * one up announces it on standard error, where the tests look for JNI warnings.
     */
    static ProcessBuilder builder(List<String> command) {
        ProcessBuilder builder = new ProcessBuilder(command);
        builder.environment().keySet().removeAll(List.of("JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS", "JDK_JAVA_OPTIONS"));
        return builder;
    }

    private static String jarOf(Class<?> type) throws URISyntaxException {
        return Path.of(type.getProtectionDomain().getCodeSource().getLocation().toURI()).toString();
    }
}
