/* Writes a value with the registry library from C, reads it back and removes the key again. */
#include <stdio.h>
#include <string.h>

#include <Duz64Izu221/registry_lib.h>

/* Exits with 0 only when the text read back equals the text written and the delete succeeds. */
int main(void) {
    const char* root = "HKEY_CURRENT_USER";
    const char* key = "Software\\Duz64Izu221Walkthrough\\FromC";
    char buffer[REG_VALUE_BUFFER_SIZE];
    RegStatus status = regSetExpandString(root, key, "Greeting", "Hello from C", NULL);
    printf("registry library %s from C\n", DUZ64IZU221_VERSION_STRING);
    printf("%-44s -> %d\n", "regSetExpandString Greeting", status);
    status = regGetValue(root, key, "Greeting", buffer, NULL);
    printf("%-44s -> %d \"%s\"\n", "regGetValue Greeting", status, buffer);
    /* The status of the write is only printed; this test covers the read and the text it
       delivered. */
    if (status != 0 || strcmp(buffer, "Hello from C") != 0) return 1;
    /* Names the parent of the key written above, so FromC goes with it. */
    status = regDeleteTree(root, "Software\\Duz64Izu221Walkthrough", NULL);
    printf("%-44s -> %d (%s)\n", "regDeleteTree", status, status == 0 ? "ok" : statusName(status));
    return status == 0 ? 0 : 1;
}
