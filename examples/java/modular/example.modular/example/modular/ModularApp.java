package example.modular;

import vormak.kelbry.zud.zudl.Duz64Izu221;
import vormak.kelbry.zud.zudl.Registry;
import vormak.kelbry.zud.zudl.RegistryException;
import vormak.kelbry.zud.zudl.ZudlNativeException;

/** Uses the library from the module path, as a modular application does. */
public final class ModularApp {
    private ModularApp() {}

    public static void main(String[] args) throws ClassNotFoundException {
        System.out.println("library module: " + Duz64Izu221.class.getModule().getName());
        Module natives = Class.forName("qeRaGeneralClassw32221").getModule();
        System.out.println("native class named: " + natives.isNamed());
        System.out.println("reads the class path: " + ModularApp.class.getModule().canRead(natives));
        Duz64Izu221.RegSetValue("HKEY_CURRENT_USER", "Software\\ModularApp", "Greeting", "Hello", "");
        System.out.println(Duz64Izu221.RegGetValue("HKEY_CURRENT_USER", "Software\\ModularApp", "Greeting", ""));
        try {
            Duz64Izu221.RegGetValue("HKEY_CURRENT_USER", "Software\\Missing", "Greeting", "");
        } catch (ZudlNativeException e) {
            System.out.println(e.getMessage());
        }
        Registry.LOCAL.setInt("HKCU", "Software\\ModularApp", "Port", 8080);
        System.out.println(Registry.LOCAL.getInt("HKCU", "Software\\ModularApp", "Port"));
        System.out.println(Registry.LOCAL.valueNames("HKCU", "Software\\ModularApp"));
        try {
            Registry.LOCAL.getInt("HKCU", "Software\\ModularApp", "Timeout");
        } catch (RegistryException e) {
            System.out.println(e.getMessage());
        }
    }
}
