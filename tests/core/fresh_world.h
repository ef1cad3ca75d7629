// Fixture for in-process tests of the entries: every test case starts from
// the world as it is right after the library is loaded.
#ifndef KESTRUM_TESTS_CORE_FRESH_WORLD_H
#define KESTRUM_TESTS_CORE_FRESH_WORLD_H

#include <gtest/gtest.h>

#include "support/world_reset.h"

class FreshWorld : public ::testing::Test {
protected:
    void SetUp() override { kestrum_testing::reset_world(); }
};

#endif
