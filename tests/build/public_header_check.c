/* Built, never run: the installed header compiles as C beside headers that give BOOL, DWORD,
   TRUE and DELETE meanings of their own, and brings no Windows macro with it. */
#define BOOL unsigned char
#define DWORD unsigned long long
#define TRUE 2
#define DELETE "delete"

#include <stddef.h>

#include <Duz64Izu221/registry_lib.h>

#if defined(FALSE) || defined(HKEY_CURRENT_USER) || defined(REG_SZ)
#error "the public header defines a Windows macro"
#endif

int publicHeaderCheck(void) {
    char buffer[REG_VALUE_BUFFER_SIZE];
    const BYTE port[4] = {0x90, 0x1F, 0, 0};
    RegStatus status = regGetValue("HKEY_CURRENT_USER", "Software", "", buffer, NULL);
    status += regSetValueOfKind("HKEY_CURRENT_USER", "Software\\App", "Port", port,
                                VALUE_KIND_NUMBER, 4, 0, NULL);
    return status + DUZ64IZU221_VERSION;
}
