#include "exports.h"

#include <stdio.h>
#include <string.h>

#include "check.h"

/* Names a host might try by mistake: without the leading underscore, with
 * the extra underscore of a 32-bit C symbol, or with a stdcall suffix. */
static const char *const absent_names[] = {
    "init", "__init", "_init@24", "physics1", "__physics1", "_physics1@0",
    "_particle8@48", "_explosion0", "_physics7", "_particle9", "_gravity4",
};

void check_exports(const struct kestrum *k) {
    char what[96];
    int i, j;
    check_case("exports");
    for (i = 0; i < KESTRUM_ENTRY_COUNT; ++i) {
        const struct kestrum_entry *entry = &kestrum_entries[i];
        const FARPROC by_name = kestrum_address(k, entry);
        const FARPROC by_ordinal = GetProcAddress(k->module, MAKEINTRESOURCEA(i + 1));
        snprintf(what, sizeof what, "ordinal %d resolves to the address of %s", i + 1,
                 entry->name);
        check_true(by_ordinal != NULL && by_ordinal == by_name, what);
        if (i > 0) {
            snprintf(what, sizeof what, "%s sorts after %s", entry->name,
                     kestrum_entries[i - 1].name);
            check_true(strcmp(kestrum_entries[i - 1].name, entry->name) < 0, what);
        }
        for (j = 0; j < i; ++j) {
            snprintf(what, sizeof what, "%s and %s are different functions", entry->name,
                     kestrum_entries[j].name);
            check_true(kestrum_address(k, &kestrum_entries[j]) != by_name, what);
        }
    }
    for (i = KESTRUM_ENTRY_COUNT + 1; i <= 256; ++i) {
        snprintf(what, sizeof what, "ordinal %d resolves to nothing", i);
        check_true(GetProcAddress(k->module, MAKEINTRESOURCEA(i)) == NULL, what);
    }
    for (i = 0; i < (int)(sizeof absent_names / sizeof absent_names[0]); ++i) {
        snprintf(what, sizeof what, "%s resolves to nothing", absent_names[i]);
        check_true(GetProcAddress(k->module, absent_names[i]) == NULL, what);
    }
}
