// A module for the loader tests: one exported function and one exported counter.
#include "export.h"

extern "C" {
QV_EXPORT int fixture_counter = 0;
QV_EXPORT int FixtureAnswer() { return 42; }
}

// Not exported: the loader must not find it.
extern "C" int FixtureHidden() { return 7; }
