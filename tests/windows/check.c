#include "check.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

static const char *current_case = "";
static int checks;
static int failures;

void check_case(const char *name) { current_case = name; }

void check_true(int ok, const char *what) {
    ++checks;
    if (ok) return;
    ++failures;
    printf("FAIL [%s] %s\n", current_case, what);
}

void check_same(double got, double want, const char *what) {
    ++checks;
    if (memcmp(&got, &want, sizeof got) == 0) return;
    ++failures;
    printf("FAIL [%s] %s: got %.17g, want %.17g\n", current_case, what, got, want);
}

void check_near(double got, double want, double tolerance, const char *what) {
    ++checks;
    if (fabs(got - want) <= tolerance) return;
    ++failures;
    printf("FAIL [%s] %s: got %.17g, want %.17g within %g\n", current_case, what, got, want,
           tolerance);
}

void check_value(double got, double want, double tolerance, const char *what) {
    if (tolerance == 0)
        check_same(got, want, what);
    else
        check_near(got, want, tolerance, what);
}

void check_nan(double got, const char *what) {
    ++checks;
    if (got != got) return;
    ++failures;
    printf("FAIL [%s] %s: got %.17g, want NaN\n", current_case, what, got);
}

int check_count(void) { return checks; }
int check_failures(void) { return failures; }
