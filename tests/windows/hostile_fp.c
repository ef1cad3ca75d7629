/* Hosts with hostile floating-point settings: for each setting (x87
 * precision 24, 53 and 64 bits, exceptions unmasked with _controlfp_s,
 * MXCSR flush-to-zero and denormals-are-zero, and all at once) the hostile
 * scene (tests/platform) runs on a freshly loaded DLL with the setting in
 * force. After every call the host's x87 control word and flags and its
 * MXCSR must be exactly as the host set them, the results must be the same
 * bits as under the default settings, and no call may raise an exception
 * (which would end the process). */
#include <float.h>
#include <stdio.h>
#include <string.h>

#include "check.h"
#include "fresh_world.h"
#include "host_environment.h"
#include "hostile_scene.h"

static struct fp_snapshot host_set;

static void environment_unchanged(const char *label) {
    const struct fp_snapshot now = fp_snapshot_take();
    if (!fp_snapshot_equal(&now, &host_set)) {
        check_true(0, label);
        fp_snapshot_print("  host set", &host_set);
        fp_snapshot_print("  after   ", &now);
        host_set = now; /* report each change once */
    }
}

static int nothing(void) { return 1; }
static int all_at_once(void) {
    return fp_set_x87_precision(24) && fp_set_flush_to_zero() && fp_set_denormals_are_zero() &&
           fp_unmask_exceptions();
}

struct setting {
    const char *name;
    int (*apply)(void);
};

// clang-format off
static const struct setting settings[] = {
    {"default settings", nothing},
#define SETTING(key, description, apply) {description, apply},
    FP_HOST_SETTINGS(SETTING)
#undef SETTING
    {"all of these at once", all_at_once},
};
// clang-format on

static struct scene_digest reference;

static void under_setting(const struct kestrum_library *k, const void *data) {
    const struct setting *s = data;
    struct scene_entries e;
    struct scene_digest digest;
    scene_entries_of(k, &e);
    fp_reset();
    check_true(s->apply(), "the host can make the setting");
    host_set = fp_snapshot_take();
    run_hostile_scene(&e, environment_unchanged, &digest);
    fp_reset();
    if (s == &settings[0]) {
        reference = digest;
    } else {
        check_true(digest.hash == reference.hash && digest.calls == reference.calls,
                   "the same results as under the default settings");
    }
}

void check_hostile_fp(void) {
    on_fresh_worlds("hostile floating-point settings", under_setting, settings,
                    sizeof settings / sizeof settings[0], sizeof settings[0]);
}
