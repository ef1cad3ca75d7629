/* How often the platform's libm rounds sin, cos, atan2 and pow(d, 2.0)
 * differently from the correctly rounded value, on a million arguments of
 * each of the kinds the passes use: directions in [-360, 360] degrees times
 * 3.14159265 / 180 for sin and cos, differences in [-1000, 1000] for atan2
 * and the squares. Correct rounding comes from MPFR (pow(d, 2.0) is compared
 * with d * d). The results go to FILE as raw doubles, so that two runs (for
 * example glibc's FMA and plain variants) can be compared with cmp.
 *
 *   cc -O2 -ffp-contract=off -fno-builtin tools/math/libm_rounding_survey.c \
 *      -o survey -lmpfr -lm
 *   ./survey fma.bin
 *   GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA ./survey plain.bin
 *   ./survey --compare fma.bin plain.bin
 */
#include <math.h>
#include <mpfr.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

enum { kArguments = 1000000, kFunctions = 4 };
static const char* const kNames[kFunctions] = {"sin", "cos", "atan2", "pow(d, 2.0)"};

static uint64_t state;
static double uniform(double lo, double hi) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return lo + (hi - lo) * ((double)(state >> 11) * 0x1p-53);
}

static double correctly_rounded(int f, double a, double b) {
    mpfr_t x, y, r;
    mpfr_inits2(200, x, y, r, (mpfr_ptr)0);
    mpfr_set_d(x, a, MPFR_RNDN);
    mpfr_set_d(y, b, MPFR_RNDN);
    if (f == 0) mpfr_sin(r, x, MPFR_RNDN);
    if (f == 1) mpfr_cos(r, x, MPFR_RNDN);
    if (f == 2) mpfr_atan2(r, y, x, MPFR_RNDN);
    const double v = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clears(x, y, r, (mpfr_ptr)0);
    return v;
}

static int compare(const char* first, const char* second) {
    FILE* a = fopen(first, "rb");
    FILE* b = fopen(second, "rb");
    if (!a || !b) return perror("open"), 1;
    for (int f = 0; f < kFunctions; ++f) {
        long differ = 0;
        for (int k = 0; k < kArguments; ++k) {
            double u, v;
            if (fread(&u, 8, 1, a) != 1 || fread(&v, 8, 1, b) != 1) return fputs("short\n", stderr), 1;
            differ += memcmp(&u, &v, 8) != 0;
        }
        printf("%s: %ld of %d differ\n", kNames[f], differ, kArguments);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "--compare") == 0) return compare(argv[2], argv[3]);
    if (argc != 2) return fputs("usage: survey FILE | survey --compare FILE FILE\n", stderr), 2;
    FILE* out = fopen(argv[1], "wb");
    if (!out) return perror(argv[1]), 1;
    for (int f = 0; f < kFunctions; ++f) {
        long wrong = 0;
        state = 0x9e3779b97f4a7c15u + (uint64_t)f;
        for (int k = 0; k < kArguments; ++k) {
            double a, b = 0.0, v, exact;
            if (f < 2) {
                a = uniform(-360.0, 360.0) * 3.14159265 / 180.0;
                v = f == 0 ? sin(a) : cos(a);
            } else if (f == 2) {
                a = uniform(-1000.0, 1000.0);
                b = uniform(-1000.0, 1000.0);
                v = atan2(b, a);
            } else {
                a = uniform(-1000.0, 1000.0);
                v = pow(a, 2.0);
            }
            exact = f == 3 ? a * a : correctly_rounded(f, a, b);
            fwrite(&v, 8, 1, out);
            wrong += memcmp(&v, &exact, 8) != 0;
        }
        printf("%s: %ld of %d not correctly rounded\n", kNames[f], wrong, kArguments);
    }
    return fclose(out) != 0;
}
