/* Writing frames as an animated GIF with giflib. */
#ifndef KESTRUM_DEMO_GIF_FILE_H
#define KESTRUM_DEMO_GIF_FILE_H

#include "canvas.h"

/* Writes `count` frames of the same size to `path` as an animation that
 * loops forever, each frame shown for `delay` hundredths of a second and the
 * last one for `last_delay`. All frames share one palette of 256 colours
 * chosen for them together; after the first, each frame holds only the
 * rectangle that changed, with the pixels unchanged in it transparent.
 * Returns 1 on success; on failure it says why on
 * stderr and returns 0. */
int gif_write(const struct canvas *frames, int count, int delay, int last_delay, const char *path);

#endif
