/* The host's side of the floating-point environment: what a host may set
 * before it calls the library (rounding, flush-to-zero, denormals-are-zero,
 * unmasked exceptions, x87 precision, raised flags) and a snapshot of every
 * register that holds it, to see that a call left all of it as it was. */
#ifndef KESTRUM_TESTS_PLATFORM_HOST_ENVIRONMENT_H
#define KESTRUM_TESTS_PLATFORM_HOST_ENVIRONMENT_H

#include <stdint.h>

struct fp_snapshot {
    uint32_t control; /* MXCSR / FPCR / FPSCR */
    uint32_t status;  /* FPSR on AArch64; 0 elsewhere */
    uint16_t x87_control;
    uint16_t x87_flags;
};

struct fp_snapshot fp_snapshot_take(void);
int fp_snapshot_equal(const struct fp_snapshot *a, const struct fp_snapshot *b);
void fp_snapshot_print(const char *what, const struct fp_snapshot *s);

/* Register-level settings beyond <fenv.h>. Each returns 0 when this
 * processor has no such setting. */
int fp_set_flush_to_zero(void);      /* MXCSR FTZ, FPCR/FPSCR FZ */
int fp_set_denormals_are_zero(void); /* MXCSR DAZ (x86 only) */
int fp_set_x87_precision(int bits);  /* 24, 53 or 64 (x86 only) */
int fp_set_x87_precision_24(void);
int fp_set_x87_precision_53(void);
int fp_set_x87_precision_64(void);
/* Unmasks the invalid, divide-by-zero and overflow exceptions:
 * feenableexcept on Linux, _controlfp_s on Windows. */
int fp_unmask_exceptions(void);

/* The register-level settings that the hosts of every platform try, one
 * X(KEY, DESCRIPTION, APPLY) each: KEY is what the determinism host takes
 * after --host-fp, APPLY one of the setters above. Each host adds the
 * settings of its own platform (rounding modes and raised flags through
 * <fenv.h> on Linux) and its own "all at once". */
#define FP_HOST_SETTINGS(X)                                                  \
    X("x87-24", "x87 precision 24 bits", fp_set_x87_precision_24)            \
    X("x87-53", "x87 precision 53 bits", fp_set_x87_precision_53)            \
    X("x87-64", "x87 precision 64 bits", fp_set_x87_precision_64)            \
    X("flush-to-zero", "flush-to-zero", fp_set_flush_to_zero)                \
    X("denormals-are-zero", "denormals-are-zero", fp_set_denormals_are_zero) \
    X("unmasked", "invalid, divide-by-zero and overflow unmasked", fp_unmask_exceptions)

/* Back to the state a program starts in: round to nearest, everything
 * masked, no flag raised, no flush-to-zero, x87 at 64-bit precision. */
void fp_reset(void);

#endif
