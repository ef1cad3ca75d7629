#include "passes/reference_passes.h"

#include "geometry/geometry.h"

namespace kestrum {

void explosion_pass_reference(const ExplosionColumns& e, const BodyColumns& b) noexcept {
    for (std::size_t i = 0; i < e.count; ++i) {
        for (std::size_t j = 0; j < b.count; ++j) {
            const double d = point_distance(e.x[i], e.y[i], b.x[j], b.y[j]);
            if (e.radius[i] > d) {
                const double dir = point_direction(e.x[i], e.y[i], b.x[j], b.y[j]);
                b.x[j] = b.x[j] + lengthdir_x(e.force[i], dir);
                b.y[j] = b.y[j] + lengthdir_y(e.force[i], dir);
            }
        }
    }
}

void particle_pass_reference(const ParticleColumns& p, const GravitySettings& g) noexcept {
    for (std::size_t i = 0; i < p.count; ++i) {
        for (std::size_t j = 0; j < p.count; ++j) {
            if (g.switch_value != 1.0) {
                p.x[i] = p.x[i] + lengthdir_x(g.strength / 50.0, g.direction);
                p.y[i] = p.y[i] + lengthdir_y(g.strength / 50.0, g.direction);
            }
            const double d = point_distance(p.x[i], p.y[i], p.x[j], p.y[j]);
            const double dir = point_direction(p.x[i], p.y[i], p.x[j], p.y[j]);
            if (p.radius[i] + p.radius[j] > d) {
                const double vx = lengthdir_x(1.0, dir);
                const double vy = lengthdir_y(1.0, dir);
                p.x[i] = p.x[i] - vx;
                p.y[i] = p.y[i] - vy;
                p.x[j] = p.x[j] + vx;
                p.y[j] = p.y[j] + vy;
            }
        }
    }
}

} // namespace kestrum
