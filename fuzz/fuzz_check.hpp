#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the run with a message: libFuzzer keeps the input that got here.
#define FUZZ_CHECK(condition, what)                                  \
    do {                                                             \
        if (!(condition)) {                                          \
            std::fprintf(stderr, "fuzz check failed: %s\n", (what)); \
            std::abort();                                            \
        }                                                            \
    } while (false)
