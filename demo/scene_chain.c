/* A chain of particles hanging from a fixed first particle. Every pass,
 * gravity pulls each particle down, the host puts the first particle back
 * where it hangs from, and tethers each link to the one before it at a fixed
 * length, in chain order; the chain swings down from the horizontal. */
#include "panel.h"
#include "scenes.h"

enum { LINKS = 12, PASSES = 60, EVERY = 5 };

static const double link_length = 8.0;

int scene_chain(const struct kestrum_api *k, struct canvas *panel) {
    double x[PASSES + 1][LINKS], y[PASSES + 1][LINKS];
    struct view v = view_around(40.0, -46.0, 54.0);
    int i, p;

    for (i = 0; i < LINKS; ++i) {
        if (!kestrum_created(k->particle1(), i, "a particle")) return 0;
        k->particle2(i, link_length * i, 0.0, 0.0);
    }
    k->gravity1(0.0);
    k->gravity2(-90.0);
    k->gravity3(10.0); /* 12 particles: 12 * 10 / 50 = 2.4 units per pass */

    for (p = 0; p <= PASSES; ++p) {
        if (p > 0) {
            k->particle7();
            k->particle2(0, 0.0, 0.0, 0.0);
            for (i = 1; i < LINKS; ++i) k->particle8(i - 1, i, link_length, link_length, 0.0, 0.0);
        }
        for (i = 0; i < LINKS; ++i) {
            x[p][i] = k->particle4(i);
            y[p][i] = k->particle5(i);
        }
    }

    panel_begin(panel, "TETHERED CHAIN UNDER GRAVITY");
    panel_grid(panel, &v, 10.0);
    for (p = 0; p <= PASSES; p += EVERY) {
        struct colour c = pass_colour(p, PASSES + 1);
        for (i = 1; i < LINKS; ++i)
            canvas_line(panel, view_x(&v, x[p][i - 1]), view_y(&v, y[p][i - 1]), view_x(&v, x[p][i]),
                        view_y(&v, y[p][i]), 2.0, c, 0.9);
        for (i = 0; i < LINKS; ++i)
            canvas_disc(panel, view_x(&v, x[p][i]), view_y(&v, y[p][i]), 3.5, c, 1.0);
    }
    canvas_disc(panel, view_x(&v, 0.0), view_y(&v, 0.0), 6.0, panel_ink, 1.0);
    panel_caption(panel, "12 LINKS OF LENGTH 8, EVERY 5TH PASS",
                  "EACH LINK TETHERED TO THE ONE BEFORE");
    return 1;
}
