// The world: three entity tables and the gravity settings, one per loaded
// library. Everything is constant-initialised, so the world exists before the
// host can call anything, and the columns release their memory when the
// library is unloaded.
#ifndef KESTRUM_WORLD_WORLD_H
#define KESTRUM_WORLD_WORLD_H

#include "world/column.h"
#include "world/table.h"

namespace kestrum {

// Bodies: position.
extern double physics_numb;
extern Column px, py, pz;

// Explosions: centre, force, radius and a stored time value.
extern double explo_numb;
extern Column wybuchx, wybuchy, wybuchz, wybuchf, wybuchr, wybucht;

// Particles: position and radius.
extern double part_numb;
extern Column partx, party, partz, partr;

// Gravity: the switch (gravity acts unless it is exactly 1.0), the direction
// in degrees and the strength.
extern double gravm;
extern double gravdir;
extern double gravf;

extern const TableRef bodies;
extern const TableRef explosions;
extern const TableRef particles;

} // namespace kestrum

#endif
