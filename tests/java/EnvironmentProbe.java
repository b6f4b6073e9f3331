import java.util.stream.Collectors;

/**
 * Calls GetEnv in a JVM of its own, whose environment a test made with bytes that Java cannot
 * pass itself. Arguments: the variable names. Prints, for each name, the UTF-16 units of the
 * value in hexadecimal, separated by blanks, on a line of its own.
 */
final class EnvironmentProbe {
    private EnvironmentProbe() {}

    public static void main(String[] names) {
        for (String name : names) {
            System.out.println(units(qeRaGeneralClassw32221.GetEnv(name)));
        }
    }

    static String units(String text) {
        return text.chars().mapToObj(Integer::toHexString).collect(Collectors.joining(" "));
    }
}
