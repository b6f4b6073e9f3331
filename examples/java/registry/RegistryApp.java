package com.example.registry;

import java.util.Arrays;
import vormak.kelbry.zud.zudl.Registry;
import vormak.kelbry.zud.zudl.RegistryException;

public final class RegistryApp {
    public static void main(String[] args) {
        Registry registry = Registry.LOCAL;
        registry.setString("HKCU", "Software\\App", "Greeting", "Grüße, Müller");
        registry.setInt("HKCU", "Software\\App", "Port", 8080);
        registry.setStrings("HKCU", "Software\\App\\Recent", "Files", Arrays.asList("a.txt", "b.txt"));
        System.out.println(registry.getString("HKCU", "Software\\App", "Greeting"));  // Grüße, Müller
        System.out.println(registry.getInt("HKCU", "Software\\App", "Port"));          // 8080
        System.out.println(registry.subKeys("HKCU", "Software\\App"));                 // [Recent]
        System.out.println(registry.valueNames("HKCU", "Software\\App"));              // [Greeting, Port]
        try {
            registry.getInt("HKCU", "Software\\App", "Timeout");
        } catch (RegistryException e) {
            // ValueNotFound: HKEY_CURRENT_USER\Software\App, value "Timeout"
            System.out.println(e.getMessage());
            if (!e.getStatusName().equals("ValueNotFound")) {
                throw e;
            }
        }
        registry.copyTree("HKCU", "Software\\App", "HKCU", "Software\\AppBackup");
        registry.deleteTree("HKCU", "Software\\App");
        System.out.println(registry.keyExists("HKCU", "Software\\App"));                // false
    }
}
