/* Drawing into an RGB canvas. Every shape computes, per pixel, how far the
 * pixel centre lies inside the shape's edge and blends by that coverage,
 * which gives smooth edges without supersampling. */
#include "canvas.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

int canvas_create(struct canvas *c, int width, int height, struct colour background) {
    size_t i, pixels = (size_t)width * (size_t)height;
    c->width = width;
    c->height = height;
    c->rgb = malloc(pixels * 3);
    if (!c->rgb) return 0;
    for (i = 0; i < pixels; ++i) {
        c->rgb[3 * i] = background.r;
        c->rgb[3 * i + 1] = background.g;
        c->rgb[3 * i + 2] = background.b;
    }
    return 1;
}

void canvas_free(struct canvas *c) {
    free(c->rgb);
    c->rgb = NULL;
}

static unsigned char mix(unsigned char from, unsigned char to, double alpha) {
    return (unsigned char)(from + (to - from) * alpha + 0.5);
}

void canvas_blend(struct canvas *c, int x, int y, struct colour colour, double alpha) {
    unsigned char *p;
    if (x < 0 || y < 0 || x >= c->width || y >= c->height || alpha <= 0.0) return;
    if (alpha > 1.0) alpha = 1.0;
    p = c->rgb + 3 * ((size_t)y * (size_t)c->width + (size_t)x);
    p[0] = mix(p[0], colour.r, alpha);
    p[1] = mix(p[1], colour.g, alpha);
    p[2] = mix(p[2], colour.b, alpha);
}

void canvas_fill_rect(struct canvas *c, int x, int y, int width, int height, struct colour colour) {
    int i, j;
    for (j = y; j < y + height; ++j)
        for (i = x; i < x + width; ++i) canvas_blend(c, i, j, colour, 1.0);
}

void canvas_blit(struct canvas *c, const struct canvas *source, int x, int y) {
    int row;
    for (row = 0; row < source->height; ++row) {
        int target = y + row, from = 0, to = source->width;
        if (target < 0 || target >= c->height) continue;
        if (x < 0) from = -x;
        if (x + to > c->width) to = c->width - x;
        if (from >= to) continue;
        memcpy(c->rgb + 3 * ((size_t)target * (size_t)c->width + (size_t)(x + from)),
               source->rgb + 3 * ((size_t)row * (size_t)source->width + (size_t)from),
               3 * (size_t)(to - from));
    }
}

/* Visits every pixel of the box around a shape that reaches `reach` pixels
 * from the segment (x0, y0)-(x1, y1); `coverage` turns the pixel centre's
 * distance from the segment and its position along it into a weight. */
typedef double (*coverage_fn)(double distance, double px, double py, const double *shape);

static void paint(struct canvas *c, double x0, double y0, double x1, double y1, double reach,
                  struct colour colour, double alpha, coverage_fn coverage, const double *shape) {
    int left = (int)floor(fmin(x0, x1) - reach), right = (int)ceil(fmax(x0, x1) + reach);
    int top = (int)floor(fmin(y0, y1) - reach), bottom = (int)ceil(fmax(y0, y1) + reach);
    double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
    int x, y;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right >= c->width) right = c->width - 1;
    if (bottom >= c->height) bottom = c->height - 1;
    for (y = top; y <= bottom; ++y) {
        for (x = left; x <= right; ++x) {
            double px = x + 0.5, py = y + 0.5, t = 0.0, ex, ey, weight;
            if (length2 > 0.0) {
                t = ((px - x0) * dx + (py - y0) * dy) / length2;
                t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
            }
            ex = px - (x0 + t * dx);
            ey = py - (y0 + t * dy);
            weight = coverage(sqrt(ex * ex + ey * ey), px, py, shape);
            canvas_blend(c, x, y, colour, alpha * weight);
        }
    }
}

static double clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

/* shape[0]: half the width (or the radius) of a solid shape. */
static double solid(double distance, double px, double py, const double *shape) {
    (void)px;
    (void)py;
    return clamp01(shape[0] + 0.5 - distance);
}

/* shape: centre x, centre y, radius, half width, dash length (0: none). */
static double ring(double distance, double px, double py, const double *shape) {
    double weight = clamp01(shape[3] + 0.5 - fabs(distance - shape[2]));
    if (shape[4] > 0.0 && weight > 0.0) {
        double arc = (atan2(py - shape[1], px - shape[0]) + 3.14159265358979) * shape[2];
        if (fmod(arc, 2.0 * shape[4]) > shape[4]) weight = 0.0;
    }
    return weight;
}

void canvas_disc(struct canvas *c, double x, double y, double radius, struct colour colour,
                 double alpha) {
    paint(c, x, y, x, y, radius + 1.0, colour, alpha, solid, &radius);
}

void canvas_ring(struct canvas *c, double x, double y, double radius, double width,
                 struct colour colour, double alpha, double dash) {
    double shape[5];
    shape[0] = x;
    shape[1] = y;
    shape[2] = radius;
    shape[3] = width / 2.0;
    shape[4] = dash;
    paint(c, x, y, x, y, radius + width + 1.0, colour, alpha, ring, shape);
}

void canvas_line(struct canvas *c, double x0, double y0, double x1, double y1, double width,
                 struct colour colour, double alpha) {
    double half = width / 2.0;
    paint(c, x0, y0, x1, y1, half + 1.0, colour, alpha, solid, &half);
}

void canvas_arrow(struct canvas *c, double x0, double y0, double x1, double y1, double width,
                  struct colour colour) {
    double dx = x1 - x0, dy = y1 - y0, length = sqrt(dx * dx + dy * dy), head = 4.0 * width + 4.0;
    double ux, uy;
    if (length <= 0.0) return;
    ux = dx / length;
    uy = dy / length;
    canvas_line(c, x0, y0, x1, y1, width, colour, 1.0);
    canvas_line(c, x1, y1, x1 - head * (ux + 0.5 * uy), y1 - head * (uy - 0.5 * ux), width, colour,
                1.0);
    canvas_line(c, x1, y1, x1 - head * (ux - 0.5 * uy), y1 - head * (uy + 0.5 * ux), width, colour,
                1.0);
}
