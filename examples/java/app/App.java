package com.example.app;

import vormak.kelbry.zud.zudl.Duz64Izu221;
import vormak.kelbry.zud.zudl.ZudlNativeException;

public final class App {
    public static void main(String[] args) {
        Duz64Izu221.RegSetValue("HKEY_CURRENT_USER", "Software\\App", "Greeting", "Hello", "");
        System.out.println(Duz64Izu221.RegGetValue("HKEY_CURRENT_USER", "Software\\App", "Greeting", ""));
        try {
            Duz64Izu221.RegGetValue("HKEY_CURRENT_USER", "Software\\Missing", "Greeting", "");
        } catch (ZudlNativeException e) {
            System.out.println(e.getMessage());  // KeyNotFound
        }
    }
}
