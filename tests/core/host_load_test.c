/* A host's view of the library: load the built file at run time, look up
 * all 23 entries by name, replay the traced event, and get a fresh world by
 * unloading and loading again. */
#define _GNU_SOURCE
#include "c_host.h"

typedef double (*f0)(void);
typedef double (*f1)(double);
typedef double (*f2)(double, double);
typedef double (*f3)(double, double, double);
typedef double (*f4)(double, double, double, double);
typedef double (*f6)(double, double, double, double, double, double);

static const char* const entry_names[23] = {
    "_init",
    "_physics1", "_physics2", "_physics3", "_physics4", "_physics5", "_physics6",
    "_explosion1", "_explosion2", "_explosion3", "_explosion4", "_explosion5",
    "_particle1", "_particle2", "_particle3", "_particle4", "_particle5", "_particle6",
    "_particle7", "_particle8",
    "_gravity1", "_gravity2", "_gravity3",
};

enum {
    INIT, PHYSICS1, PHYSICS2, PHYSICS3, PHYSICS4, PHYSICS5, PHYSICS6,
    EXPLOSION1, EXPLOSION2, EXPLOSION3, EXPLOSION4, EXPLOSION5,
    PARTICLE1, PARTICLE2, PARTICLE3, PARTICLE4, PARTICLE5, PARTICLE6, PARTICLE7, PARTICLE8,
    GRAVITY1, GRAVITY2, GRAVITY3
};

static entry_fn entries[23];

static void* load_all_entries(void) {
    void* handle = load_kestrum();
    int i;
    for (i = 0; i < 23; ++i) {
        entries[i] = find_entry(handle, entry_names[i]);
        CHECK(entries[i] != NULL);
    }
    return handle;
}

#define CALL0(e) ((f0)entries[e])()
#define CALL1(e, a) ((f1)entries[e])(a)
#define CALL2(e, a, b) ((f2)entries[e])(a, b)
#define CALL3(e, a, b, c) ((f3)entries[e])(a, b, c)
#define CALL4(e, a, b, c, d) ((f4)entries[e])(a, b, c, d)

static void traced_event(void) {
    CHECK(CALL0(PHYSICS1) == 0.0);
    CALL4(PHYSICS2, 0, 100, 100, 0);
    CHECK(CALL0(EXPLOSION1) == 0.0);
    CALL4(EXPLOSION3, 0, 90, 100, 0);
    CALL2(EXPLOSION4, 0, 50);
    CALL2(EXPLOSION2, 0, 5);
    CHECK(CALL0(PHYSICS6) == 0.0);
    CHECK(CALL1(PHYSICS3, 0) == 105.0);
    CHECK(CALL1(PHYSICS4, 0) == 100.0);
    CHECK(CALL1(PHYSICS5, 0) == 0.0);
    CALL0(PHYSICS6);
    CHECK(CALL1(PHYSICS3, 0) == 110.0);
}

/* Right after loading gravity is off: a strength alone moves nothing. Then
 * gravity on, and a particle tethered to itself. */
static void particles_and_gravity(void) {
    CHECK(CALL0(PARTICLE1) == 0.0);
    CALL1(GRAVITY3, 50);
    CALL0(PARTICLE7);
    CHECK(CALL1(PARTICLE4, 0) == 0.0);
    CALL1(GRAVITY1, 0);
    CALL0(PARTICLE7);
    CHECK(CALL1(PARTICLE4, 0) == 1.0);
    CHECK(((f6)entries[PARTICLE8])(0, 0, 2, 2, 1, 0) == 0.0);
    CHECK(CALL1(PARTICLE4, 0) == 3.0);
    CHECK(CALL1(PARTICLE6, 0) == 1.0);
}

int main(void) {
    void* handle = load_all_entries();
    CHECK(CALL3(INIT, 16, 16, 16) == 0.0);
    traced_event();
    particles_and_gravity();
    CHECK(dlclose(handle) == 0);

    /* A host that needs a fresh world unloads and loads the library again. */
    handle = load_all_entries();
    CHECK(CALL1(PHYSICS3, 0) == 0.0);  /* no body 0 any more */
    traced_event();
    CHECK(dlclose(handle) == 0);
    return report("host_load");
}
