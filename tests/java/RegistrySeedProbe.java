/**
 * A JVM that uses the registry as an application would, for the tests of seeding and saving
 * the Linux registry through the environment. Prints whether the seeded value reads back as
 * the file holds it (or the message of the exception that reading it gave), writes a value,
 * then ends by returning from main ("return") or through System.exit(3) ("exit"). A second
 * argument names a directory to change into before the first registry call.
 */
final class RegistrySeedProbe {
    private RegistrySeedProbe() {}

    public static void main(String[] args) {
        if (args.length > 1) {
            qeRaGeneralClassw32221.changeDir(args[1]);
        }
        try {
            String greeting = qeRaGeneralClassw32221.RegGetValue(
                    "HKEY_CURRENT_USER", "Software\\Example Corp\\Example App", "Greeting", "");
            System.out.println(greeting.equals("Gr\u00fc\u00dfe, \u201cfriend\u201d"));
        } catch (RuntimeException e) {
            System.out.println(e.getMessage());
        }
        qeRaGeneralClassw32221.RegSetValue(
                "HKEY_CURRENT_USER", "Software\\DuzJavaSeed", "written", "from Java", "");
        System.out.flush();
        if (args[0].equals("exit")) {
            System.exit(3);
        }
    }
}
