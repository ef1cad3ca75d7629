/* A 5 by 7 pixel font for the captions of the pictures: capital letters
 * (small letters are drawn as capitals), digits and common punctuation. */
#ifndef KESTRUM_DEMO_FONT_H
#define KESTRUM_DEMO_FONT_H

#include "canvas.h"

/* Draws `text` with its top-left corner at (x, y), each font pixel `scale`
 * canvas pixels wide; returns the width drawn. */
int font_draw(struct canvas *c, int x, int y, int scale, struct colour colour, const char *text);

/* The width `text` takes at `scale`. */
int font_width(int scale, const char *text);

#endif
