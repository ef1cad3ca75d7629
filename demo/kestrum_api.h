/* The library's 23 entries as a host sees them: looked up by name in a
 * library loaded at run time from a path. */
#ifndef KESTRUM_DEMO_KESTRUM_API_H
#define KESTRUM_DEMO_KESTRUM_API_H

/* Each entry: the field that holds it, its exported name and its arguments.
 * Every argument and every result is a double. */
#define KESTRUM_ENTRIES(X)                                                   \
    X(init, "_init", (double, double, double))                              \
    X(physics1, "_physics1", (void))                                        \
    X(physics2, "_physics2", (double, double, double, double))              \
    X(physics3, "_physics3", (double))                                      \
    X(physics4, "_physics4", (double))                                      \
    X(physics5, "_physics5", (double))                                      \
    X(physics6, "_physics6", (void))                                        \
    X(explosion1, "_explosion1", (void))                                    \
    X(explosion2, "_explosion2", (double, double))                          \
    X(explosion3, "_explosion3", (double, double, double, double))          \
    X(explosion4, "_explosion4", (double, double))                          \
    X(explosion5, "_explosion5", (double, double))                          \
    X(particle1, "_particle1", (void))                                      \
    X(particle2, "_particle2", (double, double, double, double))            \
    X(particle3, "_particle3", (double, double))                            \
    X(particle4, "_particle4", (double))                                    \
    X(particle5, "_particle5", (double))                                    \
    X(particle6, "_particle6", (double))                                    \
    X(particle7, "_particle7", (void))                                      \
    X(particle8, "_particle8", (double, double, double, double, double, double)) \
    X(gravity1, "_gravity1", (double))                                      \
    X(gravity2, "_gravity2", (double))                                      \
    X(gravity3, "_gravity3", (double))

struct kestrum_api {
    void *handle;
#define KESTRUM_FIELD(field, name, args) double (*field) args;
    KESTRUM_ENTRIES(KESTRUM_FIELD)
#undef KESTRUM_FIELD
};

/* Loads the library at `path` and looks up every entry. A library loaded
 * this way holds a fresh, empty world. Returns 1 on success; on failure it
 * says why on stderr, leaves nothing loaded and returns 0. */
int kestrum_load(struct kestrum_api *api, const char *path);

/* Unloads the library, releasing its world. */
void kestrum_unload(struct kestrum_api *api);

/* Checks that a create entry returned `expected`, the index a fresh world
 * gives; says so on stderr and returns 0 otherwise. */
int kestrum_created(double index, double expected, const char *what);

#endif
