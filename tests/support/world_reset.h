// Test-only: puts the world back into the state it has right after the
// library is loaded, so that each test case starts from a fresh world.
#ifndef KESTRUM_TESTS_WORLD_RESET_H
#define KESTRUM_TESTS_WORLD_RESET_H

namespace kestrum_testing {
void reset_world() noexcept;
}

#endif
