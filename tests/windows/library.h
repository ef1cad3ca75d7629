/* Kestrum.dll as a host sees it: loaded at run time with LoadLibrary and
 * every entry looked up by its name with GetProcAddress. */
#ifndef KESTRUM_WINDOWS_LIBRARY_H
#define KESTRUM_WINDOWS_LIBRARY_H

#include <stddef.h>
#include <windows.h>

#define KESTRUM_DLL "Kestrum.dll"
#define KESTRUM_ENTRY_COUNT 23

struct kestrum {
    HMODULE module;
    double (*explosion1)(void);
    double (*explosion2)(double index, double force);
    double (*explosion3)(double index, double x, double y, double z);
    double (*explosion4)(double index, double radius);
    double (*explosion5)(double index, double time);
    double (*gravity1)(double gravity_switch);
    double (*gravity2)(double direction);
    double (*gravity3)(double strength);
    double (*init)(double body_hint, double explosion_hint, double particle_hint);
    double (*particle1)(void);
    double (*particle2)(double index, double x, double y, double z);
    double (*particle3)(double index, double radius);
    double (*particle4)(double index);
    double (*particle5)(double index);
    double (*particle6)(double index);
    double (*particle7)(void);
    double (*particle8)(double anchor, double follower, double lx, double ly, double dz,
                        double extra);
    double (*physics1)(void);
    double (*physics2)(double index, double x, double y, double z);
    double (*physics3)(double index);
    double (*physics4)(double index);
    double (*physics5)(double index);
    double (*physics6)(void);
};

/* One exported entry: its name, the number of doubles it takes and where
 * its address goes in struct kestrum. The table lists the entries in the
 * alphabetical order of their names, so entry i carries ordinal i + 1. */
struct kestrum_entry {
    const char *name;
    int arguments;
    size_t field;
};
extern const struct kestrum_entry kestrum_entries[KESTRUM_ENTRY_COUNT];

/* The address of entry `entry` in a loaded library. */
FARPROC kestrum_address(const struct kestrum *k, const struct kestrum_entry *entry);

/* Loads the library (a fresh world when it was not loaded) and resolves
 * every entry by name. Returns 0, printing why, when either fails. */
int kestrum_open(struct kestrum *k);

/* Unloads the library; returns 0 when the loader still has it mapped. */
int kestrum_close(struct kestrum *k);

#endif
