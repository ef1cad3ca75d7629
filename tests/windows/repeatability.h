/* The same calls give the same doubles, load after load. */
#ifndef KESTRUM_WINDOWS_REPEATABILITY_H
#define KESTRUM_WINDOWS_REPEATABILITY_H

/* Runs a busy world (fractional positions, gravity at an odd angle, many
 * passes and tethers) on two fresh loads of the library and requires every
 * position to be the same double both times. Prints a digest of the
 * positions, which stays the same from run to run. */
void check_repeatability(void);

#endif
