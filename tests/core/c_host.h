/* What the C tests share: loading the built library by path, as a host
 * does, looking entries up by name, and counting failed checks. */
#ifndef KESTRUM_TESTS_CORE_C_HOST_H
#define KESTRUM_TESTS_CORE_C_HOST_H

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The generic type of a looked-up entry; each call casts it to the entry's
 * own signature (void (*)(void) is the type C lets any function pointer
 * convert to and from without a warning). */
typedef void (*entry_fn)(void);

static int failed_checks = 0;

#define CHECK(condition)                                                        \
    do {                                                                        \
        if (!(condition)) {                                                     \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            ++failed_checks;                                                    \
        }                                                                       \
    } while (0)

static void* load_kestrum(void) {
    void* handle = dlopen(KESTRUM_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle == NULL) {
        fprintf(stderr, "cannot load %s: %s\n", KESTRUM_LIBRARY_PATH, dlerror());
        exit(1);
    }
    return handle;
}

/* dlsym gives an object pointer; the bits are copied into a function pointer
 * since C has no conversion between the two. NULL when the name is missing. */
static entry_fn find_entry(void* handle, const char* name) {
    void* address = dlsym(handle, name);
    entry_fn entry = NULL;
    if (address == NULL) {
        fprintf(stderr, "entry %s not found: %s\n", name, dlerror());
        return NULL;
    }
    memcpy(&entry, &address, sizeof entry);
    return entry;
}

static int report(const char* test) {
    printf("%s: %s\n", test, failed_checks == 0 ? "passed" : "FAILED");
    return failed_checks == 0 ? 0 : 1;
}

#endif
