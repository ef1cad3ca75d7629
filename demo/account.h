/* The printed account: small scenes replayed through the entries, with the
 * positions they produce written out pass by pass. */
#ifndef KESTRUM_DEMO_ACCOUNT_H
#define KESTRUM_DEMO_ACCOUNT_H

/* Each loads the library at `library` afresh, prints its story on stdout
 * and unloads it; returns 1 on success, 0 when the library could not be
 * used or did not behave as a fresh world. */
int account_traced_event(const char *library);
int account_particles(const char *library);

#endif
