/* An RGB picture in memory and the few anti-aliased shapes the scenes draw. */
#ifndef KESTRUM_DEMO_CANVAS_H
#define KESTRUM_DEMO_CANVAS_H

struct colour {
    unsigned char r, g, b;
};

struct canvas {
    int width, height;
    unsigned char *rgb; /* width * height * 3 bytes, rows top to bottom */
};

/* Allocates a canvas filled with `background`; returns 0 when out of memory. */
int canvas_create(struct canvas *c, int width, int height, struct colour background);
void canvas_free(struct canvas *c);

/* Mixes `colour` into one pixel with weight `alpha` (0 to 1); pixels
 * outside the canvas are ignored. */
void canvas_blend(struct canvas *c, int x, int y, struct colour colour, double alpha);
void canvas_fill_rect(struct canvas *c, int x, int y, int width, int height, struct colour colour);
/* Copies `source` into `c` with its top-left corner at (x, y). */
void canvas_blit(struct canvas *c, const struct canvas *source, int x, int y);

/* Shapes in pixel coordinates (fractions allowed), with soft edges. */
void canvas_disc(struct canvas *c, double x, double y, double radius, struct colour colour,
                 double alpha);
void canvas_ring(struct canvas *c, double x, double y, double radius, double width,
                 struct colour colour, double alpha, double dash);
void canvas_line(struct canvas *c, double x0, double y0, double x1, double y1, double width,
                 struct colour colour, double alpha);
void canvas_arrow(struct canvas *c, double x0, double y0, double x1, double y1, double width,
                  struct colour colour);

#endif
