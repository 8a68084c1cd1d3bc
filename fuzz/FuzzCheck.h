#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the run at the first broken property, so that libFuzzer keeps the input as a crash and
// the replay test fails on it.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
