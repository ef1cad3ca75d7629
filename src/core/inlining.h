// Inlining hints for the hot loops, where the compiler's own choice is known
// to cost: a loop's state stays in registers only when the small helpers it
// calls are inlined, and rare paths are better kept out of line.
#ifndef KESTRUM_CORE_INLINING_H
#define KESTRUM_CORE_INLINING_H

#if defined(__GNUC__) || defined(__clang__)
#define KESTRUM_ALWAYS_INLINE __attribute__((always_inline))
#define KESTRUM_NOINLINE __attribute__((noinline))
#else
#define KESTRUM_ALWAYS_INLINE
#define KESTRUM_NOINLINE
#endif

#endif
