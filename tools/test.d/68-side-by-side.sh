# tools/side-by-side.sh must keep building and comparing: here this tree
# against itself, so the two copies of the particle pass, compiled apart and
# each with scratch of its own, must give the same doubles on a few scenes
# of every kind (sparse and crowded, with and without gravity, radii over
# two decades, a grid large enough to keep its links in the nodes).
sbs="$KESTRUM_ROOT/tools/side-by-side.sh"
bin="$KESTRUM_ROOT/build/side-by-side/side-by-side"
REPS=2 "$sbs" "$KESTRUM_ROOT" -- 2000 || exit 1
REPS=2 "$bin" 2000 g || exit 1
SIDE=60 REPS=2 "$bin" 2000 || exit 1
LOG=1 R0=0.3 R1=30 REPS=2 "$bin" 2000 g || exit 1
REGEN=1 REPS=2 "$bin" 20000 || exit 1
