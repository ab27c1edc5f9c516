// Shared pieces of the fuzz targets. Every target calls a reader on the bytes
// it is given: no files, no start of the media layer, nothing set up per input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A check of the target itself: a broken invariant is a finding.
#define FUZZ_CHECK(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #cond);                          \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)
