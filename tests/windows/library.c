#include "library.h"

#include <stdio.h>
#include <string.h>

#define ENTRY(field, arguments) {"_" #field, arguments, offsetof(struct kestrum, field)}

const struct kestrum_entry kestrum_entries[KESTRUM_ENTRY_COUNT] = {
    ENTRY(explosion1, 0), ENTRY(explosion2, 2), ENTRY(explosion3, 4), ENTRY(explosion4, 2),
    ENTRY(explosion5, 2), ENTRY(gravity1, 1),   ENTRY(gravity2, 1),   ENTRY(gravity3, 1),
    ENTRY(init, 3),       ENTRY(particle1, 0),  ENTRY(particle2, 4),  ENTRY(particle3, 2),
    ENTRY(particle4, 1),  ENTRY(particle5, 1),  ENTRY(particle6, 1),  ENTRY(particle7, 0),
    ENTRY(particle8, 6),  ENTRY(physics1, 0),   ENTRY(physics2, 4),   ENTRY(physics3, 1),
    ENTRY(physics4, 1),   ENTRY(physics5, 1),   ENTRY(physics6, 0),
};

/* Every field holds a function pointer of the same size as FARPROC; the
 * copy moves the address between the two types without a cast between
 * incompatible function types. */
FARPROC kestrum_address(const struct kestrum *k, const struct kestrum_entry *entry) {
    FARPROC address;
    memcpy(&address, (const char *)k + entry->field, sizeof address);
    return address;
}

int kestrum_open(struct kestrum *k) {
    int i;
    memset(k, 0, sizeof *k);
    k->module = LoadLibraryA(KESTRUM_DLL);
    if (!k->module) {
        printf("LoadLibrary(%s) failed with error %lu\n", KESTRUM_DLL, GetLastError());
        return 0;
    }
    for (i = 0; i < KESTRUM_ENTRY_COUNT; ++i) {
        FARPROC address = GetProcAddress(k->module, kestrum_entries[i].name);
        if (!address) {
            printf("GetProcAddress(%s) found nothing\n", kestrum_entries[i].name);
            FreeLibrary(k->module);
            k->module = NULL;
            return 0;
        }
        memcpy((char *)k + kestrum_entries[i].field, &address, sizeof address);
    }
    return 1;
}

int kestrum_close(struct kestrum *k) {
    FreeLibrary(k->module);
    memset(k, 0, sizeof *k);
    return GetModuleHandleA(KESTRUM_DLL) == NULL;
}
