#if !defined(_WIN32)
#define _GNU_SOURCE
#endif
#include "host_environment.h"

#include <stdio.h>
#if defined(_WIN32)
#include <float.h>
#elif !defined(__wasm__)
#include <fenv.h>
#endif

#if defined(__i386__) || defined(__x86_64__)
#define HOST_X86 1
#endif
#if defined(HOST_X86) || defined(__aarch64__) || defined(__arm__)
#define HOST_REGISTERS 1
#endif

static uint32_t read_control(void) {
    uint32_t value = 0;
#if defined(HOST_X86)
    __asm__ __volatile__("stmxcsr %0" : "=m"(value));
#elif defined(__aarch64__)
    uint64_t fpcr;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(fpcr));
    value = (uint32_t)fpcr;
#elif defined(__arm__)
    __asm__ __volatile__("vmrs %0, fpscr" : "=r"(value));
#endif
    return value;
}

#if defined(HOST_REGISTERS)
static void write_control(uint32_t value) {
#if defined(HOST_X86)
    __asm__ __volatile__("ldmxcsr %0" : : "m"(value));
#elif defined(__aarch64__)
    uint64_t fpcr = value;
    __asm__ __volatile__("msr fpcr, %0" : : "r"(fpcr));
#elif defined(__arm__)
    __asm__ __volatile__("vmsr fpscr, %0" : : "r"(value));
#endif
}
#endif

struct fp_snapshot fp_snapshot_take(void) {
    struct fp_snapshot s = {0, 0, 0, 0};
    s.control = read_control();
#if defined(__aarch64__)
    {
        uint64_t fpsr;
        __asm__ __volatile__("mrs %0, fpsr" : "=r"(fpsr));
        s.status = (uint32_t)fpsr;
    }
#endif
#if defined(HOST_X86)
    {
        uint16_t sw;
        __asm__ __volatile__("fnstcw %0" : "=m"(s.x87_control));
        __asm__ __volatile__("fnstsw %0" : "=am"(sw));
        s.x87_flags = (uint16_t)(sw & 0xFF); /* exception flags, stack fault, summary */
    }
#endif
    return s;
}

int fp_snapshot_equal(const struct fp_snapshot *a, const struct fp_snapshot *b) {
    return a->control == b->control && a->status == b->status && a->x87_control == b->x87_control &&
           a->x87_flags == b->x87_flags;
}

void fp_snapshot_print(const char *what, const struct fp_snapshot *s) {
    printf("%s: control %08x status %08x x87 control %04x x87 flags %02x\n", what,
           (unsigned)s->control, (unsigned)s->status, (unsigned)s->x87_control,
           (unsigned)s->x87_flags);
}

int fp_set_flush_to_zero(void) {
#if defined(HOST_X86)
    write_control(read_control() | 0x8000u);
    return 1;
#elif defined(__aarch64__) || defined(__arm__)
    write_control(read_control() | (1u << 24));
    return (read_control() & (1u << 24)) != 0;
#else
    return 0;
#endif
}

int fp_set_denormals_are_zero(void) {
#if defined(HOST_X86)
    write_control(read_control() | 0x0040u);
    return 1;
#else
    return 0;
#endif
}

int fp_set_x87_precision(int bits) {
#if defined(HOST_X86)
    uint16_t cw;
    __asm__ __volatile__("fnstcw %0" : "=m"(cw));
    cw = (uint16_t)(cw & ~0x0300u);
    cw = (uint16_t)(cw | (bits == 24 ? 0x0000u : bits == 53 ? 0x0200u : 0x0300u));
    __asm__ __volatile__("fldcw %0" : : "m"(cw));
    return 1;
#else
    (void)bits;
    return 0;
#endif
}

int fp_set_x87_precision_24(void) { return fp_set_x87_precision(24); }
int fp_set_x87_precision_53(void) { return fp_set_x87_precision(53); }
int fp_set_x87_precision_64(void) { return fp_set_x87_precision(64); }

int fp_unmask_exceptions(void) {
#if defined(_WIN32)
    unsigned int current;
    return _controlfp_s(&current, _EM_INEXACT | _EM_UNDERFLOW | _EM_DENORMAL, _MCW_EM) == 0;
#elif defined(__wasm__)
    return 0; /* WebAssembly has no floating-point traps */
#else
    const int traps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
    return feenableexcept(traps) != -1 && (fegetexcept() & traps) == traps;
#endif
}

void fp_reset(void) {
#if defined(HOST_X86)
    const uint16_t cw = 0x037F;
    __asm__ __volatile__("fnclex");
    __asm__ __volatile__("fldcw %0" : : "m"(cw));
    write_control(0x1F80u);
#elif defined(__aarch64__)
    uint64_t zero = 0;
    write_control(0);
    __asm__ __volatile__("msr fpsr, %0" : : "r"(zero));
#elif defined(__arm__)
    write_control(0);
#endif
}
