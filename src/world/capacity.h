// Capacity hints: room reserved ahead of use, so that a host which knows its
// counts has every column allocated once.
#ifndef KESTRUM_WORLD_CAPACITY_H
#define KESTRUM_WORLD_CAPACITY_H

namespace kestrum {

// Reserves room in every column of the three tables for the hinted numbers
// of rows. Changes no counter and no value.
void reserve_for_hints(double body_hint, double explosion_hint, double particle_hint) noexcept;

} // namespace kestrum

#endif
