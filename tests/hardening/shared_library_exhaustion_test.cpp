// The shipped library, loaded as a host loads it, with every allocation
// refused from the first call on. Under those conditions a C++ library that
// needed a thread-local area (allocated on a thread's first use in a library
// loaded at run time) or an exception object would end the process; this one
// must answer every entry: creation with -1.0, everything else as usual.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "allocation_policy.h"
#include "entry_catalogue.h"
#include "hostile_values.h"

namespace kestrum_testing {
namespace {

using Entry0 = double (*)();
using Entry1 = double (*)(double);
using Entry2 = double (*)(double, double);
using Entry3 = double (*)(double, double, double);
using Entry4 = double (*)(double, double, double, double);
using Entry6 = double (*)(double, double, double, double, double, double);

// Calls a loaded entry with as many of the arguments `a` as it takes.
double call_loaded(void* symbol, const EntryPoint& entry, const double* a) {
    switch (entry.arg_count) {
    case 0: return reinterpret_cast<Entry0>(symbol)();
    case 1: return reinterpret_cast<Entry1>(symbol)(a[0]);
    case 2: return reinterpret_cast<Entry2>(symbol)(a[0], a[1]);
    case 3: return reinterpret_cast<Entry3>(symbol)(a[0], a[1], a[2]);
    case 4: return reinterpret_cast<Entry4>(symbol)(a[0], a[1], a[2], a[3]);
    default: return reinterpret_cast<Entry6>(symbol)(a[0], a[1], a[2], a[3], a[4], a[5]);
    }
}

TEST(SharedLibraryWithoutMemory, AnswersEveryEntry) {
    void* library = dlopen(KESTRUM_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    // Looked up before memory is refused: a failing look-up allocates.
    void* symbols[kEntryCount];
    for (std::size_t i = 0; i < kEntryCount; ++i) {
        symbols[i] = dlsym(library, kEntryPoints[i].name);
        ASSERT_NE(nullptr, symbols[i]) << kEntryPoints[i].name;
    }
    auto call = [&](const char* name, const double* a) {
        const EntryPoint& e = entry_named(name);
        return call_loaded(symbols[&e - kEntryPoints], e, a);
    };

    // A fresh library's world: every entry, twice, in catalogue order, with
    // every allocation refused. Index 0 names no row yet; the hints ask for
    // room that is refused.
    const double args[6] = {0.0, 0.0, 1.5, -2.0, 3.0, 0.0};
    const double hints[3] = {1e6, 1e300, 64.0};
    double results[2][kEntryCount];
    const AllocationLog log = run_under(Refuse::everything, [&] {
        for (auto& round : results) {
            for (std::size_t i = 0; i < kEntryCount; ++i) {
                const EntryPoint& e = kEntryPoints[i];
                round[i] = call_loaded(symbols[i], e, e.kind == EntryKind::reserve ? hints : args);
            }
        }
    });
    EXPECT_GT(log.refused, 0u);
    for (const auto& round : results) {
        for (std::size_t i = 0; i < kEntryCount; ++i) {
            const double expected = kEntryPoints[i].kind == EntryKind::create ? -1.0 : 0.0;
            EXPECT_EQ(bits_of(expected), bits_of(round[i])) << kEntryPoints[i].name;
        }
    }

    // Memory is back: the first rows are 0, and set values read back.
    for (const char* create : {"_physics1", "_explosion1", "_particle1"}) EXPECT_EQ(0.0, call(create, args)) << create;
    const double position[4] = {0.0, 1.5, -2.0, 3.0};
    call("_physics2", position);
    EXPECT_EQ(-2.0, call("_physics4", position));
    dlclose(library);
}

} // namespace
} // namespace kestrum_testing
