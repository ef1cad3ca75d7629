/* Writing a canvas to a PNG file. */
#ifndef KESTRUM_DEMO_PNG_FILE_H
#define KESTRUM_DEMO_PNG_FILE_H

#include "canvas.h"

/* Writes `c` to `path` as an 8-bit RGB PNG. Returns 1 on success; on failure
 * it says why on stderr and returns 0. */
int png_write(const struct canvas *c, const char *path);

#endif
