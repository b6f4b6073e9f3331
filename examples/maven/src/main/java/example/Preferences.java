package example;

import vormak.kelbry.zud.zudl.Duz64Izu221;
import vormak.kelbry.zud.zudl.ZudlNativeException;

/** An application's settings, kept in the current user's part of the registry. */
public final class Preferences {
    private static final String ROOT = "HKEY_CURRENT_USER";
    private static final String LOCAL = "";

    private final String key;

    /**
     * Makes the settings of one application.
     *
     * @param application the application's name, the key below HKEY_CURRENT_USER\Software
     */
    public Preferences(String application) {
        key = "Software\\" + application;
    }

    /**
     * Stores a setting.
     *
     * @param name the setting's name
     * @param value its text
     */
    public void put(String name, String value) {
        Duz64Izu221.RegSetValue(ROOT, key, name, value, LOCAL);
    }

    /**
     * Reads a setting.
     *
     * @param name the setting's name
     * @param fallback what to give when the setting or the application's key is missing
     * @return the setting's text, or the fallback
     */
    public String get(String name, String fallback) {
        try {
            return Duz64Izu221.RegGetValue(ROOT, key, name, LOCAL);
        } catch (ZudlNativeException e) {
            if (e.getMessage().equals("KeyNotFound") || e.getMessage().equals("Indeterminate_OS_Error")) {
                return fallback;
            }
            throw e;
        }
    }
}
