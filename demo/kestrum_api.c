/* Loading the library by path, as a host does: dlopen and dlsym on POSIX
 * systems, LoadLibrary and GetProcAddress on Windows. */
#include "kestrum_api.h"

#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
typedef FARPROC symbol_t;
static void *open_library(const char *path) { return (void *)LoadLibraryA(path); }
static symbol_t find_symbol(void *handle, const char *name) {
    return GetProcAddress((HMODULE)handle, name);
}
static void close_library(void *handle) { FreeLibrary((HMODULE)handle); }
static const char *load_error(void) { return "the library could not be loaded"; }
#else
#include <dlfcn.h>
typedef void *symbol_t;
static void *open_library(const char *path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static symbol_t find_symbol(void *handle, const char *name) { return dlsym(handle, name); }
static void close_library(void *handle) { dlclose(handle); }
static const char *load_error(void) {
    const char *message = dlerror();
    return message ? message : "unknown error";
}
#endif

/* Symbols are copied into function pointers of the same size. */
typedef char symbol_fits_entry[sizeof(symbol_t) == sizeof(double (*)(void)) ? 1 : -1];

int kestrum_load(struct kestrum_api *api, const char *path) {
    symbol_t symbol;
    memset(api, 0, sizeof *api);
    api->handle = open_library(path);
    if (!api->handle) {
        fprintf(stderr, "kestrum-demo: cannot load %s: %s\n", path, load_error());
        return 0;
    }
    /* A looked-up symbol is copied into the function pointer bytewise: C
     * has no conversion from an object pointer to a function pointer. */
#define KESTRUM_LOOKUP(field, name, args)                                          \
    symbol = find_symbol(api->handle, name);                                     \
    if (!symbol) {                                                               \
        fprintf(stderr, "kestrum-demo: %s has no entry %s\n", path, name);       \
        kestrum_unload(api);                                                     \
        return 0;                                                                \
    }                                                                            \
    memcpy(&api->field, &symbol, sizeof api->field);
    KESTRUM_ENTRIES(KESTRUM_LOOKUP)
#undef KESTRUM_LOOKUP
    return 1;
}

void kestrum_unload(struct kestrum_api *api) {
    if (api->handle) close_library(api->handle);
    memset(api, 0, sizeof *api);
}

int kestrum_created(double index, double expected, const char *what) {
    if (index == expected) return 1;
    fprintf(stderr, "kestrum-demo: creating %s gave index %g, expected %g\n", what, index,
            expected);
    return 0;
}
