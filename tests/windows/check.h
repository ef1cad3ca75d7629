/* Expectations of the Windows test host: each failed one is printed with the
 * case it belongs to, and counted. */
#ifndef KESTRUM_WINDOWS_CHECK_H
#define KESTRUM_WINDOWS_CHECK_H

/* Names the case that the following expectations belong to. */
void check_case(const char *name);

/* Fails with `what` unless ok is non-zero. */
void check_true(int ok, const char *what);

/* Fails unless got and want are the same double, bit for bit (so -0.0 and
 * +0.0 differ and a NaN equals only the same NaN). */
void check_same(double got, double want, const char *what);

/* Fails unless got lies within tolerance of want. */
void check_near(double got, double want, double tolerance, const char *what);

/* check_same when tolerance is 0, check_near otherwise. */
void check_value(double got, double want, double tolerance, const char *what);

/* Fails unless got is a NaN. */
void check_nan(double got, const char *what);

int check_count(void);
int check_failures(void);

#endif
