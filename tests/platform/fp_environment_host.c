/* A Linux host with hostile floating-point settings. For each setting of a
 * table (rounding up, down and toward zero, flush-to-zero, denormals-are-
 * zero, unmasked invalid, divide-by-zero and overflow exceptions, x87
 * precision, flags the host had raised, and all at once), the library is
 * loaded afresh and the hostile scene runs with the setting in force. After
 * every call the host's environment must be exactly as the host set it,
 * flags included; the results must be the same bits as under the default
 * settings; and nothing may raise SIGFPE. */
#define _GNU_SOURCE
#include <fenv.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "host_environment.h"
#include "hostile_scene.h"

static const char *current_label = "loading";
static const char *current_setting = "";
static struct fp_snapshot expected_environment;
static int environment_failures = 0;

static void on_sigfpe(int signal_number) {
    static const char text[] = "SIGFPE raised inside the library: ";
    (void)signal_number;
    (void)!write(2, text, sizeof text - 1);
    (void)!write(2, current_setting, strlen(current_setting));
    (void)!write(2, ": in the call after ", 20);
    (void)!write(2, current_label, strlen(current_label));
    (void)!write(2, "\n", 1);
    _exit(1);
}

static void check_environment(const char *label) {
    const struct fp_snapshot now = fp_snapshot_take();
    current_label = label;
    if (!fp_snapshot_equal(&now, &expected_environment)) {
        if (environment_failures < 5) {
            printf("FAIL %s: %s changed the host's environment\n", current_setting, label);
            fp_snapshot_print("  host set", &expected_environment);
            fp_snapshot_print("  after   ", &now);
        }
        ++environment_failures;
        expected_environment = now; /* report each change once */
    }
}

/* Loads the library afresh with the C host kit and hands the scene its
 * entries. */
static void load(const char *path, struct kestrum_library *library, struct scene_entries *k) {
    if (!kestrum_load(library, path)) exit(1);
    scene_entries_of(library, k);
}

/* Each setting returns 0 when this processor cannot have it. */
static int nothing(void) { return 1; }
static int upward(void) { return fesetround(FE_UPWARD) == 0; }
static int downward(void) { return fesetround(FE_DOWNWARD) == 0; }
static int toward_zero(void) { return fesetround(FE_TOWARDZERO) == 0; }
static int raised_flags(void) {
    return feraiseexcept(FE_INEXACT | FE_UNDERFLOW | FE_DIVBYZERO) == 0;
}
static int all_at_once(void) {
    /* Flags first: raising them with traps on would trap in the host. */
    int ok = feraiseexcept(FE_INEXACT | FE_UNDERFLOW) == 0 && toward_zero();
    fp_set_flush_to_zero();
    fp_set_denormals_are_zero();
    fp_set_x87_precision(24);
    fp_unmask_exceptions(); /* where the processor has traps */
    return ok;
}

struct setting {
    const char *name;
    int (*apply)(void);
};

// clang-format off
static const struct setting settings[] = {
    {"default", nothing},
    {"rounding upward", upward},
    {"rounding downward", downward},
    {"rounding toward zero", toward_zero},
    {"inexact, underflow and divide-by-zero flags raised", raised_flags},
#define SETTING(key, description, apply) {description, apply},
    FP_HOST_SETTINGS(SETTING)
#undef SETTING
    {"all of these at once", all_at_once},
};
// clang-format on

/* A stored signalling NaN and a subnormal read back through a getter. On
 * 32-bit x86 the result arrives in st(0): it must be the exact 80-bit form of
 * the stored double (a signalling NaN still signalling, its payload in the
 * top of the significand), put there without raising any x87 flag. Elsewhere
 * the returned double has the stored bits. Returns the number of failures. */
static int check_stored_real_return(const char *path) {
    static const uint64_t stored[] = {0x7FF4000000000123ULL, 0xFFF0000000000001ULL,
                                      0x0000000000000003ULL, 0x800FFFFFFFFFFFFFULL};
    struct kestrum_library library;
    struct scene_entries k;
    int failures = 0;
    size_t i;
    load(path, &library, &k);
    fp_reset();
    for (i = 0; i < sizeof stored / sizeof stored[0]; ++i) {
        double value;
        struct fp_snapshot before, after;
        returned_real got;
        unsigned char image[sizeof(returned_real)], want[sizeof(returned_real)];
        memcpy(&value, &stored[i], sizeof value);
        k.physics1();
        k.physics2((double)i, value, 0.0, 0.0);
        memset(want, 0, sizeof want);
#if defined(__i386__)
        {
            /* The 80-bit form: explicit integer bit, fraction moved up by
             * 11 bits, exponent widened; subnormals come out normalised. */
            const uint64_t fraction = stored[i] & 0xFFFFFFFFFFFFFULL;
            const unsigned exponent = (unsigned)(stored[i] >> 52) & 0x7FF;
            uint64_t significand = (1ULL << 63) | (fraction << 11);
            uint16_t top = (uint16_t)((stored[i] >> 63) << 15);
            if (exponent == 0x7FF) {
                top |= 0x7FFF;
            } else if (exponent == 0) {
                const int shift = __builtin_clzll(fraction);
                significand = fraction << shift;
                top |= (uint16_t)(15372 - shift);
            } else {
                top |= (uint16_t)(exponent - 1023 + 16383);
            }
            memcpy(want, &significand, 8);
            memcpy(want + 8, &top, 2);
        }
#else
        memcpy(want, &stored[i], 8);
#endif
        before = fp_snapshot_take();
        got = k.physics3((double)i);
        after = fp_snapshot_take();
        memset(image, 0, sizeof image);
        memcpy(image, &got, RETURNED_REAL_BYTES);
        if (memcmp(image, want, RETURNED_REAL_BYTES) != 0) {
            printf("FAIL stored real %016llx does not come back with its bits\n",
                   (unsigned long long)stored[i]);
            ++failures;
        }
        if (!fp_snapshot_equal(&before, &after)) {
            printf("FAIL reading back %016llx raised a flag\n", (unsigned long long)stored[i]);
            ++failures;
        }
    }
    kestrum_unload(&library);
    printf("stored signalling NaNs and subnormals come back exactly: %s\n",
           failures ? "FAILED" : "yes");
    return failures;
}

int main(int argc, char **argv) {
    struct scene_digest reference = {0, 0};
    size_t i;
    int failures = 0, ran = 0;
    if (argc != 2) {
        fprintf(stderr, "usage: %s libKestrum.so\n", argv[0]);
        return 2;
    }
    setvbuf(stdout, NULL, _IOLBF, 0);
    signal(SIGFPE, on_sigfpe);
    for (i = 0; i < sizeof settings / sizeof settings[0]; ++i) {
        struct kestrum_library library;
        struct scene_entries k;
        struct scene_digest digest;
        load(argv[1], &library, &k);
        current_setting = settings[i].name;
        current_label = "setting up";
        fp_reset();
        if (!settings[i].apply()) {
            printf("%s: not available on this processor, skipped\n", settings[i].name);
            fp_reset();
            kestrum_unload(&library);
            continue;
        }
        expected_environment = fp_snapshot_take();
        environment_failures = 0;
        run_hostile_scene(&k, check_environment, &digest);
        fp_reset();
        kestrum_unload(&library);
        ++ran;
        if (i == 0) reference = digest;
        if (environment_failures) ++failures;
        if (digest.hash != reference.hash || digest.calls != reference.calls) {
            printf("FAIL %s: results %016llx over %d calls, default settings gave %016llx\n",
                   settings[i].name, (unsigned long long)digest.hash, digest.calls,
                   (unsigned long long)reference.hash);
            ++failures;
        } else {
            printf("%s: %d calls, results %016llx, environment %s\n", settings[i].name,
                   digest.calls, (unsigned long long)digest.hash,
                   environment_failures ? "CHANGED" : "unchanged");
        }
    }
    ++ran;
    if (check_stored_real_return(argv[1])) ++failures;
    printf("%d passed, %d failed\n", ran - failures, failures);
    return failures == 0 ? 0 : 1;
}
