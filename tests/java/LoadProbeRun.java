import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import java.util.stream.Collectors;

/**
 * A run of LoadProbe, or another probe that prints what it mapped as LoadProbe does, in a JVM
 * of its own, without java.library.path or JVM options.
 */
final class LoadProbeRun {
    final int status;
    final String output;

    private LoadProbeRun(int status, String output) {
        this.status = status;
        this.output = output;
    }

    /**
     * Runs LoadProbe with the JVM options and the probe's arguments (after "--"), the command
     * prefix before the JVM (such as setpriv), and these changes to the environment.
     */
    static LoadProbeRun run(String classPath, List<String> prefix, Map<String, String> environment,
            String... options) throws Exception {
        return run("LoadProbe", classPath, prefix, environment, options);
    }

    /** Runs the main class as {@link #run(String, List, Map, String...)} runs LoadProbe. */
    static LoadProbeRun run(String mainClass, String classPath, List<String> prefix,
            Map<String, String> environment, String... options) throws Exception {
        List<String> command = new ArrayList<>(prefix);
        command.add(Paths.get(System.getProperty("java.home"), "bin", "java").toString());
        List<String> all = Arrays.asList(options);
        int split = all.indexOf("--");
        command.addAll(split < 0 ? all : all.subList(0, split));
        command.add("-cp");
        command.add(classPath);
        command.add(mainClass);
        if (split >= 0) {
            command.addAll(all.subList(split + 1, all.size()));
        }
        ProcessBuilder builder = new ProcessBuilder(command).redirectErrorStream(true);
        builder.environment().remove("JDK_JAVA_OPTIONS");
        builder.environment().remove("JAVA_TOOL_OPTIONS");
        builder.environment().remove("LD_LIBRARY_PATH");
        builder.environment().putAll(environment);
        Process child = builder.start();
        String output = new String(child.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertTrue(child.waitFor(60, TimeUnit.SECONDS));
        return new LoadProbeRun(child.exitValue(), output);
    }

    /** The library's jar, where the native class came from, and the tests' own jar. */
    static String classPath(Path libraryJar) throws Exception {
        Path tests = Paths.get(LoadProbe.class.getProtectionDomain().getCodeSource().getLocation().toURI());
        return libraryJar + File.pathSeparator + tests;
    }

    /** The library's jar as built. */
    static Path libraryJar() {
        try {
            return Paths.get(qeRaGeneralClassw32221.class.getProtectionDomain().getCodeSource().getLocation().toURI());
        } catch (java.net.URISyntaxException e) {
            throw new AssertionError(e);
        }
    }

    /** The user this JVM runs as, and so the probes. */
    static int user() throws java.io.IOException {
        return ((Number) java.nio.file.Files.getAttribute(Paths.get("/proc/self"), "unix:uid")).intValue();
    }

    /** The files of the library that the probe's process mapped. */
    List<Path> mapped() {
        return Arrays.stream(output.split("\n")).filter(line -> line.startsWith("mapped="))
                .map(line -> Paths.get(line.substring("mapped=".length()))).collect(Collectors.toList());
    }

    /** The one JNI library the probe's process mapped. */
    Path library() {
        List<Path> libraries = mapped().stream()
                .filter(file -> file.getFileName().toString().matches("libDuz64Izu221(-[0-9]+)?\\.so"))
                .collect(Collectors.toList());
        assertEquals(1, libraries.size(), output);
        return libraries.get(0);
    }
}
